#pragma once
// The faction and job wheels of the hero popups: which tab shows a value, where the wheel rests for a tab
// and how far a tap turns it. Four tabs sit a quarter turn apart, clockwise in tag order; turning brings
// the chosen tab to the place of tab 1.

#include <array>
#include <cstdint>

#include "game/core/Define.h"

namespace zq {

// Wheel tabs 1 to 4 in the counter cycle (1 counters 2, 2 counters 8, 8 counters 4, 4 counters 1).
inline constexpr std::array<ForceType, 4> kForceWheel = {ForceType::ForceTypeQLH, ForceType::ForceTypeHSD,
                                                         ForceType::ForceTypeJT, ForceType::ForceTypeXDH};
// The pair that counters each other, pair tabs 1 and 2.
inline constexpr std::array<ForceType, 2> kForcePair = {ForceType::ForceTypeSS, ForceType::ForceTypeYB};
inline constexpr std::array<HeroType, 4> kJobWheel = HeroTypeTable;

struct ForceTabs {
    int wheel = 0;  // 0: none
    int pair = 0;   // 0: none
};
// A value outside the six gives no tab in either group.
ForceTabs forceTabsOf(int64_t forceType);
// Tab 1 to 4 of a job; a value outside the four gives tab 1.
int jobTabOf(int64_t heroType);

// 0, 270, 180, 90 degrees clockwise for tabs 1 to 4 (0 for anything else).
float wheelRestRotation(int tab);
// Quarter turns clockwise from tab `start` to tab `target`: start - target when start is greater, else
// start + 4 - target (the same tab again is a full turn).
int wheelQuarterTurns(int start, int target);
inline constexpr float kWheelTurnSeconds = 0.2f;

}  // namespace zq
