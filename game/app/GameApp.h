#pragma once
// GameApp: the application object. It runs the start-up of a game in its fixed order, sets up the screen
// and the languages, and performs the two restarts, power saving and exit.
//
// Sections
//   AppServices    every subsystem step GameApp drives, behind one interface (the Game implements it)
//   GameApp        start, init, initDisplay, initLan, languages, restarts, exit, power saving
//
// init, in order: the frame-statistics flag, the platform bridge, the app-version check, the frame
// intervals, the screen, the languages, the network client, the design tables, the sound manager.
// restartSoft keeps the object and returns to "login" with everything torn down; restartReload tears down
// and then has the Game destroyed and built anew (the entry runs again), which happens as soon as the
// call that asked for it has returned, before the next frame.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Director.h"
#include "game/core/Base.h"
#include "game/core/Define.h"
#include "game/core/Display.h"
#include "game/core/Error.h"
#include "game/core/TargetPlatform.h"
#include "game/core/Value.h"

namespace eng {
class KeyValueStore;
}

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// AppServices
// ---------------------------------------------------------------------------------------------------------

// Steps of a manager that is not loaded yet (battle, chat, union, special timers) do nothing.
class AppServices {
public:
    virtual ~AppServices() = default;

    // Facts and shared state.
    virtual int release() const = 0;  // the build flavour: 1 release, 0 debug
    virtual TargetPlatform platform() const = 0;
    virtual eng::Director& director() = 0;
    virtual eng::KeyValueStore& settings() = 0;  // the device-wide settings ("APKVerName", "lang", ...)
    virtual const PrintSink& console() const = 0;
    virtual Define& define() = 0;
    virtual GDisplay& gdisplay() = 0;
    // A failure of start-up that nothing has reported yet.
    virtual void reportError(std::string_view message) = 0;

    // Start-up.
    virtual std::optional<int> platfomInit() = 0;
    virtual std::string getAPKVerName() = 0;
    virtual void deletePatchFolder() = 0;
    virtual void showFrameStats(bool on) = 0;
    virtual int deviceLanguageCode() = 0;
    virtual std::string getSdkLanguage() = 0;
    virtual void languageChosen(std::string_view lanCode) = 0;  // the text lookup's column
    virtual void netRpcInit() = 0;
    // The design tables and their derived indexes; a failure has been reported already.
    virtual Status cfgLoad() = 0;
    virtual void gsoundInit() = 0;

    // Teardown.
    virtual void netRpcClearAll() = 0;
    virtual void netRpcClose() = 0;
    virtual void removeDownloadCallback() = 0;
    virtual void markBattleReleased() = 0;
    virtual void endBattlePanel() = 0;  // when "battle" is shown and its playback has not ended
    virtual void closeAllPanels(bool forceRelease) = 0;
    virtual void clearFullPanels() = 0;
    virtual void clearPopPanels() = 0;
    virtual void clearAllPanels() = 0;
    virtual void resetBars() = 0;
    virtual void dataDelAll() = 0;
    virtual void gsoundStopAll() = 0;
    virtual void gsoundUnloadAll() = 0;
    virtual void exitCityScene() = 0;  // when the running scene is "city"
    virtual void clearLoginValues() = 0;
    virtual void chatClearAll() = 0;
    virtual void clearUnionData() = 0;
    virtual void specialHandlerClear() = 0;
    virtual void removeSpriteFrames(std::string_view sheet) = 0;
    virtual void releaseUnusedSpriteFrames() = 0;
    virtual void collectGarbage() = 0;
    virtual void rebuildCfgIndexes() = 0;
    virtual void switchScene(std::string_view name, const Value& params) = 0;
    // Discards the game and runs the entry again, once the current call has returned.
    virtual void reloadEntry() = 0;
    virtual void exitProcess() = 0;
};

// The six UI sheets the full restart drops.
inline constexpr std::string_view kReloadSheets[] = {
    "ui/plist/start.plist", "ui/plist/common.plist", "ui/plist/common2.plist",
    "ui/plist/bg.plist",    "ui/plist/bg2.plist",    "ui/plist/street.plist",
};

// ---------------------------------------------------------------------------------------------------------
// GameApp
// ---------------------------------------------------------------------------------------------------------

class GameApp {
public:
    static constexpr double kNormalInterval = 1.0 / 60;
    static constexpr double kSavingInterval = 1.0 / 30;
    static constexpr std::string_view kLangKey = "lang";
    static constexpr std::string_view kChatLanKey = "chatLanType";

    explicit GameApp(AppServices& services) : s_(services) {}

    // init, then the scene (default "login"). False when init failed: then no scene is switched to.
    bool start(std::string_view sceneName = "login", const Value& sceneParam = Value());
    Status init();
    Status initDisplay();
    void initLan();

    int64_t getLan() const { return lanType; }
    int64_t getChatLan() const { return chatLanType; }
    // Stores the UI language ("lang") unless it is 21; with restart, the soft restart applies it.
    void setLan(int64_t code, bool restart = false);
    std::string_view getCurLanName() const;
    std::string_view getCurLanCode() const;

    void restartSoft();
    void restartReload();
    void exit();

    void setSaveElectricity(bool on);
    bool isSaveElectricity() const { return curMfps == minMfps; }

    bool mdisplayfps = false;
    std::optional<int> platformLogin;
    double mfps = kNormalInterval;
    double minMfps = kSavingInterval;
    double curMfps = kNormalInterval;
    int64_t lanType = 0;
    int64_t chatLanType = 0;

private:
    // What both restarts do alike: every panel closed with release, the three stacks cleared and the bars
    // reset; then the store emptied, every sound stopped and unloaded, the city scene left and the login
    // values forgotten.
    void closeEveryPanel();
    void dropPlayerState();

    AppServices& s_;
};

}  // namespace zq
