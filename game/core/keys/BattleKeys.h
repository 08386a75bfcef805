#pragma once
// The otherHandler keys the game/battle screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// battleHeroSelect
inline constexpr const char* battleHeroSelect_close = "battleHeroSelect_close";
inline constexpr const char* battleHeroSelect_refresh = "battleHeroSelect_refresh";

// battleTeamSet
inline constexpr const char* battleTeamSet_close = "battleTeamSet_close";
inline constexpr const char* battleTeamSet_refresh = "battleTeamSet_refresh";

}  // namespace zq::keys
