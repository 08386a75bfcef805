/*
 * Looks up boss rows by scanning a config table for the first match, with nullptr when there is
 * none, and turns a damage total into a level and the two ends of its bar.
 */
#include "game/config/BossCfg.h"

#include "game/config/CfgMgr.h"

namespace zq {

const conf::t_kd_cfg_boss_force_row* forceBossOf(const CfgMgr& cfg, int64_t force) {
    for (const auto& boss : cfg.t_kd_cfg_boss_force())
        if (boss.Type == force) return &boss;
    return nullptr;
}

const conf::t_kd_cfg_boss_guild_row* unionBossOfType(const CfgMgr& cfg, int64_t type) {
    for (const auto& boss : cfg.t_kd_cfg_boss_guild())
        if (boss.Type == type) return &boss;
    return nullptr;
}

const conf::t_kd_cfg_boss_reward_row* unionBossBestDamageRow(const CfgMgr& cfg, int64_t type, int64_t rank) {
    for (const auto& row : cfg.t_kd_cfg_boss_reward())
        if (row.Type == type && row.Rank == rank) return &row;
    return nullptr;
}

// With thresholds 100 and 500, damage 100 gives level 2 from 100 to 500, and damage 500 gives
// level 3 with both ends at 500. No steps give level 1 and 0 to 0.
BossDamageBar bossDamageBar(std::span<const BossRewardStep> steps, int64_t damage) {
    BossDamageBar bar;
    size_t reached = 0;
    while (reached < steps.size() && damage >= steps[reached].maxHurt) ++reached;
    bar.level = static_cast<int64_t>(reached) + 1;
    bar.from = reached > 0 ? steps[reached - 1].maxHurt : 0;
    bar.to = reached < steps.size() ? steps[reached].maxHurt : bar.from;
    return bar;
}

}  // namespace zq
