#pragma once
// The city hub's registration: its panels.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerCityFeature(FeatureRegistry& registry);

}  // namespace zq
