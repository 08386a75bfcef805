#pragma once
// The registration of this folder: the summon screen, its result cards, the camp pick, the camp pool
// switch and the wish list, built with what they need of the features above them.

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/core/Value.h"
#include "game/rules/SeenFlags.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/PanelFactory.h"

namespace zq {

// What the summon screens reach of the game, provided by the folder's registration over the Game's
// services; without them, hooks that do nothing.
class SummonHooks {
public:
    virtual ~SummonHooks() = default;
    TutorialService* tutorial = nullptr;  // steps; null: none
    // The fetch-then-open router (the wish list opens from its query's reply).
    virtual void openPnl(std::string_view route, const Value& params) const = 0;
    // The diamond dialog's confirm: the city page, every panel above "city_main" closed, then the mall.
    virtual void goToDiamondShop() const = 0;
    // The mall on its gold-pack tab.
    virtual void openDiamondShop() const = 0;
    // The shared flag the city's summon red point reads: 1 once the summon screen has been opened.
    virtual void setIsAlreadyShow(int64_t value) const = 0;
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
