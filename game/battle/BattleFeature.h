#pragma once
// The battle folder's panels, handed to the Game.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerBattleFeature(FeatureRegistry& registry);

// Each panel from its own file.
void registerHaloTips(FeatureRegistry& registry);
// The least stage-fight screens: formation, playback, victory, defeat.
void registerBattleTeamSet(FeatureRegistry& registry);
void registerBattleMgr(FeatureRegistry& registry);
void registerBattleVictory(FeatureRegistry& registry);
void registerBattleDefeat(FeatureRegistry& registry);

}  // namespace zq
