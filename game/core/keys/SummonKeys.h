#pragma once
// The otherHandler keys the game/summon screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// summon2
inline constexpr const char* summon2_playMoveEffect = "summon2_playMoveEffect";
inline constexpr const char* summon2_refresh = "summon2_refresh";
inline constexpr const char* summon2_refresh_index2 = "summon2_refresh_index2";
inline constexpr const char* summon2_showActivityReward = "summon2_showActivityReward";
inline constexpr const char* summon2_showAtuoDecomposeDrops = "summon2_showAtuoDecomposeDrops";
inline constexpr const char* summon2_showShadow = "summon2_showShadow";

// summonCamp
inline constexpr const char* summonCamp_close = "summonCamp_close";
inline constexpr const char* summonCamp_refresh = "summonCamp_refresh";

// summonResult2
inline constexpr const char* summonResult2_reset = "summonResult2_reset";

}  // namespace zq::keys
