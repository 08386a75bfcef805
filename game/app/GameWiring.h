#pragma once
// GameWiring: what a Game needs beyond its own managers to talk to the game server and to keep the player's
// local marks, built for one Game and destroyed with it (first, before the managers it refers to).
//
// Sections
//   WiringOptions   what the host shares with every Game (the picture caches)
//   GameWiring      the message codec, the request client with its neighbours (NetStack) over the Game's
//                   screens (its waiting panel, toasts and dialogs), the new-hero marks, the task reset
//                   timers, the crash-report path and the desktop road into the game
//   gameWiring      the wiring function the client program and the end-to-end tests give GameHost
//
// Everything here schedules on the Game's director and registers through handles it holds (the Game's chat
// and mail managers are connected through owner handles too), so destroying it (restartReload destroys the
// Game) leaves no timer, listener, handler or hook behind, and nothing needs emptying by hand. What the
// Game asks of it goes through its WiredSteps and its accessors.

#include <memory>
#include <string>
#include <string_view>

#include <vector>

#include "engine/core/Clock.h"
#include "game/app/Game.h"
#include "game/app/GameHost.h"
#include "game/core/OwnerHandle.h"
#include "game/core/ServerClock.h"
#include "game/data/NewHeroMarks.h"
#include "game/data/TaskResetTimers.h"
#include "game/net/DesktopLogin.h"
#include "game/net/MsgIds.h"
#include "game/net/MsgPack.h"
#include "game/net/NetStack.h"
#include "game/net/PbPack.h"

namespace eng {
class SpriteFrameCache;
}

namespace zq {

class AppUserDefault;
class Game;

// ---------------------------------------------------------------------------------------------------------
// WiringOptions
// ---------------------------------------------------------------------------------------------------------

struct WiringOptions {
    // The sprite-frame cache the host keeps across Games; none: the restarts drop no frames.
    std::shared_ptr<eng::SpriteFrameCache> frames;
};

// ---------------------------------------------------------------------------------------------------------
// GameWiring
// ---------------------------------------------------------------------------------------------------------

// The per-user local settings as the new-hero marks read them.
class UserDefaultSettings final : public UserSettings {
public:
    explicit UserDefaultSettings(AppUserDefault& settings) : settings_(settings) {}
    std::string getStringForKey(std::string_view key, std::string_view defaultValue) override;
    void setStringForKey(std::string_view key, std::string_view value) override;
    int64_t getIntegerForKey(std::string_view key, int64_t defaultValue) override;
    void flush() override;

private:
    AppUserDefault& settings_;
};

// The Game's local clock as the network layer reads it. The clock offsets the login stores (time_sub_float)
// are read back by the server clock, which counts local time as the high-resolution clock anchored to the
// wall clock; the offsets must be taken against that same reading, not the bare high-resolution clock,
// whose start is arbitrary. The wall and processor clocks are the director's.
class LocalClock final : public eng::Clock {
public:
    LocalClock(const eng::Clock& base, const ServerClock& server) : base_(base), server_(server) {}
    double wallSeconds() const override { return base_.wallSeconds(); }
    double highResSeconds() const override { return server_.localSeconds(); }
    double processorSeconds() const override { return base_.processorSeconds(); }

private:
    const eng::Clock& base_;
    const ServerClock& server_;
};

// Also what the request client, the login requests and the recovery paths ask of the Game: its player data,
// its device, its error hook and its login values and restarts.
class GameWiring final : public WiredSteps,
                         private LoginStore,
                         private LoginPlatform,
                         private RecoveryHost,
                         private NetRpcHost {
public:
    // The schema files of the codec, found along the Game's search paths.
    static constexpr std::string_view kSchemaFile = "tbin/cmd.pb";
    static constexpr std::string_view kMsgIdsFile = "tbin/msgids.txt";

    // Connects the Game's chat and mail managers and fills the pushes' hooks; the Game must outlive this
    // object (it owns it, see Game::setWiring).
    GameWiring(Game& game, WiringOptions options = {});
    ~GameWiring() override;
    GameWiring(const GameWiring&) = delete;
    GameWiring& operator=(const GameWiring&) = delete;

    // False when the schema files could not be read (reported through the error hook): nothing encodes.
    bool codecReady() const { return codecReady_; }
    NetStack& net() { return *net_; }
    newHeroMgr& newHeroes() { return newHeroes_; }
    specialHandlerMgr& specialHandlers() { return *special_; }

    // WiredSteps.
    void netRpcInit() override;
    void netRpcClearAll() override;
    void netRpcClose() override;
    void chatClearAll() override;
    // Leaving the union keeps the reminder counters; this clear (a restart's) zeroes them too.
    void clearUnionData() override;
    void specialHandlerClear() override;
    void removeSpriteFrames(std::string_view sheet) override;
    void releaseUnusedSpriteFrames() override;

    // The login values the recovery paths log in again with; the Game's login fields hold them, so both
    // restarts forget them.
    LoginValues loginValues() const override;
    void saveLogin(const LoginValues& values);

    // The desktop road: dial, log in, complete the first keep-alive, then done(ok, loginReply). Starting a
    // new road drops one still under way, whose caller is never told; so never start one from `done`.
    void startDesktopLogin(DesktopLogin::Args args, DesktopLogin::Done done);
    const DesktopLogin* desktopLogin() const { return desktop_.get(); }

private:
    void loadCodec();
    // LoginStore.
    int64_t getUserId() const override;
    std::optional<double> serverNow() const override;
    void setUser(std::string_view name, Value value) override;
    // LoginPlatform.
    bool isAndroid() const override;
    std::optional<int> platformLogin() const override;
    Value deviceInfo() const override;
    int deviceLanguage() const override;
    void recordEvent(const std::string& key) override;
    // RecoveryHost.
    void backToLogin() override;
    void afterReconnect() override;
    void afterSilentLogin() override;
    // NetRpcHost: the stored user id, and the error hook.
    uint32_t headerUid() const override;
    void reportError(const std::string& line) override;
    void sendCrashReport(Value request, std::function<void()> answered);

    Game& game_;
    WiringOptions options_;
    LocalClock clock_;
    UserDefaultSettings userSettings_;
    newHeroMgr newHeroes_;
    pbpack pb_;
    WPBCONST ids_;
    std::unique_ptr<msgpack> codec_;
    bool codecReady_ = false;
    std::unique_ptr<NetStack> net_;
    std::unique_ptr<specialHandlerMgr> special_;
    std::unique_ptr<DesktopLogin> desktop_;
    // The Game's managers connected to what this object owns (its requests, its push state), dropped before
    // any of it.
    std::vector<OwnerHandle> links_;
    OwnerHandle crashSink_;  // last: the report path goes first
};

// ---------------------------------------------------------------------------------------------------------
// gameWiring
// ---------------------------------------------------------------------------------------------------------

// Builds a GameWiring on each new Game and hands it to that Game.
GameHost::Wiring gameWiring(WiringOptions options = {});

}  // namespace zq
