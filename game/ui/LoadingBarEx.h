#pragma once
// LoadingBarEx: a loading bar whose tip effect (its direct child tagged 99999) rides the edge of the fill.
// While the bar is on screen its percent is looked at every 0.02 s; on a change the tip moves to the fill's
// edge (from the left, or from the right for a bar that fills from the right) at half the bar's height, is
// scaled to percent / 20 below 20 % and to 1 from there, and is hidden at 100 %. The layout binding
// extends every bar that carries a tip.

#include "engine/ui/Controls.h"

namespace zq {

class LoadingBarEx {
public:
    static constexpr int kTipTag = 99999;
    static constexpr float kCheckInterval = 0.02f;

    // Turns the bar's enter and exit events on (replacing a node event handler it had) and returns it.
    static eng::LoadingBar& extend(eng::LoadingBar& bar);
    // Puts the tip where the percent says; nothing when the bar has no tip.
    static void placeTip(eng::LoadingBar& bar);
};

}  // namespace zq
