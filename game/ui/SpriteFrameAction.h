#pragma once
// The resource-collect animation: icons fly from where resources were collected to their slot of the top
// resource bar, with the slot's number rolling up meanwhile.
//
// The widget is the holder of the bar: its children "effect" (where the icons fly), "pnlRes"n (the slot
// node; its x is the target), "imgRes"n (the slot icon that pulses on arrival) and "lblRes"n (the rolling
// label), n the slot 1 to 4 of the resource types 11, 12, 14 and 13. A missing child is skipped.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/ui/UiContext.h"
#include "game/core/Random.h"

namespace zq {

struct ResCollectEnv {
    eng::UiContextPtr ui;
    Random& random;
    float adaptHeight = 1280;  // adaptSize's height: the icons end 50 below it
};

inline constexpr float kCollectFrameDelay = 0.03f;
inline constexpr float kRollStep = 0.02f;
inline constexpr int kCollectFrames = 11;

// The top slot (1 to 4) of a resource type; 0 for a type the bar does not show.
int collectSlotOf(int64_t resType);

// Nothing when nums <= 0. Starts min(ceil(nums / 50), 10) flying icons, all after the same 0.2 s, at
// `location` shifted by a random 0 to 99 on each axis, and rolls the slot's number from curNums - nums to
// curNums at once.
void loadResCollecteAction(const ResCollectEnv& env, eng::Node& widget, int64_t resType, eng::Vec2 location,
                           int64_t nums, int64_t curNums);
// One icon: the looping frames "<resType>_01.png" to "_11.png" of "spriteFrames/lingqu.plist" at 0.03 s,
// under "effect" at z-order and tag resType x 100 + key, flying 2 s along a Catmull-Rom path through a
// random bend to its slot while it scales to 2 and back; on arrival the slot icon pulses and the icon goes.
void createCellResAnimate(const ResCollectEnv& env, eng::Node& widget, int64_t resType, eng::Vec2 location,
                          int index, int key);
// Stops and removes every icon under "effect".
void removeCellResChildren(eng::Node& widget);
// Rolls "lblRes"<index> from curNums - nums to curNums, one changeNumber step every 0.02 s, each value in
// the unit format.
void playFontAnimate(eng::Node& widget, int index, int64_t nums, int64_t curNums);
// One step from cur toward target: one unit of the lowest decimal place in which the two differ (5 to 23
// runs 6, 7, ... 13, 23); no current value jumps to the target.
int64_t changeNumber(std::optional<int64_t> cur, int64_t target);

}  // namespace zq
