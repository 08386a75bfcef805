#pragma once
// Where the fighters stand when the stage must make room: a boss side whose enlarged cards would overlap
// one another or run under the bar and the round counter above them. Pure geometry in the stage's space
// (design units, y up); the battle screen measures the slots and the bars and moves the nodes.

#include <cstdint>
#include <map>

#include "engine/core/Math.h"

namespace zq {

// The scale of a boss card, relative to the stage's global scale, where the stage has room for it.
inline constexpr float kBossScale = 1.5f;

struct BossSideBounds {
    float width = 720;  // the stage's width: no card reaches past its edges
    float low = 640;    // the lowest edge the side's cards may reach (the middle of the field)
    float high = 1280;  // the highest (the lower edge of what stands above the side)
    float gap = 8;      // between two cards, and between a card and either bound
};

struct BossFormation {
    float scale = kBossScale;            // relative to the global scale
    std::map<int64_t, eng::Vec2> slots;  // position -> where its card stands
    bool operator==(const BossFormation&) const = default;
};

// The boss side of the stage (the top one) for the positions that hold a card, each at its slot: the
// largest scale up to `wanted` at which no two cards of a row touch, no card reaches past the sides, and
// the rows (front 1 to 3, back 4 and 5 above it) fit between the bounds; then the rows move down under
// `high` only as far as they must, the front row kept below the back row. `card` is a card's size at
// scale 1 (the global scale applied).
BossFormation fitBossSide(const std::map<int64_t, eng::Vec2>& slots, eng::Size card, float wanted,
                          const BossSideBounds& bounds);

}  // namespace zq
