/*
 * Builds the hooks through which the hero panels reach the rest of the Game, then registers those
 * panels with them. The lambdas capture the Game and not the hooks object, so handing over its
 * shared pointer creates no ownership cycle. Services that may not be wired yet, such as the
 * battle manager, are looked up at each call.
 */
#include "game/app/Game.h"
#include "game/app/GameBars.h"
#include "game/app/GameBattle.h"
#include "game/app/GameWiring.h"
#include "game/battle/BattleManager.h"
#include "game/city/CityRedDots.h"
#include "game/hero/HeroFeature.h"
#include "game/shop/DiamondShop.h"
#include "game/tutorial/TutorialService.h"

namespace zq {

void wireHero(Game& g) {
    auto hooks = std::make_shared<HeroHooks>();
    auto tutorial = std::make_shared<GuideService>(g.guideLines, g.rules);
    // The panels use the raw pointer; keep shares ownership of the same service, so the pointer
    // stays valid as long as the hooks do. Setting one without the other would leave it dangling
    // once this function returns.
    hooks->tutorial = tutorial.get();
    hooks->keep = tutorial;
    // Goes to the city layer and its main panel first, then runs the star-up function just as a
    // click on its button would.
    hooks->openStarUp = [&g] {
        g.pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        g.allPanelMgr.goToPanel("city_main");
        g.funcs.clickFuncTypeButton(FuncType::FuncType_HeroStarUp);
    };
    hooks->playTrial = [&g](const Value& raw) {
        BattleManager* mgr = battleManagerOf(g);
        auto report = readBattleReport(raw, g.runtime.log.hook());
        // Needs both the manager and a readable report. If either is missing, the trial ends in a
        // warning and no playback request is sent.
        if (!mgr || !report) {
            g.runtime.log.hook().warn("heroInfo: the trial's report cannot be played");
            return;
        }
        mgr->setMsg(PlaybackRequest{.report = std::move(*report),
                                    .battleType = BattleType::BattleTypeForShow,
                                    .resultData = {},
                                    .closeCallback = {}},
                    raw);
    };
    hooks->needCheckHeroList = [&g] {
        // The red-dot reader is a temporary made for this one question, with its sources gathered
        // afresh, so it sees wiring that was added after the hooks were made.
        return CityRedDots(g.rules, cityDotSourcesOf(g)).getNeedCheckRedPointHeroInHeroListLayer();
    };
    hooks->heroDots = [&g](const std::vector<int64_t>& seqnos) {
        return CityRedDots(g.rules, cityDotSourcesOf(g)).heroListHeroesWithDot(seqnos);
    };
    hooks->galleryDot = [&g] {
        return CityRedDots(g.rules, cityDotSourcesOf(g)).isShowRedPoint_hero_gain_bonused();
    };
    hooks->addOldHero = [&g](int64_t seqno) {
        // Without the wiring there is no new-hero list to update, and the call does nothing.
        if (GameWiring* w = g.wiring()) w->newHeroes().addOldHero(seqno);
    };
    hooks->clearNewHeroes = [&g] {
        if (GameWiring* w = g.wiring()) w->newHeroes().clearData();
    };
    hooks->goToDiamondShop = [&g] {
        g.pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        g.allPanelMgr.goToPanel("city_main");
        openDiamondShop(g.pnlMgr);
    };
    registerHeroPanels(g.panels, std::move(hooks));
}

}  // namespace zq
