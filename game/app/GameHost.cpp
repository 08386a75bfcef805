/*
 * Owns the running Game and replaces it on a full restart. Requests to reload or exit made from
 * inside the Game just set flags; settle() acts on the reload flag between the steps of a frame,
 * so a Game is not destroyed underneath the call that asked for it. Calls into the Game and the
 * bridge go through the protected call.
 */
#include "game/app/GameHost.h"

#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeSupport.h"

namespace zq {

GameHost::GameHost(HostServices services, Wiring wire) : services_(services), wire_(std::move(wire)) {}

// The Game goes first, while the error hook is still installed, and the hook is removed after it.
GameHost::~GameHost() {
    endGame();
    services_.director.setErrorHook({});
}

bool GameHost::start() {
    ++starts_;
    // Cleared before the new Game is built, so a reload requested during start-up stays pending
    // for the next settle().
    reloadPending_ = false;
    Runtime& rt = services_.runtime;
    // The flavour never changes while the process lives; the runtime was made with it.
    services_.director.setErrorHook(rt.errors.engineHook());
    services_.native.UnScheduleAll();
    // The old Game must be gone before the next line: the assignment alone would construct the new
    // one while the old still existed.
    endGame();
    game_ = std::make_unique<Game>(services_,
                                   Game::HostRequests{.reload = [this] { reloadPending_ = true; },
                                                      .exitProcess = [this] { exitRequested_ = true; }});
    if (wire_) wire_(*game_);
    // Stays false if start-up stops on an error, as the assignment inside the protected call is
    // then not reached.
    bool started = false;
    rt.errors.pcall([&] { started = game_->app.start(); }, "start");
    return started;
}

// Settles before the native answers, before the director steps and after it, so the director does
// not step a Game that is already due for replacement.
void GameHost::frame(double dt) {
    settle();
    if (services_.bridge) {
        services_.runtime.errors.pcall([&] { services_.bridge->poll(); }, "native");
    }
    if (game_) services_.runtime.errors.pcall([&] { game_->pollServices(); }, "services");
    settle();
    services_.director.step(dt);
    settle();
}

void GameHost::settle() {
    if (!reloadPending_) return;
    // Every game module goes with the Game; what the Runtime holds stays for the new one.
    endGame();
    start();
}

void GameHost::gevent_onpause() {
    services_.runtime.gevent_onpause();
}

void GameHost::gevent_onresume() {
    if (services_.runtime.resumeRestartDue() && game_) {
        services_.runtime.errors.pcall([&] { game_->app.restartSoft(); }, "gevent_onresume");
    }
    services_.runtime.console("gevent_onresume log2");
}

void GameHost::gevent_restartGame() {
    services_.native.RestartGame();
    endGame();
}

// The list keeps only a weak reference; the returned handle is the sole owner of fn, and dropping
// it unregisters.
std::shared_ptr<void> GameHost::onGameEnd(std::function<void()> fn) {
    auto held = std::make_shared<std::function<void()>>(std::move(fn));
    gameEnd_.push_back(held);
    return held;
}

// Expired entries are removed first, then each survivor is locked again, since one callback may
// release another's handle. Live entries stay registered for the next Game. A callback must not
// call onGameEnd, because that would grow the list being walked.
void GameHost::endGame() {
    if (!game_) return;
    std::erase_if(gameEnd_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : gameEnd_)
        if (auto fn = weak.lock(); fn && *fn) (*fn)();
    game_.reset();
}

}  // namespace zq
