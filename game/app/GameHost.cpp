#include "game/app/GameHost.h"

#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeSupport.h"

namespace zq {

GameHost::GameHost(HostServices services, Wiring wire) : services_(services), wire_(std::move(wire)) {}

GameHost::~GameHost() {
    game_.reset();
    services_.director.setErrorHook({});
}

bool GameHost::start() {
    ++starts_;
    reloadPending_ = false;
    Runtime& rt = services_.runtime;
    // The flavour never changes while the process lives; the runtime was made with it.
    services_.director.setErrorHook(rt.errors.engineHook());
    services_.native.UnScheduleAll();
    game_.reset();
    game_ = std::make_unique<Game>(services_,
                                   Game::HostRequests{.reload = [this] { reloadPending_ = true; },
                                                      .exitProcess = [this] { exitRequested_ = true; }});
    if (wire_) wire_(*game_);
    bool started = false;
    rt.errors.pcall([&] { started = game_->app.start(); }, "start");
    return started;
}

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
    game_.reset();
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
    game_.reset();
}

}  // namespace zq
