/*
 * Builds the fight's objects once for a Game and registers the panels that use them. The manager
 * gets its surroundings through BattleMgrEnv; a BattlePlayback then binds the manager, the spines
 * and the tutorial to the ways out of a fight, and the playback panels and the arena panels share
 * that one object. The labyrinth panels are wired here as well, with hooks of their own that do
 * not touch the playback. Ownership runs through the playback, and the Game keeps only a weak
 * reference to the manager.
 */
#include "game/app/GameBattle.h"

#include <algorithm>
#include <tuple>

#include "engine/ui/Sprite.h"
#include "game/app/Game.h"
#include "game/app/GameBars.h"
#include "game/app/GameWiring.h"
#include "game/arena/ArenaFeature.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/BattlePlayer.h"
#include "game/city/CityRedDots.h"
#include "game/data/DataViews.h"
#include "game/labyrinth/LabyrinthFeature.h"
#include "game/labyrinth/LabyrinthSeen.h"
#include "game/mall/RewardTracks.h"
#include "game/rules/GiftOps.h"
#include "game/tutorial/GuideTips.h"
#include "game/tutorial/TutorialService.h"

namespace zq {
BattleManager* battleManagerOf(const Game& game) {
    // The temporary from lock is gone when this returns, so the caller gets a plain pointer that
    // owns nothing and is valid only while the playback keeps the manager. An expired or never set
    // reference gives null.
    return game.battleManager.lock().get();
}

void wireBattle(Game& g) {
    auto tutorial = std::make_shared<GuideService>(g.guideLines, g.rules);
    auto spines = std::make_shared<FightSpines>(g.skeletons, g.runtime.log.hook());
    BattleMgrEnv env{
        .scheduler = &g.host.director.getScheduler(),
        .settings = &g.runtime.userDefault,
        .shared = &g.runtime.userDefault.store(),
        .tutorial = tutorial.get(),
        .spines = spines.get(),
        .cfg = &g.cfgMgr,
        .otherHandler = &g.runtime.otherHandler,
        .openPanel = [&g](std::string_view name,
                          const Value& params) { g.pnlMgr.open(name, PanelParams(params)); },
        .myUserId = [&g] { return getUserId(g.data); },
        .removeUnusedTextures = {},
        .makePicture = [ui = g.ui](std::string_view path) -> eng::NodePtr {
            return eng::Sprite::createWithFile(path, ui);
        },
        .makeCard = [&g, spines = spines.get()](BattleManager& mgr, const ReportHero& hero, int64_t party,
                                                bool boss) -> std::unique_ptr<FighterCard> {
            const double height = g.define.visibleSize.height;
            // With an adaptSize height of 0, halfHeight falls back to the visible height, while
            // stageScale uses the visible height in either case and never exceeds 1. For example,
            // a visible height of 960 gives 960 / 1280 = 0.75, and 1600 gives 1.
            const double usable = g.define.adaptSize.height > 0 ? g.define.adaptSize.height : height;
            BattleCardEnv card{
                .layouts = &g.layouts,
                .cfg = &g.cfgMgr,
                .spines = spines,
                .cells = &g.cells,
                .ui = g.ui,
                .log = g.runtime.log.hook(),
                .stageScale = static_cast<float>(std::min(1.0, height / 1280.0)),
                .halfHeight = static_cast<float>(usable / 2),
            };
            return std::make_unique<BattlePlayer>(std::move(card), mgr, hero, party, boss);
        },
        .random = &g.random,
        .nowSeconds = [&g] { return static_cast<int64_t>(g.getServerTime()); },
        .playSound = [&g](int64_t sound) { g.gsound.playEffect(Value(sound)); },
        .countersCamp = [&g](int64_t a, int64_t b) { return checkHeroForceCounter(g.rules, a, b); },
        .log = g.runtime.log.hook(),
    };
    auto mgr = std::make_shared<BattleManager>(std::move(env));
    auto playback = std::make_shared<BattlePlayback>();
    playback->mgr = mgr.get();
    playback->spines = spines.get();
    playback->tutorial = tutorial.get();
    playback->random = &g.random;
    playback->leaveBattle = [&g] {
        g.battle.setInBattle(false);
        g.tipsMgr.checkTopTips();
    };
    // Tips are checked only after the flag has been cleared, here and in leaveBattle; entering a
    // fight checks nothing.
    playback->setInBattle = [&g](bool on) {
        g.battle.setInBattle(on);
        if (!on) g.tipsMgr.checkTopTips();
    };
    playback->toCity = [&g] { g.allPanelMgr.goToPanel("city_main"); };
    playback->openPnl = [&g](std::string_view name, const Value& params) { g.router.openPnl(name, params); };
    playback->toHeroList = [&g] {
        g.allPanelMgr.goToPanel("city_main");
        g.router.openPnl("heroList", Value::record({}));
    };
    playback->toStarUp = [&g] {
        g.allPanelMgr.goToPanel("city_main");
        g.pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        g.funcs.clickFuncTypeButton(FuncType::FuncType_HeroStarUp);
    };
    // The tuple is the lasting owner of the three objects that the playback and the manager's
    // environment hold as raw pointers. Without it they would be destroyed when wireBattle
    // returns.
    playback->keep = std::make_shared<std::tuple<std::shared_ptr<BattleManager>, std::shared_ptr<FightSpines>,
                                                 std::shared_ptr<GuideService>>>(mgr, spines, tutorial);
    g.battleManager = mgr;
    auto arena = std::make_shared<ArenaHooks>();
    arena->playback = playback;
    arena->dots = &g.states.get<ArenaRedDots>();
    // The wiring is asked for on each call, since it can be null; a pointer stored here once could
    // stay null for good.
    arena->push = [&g]() -> PushState* { return g.wiring() ? &g.wiring()->net().noticeApi.state() : nullptr; };
    arena->guideLines = &g.guideLines;
    arena->openPnl = [&g](std::string_view name, const Value& params) { g.router.openPnl(name, params); };
    arena->closeGuideTips = [&g] { closeGuideTips(&g.guideLines, g.sceneMgr.get()); };
    registerBattlePlayback(g.panels, playback);
    registerArenaPanels(g.panels, std::move(arena));
    auto labyrinth = std::make_shared<LabyrinthHooks>();
    labyrinth->guideLines = &g.guideLines;
    labyrinth->isUnlock = [&g](int64_t funcType) { return g.funcs.isUnlock_FuncType(funcType); };
    labyrinth->isConquerorOpen = [&g] { return isOpenActivity_conqueror(g.rules); };
    labyrinth->markSeen = [&g] {
        UserDefaultSettings settings(g.runtime.userDefault);
        // The flag passed is the same isShowLabyrinth that cityDotSourcesOf hands to the city's
        // dots, so both sides work on one state.
        markLabyrinthSeen(g.rules, settings, g.states.get<LabyrinthDot>().isShowLabyrinth);
    };
    labyrinth->needCheckHeroList = [&g] {
        return CityRedDots(g.rules, cityDotSourcesOf(g)).getNeedCheckRedPointHeroInHeroListLayer();
    };
    registerLabyrinthPanels(g.panels, std::move(labyrinth));
}

}  // namespace zq
