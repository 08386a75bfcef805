#pragma once
// The otherHandler keys the game/tasks screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// activityBegin
inline constexpr const char* activityBegin_close = "activityBegin_close";

// activityGetPop
inline constexpr const char* activityGetPop_close = "activityGetPop_close";

// businessInvest
inline constexpr const char* businessInvest_close = "businessInvest_close";

// thanksgiving
inline constexpr const char* thanksgiving_close = "thanksgiving_close";

}  // namespace zq::keys
