#pragma once
// The battle folder's panels, handed to the Game.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerBattleFeature(FeatureRegistry& registry);

// Each panel from its own file.
void registerHaloTips(FeatureRegistry& registry);
void registerBattleHeroSelect(FeatureRegistry& registry);
// The formation screen and the playback's screens, the result screens among them, need the battle
// manager: BattlePlayback.h, registered by the Game's battle wiring.

}  // namespace zq
