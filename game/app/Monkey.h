#pragma once
// Monkey: the client's --monkey SEED, a careless player over every screen that is registered. Once the game
// is ready (logged in when a server is given) it repeats, on the virtual clock, steps drawn from a generator
// seeded with SEED: a tap on a visible, enabled, touchable widget of the topmost shown panel (of the scene
// when no panel is shown), a drag or a fling over a scroll or table view, the back key, a wait of a few
// frames, now and then a tap on a random point. Every step is logged at debug level with its panel and child
// path; the same seed over the same screens plays the same steps, so a failing run can be replayed (with a
// server, the monkey takes no step while the waiting panel is up, so how fast the answers come does not
// change the steps).
//
// The run fails (failure() names the step and the reason) on:
//   - an error given to the error hook, at any time of the process;
//   - an input guard held for more than 5 s of virtual time: the back-key guard counter, or the scene's
//     touch mask;
//   - the waiting panel shown for more than 15 s, when a server answers;
//   - 200 steps in a row without a visible change of the shown panels;
//   - a reply with result 2 (the server does not handle that request yet) or 3 (it could not read the body).
// A crash cannot be caught as such: installCrashReport() prints the step under way on a fatal signal or a
// sanitizer's report, before the process dies as it would have.
//
// A full restart builds a new Game: the monkey waits until that one is ready and plays on.
//
//     zq::Monkey monkey(host, {.seed = 7, .server = true});
//     for (;;) { host.frame(dt); monkey.afterFrame(dt, loggedIn); if (monkey.failed()) break; }
//     puts(monkey.summary().c_str());

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Node;
}

namespace zq {

class Game;
class GameHost;
class GameScreens;

struct MonkeyOptions {
    uint64_t seed = 1;
    // A server answers the requests: the waiting-panel rule applies.
    bool server = false;
    // Every step's line as it is logged (tests compare two runs).
    std::function<void(const std::string& line)> onStep = {};
};

class Monkey {
public:
    static constexpr double kGuardLimit = 5;     // seconds an input guard may be held
    static constexpr double kWaitingLimit = 15;  // seconds the waiting panel may be shown
    static constexpr int kUnchangedLimit = 200;  // steps in a row without a visible change
    static constexpr int kReadyFrames = 2;       // the scene runs a frame, and one more for its nodes
    static constexpr int64_t kNotHandled = 2;    // the server's result for a request it has no answer for
    static constexpr int64_t kBadBody = 3;       // ... for a body it could not read

    // The host must outlive the monkey.
    Monkey(GameHost& host, MonkeyOptions options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // After each frame of the host: `dt` its virtual seconds; `ready` once the current Game may be played.
    void afterFrame(double dt, bool ready);

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int steps() const { return step_; }
    // The panels shown at any time of the run, by name.
    const std::set<std::string>& panelsOpened() const { return opened_; }
    // One line: steps, panels opened and how many of the registered ones the run reached, requests sent
    // and the results of their replies.
    std::string summary() const;
    // The waiting panel is up: the host should let the server's answer arrive in real time.
    bool waitingForServer() const;

    // Once per process: on a fatal signal (or a sanitizer's report) the step under way is printed to the
    // error stream first; the signal then takes its course (the handler that was there before runs).
    static void installCrashReport();

private:
    struct Drag {
        eng::Vec2 from, to;
        int frames = 1;  // moves, one a frame
        int done = 0;
    };
    struct Target {
        std::string name;  // the panel's, or "scene:<name>"
        eng::Node* root = nullptr;
    };

    void bind(Game& game);
    void unbind();
    void watch(Game& game, double dt);
    struct Held {
        double seconds = 0;
        std::string since;  // the step it began under
    };

    std::string describeCurrent() const;
    void fail(const std::string& reason);
    void step(Game& game);
    void continueDrag(Game& game);
    Target topTarget(Game& game) const;
    uint64_t signature(Game& game) const;
    void record(Game& game, const std::string& what);

    // The seeded generator (splitmix64): the same numbers on every platform and library.
    uint64_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    float between(float lo, float hi);

    GameHost& host_;
    MonkeyOptions options_;
    uint64_t state_;
    std::unique_ptr<GameScreens> screens_;
    int boundTo_ = -1;  // the host's start the screens belong to
    int readyFrames_ = 0;
    int restarts_ = 0;

    int step_ = 0;
    std::string current_;  // the step under way
    int settle_ = 0;       // frames before the next step
    std::optional<Drag> drag_;

    Held guard_, mask_, waiting_;
    int unchanged_ = 0;
    std::optional<uint64_t> lastSignature_;
    uint64_t errorsSeen_ = 0;
    size_t repliesRead_ = 0;

    std::set<std::string> opened_;
    std::set<std::string> registered_;
    size_t requestsBefore_ = 0;                // sent under the screens of earlier Games
    std::map<int64_t, size_t> resultsBefore_;  // ... and the results of their replies
    std::string failure_;
};

}  // namespace zq
