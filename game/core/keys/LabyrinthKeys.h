#pragma once
// The otherHandler keys the game/labyrinth screens and managers set, by owner: callers name them through
// these constants, so a mistyped key fails to compile.

namespace zq::keys {

// pillage
inline constexpr const char* pillage_refresh = "pillage_refresh";

}  // namespace zq::keys
