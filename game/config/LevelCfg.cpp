/*
 * Answers progression questions from the config tables: a level's experience and gift, whether a
 * function is open, and whether a guide step may run. The two level readers share one row lookup,
 * which logs every miss, and the guide check builds on the unlock check.
 */
#include "game/config/LevelCfg.h"

#include <fmt/format.h>

namespace zq {

const conf::t_kd_cfg_player_level_row* playerLevelRow(const CfgMgr& cfg, const LogHook& log, int64_t level) {
    const auto* row = cfg.get_t_kd_cfg_player_level_by(level);
    if (!row) log.error(fmt::format("config t_kd_cfg_player_level: no row for level {}", level));
    return row;
}

std::optional<int64_t> playerLevelExp(const CfgMgr& cfg, const LogHook& log, int64_t level) {
    if (const auto* row = playerLevelRow(cfg, log, level)) return row->Exp;
    return std::nullopt;
}

std::optional<Gift> levelUpGift(const CfgMgr& cfg, const LogHook& log, int64_t level) {
    const auto* row = playerLevelRow(cfg, log, level);
    if (!row || row->Reward.empty()) return std::nullopt;
    return row->Reward.front();
}

bool isFuncUnlocked(const CfgMgr& cfg, int64_t funcType, int64_t clrNode, UnlockTest test) {
    if (funcType == 0) return true;
    const auto* row = cfg.get_t_kd_cfg_button_unlock_by(funcType);
    if (!row || row->Unlock == kUnlockAtStart) return true;
    // Decided before the comparison, so no node number can open it, however high.
    if (row->Unlock == kUnlockNever) return false;
    // With clrNode 1005, a function with Unlock 1005 is open under Cleared but not yet under
    // Passed.
    return test == UnlockTest::Passed ? row->Unlock < clrNode : row->Unlock <= clrNode;
}

bool guideStepConditionsMet(const CfgMgr& cfg, const conf::t_kd_cfg_guide_row& step, int64_t clrNode) {
    if (step.StagePoint != 0 && step.StagePoint > clrNode) return false;
    return step.ButtonId == 0 || isFuncUnlocked(cfg, step.ButtonId, clrNode);
}

}  // namespace zq
