/*
 * Ties the scenes, the city panels and the shared bars to one Game by filling hook structs with
 * lambdas over it. wireScenes registers the overlay and camp panels and the scene factories, which
 * build a scene only when they are called; wireBars fills the bars' hooks in place.
 * cityDotSourcesOf gathers what the red-dot tests read, and serves both the hub hooks and each
 * city map. The lambdas mostly capture the Game by reference, so they are usable only while it
 * lives; the gameAlive flag is shared instead.
 */
#include "game/app/GameBars.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "game/app/Game.h"
#include "game/app/GameRules.h"
#include "game/app/GameWiring.h"
#include "game/chat/ChatRules.h"
#include "game/city/CampHub.h"
#include "game/city/CityHub.h"
#include "game/city/CityRedDots.h"
#include "game/city/CityScene.h"
#include "game/city/StreetMap.h"
#include "game/city/city_main.h"
#include "game/config/HeroCfg.h"
#include "game/data/DataViews.h"
#include "game/friends/Mercenary.h"
#include "game/labyrinth/LabyrinthSeen.h"
#include "game/mall/MallRedDots.h"
#include "game/mall/RechargeGifts.h"
#include "game/popups/PopupsFeature.h"
#include "game/rules/ArenaRedDots.h"
#include "game/rules/EquipRules.h"
#include "game/rules/TeamPos.h"
#include "game/rules/UnionRules.h"
#include "game/shop/DiamondShop.h"
#include "game/summon/SummonFeature.h"
#include "game/tasks/DispatchRules.h"
#include "game/tasks/TaskScreenRules.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/GuideTips.h"

namespace zq {

// Bundles borrowed pointers into the Game, so the result must not be used after the Game is gone.
// push is a snapshot: without wiring it is null and stays null in that copy, while a new call
// picks up wiring that has appeared since.
CityDotSources cityDotSourcesOf(Game& g) {
    // settings is made here rather than borrowed, so keepSettings carries shared ownership
    // alongside the raw pointer; without it the pointer would dangle once the function returns.
    auto settings = std::make_shared<UserDefaultSettings>(g.runtime.userDefault);
    GameWiring* wiring = g.wiring();
    return CityDotSources{
        .settings = settings.get(),
        .keepSettings = settings,
        .push = wiring ? &wiring->net().noticeApi.state() : nullptr,
        .arena = &g.states.get<ArenaRedDots>(),
        .wheels = &g.states.get<WheelDotFlags>(),
        .labyrinth = &g.states.get<LabyrinthDot>().isShowLabyrinth,
        .unionReminds = &g.unionMgr.reminds,
        .chat = &g.chatMgr,
        .recruitAlreadyShown = [&g] { return g.states.get<SummonSeen>().isAlreadyShow == 1; },
    };
}

namespace {

std::shared_ptr<const CityOverlayHooks> cityOverlayHooksOf(Game& g) {
    auto hooks = std::make_shared<CityOverlayHooks>();
    hooks->chat = &g.chatMgr;
    hooks->funcs = &g.funcs;
    hooks->guideLines = &g.guideLines;
    hooks->rules = &g.rules;
    // The app is asked at each call, so a language changed by initLan shows without rebuilding the
    // hooks.
    hooks->chatLan = [&g] { return g.app.getChatLan(); };
    hooks->heroName = heroNameOf(g);
    hooks->friendNews = friendNewsOf(g);
    hooks->unreadMails = [&g] { return g.mailMgr.isUnreadMails(); };
    hooks->refreshBarDots = [&g] {
        g.bars.refrseshBottonRedPoint();
        g.bars.refrseshTopRedPoint(false);
        checkMercenaryExpired(g.rules);
    };
    hooks->refreshGift = [&g](const Value& params) {
        refreshGift(g.rules, g.wiring() ? &g.wiring()->net().noticeApi.state() : nullptr, g.pnlMgr,
                    g.runtime.otherHandler, params);
    };
    hooks->getUserInfo = [&g] { g.platform.getUserInfo(); };
    hooks->recordEvent = [&g](const std::string& key) { g.platform.recordEvent(key); };
    hooks->haveGoogleFcm = [&g]() -> std::optional<bool> {
        // Three answers are possible: true, false, or none while the login value is not a boolean.
        // setHaveGoogleFcm stores a boolean, which ends the third state.
        if (!g.login.haveGoogleFcm.isBool()) return std::nullopt;
        return g.login.haveGoogleFcm.asBool(false);
    };
    hooks->setHaveGoogleFcm = [&g](bool have) { g.login.haveGoogleFcm = Value(have); };
    hooks->googlefcm = [&g] {
        return g.login.googlefcm.isString() ? std::string(g.login.googlefcm.str()) : "";
    };
    hooks->sendPushToken = [&g](const std::string& token) {
        // Without wiring the token is dropped silently; nothing here keeps it for later.
        if (GameWiring* w = g.wiring()) w->net().loginApi.KeepAlive(false, {}, token);
    };
    return hooks;
}

// The hub menus' and faction districts' view of the game.
std::shared_ptr<const CampHubHooks> campHubHooksOf(Game& g) {
    auto hooks = std::make_shared<CampHubHooks>();
    hooks->rules = &g.rules;
    hooks->chat = &g.chatMgr;
    hooks->funcs = &g.funcs;
    hooks->guideLines = &g.guideLines;
    hooks->push = [&g]() -> PushState* {
        return g.wiring() ? &g.wiring()->net().noticeApi.state() : nullptr;
    };
    hooks->openPnl = [&g](std::string_view name, const Value& params) { g.router.openPnl(name, params); };
    hooks->closeGuideTips = [&g] { closeGuideTips(&g.guideLines, g.sceneMgr.get()); };
    auto teamSize = [&g](int64_t teamType) {
        return static_cast<int64_t>(getTeamPosDataByTeamType(g.rules.store, teamType).size());
    };
    hooks->tileDot = [&g, teamSize](FuncType tile) {
        // src has to live through the whole switch: several cases dereference src.settings, which
        // its keepSettings member keeps alive.
        CityDotSources src = cityDotSourcesOf(g);
        switch (tile) {
            case FuncType::FuncType_Arena: {
                const auto [dot, full] =
                    isShowRedPoint_arenaFightLog(g.rules, g.states.get<ArenaRedDots>(), 3);
                // The arena tile also lights for an incomplete defence team: with 4 entries 4 < 5
                // holds, and the dot shows even when both fight-log flags are false; with 5 only
                // those two flags decide.
                return dot || full || teamSize(num(TeamType::TeamTypeArenaDef)) < 5;
            }
            case FuncType::FuncType_Match:
                return g.states.get<ArenaRedDots>().isShowRedPoint_matchTeam();
            case FuncType::FuncType_Maze:
                return isShowLabyrinthRed(g.rules, *src.settings,
                                          g.states.get<LabyrinthDot>().isShowLabyrinth);
            case FuncType::FuncType_Turntable1:
                return getTurnTableNormalShowRed(g.rules, *src.settings, g.states.get<WheelDotFlags>());
            case FuncType::FuncType_Turntable2:
                return getTurnTableHeighShowRed(g.rules, *src.settings, g.states.get<WheelDotFlags>());
            default:
                // Other tiles are answered by the features. The first source with this type and a
                // callable lit decides alone, even if it says false and a later one would say
                // true; a source with no lit is passed over.
                for (const RedDotSource& dot : g.features().redDots)
                    if (dot.funcType == num(tile) && dot.lit) return dot.lit();
                return false;
        }
    };
    hooks->campRed = [&g](int64_t force) {
        return CityRedDots(g.rules, cityDotSourcesOf(g)).isShowCampRed(force);
    };
    hooks->campBossRed = [&g](int64_t force) {
        return CityRedDots(g.rules, cityDotSourcesOf(g)).isShowCampBossRed(force);
    };
    return hooks;
}

}  // namespace

std::function<std::optional<std::string>(int64_t heroId)> heroNameOf(Game& g) {
    return [&g](int64_t heroId) -> std::optional<std::string> {
        // Row and text are both looked up at call time, so names follow the table and text lookup
        // then in use. An id without a row gives no value rather than an empty name.
        const auto* row = heroRow(g.cfgMgr, g.runtime.log.hook(), heroId);
        if (!row) return std::nullopt;
        return g.text.lan(row->Name);
    };
}

std::function<bool()> friendNewsOf(Game& g) {
    return [&g] {
        return isNewFriendApply(g.chatMgr) || isNewFriendPoint(g.chatMgr) ||
               g.states.get<MercenaryDots>().getMercenaryRedPoint_lend_me() ||
               g.states.get<MercenaryDots>().getMercenaryRedPoint_apply_me();
    };
}

void wireScenes(Game& g) {
    registerCityOverlay(g.panels, cityOverlayHooksOf(g));
    registerCampPanels(g.panels, campHubHooksOf(g));
    FeatureRegistry popups{g.panels};
    registerCommonHelp(popups, &g.helpPages);
    g.sceneMgr.addScene("login", [&g](const Value& params) -> std::shared_ptr<GameScene> {
        return std::make_shared<LoginScene>(params, g.pnlMgr);
    });
    // The flag lives on the heap, shared by the owner handle, the city factory and each map built
    // from it, so a map that outlasts the Game can still read it without touching g.
    auto gameAlive = std::make_shared<bool>(true);
    g.own(OwnerHandle([gameAlive] { *gameAlive = false; }));
    g.sceneMgr.addScene("city", [&g, gameAlive](const Value& params) -> std::shared_ptr<GameScene> {
        CitySceneHooks hooks{
            .isNewAccount =
                [&g] {
                    // The serverTime callback may be unset, and then 0 stands in as the current
                    // time.
                    return cityEntryShowsStory(g.rules.serverTime ? g.rules.serverTime() : 0,
                                               getUserBornTime(g.rules.store));
                },
            .makeMap =
                [&g, gameAlive] {
                    // One checker is made per map and owned by the streetDot lambda's copy of the
                    // pointer. Its sources are taken when the map is made, so its push pointer
                    // stays whatever the wiring gave then.
                    auto dots = std::make_shared<CityRedDots>(g.rules, cityDotSourcesOf(g));
                    return CityBg::create(
                        CityEnv{.ui = g.pnlMgr.context(),
                                .rules = g.rules,
                                .funcs = &g.funcs,
                                .random = &g.random,
                                .streetDot = [dots](int64_t street,
                                                    bool full) { return dots->streetDot(street, full); },
                                .isPlayingGuideAnim = [&g] { return g.guide.isPlayingGuideAnim(); },
                                .gameAlive = gameAlive});
                },
            .recordEntry = [&g] { g.platform.recordEvent("loading_2"); },
        };
        return std::make_shared<CityScene>(params, g.pnlMgr, std::move(hooks));
    });
    g.sceneMgr.addScene("empty", [&g](const Value& params) -> std::shared_ptr<GameScene> {
        // The list only stores the steps; building it runs none of them. In list order the
        // connection is closed before the data is emptied, and the director restart stands behind
        // all the teardown.
        std::vector<std::function<void()>> steps = {
            [&g] { g.wired().netRpcClose(); },
            [&g] { g.data.delAll(); },
            // removeImgView: no native launch image on the hosts this runs on.
            [&g] { g.wired().chatClearAll(); },
            [&g] { g.wired().clearUnionData(); },
            [&g] { g.wired().specialHandlerClear(); },
            [&g] {
                for (std::string_view sheet : kReloadSheets) g.wired().removeSpriteFrames(sheet);
            },
            [&g] {
                if (g.ui->textures) g.ui->textures->removeAllTextures();
            },
            [&g] { g.wired().releaseUnusedSpriteFrames(); },
            [&g] { g.host.director.restart(); },
        };
        return std::make_shared<EmptyScene>(params, std::move(steps));
    });
}

void wireBars(Game& g) {
    BarHooks& b = g.bars.hooks();
    b.isUnlock_FuncType = [&g](int64_t funcType) { return g.funcs.isUnlock_FuncType(funcType); };
    b.showFuncTypeUnlockTips = [&g](int64_t funcType) { g.funcs.showFuncTypeUnlockTips(funcType); };
    b.openDiamondShop = [&g] { openDiamondShop(g.pnlMgr); };
    b.clickLeftTopButton = [&g](int slot) { clickLeftTopButton(slot, g.bars, g.pnlMgr, g.data); };
    b.clickRightTopButton = [&g](int slot) {
        clickRightTopButton(slot, g.bars, g.pnlMgr, &g.gsound, [&g](MallType page) {
            return isShowRedPoint_mallByType(g.states.get<MallRedDots>(), page);
        });
    };
    b.isShowRedPoint_city_blockHangup = [&g] { return isShowRedPoint_city_blockHangup(g.rules); };
    b.isComposeHeroInBag = [&g] { return isComposeHeroInBag(g.rules); };
    b.isTakenGiftFirstRecharge = [&g] { return isTakenGiftFirstRecharge(g.data); };
    b.isCanTakenGiftFirstRecharge = [&g] { return isCanTakenGiftFirstRecharge(g.data); };
    b.rechargeGroupSize = [&g](int group) -> size_t {
        // The groups are worked out anew on each call. A group that is absent counts as 0, the
        // same as an empty one.
        const auto groups = getRechargeGiftData(g.rules);
        auto it = groups.find(group);
        return it == groups.end() ? 0 : it->second.size();
    };
    b.isShowRedPoint_ActivitySeven = [&g] { return isShowRedPoint_ActivitySeven(g.rules); };
    b.isShowRedPointInvest = [&g] { return isShowRedPointInvest(g.data); };
    b.serverTime = [&g] { return g.getServerTime(); };
    auto loanSettings = std::make_shared<UserDefaultSettings>(g.runtime.userDefault);
    // The getter lambda captures loanSettings by value, which keeps the object alive for as long
    // as the red-dot code holds the getter.
    wireMercenaryRedDots(
        g.dataIndex.redDots(), g.rules, [loanSettings] { return loanSettings.get(); },
        g.states.get<MercenaryDots>());
    // The hero list's red dots come with that screen.
}

}  // namespace zq
