#pragma once
// The battle folder's panels, handed to the Game.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerBattleFeature(FeatureRegistry& registry);

// Each panel from its own file.
void registerHaloTips(FeatureRegistry& registry);

}  // namespace zq
