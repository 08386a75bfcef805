#pragma once
// The otherHandler keys the game/arena screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// arena
inline constexpr const char* arena_refresh = "arena_refresh";
inline constexpr const char* arena_setArenaFightLogRedPoint = "arena_setArenaFightLogRedPoint";
inline constexpr const char* arena_setArenaTeamRedPoint = "arena_setArenaTeamRedPoint";

// arenaSelect
inline constexpr const char* arenaSelect_refresh = "arenaSelect_refresh";

// arenaVideoList
inline constexpr const char* arenaVideoList_refresh = "arenaVideoList_refresh";

// match
inline constexpr const char* match_refresh = "match_refresh";

// rankCamp
inline constexpr const char* rankMain_refreshAnimate = "rankMain_refreshAnimate";

// rankMain
inline constexpr const char* rankMain_refreshRedPoint = "rankMain_refreshRedPoint";

}  // namespace zq::keys
