#pragma once
// ScreenScript: a JSON list of steps played through a ScreenDriver (the client's --script, and tests).
//
// File form: [STEP, ...] or {"steps": [STEP, ...]}. Each step is an object with one action:
//   {"open": "NAME", "params": {...}}        open a panel (params optional)
//   {"close": "NAME"}
//   {"tap": "panel/child"}
//   {"drag": "panel/child", "by": [dx, dy]}  a drag from the child's centre
//   {"back": true}                           the back key
//   {"wait": SECONDS}                        virtual time
//   {"expectText": "panel/child", "equals": "TEXT"}
//   {"expectPanel": "NAME", "shown": true}   shown defaults to true; false expects it not shown
// The first step that fails ends the script; failure() says which step (1-based) and why.
//
// The steps run between frames: update() is called after each frame with that frame's time and runs
// every step due, stopping at a wait until enough frames have passed. run() drives the frames itself.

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

    // The steps of a script text; an error names the step that does not read.
    static Result<ScreenScript> parse(std::string_view text);

    // Runs what is due after a frame of `dt` seconds (0 for the first call).
    State update(ScreenDriver& driver, double dt);
    // Plays the whole script, stepping frames through the driver; at most `maxSeconds` of virtual time.
    State run(ScreenDriver& driver, double maxSeconds = 600);

    State state() const { return state_; }
    const std::string& failure() const { return failure_; }
    size_t size() const { return steps_.size(); }

private:
    bool runStep(ScreenDriver& driver, const nlohmann::json& step);
    void fail(const std::string& why);

    std::vector<nlohmann::json> steps_;
    size_t next_ = 0;
    double waiting_ = 0;
    State state_ = State::Running;
    std::string failure_;
};

}  // namespace zq
