#pragma once
// The otherHandler keys the game/shop screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// shopLayer
inline constexpr const char* shopLayer_refresh = "shopLayer_refresh";
inline constexpr const char* shopLayer_refreshCoin = "shopLayer_refreshCoin";

// turntable
inline constexpr const char* turntable_refresh = "turntable_refresh";

}  // namespace zq::keys
