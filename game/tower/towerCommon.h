#pragma once
// towerCommon: the tower's floor arithmetic and the derived values its screens show, pure over the design
// tables and the stored "tower" record.
//
//   Floors        getTowerCheckpointByFloor, getTowerGidByCheckpoint, getTowerFloorByTowerGid, towerFloorTitle
//   Stages        isGoldenTurntableByTowerGid
//   Bullets       getTowerBullets over the record and the server time
//   Cylinder      TowerCylinder: the stage in view, rotation limits, back to current, the mode-3 step back
//   Cells         towerCellXs: the centres of n reward or enemy cells

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

class CfgMgr;

inline constexpr int64_t kTowerGidBase = 89000;
inline constexpr int64_t kTowerChambers = 6;

// ---- Floors ---------------------------------------------------------------------------------------------
// (stage, checkpoint) of a floor; a floor of 0 or less is (1, 0), the place before the first floor.
std::pair<int64_t, int64_t> getTowerCheckpointByFloor(int64_t floor);
// 89000 + (stage - 1) * 6 + checkpoint. Without a stage or a checkpoint: an error line and 1, which keys no
// row, so a caller's slip shows as a missing floor instead of another floor's data.
int64_t getTowerGidByCheckpoint(std::optional<int64_t> stage, std::optional<int64_t> checkpoint,
                                const LogHook& log = {});
int64_t getTowerFloorByTowerGid(int64_t gid);
// "试炼 2-2": the localised word, a blank, stage and checkpoint.
std::string towerFloorTitle(const std::string& word, int64_t stage, int64_t checkpoint);

// ---- Stages ---------------------------------------------------------------------------------------------
// The stage of the floor is golden when its checkpoint-6 row carries a first-clear reward; every floor of
// that stage counts as golden, whatever its own row.
bool isGoldenTurntableByTowerGid(const CfgMgr& cfg, int64_t gid);

// ---- Bullets --------------------------------------------------------------------------------------------
struct TowerBullets {
    int64_t count = 0;
    // No refill pending: the time block hides and the countdown timer stops.
    bool full = true;
    // Seconds to the next bullet while not full.
    double countdown = 0;
};
// The golden bullets held at `now` (server seconds) by the stored record {bullet, bullet_max, next_supply,
// cycle_supply}. A cycle of 0 or less cannot refill: the stored count stands, with no countdown.
TowerBullets getTowerBullets(const Value& record, double now);

// ---- Cylinder -------------------------------------------------------------------------------------------
// The stage on the cylinder and which chamber is turned to the front. `last` is the last chamber that
// holds a floor of the table: 6, or the highest checkpoint when the table ends inside the current stage;
// chambers past it are hidden and never turned to.
struct TowerCylinder {
    int64_t stage = 1;
    int64_t current = 1;   // checkpoint of the floor to fight next
    int64_t selected = 1;  // chamber in front
    int64_t highestStage = 0;
    int64_t highestCheckpoint = 0;

    // From the record's level and the table's highest floor; the selected chamber is the current one.
    static TowerCylinder fromLevel(int64_t level, int64_t maxFloor);

    // The current floor lies beyond the highest floor: nothing is left to fight.
    bool completed() const;
    int64_t last() const;
    // A turn of s steps: anything at checkpoint 1 of a whole stage (the selection wraps), else within
    // current..last.
    bool canRotate(int64_t s) const;
    // The chamber in front after a turn of s steps, wrapped into 1..6.
    int64_t turned(int64_t s) const;
    // The one turn that brings the current chamber back to the front: from 5 and 6 on forward round to 1
    // at checkpoint 1, else straight back.
    int64_t backToCurrentSteps() const;
    // The floor just won, for the screen reopened after a win: one checkpoint back, across a stage.
    void stepBack();
    // (stage, checkpoint) of the floor in view: the highest floor once completed.
    std::pair<int64_t, int64_t> inView() const;
};

// ---- Cells ----------------------------------------------------------------------------------------------
// Centres on x of n cells in the bottom panel (n of 1 to 5; none otherwise).
std::vector<float> towerCellXs(size_t n);

}  // namespace zq
