#pragma once
// Readers of the player-progression tables: player levels, function unlocks and tutorial steps.
//
// Sections
//   Player level   the row of a level, its experience and the gift the level-up popup shows
//   Unlocks        whether a function type is open at the player's last cleared stage node
//   Guide steps    a step's run conditions and whether its end is reported

#include <cstdint>
#include <optional>

#include "game/config/CfgMgr.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Player level
// ---------------------------------------------------------------------------------------------------------

// The row of player level `level`, or nullptr with one log line.
const conf::t_kd_cfg_player_level_row* playerLevelRow(const CfgMgr& cfg, const LogHook& log, int64_t level);

// The experience that fills `level`; nullopt (logged) without a row, where the profile shows 99999.
std::optional<int64_t> playerLevelExp(const CfgMgr& cfg, const LogHook& log, int64_t level);
inline constexpr int64_t kPlayerLevelExpUnknown = 99999;

// The gift the level-up popup shows for reaching `level`: the first of the level's Reward. nullopt when
// the reward is empty, and (logged) when the level has no row.
std::optional<Gift> levelUpGift(const CfgMgr& cfg, const LogHook& log, int64_t level);

// ---------------------------------------------------------------------------------------------------------
// Unlocks
// ---------------------------------------------------------------------------------------------------------

inline constexpr int64_t kUnlockAtStart = 0;
inline constexpr int64_t kUnlockNever = 9999999;

// Cleared: the node is at most the last cleared node. Passed: strictly below it (the battle speeds).
enum class UnlockTest { Cleared, Passed };

// Whether `funcType` is open with `clrNode` the player's last cleared stage node. A function type without
// a row, the type 0 and Unlock 0 are open; Unlock 9999999 never opens by progress.
bool isFuncUnlocked(const CfgMgr& cfg, int64_t funcType, int64_t clrNode,
                    UnlockTest test = UnlockTest::Cleared);

// ---------------------------------------------------------------------------------------------------------
// Guide steps
// ---------------------------------------------------------------------------------------------------------

// A step may run only once its StagePoint (when not 0) is cleared and its ButtonId (when not 0) is open,
// whatever the stored progress says.
bool guideStepConditionsMet(const CfgMgr& cfg, const conf::t_kd_cfg_guide_row& step, int64_t clrNode);

// The end of a step is sent to the server only when SpecialStep is 0 and Step is not 0.
constexpr bool guideStepSendsProgress(const conf::t_kd_cfg_guide_row& step) {
    return step.SpecialStep == 0 && step.Step != 0;
}

}  // namespace zq
