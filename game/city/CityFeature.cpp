#include "game/city/CityFeature.h"

#include <fmt/format.h>

#include "game/chat/ChatMgr.h"
#include "game/chat/MailMgr.h"
#include "game/city/CampHub.h"
#include "game/city/CityEvents.h"
#include "game/city/CityHub.h"
#include "game/city/CityRedDots.h"
#include "game/city/CityScene.h"
#include "game/city/FuncDispatch.h"
#include "game/city/StreetMap.h"
#include "game/city/city_main.h"
#include "game/core/FeatureStates.h"
#include "game/core/GSound.h"
#include "game/data/DataViews.h"
#include "game/mall/MallRedDots.h"
#include "game/mall/RechargeGifts.h"
#include "game/mall/VipRights.h"
#include "game/net/api/GameApis.h"
#include "game/rules/ArenaRedDots.h"
#include "game/rules/EquipRules.h"
#include "game/rules/FriendsOffer.h"
#include "game/rules/HeroNames.h"
#include "game/rules/LoginOffers.h"
#include "game/rules/SeenFlags.h"
#include "game/rules/ShopOffer.h"
#include "game/rules/TeamPos.h"
#include "game/rules/UnionRules.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/Router.h"
#include "game/ui/ScreenBars.h"

namespace zq {
namespace {

// What the city's red dots read of the game: several features' dot states and the push state.
CityDotSources cityDotSources(const FeatureServices& s) {
    const SocialManagers* social = s.offers.find<SocialManagers>();
    return CityDotSources{
        .settings = &s.settings,
        .arena = &s.states.get<ArenaRedDots>(),
        .wheels = &s.states.get<WheelDotFlags>(),
        .labyrinth = &s.states.get<LabyrinthDot>().isShowLabyrinth,
        .unionReminds = social ? &social->unionReminds() : nullptr,
        .chat = social ? &social->chat() : nullptr,
        .summonAlreadyShown = [&states = s.states] { return states.get<SummonSeen>().isAlreadyShow == 1; },
        .offers = &s.offers,
    };
}

std::shared_ptr<const CityOverlayHooks> cityOverlayHooksOver(const FeatureServices& s) {
    const FeatureOffers& offers = s.offers;
    const SocialManagers& social = *offers.find<SocialManagers>();
    auto hooks = std::make_shared<CityOverlayHooks>();
    hooks->chat = &social.chat();
    hooks->funcs = &offers.find<FunctionGate>()->dispatcher();
    hooks->guideLines = &offers.find<SceneHost>()->guideLines();
    hooks->rules = &s.rules;
    hooks->offers = &offers;
    hooks->events = &s.states.get<CityEvents>();
    hooks->heroName = [&rules = s.rules](int64_t heroId) { return heroShownName(rules, heroId); };
    hooks->friendNews = [&offers] {
        const FriendsOffer* friends = offers.find<FriendsOffer>();
        return friends && friends->friendNews();
    };
    hooks->unreadMails = [&social]() -> int64_t { return social.mail().isUnreadMails(); };
    hooks->refreshBarDots = [&s, &offers] {
        s.bars.refrseshBottonRedPoint();
        s.bars.refrseshTopRedPoint(false);
        if (const FriendsOffer* friends = offers.find<FriendsOffer>()) friends->checkLoansExpired();
    };
    hooks->refreshGift = [&s, &offers](const Value& params) {
        const NetState* net = offers.find<NetState>();
        refreshGift(s.rules, net ? net->push() : nullptr, s.panelMgr, s.panelMgr.context().otherHandler,
                    params);
    };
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
            return isShowLabyrinthRed(s.rules, s.settings, s.states.get<LabyrinthDot>().isShowLabyrinth);
        case FuncType::FuncType_Turntable1:
            return getTurnTableNormalShowRed(s.rules, s.settings, s.states.get<WheelDotFlags>());
        case FuncType::FuncType_Turntable2:
            return getTurnTableHeighShowRed(s.rules, s.settings, s.states.get<WheelDotFlags>());
        default:
            return s.offers.find<FunctionGate>()->featureRedDot(num(tile));
    }
}

// The hub menus' and faction districts' view of the game.
std::shared_ptr<const CampHubHooks> campHubHooksOver(const FeatureServices& s) {
    const FeatureOffers& offers = s.offers;
    auto hooks = std::make_shared<CampHubHooks>();
    hooks->rules = &s.rules;
    hooks->chat = &offers.find<SocialManagers>()->chat();
    hooks->funcs = &offers.find<FunctionGate>()->dispatcher();
    hooks->guideLines = &offers.find<SceneHost>()->guideLines();
    hooks->push = [&offers]() -> PushState* {
        const NetState* net = offers.find<NetState>();
        return net ? net->push() : nullptr;
    };
    hooks->openPnl = [&router = s.router](std::string_view name, const Value& params) {
        router.openPnl(name, params);
    };
    hooks->closeGuideTips = [&scenes = *offers.find<SceneHost>()] { scenes.closeGuideTips(); };
    hooks->offers = &offers;
    hooks->tileDot = [&s](FuncType tile) { return campTileDot(s, tile); };
    hooks->campRed = [&s](int64_t force) {
        return CityRedDots(s.rules, cityDotSources(s)).isShowCampRed(force);
    };
    hooks->campBossRed = [&s](int64_t force) {
        return CityRedDots(s.rules, cityDotSources(s)).isShowCampBossRed(force);
    };
    return hooks;
}

// The city hub's scene: the opening story for a new account, and the street map over the city's dots.
void addCityScene(FeatureRegistry& registry, const FeatureServices& s) {
    auto gameAlive = std::make_shared<bool>(true);
    registry.owned.emplace_back([gameAlive] { *gameAlive = false; });
    const SceneHost& scenes = *s.offers.find<SceneHost>();
    scenes.addScene("city", [&s, &scenes, gameAlive](const Value& params) -> std::shared_ptr<GameScene> {
        CitySceneHooks hooks{
            .isNewAccount =
                [&s] {
                    return cityEntryShowsStory(s.rules.serverTime ? s.rules.serverTime() : 0,
                                               getUserBornTime(s.rules.store));
                },
            .makeMap =
                [&s, &scenes, gameAlive] {
                    auto dots = std::make_shared<CityRedDots>(s.rules, cityDotSources(s));
                    return CityBg::create(
                        CityEnv{.ui = s.panelMgr.context(),
                                .rules = s.rules,
                                .funcs = &s.offers.find<FunctionGate>()->dispatcher(),
                                .random = &scenes.random(),
                                .streetDot = [dots](int64_t street,
                                                    bool full) { return dots->streetDot(street, full); },
                                .isPlayingGuideAnim = [&scenes] { return scenes.isPlayingGuideAnim(); },
                                .gameAlive = gameAlive});
                },
            .recordEntry =
                [&offers = s.offers] {
                    if (const DeviceServices* device = offers.find<DeviceServices>())
                        device->recordEvent("loading_2");
                },
        };
        return std::make_shared<CityScene>(params, s.panelMgr, std::move(hooks));
    });
}

// What the bars ask of the city hub: its unlock rule and tip, the buy button (the shop's diamond shop), the
// corner taps, the idle box's and the bag's dots, and the clock.
class HubBars final : public HubBarAnswers {
public:
    explicit HubBars(const FeatureServices& s) : s_(s), gate_(*s.offers.find<FunctionGate>()) {}

    bool isUnlock_FuncType(int64_t funcType) const override { return gate_.isUnlocked(funcType); }
    void showFuncTypeUnlockTips(int64_t funcType) const override { gate_.showUnlockTip(funcType); }
    void openDiamondShop() const override {
        if (const ShopOffer* shop = s_.offers.find<ShopOffer>()) shop->openDiamondShop();
    }
    void clickLeftTopButton(int slot) const override {
        zq::clickLeftTopButton(slot, s_.bars, s_.panelMgr, s_.rules.store);
    }
    void clickRightTopButton(int slot) const override {
        zq::clickRightTopButton(slot, s_.bars, s_.panelMgr, s_.panelMgr.context().sound,
                                [&s = s_](MallType page) {
                                    return isShowRedPoint_mallByType(s.states.get<MallRedDots>(), page);
                                });
    }
    bool isShowRedPoint_city_blockHangup() const override {
        return zq::isShowRedPoint_city_blockHangup(s_.rules);
    }
    bool isComposeHeroInBag() const override { return zq::isComposeHeroInBag(s_.rules); }
    double serverTime() const override { return s_.rules.serverTime ? s_.rules.serverTime() : 0; }

private:
    const FeatureServices& s_;
    const FunctionGate& gate_;
};

void wireCityBars(FeatureRegistry& registry, const FeatureServices& s) {
    BarAnswers& bars = s.bars.answers();
    bars.hub = std::make_shared<HubBars>(s);
    registry.owned.emplace_back([&bars] { bars.hub = nullptr; });
}

// The function dispatcher's ways out: panels (a function whose screen is not built yet opens nothing and
// says so, as the router's routes do), routes, shops, the music played once, the lock sound, the tutorial
// highlight of the running scene, centre toasts and the leaderboard summary request.
class CityDispatchWays final : public FuncDispatchWays {
public:
    explicit CityDispatchWays(const FeatureServices& s) : s_(s), scenes_(*s.offers.find<SceneHost>()) {}

    void openPanel(std::string_view panel, const Value& params) const override {
        if (!s_.panelMgr.factories().find(panel)) {
            s_.rules.log.info(fmt::format("function screen {} is not built yet", panel));
            return;
        }
        s_.panelMgr.open(panel, PanelParams(params));
    }
    void openPnl(std::string_view route, const Value& params) const override {
        s_.router.openPnl(route, params);
    }
    void openShop(ShopType shop) const override {
        if (const ShopOffer* shops = s_.offers.find<ShopOffer>()) shops->openShop(shop);
    }
    void playBgm(std::string_view track) const override {
        if (GSound* sound = s_.panelMgr.context().sound) sound->playBgm(Value(std::string(track)), false);
    }
    void playEffect(std::string_view effect) const override {
        if (GSound* sound = s_.panelMgr.context().sound) sound->playEffect(Value(std::string(effect)));
    }
    void closeGuideTips() const override { scenes_.closeGuideTips(); }
    void centerToast(const std::string& text) const override {
        const PanelContext& ctx = s_.panelMgr.context();
        if (ctx.hooks.showToast) ctx.hooks.showToast(text, 1);
    }
    void leaderBoardSummary(std::function<void(const Value& body)> onOk) const override {
        s_.requests.UserApi.LeaderBoardAction(
            [onOk = std::move(onOk)](const RpcRet& ret, const Value& body) {
                // A failed overview still opens the hub, every tile vacant.
                onOk(ret.retcode == WCODE::OK ? body : Value::newTable());
            },
            1);
    }

private:
    const FeatureServices& s_;
    const SceneHost& scenes_;
};

void wireFuncDispatch(FeatureRegistry& registry, const FeatureServices& s) {
    FuncDispatcher& funcs = s.offers.find<FunctionGate>()->dispatcher();
    funcs.setWays(std::make_shared<CityDispatchWays>(s));
    registry.owned.emplace_back([&funcs] { funcs.setWays(nullptr); });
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
    wireFuncDispatch(registry, *services);
}

}  // namespace zq
