#pragma once
// The city hub's registration: the overlay and the camp menus over the Game's services, the opening story,
// the city scene with its street map, what the shared bars ask of the hub (its unlock rule and tip, the
// corner taps, the idle box's dot, the clock) and the not-enough tips' way into a function. Without
// services only the panels register, over hooks that do nothing.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerCityFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerCityEntries(FeatureRegistry& registry);
// The opening story's panel, registered by registerCityFeature.
void registerBeginAnimPanel(FeatureRegistry& registry);

}  // namespace zq
