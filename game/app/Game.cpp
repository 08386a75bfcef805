/*
 * Builds one running game out of its managers and joins them: the constructor hands the managers
 * to one another, often as callbacks over this, and then lets the features register their panels
 * and ways in. GameApp acts on the game through Services, feature code through the interfaces
 * FeatureHost offers, and the data store through storeHooks. The server side arrives separately
 * through setWiring: wired_ owns the steps, while wiring_ points at them when they are a full
 * GameWiring. Code that needs the server looks at wiring_ when it is called, not when it is set
 * up. Destruction drops the wiring first, then the owned handles and the timers.
 */
#include "game/app/Game.h"

#include <algorithm>

#include "game/app/GameFeatures.h"
#include "game/app/GameTeardown.h"
#include "game/app/GameWiring.h"
#include "game/battle/BattleFeature.h"
#include "game/friends/Mercenary.h"
#include "game/summon/SummonFeature.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/ShaderCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeSupport.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFactories.h"
#include "game/city/CityBg.h"
#include "game/city/CityRedDots.h"
#include "game/core/AppVersion.h"
#include "game/core/Language.h"
#include "game/data/DataViews.h"
#include "game/data/FriendPoint.h"
#include "game/mall/MallRecords.h"
#include "game/mall/RechargeGifts.h"
#include "game/rules/GiftOps.h"
#include "game/rules/TeamPos.h"
#include "game/rules/UnionRules.h"
#include "game/shop/DiamondShop.h"
#include "game/tutorial/GuideResume.h"
#include "game/tutorial/GuideTips.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"

namespace zq {
namespace {

// Reads the keys through a callback over the settings store, so the caller's store decides which
// settings exist. Settings that were refused are logged one by one and do not stop the
// construction; the set of keys is returned either way.
eng::CipherKeyStore cipherKeysFrom(eng::KeyValueStore& settings, Log& log) {
    eng::CipherKeyStore keys =
        eng::CipherKeyStore::fromSettings([&settings](std::string_view name) -> std::optional<std::string> {
            // A missing setting must come back as nullopt rather than as whatever string the store
            // gives for an unknown name, so that "not set" stays distinct from "set to an empty
            // text".
            if (!settings.hasKey(name)) return std::nullopt;
            return settings.getStringForKey(name);
        });
    // Names only: a key's value never reaches a log.
    for (const std::string& name : keys.invalidSettings())
        log.error("cipher key setting %s is not Base64; its default is used", name);
    return keys;
}

// The picture caches and render host of a Game whose host shares none (tests, tools).
std::shared_ptr<eng::UiContext> ownUiContext(const eng::FileUtils& files) {
    // The texture cache has to be made before the frame cache, whose constructor dereferences
    // ui->textures. Swapping the two lines would dereference a null pointer.
    auto ui = std::make_shared<eng::UiContext>();
    ui->textures = std::make_shared<eng::TextureCache>(files);
    ui->frames = std::make_shared<eng::SpriteFrameCache>(files, *ui->textures);
    ui->shaders = std::make_shared<eng::ShaderCache>();
    return ui;
}

// A hub tile's red dot as the feature folders registered it; false for a tile none lights.
bool featureDotLit(const FeatureRegistry& features, int64_t funcType) {
    // The first entry that matches funcType and has a callable lit decides the answer, even when
    // it answers false; a later entry for the same type is then not asked. A matching entry whose
    // lit is empty is passed over and the search goes on.
    for (const RedDotSource& dot : features.redDots)
        if (dot.funcType == funcType && dot.lit) return dot.lit();
    return false;
}

}  // namespace

// GameApp's view of the game: each step over the manager that owns it.
class Game::Services final : public AppServices {
public:
    // Holds a plain reference, so it must not outlive the Game. The constructor makes it before
    // app, which is built over it, and by then the managers these steps name are in place.
    explicit Services(Game& g) : g_(g) {}

    int release() const override { return g_.runtime._CPP_RELEASE(); }
    TargetPlatform platform() const override { return g_.runtime.platform(); }
    eng::Director& director() override { return g_.host.director; }
    eng::KeyValueStore& settings() override { return g_.runtime.settings(); }
    const PrintSink& console() const override { return g_.runtime.console; }
    Define& define() override { return g_.define; }
    GDisplay& gdisplay() override { return g_.gdisplay; }
    // The fixed second argument is the place name the error is filed under, so failures told
    // through this view can be told apart from those of cfgMgr and pnlMgr, which use their own
    // names.
    void reportError(std::string_view message) override {
        g_.runtime.errors.trackback(message, "GameApp.init");
    }

    std::optional<int> platfomInit() override { return g_.platform.platfomInit(); }
    std::string getAPKVerName() override { return g_.getAPKVerName(); }
    void deletePatchFolder() override {
        // An empty writable path has to be left alone: joined with the separator it would name a
        // folder directly under the file system root, and that folder would be removed instead of
        // one of the game's own.
        const std::string& writable = g_.host.files.writablePath();
        if (!writable.empty()) eng::FileUtils::removeDirectory(writable + "/" + std::string(kPatchFolder));
    }
    // No frame statistics are drawn over the screen; --log-level debug logs the frame times instead.
    void showFrameStats(bool) override {}
    int deviceLanguageCode() override {
        // Without a native bridge the language text is "en", and it goes through the same
        // text-to-code mapping as a device's answer, so the caller gets an ordinary code in both
        // cases.
        return zq::deviceLanguageCode(g_.host.bridge ? g_.host.bridge->getLanguage() : std::string("en"));
    }
    std::string getSdkLanguage() override { return g_.getSdkLanguage(); }
    void languageChosen(std::string_view lanCode) override { g_.text.setLangCode(std::string(lanCode)); }
    void netRpcInit() override { g_.wired().netRpcInit(); }
    // load builds the derived indexes after the tables.
    Status cfgLoad() override { return g_.cfgMgr.load(); }
    void gsoundInit() override { g_.gsound.init(); }

    void netRpcClearAll() override {
        g_.wired().netRpcClearAll();
        // Reports dropped with the queues will never be answered.
        g_.runtime.errors.forgetOutstanding();
    }
    void netRpcClose() override { g_.wired().netRpcClose(); }
    void removeDownloadCallback() override { g_.downloader.setCallBackFunc({}); }
    // A soft restart leaves no fight playing and no in-battle mark behind.
    void markBattleReleased() override {
        // There may be no battle manager yet, for instance when no fight has been started, so the
        // release is conditional. The in-battle mark is cleared in either case.
        if (BattleManager* mgr = battleManagerOf(g_.states)) mgr->setRelease();
        g_.battle.setInBattle(false);
    }
    void endBattlePanel() override {
        // Three cases end here without doing anything: no battle panel exists, no battle manager
        // exists, or the fight has already ended. The last one keeps onReturnEx from running on a
        // finished fight.
        if (!g_.pnlMgr.get("battle")) return;
        BattleManager* mgr = battleManagerOf(g_.states);
        if (!mgr || mgr->isEnd()) return;
        mgr->onReturnEx();
    }
    void closeAllPanels(bool forceRelease) override { g_.pnlMgr.closeAll(forceRelease); }
    void clearFullPanels() override { g_.fullPanelMgr.clear(); }
    void clearPopPanels() override { g_.popPanelMgr.clear(); }
    void clearAllPanels() override { g_.allPanelMgr.clear(); }
    void resetBars() override { g_.pnlMgr.resetData(); }
    void dataDelAll() override { g_.data.delAll(); }
    void gsoundStopAll() override { g_.gsound.stopAll(); }
    void gsoundUnloadAll() override { g_.gsound.unloadAll(); }
    void exitCityScene() override { g_.sceneMgr.exitIfRunning("city"); }
    void clearLoginValues() override {
        // The gc_client value is copied out before the fields are reset and put back after, so it
        // is the one login field that survives a soft restart. The fields are assigned in place
        // rather than replaced by a new object because the platform facade and loginServices_ keep
        // the address of login.
        g_.guideLines.resetForRestart();
        const Value gameCenter = g_.login.gc_client;
        g_.login = LoginFields{};
        g_.login.gc_client = gameCenter;
    }
    void chatClearAll() override { g_.wired().chatClearAll(); }
    void clearUnionData() override { g_.wired().clearUnionData(); }
    void specialHandlerClear() override { g_.wired().specialHandlerClear(); }
    void removeSpriteFrames(std::string_view sheet) override { g_.wired().removeSpriteFrames(sheet); }
    void releaseUnusedSpriteFrames() override { g_.wired().releaseUnusedSpriteFrames(); }
    // Nothing is collected: memory goes back when its owner goes.
    void collectGarbage() override {}
    void rebuildCfgIndexes() override { g_.cfgMgr.rebuildIndexes(); }
    void switchScene(std::string_view name, const Value& params) override {
        g_.sceneMgr.switchTo(name, params);
    }
    void reloadEntry() override { call(g_.requests_.reload); }
    void exitProcess() override { call(g_.requests_.exitProcess); }

private:
    // A host may leave a request unset, and calling an empty std::function throws
    // std::bad_function_call. An unset reload or exit request is therefore a quiet no-op.
    static void call(const std::function<void()>& fn) {
        if (fn) fn();
    }
    Game& g_;
};

namespace {

// What the fight playback reaches of this Game: its scheduler, settings, catalogue, draws and screen size,
// with its panels, player, clock, sounds and camp counters through `hooks`.
BattleHost battleHostOf(Game& g, const BattleMgrHooks& hooks) {
    // The result is mostly raw pointers into the Game and to the hooks object, so it may be used
    // only while both are alive. Both the manager part and the outer part get the same random
    // source, so their draws come from one sequence.
    return BattleHost{
        .manager =
            BattleMgrEnv{
                .scheduler = &g.host.director.getScheduler(),
                .settings = &g.runtime.userDefault,
                .shared = &g.runtime.userDefault.store(),
                .cfg = &g.cfgMgr,
                .otherHandler = &g.runtime.otherHandler,
                .hooks = &hooks,
                .makeCard = {},
                .random = &g.random,
                .log = g.runtime.log.hook(),
            },
        .skeletons = &g.skeletons,
        .random = &g.random,
    };
}

// The tutorial's view of this Game: the running scene, the progress request, the analytics bridge, and the
// running scene's city map for a street step's hand (unwired, the step ran with no hand to tap and held
// the back key until some building was tapped).
class GameTutorialHost final : public TutorialHost {
public:
    explicit GameTutorialHost(Game& g) : g_(g) {}

    eng::Node* runningScene() const override { return g_.sceneMgr.get(); }
    void showForGuide(const Value& params) override {
        // The running scene may have no city map, or one of another type. dynamic_cast gives null
        // for both cases, and the request to show the guide is then dropped.
        if (auto* map = dynamic_cast<CityBg*>(getCityBg(g_.sceneMgr.get()))) map->showForGuide(params);
    }
    // The list is moved into the request, so the caller's argument is spent after this call.
    void sendKeyValue(KeyValueList list) override { g_.apis.UserApi.UserKeyValue({}, std::move(list)); }
    void recordNewTaskEvent(const std::string& text) override { g_.platform.recordNewTaskEvent(text); }

private:
    Game& g_;
};

// Joining a union closes its list and info screens, and leaving it clears the union state, in a Game that
// talks to a server: the union push state is the wiring's.
class GameUnionHooks final : public UnionMgrHooks {
public:
    explicit GameUnionHooks(Game& g) : g_(g) {}
    void closeIfShown(std::string_view panel) const override {
        // Both conditions are needed: a Game without a full wiring leaves its panels alone here,
        // and a panel that is not showing is not asked to close.
        if (g_.wiring() && g_.pnlMgr.isShow(panel)) g_.pnlMgr.close(panel);
    }
    void clearUnionData() const override { g_.wired().clearUnionData(); }

private:
    Game& g_;
};

}  // namespace

// What the features register over: the core services, with the settings view and the tutorial they read
// through, and the Game's offers of the managers it owns (HostOffers.h).
struct Game::FeatureHost final : FunctionGate,
                                 SocialManagers,
                                 SceneHost,
                                 CellHost,
                                 JumpTables,
                                 NetState,
                                 FightHost,
                                 BattleMgrHooks {
    // Initialisation follows the order of the member declarations, not of this list. services
    // names settings, tutorial and offers, so those have to stay declared ahead of it.
    explicit FeatureHost(Game& g)
        : g(g),
          settings(g.runtime.userDefault),
          tutorial(g.guideLines, g.rules),
          services{.router = g.router,
                   .panelMgr = g.pnlMgr,
                   .requests = g.apis,
                   .rules = g.rules,
                   .settings = settings,
                   .states = g.states,
                   .bars = g.bars,
                   .redDotEvents = g.dataIndex.redDots(),
                   .tutorial = tutorial,
                   .offers = offers} {
        // The same object is offered seven times, once under each interface. BattleMgrHooks is the
        // one base left out: fights receive it through battleHost instead. A new interface added
        // to the base list stays out of reach of the features until it is provided here as well.
        owned.push_back(offers.provide<FunctionGate>(*this));
        owned.push_back(offers.provide<SocialManagers>(*this));
        owned.push_back(offers.provide<SceneHost>(*this));
        owned.push_back(offers.provide<CellHost>(*this));
        owned.push_back(offers.provide<JumpTables>(*this));
        owned.push_back(offers.provide<NetState>(*this));
        owned.push_back(offers.provide<FightHost>(*this));
    }

    bool isUnlocked(int64_t funcType) const override { return g.funcs.isUnlock_FuncType(funcType); }
    void showUnlockTip(int64_t funcType) const override { g.funcs.showFuncTypeUnlockTips(funcType); }
    void click(int64_t funcType) const override { g.funcs.clickFuncTypeButton(funcType); }
    void openStreet(int64_t funcType) const override { g.funcs.execStreetFuncEvent(funcType); }
    bool featureRedDot(int64_t funcType) const override { return featureDotLit(g.features_, funcType); }
    FuncDispatcher& dispatcher() const override { return g.funcs; }

    ChatMgr& chat() const override { return g.chatMgr; }
    UnionMgr& unionMgr() const override { return g.unionMgr; }
    MailMgr& mail() const override { return g.mailMgr; }
    UnionReminds& unionReminds() const override { return g.unionMgr.reminds; }

    void addScene(std::string name, MakeScene make) const override { g.sceneMgr.addScene(name, make); }
    GuideLines& guideLines() const override { return g.guideLines; }
    void closeGuideTips() const override { zq::closeGuideTips(&g.guideLines, g.sceneMgr.get()); }
    bool isPlayingGuideAnim() const override { return g.guide.isPlayingGuideAnim(); }
    Random& random() const override { return g.random; }
    void goToCityPage() const override { g.allPanelMgr.goToPanel("city_main"); }

    CellEnv& cells() const override { return g.cells; }
    NotEnoughTips& notEnough() const override { return g.notEnough; }
    const HelpPages& helpPages() const override { return g.helpPages; }
    // This is the runtime's plain store, while services.settings is a view over userDefault, whose
    // path is switched to the user at login. A value that must hold for the device whoever is
    // logged in belongs here.
    eng::KeyValueStore& deviceSettings() const override { return g.runtime.settings(); }

    const TaskJumpTable& taskJumps() const override { return g.taskJumps; }
    // Null while the Game has no full wiring, so callers must test it. The pointer leads into the
    // current wiring and should be asked for again rather than kept, because setWiring can replace
    // the object it points into.
    PushState* push() const override { return g.wiring_ ? &g.wiring_->net().noticeApi.state() : nullptr; }
    newHeroMgr* newHeroes() const override { return g.wiring_ ? &g.wiring_->newHeroes() : nullptr; }
    void toast(const std::string& text, int type) const override {
        // The wiring is tested first, since the rest of the condition goes through it. Without a
        // wiring, or with one whose toast screen is unset, the text goes to the log and the type
        // is lost.
        if (g.wiring_ && g.wiring_->net().noticeApi.context().screens.toast)
            g.wiring_->net().noticeApi.context().screens.toast(text, type);
        else
            g.runtime.log.info("toast: %s", text);
    }

    // Passes itself as the hooks, so what a fight asks of its panels, clock and sounds comes back
    // to the methods below. The host must therefore not be used after this object is gone.
    BattleHost battleHost() const override { return battleHostOf(g, *this); }
    BattleCardEnv cardEnv() const override {
        // Two heights are in play. The stage scale uses the visible height against 1280 and is
        // capped at 1, so 960 gives 0.75 while 1600 still gives 1. The half height uses the
        // adapted height when it is set: an adapted height of 1200 gives 600, and with an adapted
        // height of 0 a visible height of 1280 gives 640.
        const double height = g.define.visibleSize.height;
        const double usable = g.define.adaptSize.height > 0 ? g.define.adaptSize.height : height;
        return BattleCardEnv{
            .layouts = &g.layouts,
            .cfg = &g.cfgMgr,
            .spines = nullptr,
            .cells = &g.cells,
            .ui = g.ui,
            .log = g.runtime.log.hook(),
            .stageScale = static_cast<float>(std::min(1.0, height / 1280.0)),
            .halfHeight = static_cast<float>(usable / 2),
        };
    }
    void setInBattle(bool on) const override { g.battle.setInBattle(on); }
    void checkTopTips() const override { g.tipsMgr.checkTopTips(); }

    void openPanel(std::string_view name, const Value& params) const override {
        g.pnlMgr.open(name, PanelParams(params));
    }
    int64_t myUserId() const override { return getUserId(g.data); }
    // The picture is created with the Game's own ui context, so it is looked up in the same caches
    // as the rest of its screens and not in the default context's.
    eng::NodePtr makePicture(std::string_view path) const override {
        return eng::Sprite::createWithFile(path, g.ui);
    }
    // The cast cuts toward zero, so a time of 1000.9 seconds is reported as 1000. Code that needs
    // parts of a second cannot use this clock.
    int64_t nowSeconds() const override { return static_cast<int64_t>(g.getServerTime()); }
    void playSound(int64_t sound) const override { g.gsound.playEffect(Value(sound)); }
    bool countersCamp(int64_t hero, int64_t target) const override {
        return checkHeroForceCounter(g.rules, hero, target);
    }

    // The overrides are const yet hand out managers that can be changed: constness of the host
    // does not reach through a reference member.
    Game& g;
    UserDefaultSettings settings;
    GuideService tutorial;
    FeatureOffers offers;
    // Features keep reaching this through features_.services, which holds its address, so the host
    // object must stay where it is once registration has begun.
    FeatureServices services;
    std::vector<OwnerHandle> owned;  // last: the Game's offers withdrawn first
};

// Several managers need each other, so one direction of each such pair is a lambda over this:
// sceneMgr is given pnlMgr directly, while pnlMgr asks for the scene through a hook. These lambdas
// may run only once the members they read exist, so a manager's constructor must not call its
// hooks. When a manager is added, check which of its arguments are used at once and which are
// looked up later.
Game::Game(HostServices h, HostRequests requests)
    : runtime(h.runtime),
      host(h),
      json(runtime.errors),
      crypto(cipherKeysFrom(runtime.settings(), runtime.log)),
      gevent(runtime.log.hook()),
      listen(handles),
      data(handles),
      dataIndex(data, listen, storeHooks()),
      cfgMgr(CfgMgrOptions{
          .read = cfgReaderFor(h.files),
          .phone = IsMobilePhone(runtime.platform()),
          .log = runtime.log.hook(),
          .onError = [this](const std::string& message) { runtime.errors.trackback(message, "cfgMgr"); }}),
      langSource(cfgMgr),
      text(langSource, "en"),
      gsound(h.audio, h.director.getScheduler(), runtime.log.hook()),
      serverClock(h.director.getClock(), [this] { return data.get("user", "time_sub_float").asNumber(0); }),
      platform(PlatformFacade::Deps{
          .bridge = h.bridge,
          .platform = runtime.platform(),
          .settings = &runtime.settings(),
          .fields = &login,
          .device = &runtime.InfoDevice,
          .otherHandler = &runtime.otherHandler,
          .host = this,
          .accountServiceUrl = h.login.withDefaultsFrom(runtime.settings()).accountServiceUrl,
          .log = runtime.log.hook()}),
      downloader(http, h.files.writablePath()),
      requestRoute([this]() -> gameReq* { return wiring_ ? &wiring_->net().req : nullptr; },
                   runtime.log.hook()),
      apiReads(runtime, guideLines),
      apis(requestRoute.sink(), &apiReads),
      helpPages(cfgReaderFor(h.files), runtime.log.hook()),
      rules(
          cfgMgr, data, text, [this] { return getServerTime(); },
          [this]() -> const PushState* { return wiring_ ? &wiring_->net().noticeApi.state() : nullptr; },
          runtime.log.hook()),
      ui(h.ui ? h.ui : ownUiContext(h.files)),
      layouts(h.files),
      skeletons(h.files, ui->textures.get()),
      popInfo(runtime.log.hook()),
      bars(panelContext, allPanelMgr, fullPanelMgr),
      fullPanelMgr([this] { return getCityBg(sceneMgr.get()); }),
      keyMgr(runtime.returnKey,
             zq::keyMgr::Hooks{.isPlayingGuideAnim = [this] { return guide.isPlayingGuideAnim(); },
                               .toggleFrameStats =
                                   [this] {
                                       // What changes here is the flag in app; showFrameStats
                                       // draws nothing in this Game, so the toggle has no effect
                                       // on the screen.
                                       app.mdisplayfps = !app.mdisplayfps;
                                       services_->showFrameStats(app.mdisplayfps);
                                   },
                               .debugMode = runtime.debug.DebugMode(),
                               .printNodeTree = {},
                               .debugLogBottomLayer =
                                   [this] {
                                       // The text is passed as an argument to "%s" rather than as
                                       // the format itself, so a percent sign in a panel's name or
                                       // state is printed as it stands.
                                       for (const std::string& line : bars.debugLog_bottomLayer())
                                           runtime.log.info("%s", line.c_str());
                                   },
                               .log = runtime.log.hook()}),
      cells(cfgMgr, data, text, layouts,
            BindEnv{.text = &text, .skeletons = &skeletons, .log = runtime.log.hook()}, runtime.log.hook()),
      panelContext(PanelContext{
          .director = h.director,
          .layouts = layouts,
          .ui = ui,
          .define = define,
          .text = text,
          .data = data,
          .listen = listen,
          .otherHandler = runtime.otherHandler,
          .gevent = gevent,
          .returnKey = runtime.returnKey,
          .sound = &gsound,
          .cfg = &cfgMgr,
          .apis = &apis,
          .hooks =
              UiHooks{
                  .restartSoft = [this] { app.restartSoft(); },
                  .showConfirmTips = [this](ConfirmTipsParams p) { netUi.showConfirmTips(std::move(p)); },
                  .showConfirmTips4 = [this](ConfirmTips4Params p) { netUi.showConfirmTips4(std::move(p)); },
                  .showToast = [this](const std::string& t, int type) { tipsMgr.open(t, type); },
                  .setMask = [this](bool on) { sceneMgr.setMask(on); },
                  .refreshGift =
                      [this](const Value& params) {
                          // Looked up at the time of the call, since this callback is made before
                          // any wiring is set. A Game without one passes null on to refreshGift.
                          PushState* push = wiring_ ? &wiring_->net().noticeApi.state() : nullptr;
                          zq::refreshGift(rules, push, pnlMgr, runtime.otherHandler, params);
                      }},
          .isNeedAdaptTop =
              [this] { return isNeedAdaptTop(runtime.platform(), host.director.getFrameSize().width); },
          .reportError = [this](std::string_view message) { runtime.errors.trackback(message, "pnlMgr"); },
          .log = runtime.log.hook(),
          .skeletons = &skeletons,
          .refs = &refMgr,
          .files = &h.files,
          .cells = &cells}),
      sceneMgr(h.director, pnlMgr, fullPanelMgr, popPanelMgr, allPanelMgr, keyMgr, gevent,
               SceneExtend::Hooks{.removeImageFrames =
                                      [this](std::string_view image) {
                                          // The context may be the host's, which need not carry a
                                          // frame cache, so it is tested before use. The same goes
                                          // for the texture cache in the panel manager's hook
                                          // further down.
                                          if (ui->frames) ui->frames->removeSpriteFramesFromFile(image);
                                      },
                                  .log = runtime.log.hook()},
               runtime.log.hook()),
      pnlMgr(panelContext, popInfo, panels, allPanelMgr, fullPanelMgr, popPanelMgr, keyMgr, bars,
             zq::pnlMgr::Hooks{
                 .scene = [this]() -> eng::Node* { return sceneMgr.get(); },
                 .cityBg = [this] { return getCityBg(sceneMgr.get()); },
                 .removeSpriteFrames = [this](std::string_view sheet) { wired().removeSpriteFrames(sheet); },
                 .removeUnusedTextures =
                     [this] {
                         if (ui->textures) ui->textures->removeUnusedTextures();
                     },
             }),
      tipsMgr(h.director, layouts, define,
              zq::tipsMgr::Hooks{.scene = [this]() -> eng::Node* { return sceneMgr.get(); },
                                 .isInBattle = [this] { return battle.isInBattle(); }},
              runtime.log.hook()),
      battle([this] { tipsMgr.checkTopTips(); }),
      router(apis, pnlMgr, data, runtime.otherHandler, text,
             PanelRouter::Hooks{
                 .serverTime = [this] { return getServerTime(); },
                 .toast = [this](const std::string& t, int type) { tipsMgr.open(t, type); }},
             runtime.log.hook()),
      funcs(rules),
      dialogs(ConfirmDialogs::Env{.ctx = panelContext,
                                  .all = allPanelMgr,
                                  .pop = popPanelMgr,
                                  .keys = keyMgr,
                                  .handles = handles,
                                  .scene = [this]() -> eng::Node* { return sceneMgr.get(); }}),
      notEnough(
          NotEnoughTips::Env{.ctx = panelContext, .dialogs = dialogs, .tips = tipsMgr, .all = allPanelMgr}),
      netUi(pnlMgr, tipsMgr, dialogs, runtime.log.hook()),
      purchase(ProductPurchase::Deps{
          .rules = &rules,
          .claimFree =
              [this](int64_t gid) {
                  // The reply handler is empty on purpose of type only: the request needs one, and
                  // neither a success nor a failure of the claim is handed back to purchase along
                  // this path.
                  apis.ActivityApi.TakeFreeTopupBonus([](const RpcRet&, const Value&) {}, gid);
              },
          .openStore = [this](int64_t gid, int64_t cents) { platform.pay(gid, cents); },
          .toast = [this](const std::string& t) { tipsMgr.open(t); },
          .lan = [this](std::string_view t) { return text.lan(t); },
          .clock = [this] { return host.director.getClock().highResSeconds(); },
          .after =
              [this](double seconds, std::function<void()> fn) {
                  // The timer is registered with this as its target, which is what lets the
                  // destructor cancel a wait that is still running. With another target the
                  // callback could fire after purchase is gone. The delay is narrowed to float,
                  // and the elapsed time the scheduler passes in is not used.
                  host.director.getScheduler().scheduleOnce([fn = std::move(fn)](float) { fn(); },
                                                            static_cast<float>(seconds), this);
              },
          .changed = [this] { listen.execListenEvent(kBuyWaitEvent); },
          .log = runtime.log.hook()}),
      requests_(std::move(requests)),
      services_(std::make_unique<Services>(*this)),
      app(*services_) {
    // The text-id table is read with the base modules, before the managers; without it the runtime's own
    // rows still stand.
    if (Status ids = langSource.loadTextIds(cfgReaderFor(h.files), runtime.log.hook()); !ids) {
        runtime.log.warn("%s", ids.error().message);
    }
    // The callback captures this while the registration sits in the runtime's table. Its handle is
    // given to own so that the registration ends with the Game and not later.
    own(runtime.native.add("zq.getAPKVerName", [this](const std::vector<Value>&) {
        return std::vector<Value>{Value(getAPKVerName())};
    }));
    rules.friendPoint = [this] { return getFriendPoint(dataIndex); };
    // A figure whose rig is refused still plays its timing; the line names its file and field.
    skeletons.setLog([this](const std::string& line) { runtime.log.warn("%s", line.c_str()); });
    // dialogs and notEnough are themselves constructed over panelContext, so the context cannot be
    // complete in the initialiser list. The pointers are filled in here, once both sides exist,
    // and before the tutorial below is built from the same context.
    panelContext.dialogs = &dialogs;
    panelContext.rules = &rules;
    panelContext.userDefault = &runtime.userDefault;
    panelContext.guideLines = &guideLines;
    panelContext.notEnough = &notEnough;
    panelContext.purchase = &purchase;
    // A new login starts without a purchase waiting.
    data.addInitHook([this] { purchase.clear(); });
    // The lambda answers how many entries the stored team of the given type has. It reads the
    // store on each call, so the dots follow later changes to the team, and a team with no entries
    // gives 0.
    states.get<ArenaRedDots>().registerEvents(dataIndex.redDots(), rules, [this](int64_t teamType) {
        return static_cast<int64_t>(getTeamPosDataByTeamType(data, teamType).size());
    });
    // A new login starts with neither arena dot lit, as the store it was computed from is empty.
    data.addInitHook([this] { states.get<ArenaRedDots>().clear(); });
    // The hooks refer back to this Game, so the manager must not use them beyond the Game's life,
    // even though the pointer itself is shared.
    unionMgr.hooks = std::make_shared<GameUnionHooks>(*this);
    tutorial = std::make_unique<Tutorial>(Tutorial::Env{.ctx = panelContext,
                                                        .lines = guideLines,
                                                        .host = std::make_unique<GameTutorialHost>(*this),
                                                        .all = &allPanelMgr,
                                                        .handles = &handles});
    wirePushState(*this);
    addTeardownScene(*this);
    // Widgets built from layouts get this Game's ui context. Without it they would measure text
    // and look pictures up in other caches than the panels do. It has to happen before a layout is
    // built.
    eng::registerUiWidgets(layouts.factories(), ui);
    // Rows and cells a screen builds on its own show their layout texts translated like its panel does.
    layouts.setBuiltHook([this](eng::Node& root) {
        // iterChild collects the bound children as it walks, but here just its translating of the
        // texts is wanted. The collection is thrown away when the hook returns.
        BoundChildren scratch;
        iterChild(scratch, root, &text);
    });
    popInfo.load(cfgReaderFor(h.files));
    // What the Game's own managers do with what the storing flow tells.
    own(data.events().vipLevelRaised.subscribe([this] { pnlMgr.open("vipUp"); }));
    // The buy list is derived from the goods table and the mall records, so it is made anew
    // whenever goods are stored. The record check is created inside the callback and thus works on
    // the store as it is at that moment.
    own(data.events().mallGoodsStored.subscribe(
        [this] { cfgMgr.indexes().initShopBuyList(mallRecordCheck(data)); }));
    // The order of the following steps matters. The host must exist before its services can be
    // pointed at, the pointer must be set before registerFeatures runs, and addFeatureWays comes
    // after it because it passes on what the features have registered.
    featureHost_ = std::make_unique<FeatureHost>(*this);
    features_.services = &featureHost_->services;
    registerFeatures(features_);
    addFeatureWays(features_, router, funcs, taskJumps);
    // The handles move to the Game, so the registrations live until the destructor clears owned_.
    // The vector is emptied afterwards because it would otherwise keep moved-from handles in a
    // registry that lives on.
    for (OwnerHandle& handle : features_.owned) own(std::move(handle));
    features_.owned.clear();
    // Last, because the login registry borrows features_.services, which is set just above.
    wireLogin();
}

// Registers the login feature apart from the others, through a registry that lives for this call
// alone. Its ways in and its handles must therefore be passed on before the end of the function.
// The services it works with are kept in loginServices_, a member, and hold pointers to the Game's
// own parts.
void Game::wireLogin() {
    const LoginSettings resource = host.login.withDefaultsFrom(runtime.settings());
    // An empty path means no certificate file was configured, and http then keeps the setting it
    // already has.
    if (!resource.caFile.empty()) http.setCaFile(resource.caFile);
    loginServices_ = LoginServices{
        .http = &http,
        .platform = &platform,
        .downloader = &downloader,
        .fields = &login,
        .globals = &loginGlobals,
        .settings = &runtime.settings(),
        .prices = &rules.prices,
        .target = runtime.platform(),
        .device = &runtime.InfoDevice,
        .debugMode = runtime.debug.DebugMode(),
        .resource = resource,
        .host = this,
        .userDefault = &runtime.userDefault,
    };
    FeatureRegistry features{.panels = panels, .services = features_.services};
    registerLoginFeature(features, loginServices_);
    addFeatureWays(features, router, funcs, taskJumps);
    for (OwnerHandle& handle : features.owned) own(std::move(handle));
}

// ---- LoginHost ----------------------------------------------------------------------------------------

std::optional<int> Game::platformLogin() const {
    return app.platformLogin;
}
LoginApi* Game::loginApi() const {
    // Null until a full GameWiring is set, and null again after steps alone are installed; callers
    // have to test it on each use.
    return wiring_ ? &wiring_->net().loginApi : nullptr;
}
bool Game::connectionUp() const {
    // A wiring alone does not count as being connected: its netRpc must also hold a connection
    // object. The test of wiring_ comes first because the second part goes through it.
    return wiring_ && wiring_->net().netRpc.connection() != nullptr;
}
void Game::restartReload() {
    app.restartReload();
}
void Game::exitGame() {
    app.exit();
}
void Game::switchScene(std::string_view scene) {
    sceneMgr.switchTo(scene);
}
void Game::restartGameGuideData() {
    zq::restartGameGuideData(cfgMgr, data);
}
void Game::chatCreate() {
    chatMgr.Create(runtime.userDefault);
}
void Game::loadComponent(std::string_view component) {
    // Nothing is loaded at this point; the call leaves one debug line naming the component.
    runtime.log.debug("login: %s set up", std::string(component));
}
int64_t Game::userLevel() {
    return getUserLevel(data);
}
int64_t Game::getLan() const {
    return app.getLan();
}
int64_t Game::getChatLan() const {
    return app.getChatLan();
}
void Game::setLan(int64_t code, bool restart) {
    app.setLan(code, restart);
}
void Game::setSaveElectricity(bool on) {
    app.setSaveElectricity(on);
}
bool Game::isSaveElectricity() const {
    return app.isSaveElectricity();
}

// ---- PlatformHost -------------------------------------------------------------------------------------

void Game::toast(const std::string& text) {
    tipsMgr.open(text);
}
std::string Game::lan(std::string_view source, const LanParams& params) const {
    return text.lan(source, params);
}
void Game::showConfirmTips(ConfirmTipsParams params) {
    netUi.showConfirmTips(std::move(params));
}
void Game::closeWaiting() {
    netUi.closeWaiting();
}
void Game::restartSoft() {
    app.restartSoft();
}
int64_t Game::userId() {
    return getUserId(data);
}
void Game::openPanel(std::string_view panel, const Value& params) {
    pnlMgr.open(panel, params);
}
Value Game::notice() const {
    return loginGlobals.notice;
}
void Game::onPay(std::string_view result) {
    // A result that storeAnswerOf cannot turn into an answer is ignored. purchase is not told of
    // it and its state stays as it was.
    if (std::optional<StoreAnswer> a = storeAnswerOf(result)) purchase.onStoreAnswer(*a);
}

void Game::pollServices() {
    http.poll();
    // The context can be one the host shares, and it may come without a texture cache, so the
    // pointer is tested on each poll.
    if (ui && ui->textures) ui->textures->poll();
}

Game::~Game() {
    // First, while every manager its callbacks and timers refer to is still there.
    wiring_ = nullptr;
    wired_.reset();
    owned_.clear();
    // The scheduler belongs to the host's director and not to the Game, so timers aimed at this
    // would stay in it and later call into a destroyed object.
    host.director.getScheduler().unscheduleAllForTarget(this);
}

StoreHooks Game::storeHooks() {
    // The store is built before the managers and the wiring these reach, so each looks them up when called.
    // The new-hero marks, the reset timers, the friend points, the borrowed heroes' power and the union's
    // counters and boss records belong to a Game that talks to a server: without a wiring they are skipped
    // (the getters answer 0 and nil).
    return StoreHooks{
        // Every login road names the user here; the chat manager's last number is that user's.
        .resetPath =
            [this](int64_t userId) {
                // The path must be switched before the chat manager is created from the same
                // settings. The other way round it would start from the values of the user who was
                // logged in before.
                runtime.userDefault.resetPath(userId);
                chatMgr.Create(runtime.userDefault);
            },
        .addNewHero =
            [this](int64_t seqno) {
                if (wiring_) wiring_->newHeroes().addNewHero(seqno);
            },
        .addOldHero =
            [this](int64_t seqno) {
                if (wiring_) wiring_->newHeroes().addOldHero(seqno);
            },
        .callHook = [this](std::string_view key) { runtime.otherHandler.call(key); },
        .mercenaryPower = [this](const MercenaryHero& hero) -> int64_t {
            if (!wiring_) return 0;
            // A borrowed hero's record describes its equipment by two sums, one of colours and one
            // of levels. A table of slots is derived from these first, since the power calculation
            // takes equipment slot by slot.
            const MercenaryEquipSlots equip =
                getMercenaryEquipTable(rules, hero.hero_gid, hero.sum_equip_color, hero.sum_equip_level);
            return mercenaryHeroPower(rules, hero.hero_gid, hero.hero_lvl, equip);
        },
        .unionBoss = [this](int64_t slot) -> Value {
            if (!wiring_) return Value();
            const MyAlly& ally = wiring_->net().noticeApi.state().myAlly;
            // The boss records may not be a table yet, so that is tested before the search. A slot
            // that has no record gives nil, the same answer as a Game without a wiring.
            const Value* boss = ally.boss.isTable() ? ally.boss.find(slot) : nullptr;
            return boss ? *boss : Value();
        },
        .isUnstoredId = {},
        .log = runtime.log.hook(),
        .getFriendPointValue = [this]() -> int64_t { return wiring_ ? chatMgr.getFriendPointValue() : 0; },
        .insertResetTimer =
            [this](std::string_view name) {
                if (wiring_) wiring_->specialHandlers().insert(name);
            },
    };
}

// The raw pointer is taken before the move, which leaves the argument empty. The explicit
// conversion to WiredSteps selects the other overload; passing the argument on unconverted would
// call this one again without end. wiring_ is set last because the other overload clears it. A
// null argument leaves both pointers null.
void Game::setWiring(std::unique_ptr<GameWiring> wiring) {
    GameWiring* net = wiring.get();
    setWiring(std::unique_ptr<WiredSteps>(std::move(wiring)));
    wiring_ = net;
}

// wiring_ is cleared before the assignment, because the assignment destroys the earlier steps it
// may point into. After this overload alone the steps run through wired(), while code that tests
// wiring_ behaves as in a Game without a server.
void Game::setWiring(std::unique_ptr<WiredSteps> steps) {
    wiring_ = nullptr;
    wired_ = std::move(steps);
}

// The handle is kept with the Game's others, so the sink is withdrawn when the Game goes and the
// runtime's error hook does not hold on to it for longer.
void Game::setCrashReportSink(ErrorHook::ReportSink sink) {
    own(runtime.errors.setReportSink(std::move(sink)));
}

// Without a native bridge the version is the text "0", so callers get a string they can show or
// compare rather than an empty one.
std::string Game::getAPKVerName() const {
    return host.bridge ? host.bridge->getVerName() : std::string("0");
}

std::string Game::getSdkLanguage() const {
    return host.bridge ? host.bridge->getLanguage() : std::string("en");
}

}  // namespace zq
