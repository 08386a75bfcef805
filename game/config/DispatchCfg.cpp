/*
 * Ranks mission qualities, reads limits from the level table and checks heroes' stars against a
 * mission. A quality's position in kDispatchQualities links it to its rank, its name and colour
 * entry and its share column, so these orders must stay in step.
 */
#include "game/config/DispatchCfg.h"

#include <algorithm>

#include "game/config/CfgMgr.h"

namespace zq {

int dispatchStarRank(int64_t quality) {
    for (size_t i = 0; i < kDispatchQualities.size(); ++i)
        if (kDispatchQualities[i] == quality) return static_cast<int>(i + 1);
    return 1;
}

const TaskDispatchQualityLevel& dispatchQualityLevel(int64_t quality) {
    // An unknown quality ranks 1, so the index stays within 0 to 5.
    return TaskDispatchQualityLevelTable[static_cast<size_t>(dispatchStarRank(quality) - 1)];
}

int64_t dispatchMaxLevel(const CfgMgr& cfg) {
    int64_t top = 0;
    for (const auto& level : cfg.t_kd_cfg_send_level()) top = std::max(top, level.Level);
    return top;
}

bool dispatchLevelPopupOpens(const CfgMgr& cfg, int64_t level) {
    return level < dispatchMaxLevel(cfg);
}

std::vector<int64_t> dispatchOfferedQualities(const conf::t_kd_cfg_send_level_row& level) {
    constexpr size_t kShown = 4;
    const int64_t shares[] = {level.Q2, level.Q4, level.Q7, level.Q11, level.Q16, level.Q22};
    std::vector<int64_t> offered;
    // With all six shares set, the result is 2, 4, 7, 11; the two highest are cut off.
    for (size_t i = 0; i < kDispatchQualities.size() && offered.size() < kShown; ++i)
        if (shares[i] != 0) offered.push_back(kDispatchQualities[i]);
    return offered;
}

bool sendTaskStarsMet(const conf::t_kd_cfg_send_task_row& mission, std::span<const int64_t> heroStars) {
    if (mission.Star == 0) return true;
    const auto enough =
        std::count_if(heroStars.begin(), heroStars.end(), [&](int64_t s) { return s >= mission.Star; });
    // Star 5 and Number 2 accept stars 5, 6, 4, since two of them reach 5.
    return enough >= mission.Number;
}

}  // namespace zq
