#pragma once
// The registration of this folder: the summon screen, its result cards, the camp pick, the camp pool
// switch and the wish list, built with what they need of the features above them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "game/core/Value.h"
#include "game/rules/SeenFlags.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/PanelFactory.h"

namespace zq {

// Filled in by the folder's registration over the Game's services; an empty hook does nothing.
struct SummonHooks {
    TutorialService* tutorial = nullptr;  // steps; null: none
    // The fetch-then-open router (the wish list opens from its query's reply).
    std::function<void(std::string_view route, const Value& params)> openPnl = {};
    // The diamond dialog's confirm: the city page, every panel above "city_main" closed, then the mall.
    std::function<void()> goToDiamondShop = {};
    // The mall on its gold-pack tab.
    std::function<void()> openDiamondShop = {};
    // The shared flag the city's summon red point reads: 1 once the summon screen has been opened.
    std::function<void(int64_t value)> setIsAlreadyShow = {};
};

// Without the registry's services the panels register over hooks that do nothing.
void registerSummonFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerSummonEntries(FeatureRegistry& registry);
void registerSummonPanels(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks);

// Each panel of this folder, registered from its own file.
void registerSummon2Panel(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks);
void registerSummonResult2Panel(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks);
void registerSummonCampPanel(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks);
void registerSummonCampChangePanel(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks);
void registerSummonWishPanel(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks);

}  // namespace zq
