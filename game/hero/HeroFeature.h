#pragma once
// The registration of this folder: its panels.

#include <memory>

#include "game/hero/HeroHooks.h"
#include "game/ui/PanelFactory.h"

namespace zq {

void registerHeroFeature(FeatureRegistry& registry);

// The panels of this folder, each registered from its own file by registerHeroFeature.
void registerSkillTipsPanel(FeatureRegistry& registry);
void registerHeroLevelUpPopPanel(FeatureRegistry& registry);
void registerHeroStoryPopPanel(FeatureRegistry& registry);
void registerHeroAttriPopPanel(FeatureRegistry& registry);
void registerHeroForcePopPanel(FeatureRegistry& registry);
void registerHeroJobPopPanel(FeatureRegistry& registry);
void registerHeroInfoViewPanel(FeatureRegistry& registry);
// The panels that reach the features above them, registered by the application once its hooks exist.
void registerHeroPanels(PanelFactory& panels, std::shared_ptr<const HeroHooks> hooks);
void registerHeroListPanel(PanelFactory& panels, std::shared_ptr<const HeroHooks> hooks);

}  // namespace zq
