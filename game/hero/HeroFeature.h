#pragma once
// The registration of this folder: its panels, the hero screens' hooks built over the Game's services.

#include <memory>

#include "game/hero/HeroHooks.h"
#include "game/ui/PanelFactory.h"

namespace zq {

void registerHeroFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerHeroEntries(FeatureRegistry& registry);

// The panels of this folder, each registered from its own file by registerHeroFeature.
void registerSkillTipsPanel(FeatureRegistry& registry);
void registerHeroLevelUpPopPanel(FeatureRegistry& registry);
void registerHeroStoryPopPanel(FeatureRegistry& registry);
void registerHeroAttriPopPanel(FeatureRegistry& registry);
void registerHeroForcePopPanel(FeatureRegistry& registry);
void registerHeroJobPopPanel(FeatureRegistry& registry);
void registerHeroInfoViewPanel(FeatureRegistry& registry);
// The panels that reach the features above them through their hooks; without the registry's services
// registerHeroFeature gives them hooks that do nothing.
void registerHeroPanels(PanelFactory& panels, std::shared_ptr<const HeroHooks> hooks);
void registerHeroListPanel(PanelFactory& panels, std::shared_ptr<const HeroHooks> hooks);

}  // namespace zq
