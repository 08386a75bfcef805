#pragma once
// GameHost: the entry of the client, what the native host runs first and what the full restart runs
// again. It owns the current Game and answers the host's pause, resume and restart callbacks.
//
// start(), in order: take the build flavour, install the error hook on the engine, cancel the native
// side's schedules, build the Game (every manager, in the start-up order), wire it (`wire`: the network
// layer and the desktop login hook in here), and run GameApp::start under the protected call, so an
// error in start-up is reported and start-up stops there while the process goes on.

#include <functional>
#include <memory>
#include <vector>

#include "game/app/Game.h"

namespace zq {

class GameHost {
public:
    using Wiring = std::function<void(Game& game)>;

    explicit GameHost(HostServices services, Wiring wire = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Runs the entry. True when GameApp::start completed; the Game exists either way.
    bool start();
    Game* game() { return game_.get(); }
    Runtime& runtime() { return services_.runtime; }
    // Runs fn before each Game is destroyed (the full restart, a new start, the end), while it still exists:
    // what was built over it (a screen driver) lets go of it there. fn runs while the handle lives.
    [[nodiscard]] std::shared_ptr<void> onGameEnd(std::function<void()> fn);

    // One frame: the native layer's answers, the director's step, then a full restart asked for during
    // the frame. Outside frames, call settle() after anything that may ask for one.
    void frame(double dt);
    void settle();
    bool reloadPending() const { return reloadPending_; }
    bool exitRequested() const { return exitRequested_; }
    int starts() const { return starts_; }

    // The host callbacks.
    void gevent_onpause();
    void gevent_onresume();
    // Asks the native side to restart the app, then discards the game.
    void gevent_restartGame();

private:
    HostServices services_;
    Wiring wire_;
    void endGame();

    std::vector<std::weak_ptr<std::function<void()>>> gameEnd_;
    std::unique_ptr<Game> game_;
    bool reloadPending_ = false;
    bool exitRequested_ = false;
    int starts_ = 0;
};

}  // namespace zq
