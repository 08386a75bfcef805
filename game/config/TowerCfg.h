#pragma once
// Tower floors (t_kd_cfg_tower): floors and (stage, checkpoint) both ways, golden stages and their
// transitions, and the next reward floor of the first-clear board. The reward floors and the top floor are
// the indexes getTowerHaveRewardFloorList and getTowerMaxFloor.

#include <cstdint>
#include <optional>
#include <span>

#include "config/CfgRows.h"

namespace zq {

class CfgMgr;

inline constexpr int64_t kTowerStagePoints = 6;

constexpr int64_t towerFloorId(int64_t floor) {
    return 89000 + floor;
}
// Floor 6 is stage 1, checkpoint 6; floor 7 stage 2, checkpoint 1.
constexpr int64_t towerStageOf(int64_t floor) {
    return (floor - 1) / kTowerStagePoints + 1;
}
constexpr int64_t towerPointOf(int64_t floor) {
    return floor % kTowerStagePoints == 0 ? kTowerStagePoints : floor % kTowerStagePoints;
}
constexpr int64_t towerFloorOf(int64_t stage, int64_t point) {
    return (stage - 1) * kTowerStagePoints + point;
}
// The tower record counts floors cleared; the next one is on offer (floor 1 for a level of 0).
constexpr int64_t towerOfferedFloor(int64_t towerLevel) {
    return towerLevel + 1;
}

// A stage is golden when its checkpoint 6 carries a first-clear reward; a stage without that row is not.
bool towerStageGolden(const CfgMgr& cfg, int64_t stage);

enum class TowerTransition { SilverToSilver, SilverToGolden, GoldenToSilver };
// The passage from a stage to the next; nullopt between two golden stages, which has no transition.
std::optional<TowerTransition> towerTransition(bool fromGolden, bool toGolden);

// The next reward floor the first-clear board names: the first reward floor above the floor of its first
// entry, the first reward floor when the board is empty; nullopt when none lies above.
std::optional<int64_t> towerNextRewardFloor(std::span<const int64_t> rewardFloors,
                                            std::optional<int64_t> boardFirstFloor);

}  // namespace zq
