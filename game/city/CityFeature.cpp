#include "game/city/CityFeature.h"

#include "game/chat/ChatMgr.h"
#include "game/city/CampHub.h"
#include "game/city/CityHub.h"
#include "game/city/CityRedDots.h"
#include "game/city/CityScene.h"
#include "game/city/FuncDispatch.h"
#include "game/city/StreetMap.h"
#include "game/city/city_main.h"
#include "game/core/FeatureStates.h"
#include "game/data/DataViews.h"
#include "game/mall/MallRedDots.h"
#include "game/mall/RechargeGifts.h"
#include "game/mall/VipRights.h"
#include "game/rules/ArenaRedDots.h"
#include "game/rules/EquipRules.h"
#include "game/rules/TeamPos.h"
#include "game/tasks/DispatchRules.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/Router.h"
#include "game/ui/ScreenBars.h"

namespace zq {
namespace {

std::shared_ptr<const CityOverlayHooks> cityOverlayHooksOver(const FeatureServices& s) {
    auto hooks = std::make_shared<CityOverlayHooks>();
    hooks->chat = &s.chat;
    hooks->funcs = &s.funcs;
    hooks->guideLines = &s.guideLines;
    hooks->rules = &s.rules;
    hooks->chatLan = s.chatLan;
    hooks->heroName = s.heroName;
    hooks->friendNews = s.friendNews;
    hooks->unreadMails = s.unreadMails;
    hooks->refreshBarDots = [&s] {
        s.bars.refrseshBottonRedPoint();
        s.bars.refrseshTopRedPoint(false);
        s.checkLoansExpired();
    };
    hooks->refreshGift = [&s](const Value& params) {
        refreshGift(s.rules, s.push(), s.panelMgr, s.panelMgr.context().otherHandler, params);
    };
    hooks->getUserInfo = s.getUserInfo;
    hooks->recordEvent = s.recordEvent;
    hooks->haveGoogleFcm = s.haveGoogleFcm;
    hooks->setHaveGoogleFcm = s.setHaveGoogleFcm;
    hooks->googlefcm = s.googlefcm;
    hooks->sendPushToken = s.sendPushToken;
    return hooks;
}

// A hub tile's dot: the arena's, the championship's, the labyrinth's and the wheels' are the city's own
// reading of their state; every other tile's is what its feature registered.
bool campTileDot(const FeatureServices& s, FuncType tile) {
    switch (tile) {
        case FuncType::FuncType_Arena: {
            const auto [dot, full] = isShowRedPoint_arenaFightLog(s.rules, s.states.get<ArenaRedDots>(), 3);
            const auto defenders = getTeamPosDataByTeamType(s.rules.store, num(TeamType::TeamTypeArenaDef));
            return dot || full || static_cast<int64_t>(defenders.size()) < 5;
        }
        case FuncType::FuncType_Match:
            return s.states.get<ArenaRedDots>().isShowRedPoint_matchTeam();
        case FuncType::FuncType_Maze:
            return isShowLabyrinthRed(s.rules, s.settings, *s.cityDots().labyrinth);
        case FuncType::FuncType_Turntable1:
            return getTurnTableNormalShowRed(s.rules, s.settings, s.states.get<WheelDotFlags>());
        case FuncType::FuncType_Turntable2:
            return getTurnTableHeighShowRed(s.rules, s.settings, s.states.get<WheelDotFlags>());
        default:
            return s.featureRedDot(num(tile));
    }
}

// The hub menus' and faction districts' view of the game.
std::shared_ptr<const CampHubHooks> campHubHooksOver(const FeatureServices& s) {
    auto hooks = std::make_shared<CampHubHooks>();
    hooks->rules = &s.rules;
    hooks->chat = &s.chat;
    hooks->funcs = &s.funcs;
    hooks->guideLines = &s.guideLines;
    hooks->push = s.push;
    hooks->openPnl = [&router = s.router](std::string_view name, const Value& params) {
        router.openPnl(name, params);
    };
    hooks->closeGuideTips = s.closeGuideTips;
    hooks->tileDot = [&s](FuncType tile) { return campTileDot(s, tile); };
    hooks->campRed = [&s](int64_t force) { return CityRedDots(s.rules, s.cityDots()).isShowCampRed(force); };
    hooks->campBossRed = [&s](int64_t force) {
        return CityRedDots(s.rules, s.cityDots()).isShowCampBossRed(force);
    };
    return hooks;
}

// The city hub's scene: the opening story for a new account, and the street map over the city's dots.
void addCityScene(FeatureRegistry& registry, const FeatureServices& s) {
    auto gameAlive = std::make_shared<bool>(true);
    registry.owned.emplace_back([gameAlive] { *gameAlive = false; });
    s.addScene("city", [&s, gameAlive](const Value& params) -> std::shared_ptr<GameScene> {
        CitySceneHooks hooks{
            .isNewAccount =
                [&s] {
                    return cityEntryShowsStory(s.rules.serverTime ? s.rules.serverTime() : 0,
                                               getUserBornTime(s.rules.store));
                },
            .makeMap =
                [&s, gameAlive] {
                    auto dots = std::make_shared<CityRedDots>(s.rules, s.cityDots());
                    return CityBg::create(
                        CityEnv{.ui = s.panelMgr.context(),
                                .rules = s.rules,
                                .funcs = &s.funcs,
                                .random = &s.random,
                                .streetDot = [dots](int64_t street,
                                                    bool full) { return dots->streetDot(street, full); },
                                .isPlayingGuideAnim = s.isPlayingGuideAnim,
                                .gameAlive = gameAlive});
                },
            .recordEntry = [&s] { s.recordEvent("loading_2"); },
        };
        return std::make_shared<CityScene>(params, s.panelMgr, std::move(hooks));
    });
}

// What the bars ask of the city hub: its unlock rule and tip, the corner taps, the idle box's dot and the
// clock; and the not-enough tips' way into a function.
void wireCityBars(FeatureRegistry& registry, const FeatureServices& s) {
    BarHooks& b = s.bars.hooks();
    b.isUnlock_FuncType = s.isUnlocked;
    b.showFuncTypeUnlockTips = s.showUnlockTip;
    b.clickLeftTopButton = [&s](int slot) { clickLeftTopButton(slot, s.bars, s.panelMgr, s.rules.store); };
    b.clickRightTopButton = [&s](int slot) {
        clickRightTopButton(slot, s.bars, s.panelMgr, s.panelMgr.context().sound, [&s](MallType page) {
            return isShowRedPoint_mallByType(s.states.get<MallRedDots>(), page);
        });
    };
    b.isShowRedPoint_city_blockHangup = [&s] { return isShowRedPoint_city_blockHangup(s.rules); };
    b.serverTime = [&s] { return s.rules.serverTime ? s.rules.serverTime() : 0; };
    NotEnoughTips::Hooks& tips = s.notEnough.hooks;
    tips.clickFuncTypeButton = [&funcs = s.funcs](int64_t funcType) { funcs.clickFuncTypeButton(funcType); };
    registry.owned.emplace_back([&b, &tips] {
        b.isUnlock_FuncType = {};
        b.showFuncTypeUnlockTips = {};
        b.clickLeftTopButton = {};
        b.clickRightTopButton = {};
        b.isShowRedPoint_city_blockHangup = {};
        b.serverTime = {};
        tips.clickFuncTypeButton = {};
    });
}

}  // namespace

void registerCityFeature(FeatureRegistry& registry) {
    registerCityEntries(registry);
    const FeatureServices* services = registry.services;
    if (services) {
        registerCityOverlay(registry.panels, cityOverlayHooksOver(*services));
        registerCampPanels(registry.panels, campHubHooksOver(*services));
    } else {
        registry.panels.add<city_main>("city_main");
        registerCampPanels(registry.panels, nullptr);
    }
    registerBeginAnimPanel(registry);
    if (!services) return;
    addCityScene(registry, *services);
    wireCityBars(registry, *services);
}

}  // namespace zq
