#pragma once
// The registration of this folder: the hero growth panels.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerGrowthFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerGrowthEntries(FeatureRegistry& registry);

// Each panel of this folder, registered from its own file by registerGrowthFeature.
void registerHeroStarUpPanel(FeatureRegistry& registry);
void registerHeroTrainUnloadPanel(FeatureRegistry& registry);
void registerAutoComposePopPanel(FeatureRegistry& registry);
void registerComposePanel(FeatureRegistry& registry);
void registerDecomposePanel(FeatureRegistry& registry);
void registerHeroTrainPanel(FeatureRegistry& registry);

}  // namespace zq
