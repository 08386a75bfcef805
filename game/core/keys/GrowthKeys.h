#pragma once
// The otherHandler keys the game/growth screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// autoComposePop
inline constexpr const char* autoComposePop_refresh = "autoComposePop_refresh";

// compose
inline constexpr const char* compose_refresh = "compose_refresh";
inline constexpr const char* compose_starUp = "compose_starUp";

// decompose
inline constexpr const char* decompose_refresh = "decompose_refresh";
inline constexpr const char* rollback_refresh = "rollback_refresh";

}  // namespace zq::keys
