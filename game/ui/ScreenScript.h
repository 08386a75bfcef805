#pragma once
// ScreenScript: a JSON list of steps played through a ScreenDriver (the client's --script, and tests).
//
// File form: [STEP, ...] or {"steps": [STEP, ...]}; the object form may add "tutorial": true for a run that
// plays the tutorial and the stories a fresh player meets (the client keeps them off otherwise). Each step is
// an object with one action:
//   {"open": "NAME", "params": {...}}        open a panel (params optional)
//   {"route": "NAME", "params": {...}}       open through the router, which fetches first (params optional)
//   {"close": "NAME"}
//   {"tap": "panel/child"}
//   {"tapAt": [x, y]}                        a tap at that point of the screen (a shade's "tap anywhere")
//   {"tapWhile": "path", "every": SECONDS}   taps the node each `every` s (0.5) until it is gone
//   {"drag": "panel/child", "by": [dx, dy]}  a drag from the child's centre
//   {"back": true}                           the back key
//   {"type": "panel/box", "text": "TEXT"}    text into an edit box as a keyboard gives it: a tap on the box,
//                                            the characters, then return; "clear": true deletes what it
//                                            held first
//   {"wait": SECONDS}                        virtual time
//   {"expectText": "panel/child", "equals": "TEXT"}
//   {"expectPanel": "NAME", "shown": true}   shown defaults to true; false expects it not shown
//   {"mark": "NAME"}                         a named point: failures name the last one passed, and a
//                                            script told to stop there (stopAt) ends passed on reaching it
//   {"screenshot": "FILE"}                   the screen as drawn now, through the screenshot hook
// A screenshot, and the step after a route, wait until the server is settled (no request out or waiting to
// go, no reply waiting for its callback, for a quarter of a second), at most 20 s, then go on with a log
// line. tap, tapWhile, drag, type, expectText and expectPanel take "within": SECONDS: the step is tried again
// after each frame until it holds or that much virtual time has passed (a screen waiting for the server's
// answer); with "dismiss": "path" (or a list of paths) as well, such a node is tapped whenever it is in view
// meanwhile (a story in the way, the dialog that offers to log in again after a lost connection). The first
// step that fails ends the script; failure() says which step (1-based) and why.
//
// The steps run between frames: update() is called after each frame with that frame's time and runs
// every step due, stopping at a wait until enough frames have passed. run() drives the frames itself.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Error.h"
#include "game/ui/ScreenDriver.h"

namespace zq {

class ScreenScript {
public:
    enum class State { Running, Passed, Failed };
    // Writes the screen to `path`; false with the reason.
    using Screenshot = std::function<bool(const std::string& path, std::string* error)>;

    // The steps of a script text; an error names the step that does not read.
    static Result<ScreenScript> parse(std::string_view text);

    // Runs what is due after a frame of `dt` seconds (0 for the first call).
    State update(ScreenDriver& driver, double dt);
    // Plays the whole script, stepping frames through the driver; at most `maxSeconds` of virtual time.
    State run(ScreenDriver& driver, double maxSeconds = 600);

    // The script ends, passed, when it reaches the mark of that name; false when it has none.
    bool stopAt(std::string_view mark);
    void setScreenshot(Screenshot hook) { screenshot_ = std::move(hook); }
    bool takesScreenshots() const;
    // The script asked for the tutorial ("tutorial": true).
    bool playsTutorial() const { return tutorial_; }
    // A step waits for the server to settle: a client stepping frames faster than real time lets them go at
    // their real pace meanwhile, so the bound is meant in the server's time.
    bool waitingForServer() const { return state_ == State::Running && settling_; }
    // Where the line goes when the wait for the server gives up.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
    static constexpr double kServerQuietSeconds = 0.25;
    static constexpr double kServerWaitLimit = 20;

    State state() const { return state_; }
    const std::string& failure() const { return failure_; }
    size_t size() const { return steps_.size(); }

private:
    // True when the step is done; false when it failed (the script ended) or does not hold yet (`why`).
    bool runStep(ScreenDriver& driver, const nlohmann::json& step, std::string* why);
    void fail(const std::string& why);
    // Whether the server has settled for the current step, or the wait gave up.
    bool serverSettled(ScreenDriver& driver);

    std::vector<nlohmann::json> steps_;
    size_t next_ = 0;
    double waiting_ = 0;
    double tried_ = 0;  // virtual time the current step has been tried for
    std::string mark_;
    std::string stopMark_;
    Screenshot screenshot_;
    std::function<void(const std::string&)> log_;
    bool tutorial_ = false;
    bool afterRoute_ = false;  // the current step follows a route: its fetch is waited for
    bool settling_ = false;
    double settleStart_ = 0;  // tried_ when the wait for the server began
    double lastBusy_ = 0;     // tried_ when the server was last seen busy
    State state_ = State::Running;
    std::string failure_;
};

}  // namespace zq
