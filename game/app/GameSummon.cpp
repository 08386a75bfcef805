/*
 * Builds the hooks through which the summon panels reach the router, the shop and the tutorial,
 * then registers the panels with them.
 */
#include "game/app/Game.h"
#include "game/app/GameBars.h"
#include "game/shop/DiamondShop.h"
#include "game/summon/SummonFeature.h"
#include "game/tutorial/TutorialService.h"

namespace zq {

void wireSummon(Game& g) {
    auto hooks = std::make_shared<SummonHooks>();
    auto tutorial = std::make_shared<GuideService>(g.guideLines, g.rules);
    // The raw pointer is valid only because keep, set next, shares ownership of the service.
    hooks->tutorial = tutorial.get();
    hooks->keep = tutorial;
    hooks->openPnl = [&g](std::string_view route, const Value& params) { g.router.openPnl(route, params); };
    hooks->openDiamondShop = [&g] { openDiamondShop(g.pnlMgr); };
    hooks->goToDiamondShop = [&g] {
        g.pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        g.allPanelMgr.goToPanel("city_main");
        openDiamondShop(g.pnlMgr);
    };
    // Writes the per-Game state that the city's red dots read, where the value 1 counts as already
    // shown.
    hooks->setIsAlreadyShow = [&g](int64_t value) { g.states.get<SummonSeen>().isAlreadyShow = value; };
    registerSummonPanels(g.panels, std::move(hooks));
}

}  // namespace zq
