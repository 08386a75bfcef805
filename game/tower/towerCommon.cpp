/*
 * Converts between a floor number, a (stage, checkpoint) pair and a row id, and derives what the
 * tower screens show from stored values. Floors, stages and checkpoints count from 1, so the
 * formulas subtract 1 before dividing or wrapping. A TowerCylinder is filled by fromLevel and its
 * other methods answer from those fields; of them only stepBack changes any.
 */
#include "game/tower/towerCommon.h"

#include <fmt/format.h>

#include <cmath>

#include "game/config/CfgMgr.h"

namespace zq {

std::pair<int64_t, int64_t> getTowerCheckpointByFloor(int64_t floor) {
    if (floor <= 0) return {1, 0};
    // A remainder of 0 is the last chamber of its stage: floor 12 gives (2, 6), floor 13 gives (3,
    // 1).
    const int64_t point = floor % kTowerChambers;
    return {(floor - 1) / kTowerChambers + 1, point == 0 ? kTowerChambers : point};
}

int64_t getTowerGidByCheckpoint(std::optional<int64_t> stage, std::optional<int64_t> checkpoint,
                                const LogHook& log) {
    if (!stage || !checkpoint) {
        log.error("getTowerGidByCheckpoint: called without a stage or a checkpoint");
        return 1;
    }
    return kTowerGidBase + (*stage - 1) * kTowerChambers + *checkpoint;
}

int64_t getTowerFloorByTowerGid(int64_t gid) {
    return gid - kTowerGidBase;
}

std::string towerFloorTitle(const std::string& word, int64_t stage, int64_t checkpoint) {
    return fmt::format("{} {}-{}", word, stage, checkpoint);
}

bool isGoldenTurntableByTowerGid(const CfgMgr& cfg, int64_t gid) {
    const int64_t stage = getTowerCheckpointByFloor(getTowerFloorByTowerGid(gid)).first;
    const auto* boss = cfg.get_t_kd_cfg_tower_by(getTowerGidByCheckpoint(stage, kTowerChambers));
    return boss && !boss->RewardFirst.empty();
}

TowerBullets getTowerBullets(const Value& record, double now) {
    const int64_t bullet = record.getInt("bullet", 0);
    const int64_t max = record.getInt("bullet_max", 0);
    const double next = record.getNumber("next_supply", 0);
    const int64_t cycle = record.getInt("cycle_supply", 0);
    // A stored count above the maximum is returned as it is, not cut down to it.
    if (bullet >= max || cycle <= 0) return {.count = bullet};
    if (now < next) return {.count = bullet, .full = false, .countdown = next - now};
    // The bullet due at next_supply is the extra 1 below; each whole cycle since then adds
    // another. With 2 of 10 held, next 100, cycle 60 and now 230: since is 130, added 2, count 5,
    // and being 10 seconds into the cycle leaves 50.
    const double since = now - next;
    const auto added = static_cast<int64_t>(std::floor(since / static_cast<double>(cycle)));
    if (bullet + 1 + added >= max) return {.count = max};
    const double intoCycle = std::fmod(since, static_cast<double>(cycle));
    return {.count = bullet + 1 + added, .full = false, .countdown = static_cast<double>(cycle) - std::floor(intoCycle)};
}

TowerCylinder TowerCylinder::fromLevel(int64_t level, int64_t maxFloor) {
    TowerCylinder c;
    std::tie(c.stage, c.current) = getTowerCheckpointByFloor(level + 1);
    c.selected = c.current;
    std::tie(c.highestStage, c.highestCheckpoint) = getTowerCheckpointByFloor(maxFloor);
    // With no floors, the helper's stage 1 would make last() return 0 on stage 1; stage 0 does not
    // match, so last() gives 6.
    if (maxFloor <= 0) c.highestStage = 0;
    return c;
}

bool TowerCylinder::completed() const {
    const int64_t highest = highestStage <= 0 ? 0 : (highestStage - 1) * kTowerChambers + highestCheckpoint;
    return (stage - 1) * kTowerChambers + current > highest;
}

int64_t TowerCylinder::last() const {
    return stage == highestStage ? highestCheckpoint : kTowerChambers;
}

bool TowerCylinder::canRotate(int64_t s) const {
    if (completed()) return false;
    if (current == 1 && last() == kTowerChambers) return true;
    return current <= selected + s && selected + s <= last();
}

int64_t TowerCylinder::turned(int64_t s) const {
    // The second modulo lifts a negative remainder: from chamber 1 a turn of -1 gives -1, then 5,
    // so chamber 6.
    const int64_t zeroBased = ((selected - 1 + s) % kTowerChambers + kTowerChambers) % kTowerChambers;
    return zeroBased + 1;
}

int64_t TowerCylinder::backToCurrentSteps() const {
    if (current == 1) {
        if (selected == 5) return 2;
        if (selected == 6) return 1;
        return 1 - selected;
    }
    return current - selected;
}

void TowerCylinder::stepBack() {
    // At stage 1, checkpoint 1 nothing lies before, so the place stays and only the selection
    // returns to it.
    if (current == 1 && stage > 1) {
        --stage;
        current = kTowerChambers;
    } else if (current > 1) {
        --current;
    }
    selected = current;
}

std::pair<int64_t, int64_t> TowerCylinder::inView() const {
    // With no floors in the table this gives (1, 0).
    if (completed()) return {std::max<int64_t>(highestStage, 1), highestCheckpoint};
    return {stage, selected};
}

std::vector<float> towerCellXs(size_t n) {
    switch (n) {
        case 1: return {344};
        case 2: return {214, 474};
        case 3: return {214, 344, 474};
        case 4: return {149, 279, 409, 539};
        case 5: return {84, 214, 344, 474, 604};
        default: return {};
    }
}

}  // namespace zq
