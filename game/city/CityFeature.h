#pragma once
// The city hub's registration: its panels.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerCityFeature(FeatureRegistry& registry);
// The opening story's panel, registered by registerCityFeature.
void registerBeginAnimPanel(FeatureRegistry& registry);

}  // namespace zq
