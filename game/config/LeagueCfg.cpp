/*
 * Reads union level rows to fill the experience bar and to compare a level's officer cap with the
 * one below.
 */
#include "game/config/LeagueCfg.h"

#include <algorithm>

#include "game/config/CfgMgr.h"

namespace zq {

UnionLevelBar unionLevelBar(const CfgMgr& cfg, int64_t level, int64_t exp) {
    const auto* row = cfg.get_t_kd_cfg_leag_level_by(level);
    if (!row) return {};
    // Tested before the division, which needs an Exp above 0.
    if (row->Exp <= 0) return {1.0, true};
    return {std::clamp(static_cast<double>(exp) / static_cast<double>(row->Exp), 0.0, 1.0), false};
}

bool unionOfficialRaised(const CfgMgr& cfg, int64_t newLevel) {
    const auto* now = cfg.get_t_kd_cfg_leag_level_by(newLevel);
    const auto* before = cfg.get_t_kd_cfg_leag_level_by(newLevel - 1);
    // A level whose predecessor has no row is never marked as raised.
    return now && before && now->Official > before->Official;
}

}  // namespace zq
