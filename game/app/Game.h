#pragma once
// Game: the context of one run of the client. It owns every manager of the game (cfgMgr, dataMgr,
// dataIndexMgr, the scene and panel managers with their stacks and the back key, gsound, ...) and GameApp.
//
// Sections
//   HostServices   the platform services and the Runtime, which outlive every Game
//   GameHooks      the named steps of subsystems not wired in yet (network queue, downloader, battle,
//                  chat, union, special timers, sprite frames, crash reports,
//                  the data store's neighbours)
//   Game           construction in the start-up order; owner handles; the wiring; the screens (every
//                  feature folder's panels, registered once per Game); GameApp's services
//
// The full restart destroys the Game and builds a new one. The destructor leaves nothing behind that
// points into it: its scheduler entries, its scene's listeners and its otherHandler keys and native
// entries (registered through own()) are all dropped.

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

class BattleManager;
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
// GameHooks
// ---------------------------------------------------------------------------------------------------------

// Empty hooks do nothing: that subsystem is not there (or, for battle, chat, union and the special
// timers, not loaded yet).
struct GameHooks {
    // netRpc: Init, ClearAll, Close.
    std::function<void()> netRpcInit;
    std::function<void()> netRpcClearAll;
    std::function<void()> netRpcClose;
    // HttpFileDownLoad: setCallBackFunc with nothing.
    std::function<void()> removeDownloadCallback;
    // battleMgr: _release = true; _isEnd; the battle panel's onReturnEx.
    std::function<void()> battleSetRelease;
    std::function<bool()> battleIsEnd;
    std::function<void()> battleOnReturnEx;
    // ChatMgr.ClearAllForChat, clearUnionData, specialHandlerMgr.clear.
    std::function<void()> chatClearAll;
    std::function<void()> clearUnionData;
    std::function<void()> specialHandlerClear;
    // The sprite-frame cache: drop one sheet's frames; drop the frames nothing uses.
    std::function<void(std::string_view sheet)> removeSpriteFrames;
    std::function<void()> releaseUnusedSpriteFrames;
    // The engine's frame statistics on screen.
    std::function<void(bool)> showFrameStats;
    // The data store's hooks into the layers above it (new-hero marks, reset timers, panels, friends,
    // union, mall). The store is built with the Game and forwards each call here, so these can be filled
    // once the Game exists; resetPath, callHook and the log are the Game's own and are not read from here.
    StoreHooks store;
};

// ---------------------------------------------------------------------------------------------------------
// Game
// ---------------------------------------------------------------------------------------------------------

class Game {
public:
    // What the host does once GameApp asks for the full restart or for the end of the process.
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
    // for its life and destroys it before any manager it refers to.
    void setWiring(std::unique_ptr<GameWiring> wiring);
    GameWiring* wiring() { return wiring_.get(); }

    // The zq functions over this game's state.
    std::string getAPKVerName() const;
    std::string getSdkLangage() const;
    double getServerTime() const { return serverClock.getServerTime(); }
    // What completes on the main loop outside the director: downloads and asynchronous texture loads.
    void pollServices();

    Runtime& runtime;
    HostServices host;
    GameHooks hooks;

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
    // The shared bars every panel layout carries a copy of; their hooks into the features are wired in
    // GameBars.cpp.
    ScreenBars bars;
    zq::allPanelMgr allPanelMgr;
    zq::fullPanelMgr fullPanelMgr;
    zq::popPanelMgr popPanelMgr;
    zq::keyMgr keyMgr;
    zq::refMgr refMgr;
    // What the standard hero, item and card cells read; its hooks into the features are wired in
    // GameCells.cpp.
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
    // The fight playback of this Game: its hooks and panels own it (GameBattle.cpp), so it lives as long as
    // they do; battleManagerOf reads it.
    std::weak_ptr<BattleManager> battleManager;
    // The cached red dots of features whose screens work them out.
    TaskRedDots taskDots;
    ArenaRedDots arenaDots;
    MallRedDots mallDots;
    WheelDotFlags wheelDots;
    std::optional<bool> isShowLabyrinth;
    // The holiday event's seen-today flag (unset until the first check after a new-day push).
    std::optional<bool> isShowThanksGiving;
    // The summon screen's flag: 1 once it has been opened, 2 after a drop that may summon again.
    int64_t isAlreadyShow = 0;
    UnionReminds unionReminds;
    UnionMgr unionMgr{runtime.otherHandler, unionReminds};
    MercenaryDots mercenaryDots;
    MailMgr mailMgr;
    // openPnl: the features that open from fresh server data.
    PanelRouter router;
    // Every way into a feature by its function type: the unlock rule, its tip and the dispatcher.
    FuncDispatcher funcs;
    // The shared confirm dialogs, on whatever scene runs.
    ConfirmDialogs dialogs;
    // The not-enough tips and the hero-capacity dialog; their hooks into the features are wired in
    // GameCells.cpp.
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
    HostRequests requests_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<GameWiring> wiring_;
    LoginServices loginServices_;

public:
    GameApp app;

private:
    std::vector<OwnerHandle> owned_;  // last: dropped first
};

}  // namespace zq
