/*
 * Joins the city module to the rest of the game by wrapping FeatureServices in small adapters.
 * Each adapter answers one consumer: the overlay, the hub menus, the street map, the city scene,
 * the shared bars or the function dispatcher. registerCityFeature builds them and hands them over,
 * and later calls come back through them to read the live state. The adapters hold references to
 * the services, not copies, so the services must outlive them. What is hung on the shared bars and
 * the dispatcher is taken off again by entries in registry.owned.
 */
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
    // Without SocialManagers the chat and union pointers stay null and the dots that need them are
    // skipped. The struct otherwise points into the feature states, so it shows their current
    // values, and it must not outlive the services.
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

// The city overlay's view of the game: the chat and mail managers, the dispatcher, the tutorial, the
// rules and the other features' offers.
class CityOverlayHooksOver final : public CityOverlayHooks {
public:
    // The social managers, the function gate and the scene host are dereferenced at once, so they
    // must be offered before this object is built. Offers that may be absent, such as NetState and
    // FriendsOffer, are looked up at each call and tested instead.
    explicit CityOverlayHooksOver(const FeatureServices& s)
        : s_(s),
          social_(*s.offers.find<SocialManagers>()),
          gate_(*s.offers.find<FunctionGate>()),
          scenes_(*s.offers.find<SceneHost>()),
          events_(s.states.get<CityEvents>()) {}

    ChatMgr* chat() const override { return &social_.chat(); }
    FuncDispatcher* funcs() const override { return &gate_.dispatcher(); }
    GuideLines* guideLines() const override { return &scenes_.guideLines(); }
    const RuleContext* rules() const override { return &s_.rules; }
    const DeviceServices* device() const override { return deviceServicesOf(&s_.offers); }
    const PushTokens* pushTokens() const override { return pushTokensOf(&s_.offers); }
    // The member is a non-const reference, so this const method can still hand out a pointer
    // through which listeners are added and the event is raised.
    CityEvents* events() const override { return &events_; }
    std::optional<std::string> heroName(int64_t heroId) const override {
        return heroShownName(s_.rules, heroId);
    }
    bool friendNews() const override { return friendNewsOf(s_.offers); }
    int64_t unreadMails() const override { return social_.mail().isUnreadMails(); }
    // Refreshes both bars and then has the friends feature check its loans. Without a FriendsOffer
    // the bars are still refreshed and the loan check is left out.
    void refreshBarDots() const override {
        s_.bars.refrseshBottonRedPoint();
        s_.bars.refrseshTopRedPoint(false);
        if (const FriendsOffer* friends = s_.offers.find<FriendsOffer>()) friends->checkLoansExpired();
    }
    void refreshGift(const Value& params) const override {
        const NetState* net = s_.offers.find<NetState>();
        // The zq:: prefix is needed: the bare name would find this method, which hides the free
        // function of the same name. Without NetState the push argument is null.
        zq::refreshGift(s_.rules, net ? net->push() : nullptr, s_.panelMgr,
                        s_.panelMgr.context().otherHandler, params);
    }

private:
    const FeatureServices& s_;
    const SocialManagers& social_;
    const FunctionGate& gate_;
    const SceneHost& scenes_;
    CityEvents& events_;
};

// A hub tile's dot: the arena's, the championship's, the labyrinth's and the wheels' are the city's own
// reading of their state; every other tile's is what its feature registered.
bool campTileDot(const FeatureServices& s, FuncType tile) {
    switch (tile) {
        // Three reasons light the arena tile: either flag of the fight log check, or a defence
        // team with fewer than 5 positions. With both flags false, 4 positions light it and 5
        // leave it dark.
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
        // A tile with no case of its own falls through to the dispatcher's registered dots, so a
        // new feature needs no change here. FunctionGate must be offered, since the pointer is not
        // tested.
        default:
            return s.offers.find<FunctionGate>()->featureRedDot(num(tile));
    }
}

// The hub menus' and faction districts' view of the game.
class CampHubHooksOver final : public CampHubHooks {
public:
    explicit CampHubHooksOver(const FeatureServices& s)
        : s_(s),
          social_(*s.offers.find<SocialManagers>()),
          gate_(*s.offers.find<FunctionGate>()),
          scenes_(*s.offers.find<SceneHost>()) {}

    const RuleContext* rules() const override { return &s_.rules; }
    const ChatMgr* chat() const override { return &social_.chat(); }
    const FuncDispatcher* funcs() const override { return &gate_.dispatcher(); }
    GuideLines* guideLines() const override { return &scenes_.guideLines(); }
    // Looked up at each call and not kept, so the hub menus get the push state of the moment, or
    // null while there is no NetState.
    PushState* push() const override {
        const NetState* net = s_.offers.find<NetState>();
        return net ? net->push() : nullptr;
    }
    void openPnl(std::string_view name, const Value& params) const override {
        s_.router.openPnl(name, params);
    }
    bool tileDot(FuncType tile) const override { return campTileDot(s_, tile); }
    // Builds a CityRedDots for this one question. It takes its sources afresh each time, so
    // nothing read for an earlier question is carried over.
    bool campRed(int64_t force) const override {
        return CityRedDots(s_.rules, cityDotSources(s_)).isShowCampRed(force);
    }
    bool campBossRed(int64_t force) const override {
        return CityRedDots(s_.rules, cityDotSources(s_)).isShowCampBossRed(force);
    }
    void closeGuideTips() const override { scenes_.closeGuideTips(); }
    const CampLendingOffer* lending() const override { return s_.offers.find<CampLendingOffer>(); }

private:
    const FeatureServices& s_;
    const SocialManagers& social_;
    const FunctionGate& gate_;
    const SceneHost& scenes_;
};

// The street map's view of the game: the city's street dots and the tutorial's playing flag.
class CityMapHooksOver final : public CityMapHooks {
public:
    // Unlike the hub menus, the map builds its CityRedDots once and keeps it. The set of sources
    // is therefore fixed here: a SocialManagers offered later would not be seen, though changes
    // inside the states still are.
    CityMapHooksOver(const FeatureServices& s, const SceneHost& scenes)
        : dots_(std::make_unique<CityRedDots>(s.rules, cityDotSources(s))), scenes_(scenes) {}

    std::optional<std::string> streetDot(int64_t streetId, bool full) const override {
        return dots_->streetDot(streetId, full);
    }
    bool isPlayingGuideAnim() const override { return scenes_.isPlayingGuideAnim(); }

private:
    // CityRedDots::streetDot is not const, while the hook that calls it is. The unique_ptr bridges
    // this, as its own constness does not reach the object it points to.
    const std::unique_ptr<CityRedDots> dots_;
    const SceneHost& scenes_;
};

// The city scene's view of the game: the account's age, the street map and the start-up funnel.
class CitySceneHooksOver final : public CitySceneHooks {
public:
    CitySceneHooksOver(const FeatureServices& s, const SceneHost& scenes,
                       std::shared_ptr<const bool> gameAlive)
        : s_(s), scenes_(scenes), gameAlive_(std::move(gameAlive)) {}

    // Compares the server time with the account's birth time. While no server clock is set the
    // time passed on is 0, so the answer then rests on cityEntryShowsStory's handling of 0.
    bool isNewAccount() const override {
        return cityEntryShowsStory(s_.rules.serverTime ? s_.rules.serverTime() : 0,
                                   getUserBornTime(s_.rules.store));
    }
    // Each call makes a new map with its own CityMapHooksOver, and so its own red dot reader,
    // while all maps share the one gameAlive flag. The dispatcher is taken through FunctionGate,
    // which must be offered by the time a scene asks for its map.
    std::shared_ptr<CityBg> makeMap() const override {
        return CityBg::create(CityEnv{.ui = s_.panelMgr.context(),
                                      .rules = s_.rules,
                                      .funcs = &s_.offers.find<FunctionGate>()->dispatcher(),
                                      .random = &scenes_.random(),
                                      .hooks = std::make_shared<CityMapHooksOver>(s_, scenes_),
                                      .gameAlive = gameAlive_});
    }
    void recordEntry() const override {
        // Without device services the event is dropped and the entry goes on.
        if (const DeviceServices* device = s_.offers.find<DeviceServices>()) device->recordEvent("loading_2");
    }

private:
    const FeatureServices& s_;
    const SceneHost& scenes_;
    std::shared_ptr<const bool> gameAlive_;
};

// The city hub's scene: the opening story for a new account, and the street map over the city's dots.
void addCityScene(FeatureRegistry& registry, const FeatureServices& s) {
    // The flag is shared with the scene hooks and the maps, which see it as const and can only
    // read it. Its shared ownership lets a map that outlives the registry still read it and learn
    // that the game is gone.
    auto gameAlive = std::make_shared<bool>(true);
    // Turns the flag false when the registry's owned entries are released. The lambda holds its
    // own shared_ptr, so the write is valid even if no scene was ever made.
    registry.owned.emplace_back([gameAlive] { *gameAlive = false; });
    const SceneHost& scenes = *s.offers.find<SceneHost>();
    auto hooks = std::make_shared<CitySceneHooksOver>(s, scenes, gameAlive);
    // The factory may run many times, and each scene shares the one hooks object. The services are
    // captured by reference, so the factory must not be called after they are gone.
    scenes.addScene("city", [&s, hooks](const Value& params) -> std::shared_ptr<GameScene> {
        return std::make_shared<CityScene>(params, s.panelMgr, hooks);
    });
}

// What the bars ask of the city hub: its unlock rule and tip, the buy button (the shop's diamond shop), the
// corner taps, the idle box's, the bag's and the hero tab's dots, and the clock.
class HubBars final : public HubBarAnswers {
public:
    explicit HubBars(const FeatureServices& s) : s_(s), gate_(*s.offers.find<FunctionGate>()) {}

    bool isUnlock_FuncType(int64_t funcType) const override { return gate_.isUnlocked(funcType); }
    void showFuncTypeUnlockTips(int64_t funcType) const override { gate_.showUnlockTip(funcType); }
    void openDiamondShop() const override {
        // Without a ShopOffer the tap does nothing.
        if (const ShopOffer* shop = s_.offers.find<ShopOffer>()) shop->openDiamondShop();
    }
    void clickLeftTopButton(int slot) const override {
        zq::clickLeftTopButton(slot, s_.bars, s_.panelMgr, s_.rules.store);
    }
    void clickRightTopButton(int slot) const override {
        // The red dot test is passed as a function and not as a value, so the mall pages are
        // judged at the moment of the tap. A page whose dot was cleared since the bar was built is
        // no longer preferred.
        zq::clickRightTopButton(slot, s_.bars, s_.panelMgr, s_.panelMgr.context().sound,
                                [&s = s_](MallType page) {
                                    return isShowRedPoint_mallByType(s.states.get<MallRedDots>(), page);
                                });
    }
    bool isShowRedPoint_city_blockHangup() const override {
        return zq::isShowRedPoint_city_blockHangup(s_.rules);
    }
    bool isComposeHeroInBag() const override { return zq::isComposeHeroInBag(s_.rules); }
    bool isShowRedPoint_city_hero() const override {
        // Uses a reader built for this call, so the hero tab follows equipment and bonus changes
        // without being told of them.
        return CityRedDots(s_.rules, cityDotSources(s_)).isShowRedPoint_city_hero();
    }
    // Gives 0 while no clock is set, since calling an empty std::function would throw.
    double serverTime() const override { return s_.rules.serverTime ? s_.rules.serverTime() : 0; }

private:
    const FeatureServices& s_;
    const FunctionGate& gate_;
};

void wireCityBars(FeatureRegistry& registry, const FeatureServices& s) {
    // The answers object belongs to the bars and is captured by reference below, so the bars must
    // still exist when the owned entry runs.
    BarAnswers& bars = s.bars.answers();
    bars.hub = std::make_shared<HubBars>(s);
    // Takes the hub's answers away again. Without this the bars would keep a HubBars whose
    // references point at services that may be gone.
    registry.owned.emplace_back([&bars] { bars.hub = nullptr; });
}

// The function dispatcher's ways out: panels (a function whose screen is not built yet opens nothing and
// says so, as the router's routes do), routes, shops, the music played once, the lock sound, the tutorial
// highlight of the running scene, centre toasts and the leaderboard summary request.
class CityDispatchWays final : public FuncDispatchWays {
public:
    explicit CityDispatchWays(const FeatureServices& s) : s_(s), scenes_(*s.offers.find<SceneHost>()) {}

    void openPanel(std::string_view panel, const Value& params) const override {
        // The factory is looked up first, so that a missing screen ends in a log line and never
        // reaches the panel manager.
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
        // The sound is optional: with none set the request is dropped. It is read from the context
        // at each call, so a sound set later is used from then on.
        if (GSound* sound = s_.panelMgr.context().sound) sound->playBgm(Value(std::string(track)), false);
    }
    void playEffect(std::string_view effect) const override {
        if (GSound* sound = s_.panelMgr.context().sound) sound->playEffect(Value(std::string(effect)));
    }
    void closeGuideTips() const override { scenes_.closeGuideTips(); }
    void centerToast(const std::string& text) const override {
        const PanelContext& ctx = s_.panelMgr.context();
        // The toast hook is a function that may be unset, and calling an empty one would throw, so
        // the text is then dropped.
        if (ctx.hooks.showToast) ctx.hooks.showToast(text, 1);
    }
    void leaderBoardSummary(std::function<void(const Value& body)> onOk) const override {
        // The reply handler owns the moved callback and captures nothing of this object. A reply
        // that arrives after the ways were taken off the dispatcher therefore does not reach into
        // them.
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
    // Detaches the ways on release, for the same reason as the bars' answers: they refer to the
    // services. The dispatcher is captured by reference and must live until then.
    registry.owned.emplace_back([&funcs] { funcs.setWays(nullptr); });
}

}  // namespace

// The order matters in two places. The entries need no services and come first, and the services
// are tested before any adapter is built, since the adapters dereference their offers at once. A
// registry without services still gets the routes, the function types and the panels, but no city
// scene, bar answers or dispatcher ways.
void registerCityFeature(FeatureRegistry& registry) {
    registerCityEntries(registry);
    const FeatureServices* services = registry.services;
    if (services) {
        registerCityOverlay(registry.panels, std::make_shared<CityOverlayHooksOver>(*services));
        registerCampPanels(registry.panels, std::make_shared<CampHubHooksOver>(*services));
    } else {
        // With no hooks to give it, the overlay's panel is added directly under its name, and the
        // camp panels take null hooks, which they must accept.
        registry.panels.add<city_main>("city_main");
        registerCampPanels(registry.panels, nullptr);
    }
    registerBeginAnimPanel(registry);
    // What follows changes objects that belong to the services, so it cannot run without them.
    if (!services) return;
    addCityScene(registry, *services);
    wireCityBars(registry, *services);
    wireFuncDispatch(registry, *services);
}

}  // namespace zq
