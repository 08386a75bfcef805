#pragma once
// The otherHandler keys the game/tower screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// tower
inline constexpr const char* tower_close = "tower_close";

}  // namespace zq::keys
