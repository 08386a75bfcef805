#pragma once
// The faction bosses (t_kd_cfg_boss_force), the union bosses (t_kd_cfg_boss_guild) and their damage reward
// steps (t_kd_cfg_boss_reward, t_kd_cfg_boss_reward2). The ordered steps of a boss are the indexes
// getUnionBossRewardTable and getForceBossRewardTable.
//
// Sections
//   Ids        composed ids of the damage step rows, the union boss Type of a slot
//   Bosses     the boss of a faction, of a union boss slot or Type; the best-damage row
//   Damage     the damage level and the bar of a fight

#include <cstdint>
#include <span>

#include "game/config/CfgIndexes.h"

namespace zq {

class CfgMgr;

// ---------------------------------------------------------------------------------------------------------
// Ids
// ---------------------------------------------------------------------------------------------------------

constexpr int64_t unionBossType(int64_t slot) {
    return 100 + slot;
}
constexpr int64_t unionBossRewardId(int64_t type, int64_t rank) {
    return type * 1000 + rank + 1;
}
constexpr int64_t forceBossRewardId(int64_t npc, int64_t rank) {
    return npc * 100 + rank;
}

// ---------------------------------------------------------------------------------------------------------
// Bosses
// ---------------------------------------------------------------------------------------------------------

// The boss whose Type is the faction code (1, 2, 4, 8); nullptr when none is.
const conf::t_kd_cfg_boss_force_row* forceBossOf(const CfgMgr& cfg, int64_t force);
// The union boss of a Type (100 + slot): its page, and the boss a reward mail names.
const conf::t_kd_cfg_boss_guild_row* unionBossOfType(const CfgMgr& cfg, int64_t type);
// The step row the best-damage popup shows: the boss Type's row at the reported step level (Rank).
const conf::t_kd_cfg_boss_reward_row* unionBossBestDamageRow(const CfgMgr& cfg, int64_t type, int64_t rank);

// ---------------------------------------------------------------------------------------------------------
// Damage
// ---------------------------------------------------------------------------------------------------------

struct BossDamageBar {
    int64_t level = 1;  // 1 + the number of thresholds the damage reaches
    int64_t from = 0;   // the last threshold reached, 0 before the first
    int64_t to = 0;     // the next threshold; equal to from once the last is reached
    bool operator==(const BossDamageBar&) const = default;
};
// Over a boss's steps in threshold order; a damage equal to a threshold reaches it.
BossDamageBar bossDamageBar(std::span<const BossRewardStep> steps, int64_t damage);

}  // namespace zq
