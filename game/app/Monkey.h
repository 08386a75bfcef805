#pragma once
// Monkey: the client's --monkey SEED, a careless player over every screen that is registered. Once the game
// is ready (logged in when a server is given) it repeats, on the virtual clock, steps drawn from a generator
// seeded with SEED: a tap (now and then a long press) on a visible, enabled, touchable widget of the topmost
// shown panel (of the scene when no panel is shown), a long press on a skill cell (whose screen reads a held
// finger through a touch layer of its own), a drag or a fling over a scroll or table view, the back
// key, a wait of a few frames, now and then a tap on a random point. Every step is logged at debug level with
// its panel and child path; the same seed over the same screens plays the same steps, so a failing run can be
// replayed (with a server, the monkey takes no step while an answer is awaited, and after a step that was
// answered it waits kAnswerFrames frames from the step and until the shown panels stop moving: how fast the
// answers come then changes neither the steps nor how far the screen has got at each).
//
// Most steps lean toward what the run has not seen yet: the widgets and lists it has tried less often (by
// panel and child path, a list's cells counting as one), the taps that once opened a panel with widgets
// still untried or a way to one (up to kRouteDepth panels deep, the nearer preferred), and the back key
// where the shown panel has nothing left untried, or has held the monkey for kStaySteps steps, and offers no
// such way on (the city pages excepted: the routes start there). Under a city page the map's buildings
// are tapped too. The rest of the steps are drawn evenly. The counts are the run's own, kept in ordered maps,
// so the weighting keeps a seed's run the same.
//
// The run fails (failure() names the step and the reason) on:
//   - an error given to the error hook, at any time of the process;
//   - an ERROR line of the log that the table of known lines (MonkeyKnownLines.h) does not list; WARN
//     lines are only counted;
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
// Sections
//   Options      the seed, the server, the step lines, the known error lines
//   The monkey   in parts: Limits and weights, Playing, What the run found, Crash report; and privately
//                Binding, watching and steps, Novelty and routes, The generator, The run's state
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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/app/MonkeyKnownLines.h"

namespace eng {
class Node;
}

namespace zq {

class Game;
class GameHost;
class GameScreens;

// ---- Options ----------------------------------------------------------------------------------------------

struct MonkeyOptions {
    uint64_t seed = 1;
    // A server answers the requests: the waiting-panel rule applies.
    bool server = false;
    // Every step's line as it is logged (tests compare two runs).
    std::function<void(const std::string& line)> onStep = {};
    // The ERROR lines that do not fail the run.
    std::span<const KnownLogLine> knownErrors = monkeyKnownErrorLines();
};

// ---- The monkey -------------------------------------------------------------------------------------------

class Monkey {
public:
    // ---- Limits and weights -------------------------------------------------------------------------------
    static constexpr double kGuardLimit = 5;     // seconds an input guard may be held
    static constexpr double kWaitingLimit = 15;  // seconds the waiting panel may be shown
    static constexpr int kUnchangedLimit = 200;  // steps in a row without a visible change
    static constexpr int kReadyFrames = 2;       // the scene runs a frame, and one more for its nodes
    static constexpr int64_t kNotHandled = 2;    // the server's result for a request it has no answer for
    static constexpr int64_t kBadBody = 3;       // ... for a body it could not read
    static constexpr int kNoveltyShare = 70;     // percent of the steps weighted toward the unseen
    static constexpr double kReplyWait = 5;      // seconds a reply is waited for without the waiting panel
    static constexpr int kStaySteps = 60;        // steps on one panel before the monkey leans to leave it
    static constexpr int kAnswerFrames = 24;     // frames from a step to the next when a reply was awaited
    static constexpr int kMovingFrames = 150;    // ... at most, while the shown panels still move
    static constexpr int kRouteDepth = 4;        // panels deep a route to untried widgets is followed
    static constexpr int kHoldOneIn = 8;         // one tap in this many is a long press

    // ---- Playing ------------------------------------------------------------------------------------------
    // The host must outlive the monkey.
    Monkey(GameHost& host, MonkeyOptions options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // After each frame of the host: `dt` its virtual seconds; `ready` once the current Game may be played.
    void afterFrame(double dt, bool ready);

    // ---- What the run found -------------------------------------------------------------------------------
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int steps() const { return step_; }
    // The panels shown at any time of the run, by name.
    const std::set<std::string>& panelsOpened() const { return opened_; }
    // The registered panels the run never showed, by name.
    std::vector<std::string> panelsNotReached() const;
    // One line: steps, panels opened and how many of the registered ones the run reached, requests sent
    // and the results of their replies, the WARN and known ERROR lines logged, and the registered panels
    // never reached.
    std::string summary() const;
    // The waiting panel is up: the host should let the server's answer arrive in real time.
    bool waitingForServer() const;

    // ---- Crash report -------------------------------------------------------------------------------------
    // Once per process: on a fatal signal (or a sanitizer's report) the step under way is printed to the
    // error stream first; the signal then takes its course (the handler that was there before runs).
    static void installCrashReport();

private:
    // ---- Binding, watching and steps ----------------------------------------------------------------------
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
    void onLogLine(int level, std::string_view message);
    // ---- Novelty and routes -------------------------------------------------------------------------------
    // How much an untried or seldom tried widget or list is preferred: the weight of `key`.
    int noveltyWeight(const std::string& key) const;
    // An index into `keys` drawn by their weights.
    size_t pickWeighted(const std::vector<std::string>& keys);
    void learnRoutes(Game& game);
    // A node of the shown panels runs an action (it moves, fades, waits to do something), or an input guard
    // is up.
    bool moving(Game& game) const;
    // The worth of each panel as a way to widgets still untried, from the counts and the routes learnt.
    void weighRoutes();
    // The best worth among the panels the tap `key` once opened (0: none worth going to).
    double routeValue(const std::string& key) const;

    // ---- The generator ------------------------------------------------------------------------------------
    // The seeded generator (splitmix64): the same numbers on every platform and library.
    uint64_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    float between(float lo, float hi);

    // ---- The run's state ----------------------------------------------------------------------------------
    GameHost& host_;
    MonkeyOptions options_;
    uint64_t state_;
    std::unique_ptr<GameScreens> screens_;
    int boundTo_ = -1;  // the host's start the screens belong to
    int readyFrames_ = 0;
    int restarts_ = 0;

    int step_ = 0;
    std::string current_;    // the step under way
    int settle_ = 0;         // frames from the step (or the end of its drag) to the next step
    int sinceStep_ = 0;      // frames since then
    bool answered_ = false;  // the step under way awaited a reply
    double awaited_ = 0;     // seconds the monkey has waited for the server
    std::optional<Drag> drag_;

    Held guard_, mask_, waiting_;
    int unchanged_ = 0;
    std::optional<uint64_t> lastSignature_;
    uint64_t errorsSeen_ = 0;
    size_t repliesRead_ = 0;

    std::set<std::string> opened_;
    // The novelty counts: tries by "kind panel/path", and what each tap opened the first time it did.
    std::map<std::string, int> tried_;
    std::map<std::string, std::set<std::string>> opens_;
    std::map<std::string, int> stepsOn_;    // steps taken over each panel, all its showings
    std::map<std::string, int> untriedOn_;  // widgets and lists not yet tried, at a panel's latest showing
    std::map<std::string, std::vector<std::string>> keysOn_;  // the taps a panel offered at that showing
    std::map<std::string, double> promise_;                   // weighRoutes()'s worth of each panel
    std::string lastTap_;  // the tap of the previous step, while its outcome is unread
    std::set<std::string> shownBefore_;
    std::string stepPanel_;  // the panel (or scene) the step under way went for
    size_t warnLines_ = 0;
    size_t knownErrorLines_ = 0;
    std::set<std::string> registered_;
    size_t requestsBefore_ = 0;                // sent under the screens of earlier Games
    std::map<int64_t, size_t> resultsBefore_;  // ... and the results of their replies
    std::string failure_;
};

}  // namespace zq
