#pragma once
// The network layer's panels (the waiting panel), handed to the Game.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerNetFeature(FeatureRegistry& registry);

}  // namespace zq
