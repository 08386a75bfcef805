#pragma once
// Where a tower floor stands: six floors make a chapter, the sixth its last stage.

#include <cstdint>

namespace zq {

struct TowerCheckpoint {
    int64_t chapter = 1;
    int64_t stage = 0;
    bool operator==(const TowerCheckpoint&) const = default;
};

// (chapter, stage) of a floor; a floor below 1 (nothing climbed) is (1, 0).
constexpr TowerCheckpoint getTowerCheckpointByFloor(int64_t floor) {
    if (floor < 1) return {1, 0};
    const int64_t stage = floor % 6;
    return {(floor - 1) / 6 + 1, stage == 0 ? 6 : stage};
}

}  // namespace zq
