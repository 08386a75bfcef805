#pragma once
// Game: the context of one run of the client. It owns every manager of the game (cfgMgr, dataMgr,
// dataIndexMgr, the scene and panel managers with their stacks and the back key, gsound, ...) and GameApp.
//
// Sections
//   HostServices   the platform services and the Runtime, which outlive every Game
//   WiredSteps     what the restarts ask of the network layer and its neighbours, which the host's
//                  wiring builds (the request queue, the pushed chat and union data, the task reset
//                  timers, the host's sprite frames)
//   Game           construction in the start-up order; owner handles; the wiring; the screens (every
//                  feature folder's panels, registered once per Game); GameApp's services
//
// The full restart destroys the Game and builds a new one. The destructor leaves nothing behind that
// points into it: its scheduler entries, its scene's listeners and its otherHandler keys and native
// entries (registered through own()) are all dropped. The Game keeps no callback slot a feature or the
// wiring fills: what it asks of them goes through the managers it owns, the wiring's WiredSteps and the
// owner handles they return, so nothing needs emptying by hand when either goes.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/LayoutReader.h"
#include "engine/assets/Skeleton.h"
#include "engine/core/Director.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/HttpClient.h"
#include "engine/ui/UiContext.h"
#include "game/app/GameApiWiring.h"
#include "game/app/GameApp.h"
#include "game/app/GameNetUi.h"
#include "game/battle/InBattle.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/MailMgr.h"
#include "game/city/FuncDispatch.h"
#include "game/config/CfgLang.h"
#include "game/config/CfgMgr.h"
#include "game/config/HelpPages.h"
#include "game/core/Define.h"
#include "game/core/Display.h"
#include "game/core/FeatureStates.h"
#include "game/core/GEvent.h"
#include "game/core/GSound.h"
#include "game/core/JsonFront.h"
#include "game/core/Lang.h"
#include "game/core/OwnerHandle.h"
#include "game/core/Random.h"
#include "game/core/Runtime.h"
#include "game/core/ServerClock.h"
#include "game/data/RuleContext.h"
#include "game/data/dataIndexMgr.h"
#include "game/data/dataMgr.h"
#include "game/data/globalListenMgr.h"
#include "game/data/handleMgr.h"
#include "game/friends/Mercenary.h"
#include "game/login/HttpFileDownLoad.h"
#include "game/login/LoginFeature.h"
#include "game/login/LoginFields.h"
#include "game/login/PlatformFacade.h"
#include "game/mall/VipRights.h"
#include "game/net/api/GameApis.h"
#include "game/popups/BuyProduct.h"
#include "game/rules/ArenaRedDots.h"
#include "game/rules/EquipRules.h"
#include "game/rules/UnionRules.h"
#include "game/tasks/TaskRedDots.h"
#include "game/tutorial/GuideAnim.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/TutorialFeature.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/KeyMgr.h"
#include "game/ui/NodeExt.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PanelFactory.h"
#include "game/ui/PanelStacks.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/PopInfo.h"
#include "game/ui/Router.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/ScreenBars.h"
#include "game/ui/TipsMgr.h"
#include "game/union/UnionMgr.h"

namespace eng {
class AudioEngine;
class FileUtils;
class NativeBridge;
class NativeSupport;
}  // namespace eng

namespace zq {

class GameWiring;

// ---------------------------------------------------------------------------------------------------------
// HostServices
// ---------------------------------------------------------------------------------------------------------

struct HostServices {
    Runtime& runtime;
    eng::Director& director;
    eng::FileUtils& files;
    eng::AudioEngine& audio;
    eng::NativeSupport& native;
    eng::NativeBridge* bridge = nullptr;  // none: no native layer (answers "0" and "en")
    // The widgets' caches and text metrics the renderer draws with; none: the Game makes its own.
    std::shared_ptr<eng::UiContext> ui = nullptr;
    // The resource host, the account service and the certificates trusted: what a run sets over the
    // settings store's values.
    LoginSettings login = {};
};

// ---------------------------------------------------------------------------------------------------------
// WiredSteps
// ---------------------------------------------------------------------------------------------------------

// The steps of the network layer and its neighbours that the restarts run. These base steps do nothing:
// a Game without a wiring has no queue, no pushed chat or union data, no reset timers and no shared
// sprite frames. GameWiring overrides them; a test may give its own.
class WiredSteps {
public:
    virtual ~WiredSteps() = default;
    // netRpc: Init, ClearAll, Close.
    virtual void netRpcInit() {}
    virtual void netRpcClearAll() {}
    virtual void netRpcClose() {}
    // The chat and mail caches; the player's union state with its reminder counters; the reset timers.
    virtual void chatClearAll() {}
    virtual void clearUnionData() {}
    virtual void specialHandlerClear() {}
    // The host's sprite-frame cache: drop one sheet's frames; drop the frames nothing uses.
    virtual void removeSpriteFrames(std::string_view /*sheet*/) {}
    virtual void releaseUnusedSpriteFrames() {}
};

// ---------------------------------------------------------------------------------------------------------
// Game
// ---------------------------------------------------------------------------------------------------------

// The Game is the login folder's and the platform facade's host: what they ask of the managers it owns.
class Game final : private LoginHost, private PlatformHost {
public:
    // What the host does once GameApp asks for the full restart or for the end of the process. These two
    // stay callbacks: they reach the host, which owns the Game and outlives it, so they cannot dangle.
    struct HostRequests {
        std::function<void()> reload;
        std::function<void()> exitProcess;
    };

    Game(HostServices host, HostRequests requests = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Keeps a registration (an otherHandler key, a native entry, ...) until the Game is destroyed.
    void own(OwnerHandle handle) { owned_.push_back(std::move(handle)); }
    // Installs the network layer's way of sending crash reports, for this Game's life.
    void setCrashReportSink(ErrorHook::ReportSink sink);
    // The network layer and the neighbours of the data store, built by the host's wiring. The Game keeps it
    // for its life and destroys it before any manager it refers to. The second form gives only the
    // restart steps (a test's counting stand-in): wiring() stays null.
    void setWiring(std::unique_ptr<GameWiring> wiring);
    void setWiring(std::unique_ptr<WiredSteps> steps);
    GameWiring* wiring() { return wiring_; }
    // The wiring's restart steps; without a wiring, steps that do nothing.
    WiredSteps& wired() { return wired_ ? *wired_ : unwired_; }
    // What the feature folders registered beyond panels and ways in (GameFeatures.cpp): push hooks, red dots.
    const FeatureRegistry& features() const { return features_; }

    // The zq functions over this game's state.
    std::string getAPKVerName() const;
    std::string getSdkLanguage() const;
    double getServerTime() const { return serverClock.getServerTime(); }
    // What completes on the main loop outside the director: downloads and asynchronous texture loads.
    void pollServices();

    Runtime& runtime;
    HostServices host;

    Define define;
    GDisplay gdisplay;
    JsonFront json;
    eng::CipherKeyStore crypto;

    GEvent gevent;
    handleMgr handles;
    globalListenMgr listen;
    dataMgr data;
    dataIndexMgr dataIndex;

    CfgMgr cfgMgr;
    CfgLangSource langSource;
    TextLookup text;

    GSound gsound;
    ServerClock serverClock;
    LoginFields login;
    // The native layer through its facade, the resource host's downloads and the chat manager.
    eng::HttpClient http;
    PlatformFacade platform;
    HttpFileDownLoad downloader;
    ChatMgr chatMgr;
    LoginGlobals loginGlobals;

    // The request builders (screens call apis.HeroApi ...), sent through the route to the network layer.
    GameRequestRoute requestRoute;
    GameApiReads apiReads;  // the tutorial's progress, the device and the last chat number
    GameApis apis;
    // The help popup's pages: read on first use, kept through soft restarts.
    HelpPages helpPages;
    // What the feature rules read: this game's catalogue, store, words, server clock and push state.
    RuleContext rules;

    // The screens: layouts, the panel registry and classes, the stacks, the back key, the panel manager and
    // the scene. Every feature folder registers its panels once per Game (GameFeatures.h).
    std::shared_ptr<eng::UiContext> ui;
    eng::LayoutReader layouts;
    // The skeletal animations of layouts and screens, parsed once per file.
    eng::SkeletonCache skeletons;
    GuideAnimState guide;
    // The tutorial driver every screen checks its steps with (the step on screen, the progress it records).
    GuideLines guideLines{guide, &rules};
    zq::popInfo popInfo;
    PanelFactory panels;
    // The shared bars every panel layout carries a copy of; the feature folders' registrations fill their
    // hooks.
    ScreenBars bars;
    zq::allPanelMgr allPanelMgr;
    zq::fullPanelMgr fullPanelMgr;
    zq::popPanelMgr popPanelMgr;
    zq::keyMgr keyMgr;
    zq::refMgr refMgr;
    // What the standard hero, item and card cells read; the feature folders' registrations fill its hooks.
    CellEnv cells;
    PanelContext panelContext;
    // Before the panel manager, which goes first: its panels leave the scene without running their hooks.
    zq::sceneMgr sceneMgr;
    zq::pnlMgr pnlMgr;
    // The highlight overlay and the dialogue player over guideLines, gone before the driver.
    std::unique_ptr<Tutorial> tutorial;
    // The toasts, over whatever scene runs; top toasts wait while a fight plays.
    zq::tipsMgr tipsMgr;
    BattleFlag battle;
    // What the features keep between their screens and pushes (their red-dot caches and seen-today flags),
    // each under a type of its folder.
    FeatureStates states;
    UnionMgr unionMgr{runtime.otherHandler};
    MailMgr mailMgr;
    // openPnl: the features that open from fresh server data.
    PanelRouter router;
    // Every way into a feature by its function type: the unlock rule, its tip and the dispatcher, whose
    // ways out the city feature's registration sets.
    FuncDispatcher funcs;
    // The features' rows of the task and goal jumps, which the go buttons' hooks carry.
    TaskJumpTable taskJumps;
    // The shared confirm dialogs, on whatever scene runs.
    ConfirmDialogs dialogs;
    // The not-enough tips and the hero-capacity dialog; the feature folders' registrations fill their hooks.
    NotEnoughTips notEnough;
    // The game's random draws (the city's bubbles, cars and ambient timers): seeded, so tests repeat.
    Random random;
    // The request client's screens (the waiting panel, toasts, dialogs).
    GameNetUi netUi;
    // Mall purchases: free claims, the store and the one-at-a-time wait for the top-up push.
    ProductPurchase purchase;

private:
    class Services;
    StoreHooks storeHooks();
    void wireLogin();

    // LoginHost.
    std::optional<int> platformLogin() const override;
    LoginApi* loginApi() const override;
    bool connectionUp() const override;
    void restartReload() override;
    void exitGame() override;
    void switchScene(std::string_view scene) override;
    void restartGameGuideData() override;
    void chatCreate() override;
    void loadComponent(std::string_view component) override;
    int64_t userLevel() override;
    int64_t getLan() const override;
    int64_t getChatLan() const override;
    void setLan(int64_t code, bool restart) override;
    void setSaveElectricity(bool on) override;
    bool isSaveElectricity() const override;

    // PlatformHost.
    void toast(const std::string& text) override;
    std::string lan(std::string_view text, const LanParams& params) const override;
    void showConfirmTips(ConfirmTipsParams params) override;
    void closeWaiting() override;
    void restartSoft() override;
    int64_t userId() override;
    void openPanel(std::string_view panel, const Value& params) override;
    Value notice() const override;
    void onPay(std::string_view result) override;
    HostRequests requests_;
    std::unique_ptr<Services> services_;
    // The services the features register over, and what they registered.
    struct FeatureHost;
    std::unique_ptr<FeatureHost> featureHost_;
    FeatureRegistry features_{.panels = panels};
    WiredSteps unwired_;
    std::unique_ptr<WiredSteps> wired_;
    GameWiring* wiring_ = nullptr;  // wired_, when the host gave a whole wiring
    LoginServices loginServices_;

public:
    GameApp app;

private:
    std::vector<OwnerHandle> owned_;  // last: dropped first
};

}  // namespace zq
