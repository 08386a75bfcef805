/*
 * Works out from the floor table which stages are golden, and from plain values which transition
 * joins two stages and which reward floor comes next.
 */
#include "game/config/TowerCfg.h"

#include "game/config/CfgMgr.h"

namespace zq {

// Stage 2 ends at floor (2 - 1) * 6 + 6 = 12, so row 89012 decides.
bool towerStageGolden(const CfgMgr& cfg, int64_t stage) {
    const auto* last = cfg.get_t_kd_cfg_tower_by(towerFloorId(towerFloorOf(stage, kTowerStagePoints)));
    return last && !last->RewardFirst.empty();
}

std::optional<TowerTransition> towerTransition(bool fromGolden, bool toGolden) {
    if (fromGolden && toGolden) return std::nullopt;
    if (fromGolden) return TowerTransition::GoldenToSilver;
    return toGolden ? TowerTransition::SilverToGolden : TowerTransition::SilverToSilver;
}

std::optional<int64_t> towerNextRewardFloor(std::span<const int64_t> rewardFloors,
                                            std::optional<int64_t> boardFirstFloor) {
    // The first match is returned, so rewardFloors must ascend: 5, 10, 15 with a board floor of 10
    // gives 15.
    for (int64_t floor : rewardFloors)
        if (!boardFirstFloor || floor > *boardFirstFloor) return floor;
    return std::nullopt;
}

}  // namespace zq
