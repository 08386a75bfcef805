#pragma once
// The otherHandler keys the game/popups screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// CommonInfoTips
inline constexpr const char* commonInfoTips2_close = "commonInfoTips2_close";
inline constexpr const char* commonInfoTips_close = "commonInfoTips_close";

// commonBuyNumber
inline constexpr const char* commonBuyNumber_refresh = "commonBuyNumber_refresh";

// commonGet
inline constexpr const char* commonGet_close = "commonGet_close";

// commonProp
inline constexpr const char* commonProp_close = "commonProp_close";
inline constexpr const char* commonProp_refresh = "commonProp_refresh";

}  // namespace zq::keys
