/*
 * Maps faction and job values to tabs by their place in the header's arrays, so reordering an
 * array renumbers its tabs.
 */
#include "game/hero/HeroWheel.h"

namespace zq {

ForceTabs forceTabsOf(int64_t forceType) {
    for (size_t i = 0; i < kForceWheel.size(); ++i)
        if (num(kForceWheel[i]) == forceType) return {.wheel = static_cast<int>(i) + 1, .pair = 0};
    for (size_t i = 0; i < kForcePair.size(); ++i)
        if (num(kForcePair[i]) == forceType) return {.wheel = 0, .pair = static_cast<int>(i) + 1};
    return {};
}

int jobTabOf(int64_t heroType) {
    for (size_t i = 0; i < kJobWheel.size(); ++i)
        if (num(kJobWheel[i]) == heroType) return static_cast<int>(i) + 1;
    return 1;
}

float wheelRestRotation(int tab) {
    if (tab < 1 || tab > 4) return 0;
    // Tab 2 gives 3 quarters, 270 degrees; the modulo brings tab 1 from 4 quarters to 0.
    return static_cast<float>((4 - (tab - 1)) % 4) * 90.0f;
}

int wheelQuarterTurns(int start, int target) {
    return start > target ? start - target : start + 4 - target;
}

}  // namespace zq
