/*
 * Reads a JSON list of steps and plays it against the game one frame at a time. parse checks the
 * shape of the steps up front, so runStep converts their values without testing them again. update
 * counts the frame's time, then runs steps from next_ on until one has to wait; waiting_ holds
 * back the next attempt, and tried_ is the clock a step's time limit is measured on. runStep
 * reports a step that does not hold yet through its return value and why, and one that cannot hold
 * by calling fail, which ends the script.
 */
#include "game/ui/ScreenScript.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "game/core/JsonFront.h"

namespace zq {

namespace {

using json = nlohmann::json;

constexpr std::string_view kActions[] = {"open",     "route",      "close",      "tap",        "tapAt",
                                         "tapWhile", "drag",       "type",       "back",       "wait",
                                         "mark",     "screenshot", "expectText", "expectPanel"};
constexpr double kDismissPause = 0.5;
// The actions whose runStep branch may return false without calling fail. The others either
// succeed or end the script at once, so a time limit would have no effect on them.
constexpr std::string_view kRetried[] = {"tap", "tapWhile", "drag", "type", "expectText", "expectPanel"};

// The step's action, or "" when it has none or more than one.
std::string_view actionOf(const json& step) {
    std::string_view found;
    for (std::string_view a : kActions) {
        if (!step.contains(a)) continue;
        // Two actions in one step, as in {"tap": "a/b", "wait": 1}, give no order to run them in,
        // so the step counts as having none and checkStep rejects it.
        if (!found.empty()) return {};
        found = a;
    }
    return found;
}

// What makes a step unreadable, or "".
std::string checkStep(const json& step) {
    if (!step.is_object()) return "a step is an object";
    const std::string_view action = actionOf(step);
    if (action.empty())
        return "a step has exactly one of open, route, close, tap, tapAt, tapWhile, drag, type, back, wait, "
               "mark, screenshot, expectText, expectPanel";
    const json& v = step.at(std::string(action));
    if (const auto within = step.find("within"); within != step.end()) {
        if (std::find(std::begin(kRetried), std::end(kRetried), action) == std::end(kRetried))
            return "within goes with tap, tapWhile, drag, type, expectText or expectPanel";
        if (!within->is_number() || within->get<double>() < 0) return "within takes a number of seconds";
    }
    if (const auto d = step.find("dismiss"); d != step.end()) {
        const bool paths = d->is_string() || (d->is_array() && !d->empty() &&
                                              std::all_of(d->begin(), d->end(),
                                                          [](const json& p) { return p.is_string(); }));
        // update looks at dismiss only after a failed attempt with time left, so without within
        // the paths would go unused.
        if (!paths || !step.contains("within")) return "dismiss takes a path or a list of them and goes with within";
    }
    if (action == "wait")
        return v.is_number() && v.get<double>() >= 0 ? "" : "wait takes a number of seconds";
    if (action == "back") return "";
    if (action == "tapAt")
        return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() ? ""
                                                                                      : "tapAt takes [x, y]";
    if (!v.is_string()) return std::string(action) + " takes a text";
    if ((action == "open" || action == "route") && step.contains("params") && !step.at("params").is_object())
        return "params is an object";
    if (action == "drag") {
        const auto it = step.find("by");
        if (it == step.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
            !(*it)[1].is_number())
            return "drag takes \"by\": [dx, dy]";
    }
    if (action == "type") {
        if (!step.contains("text") || !step.at("text").is_string()) return "type takes \"text\": a text";
        if (step.contains("clear") && !step.at("clear").is_boolean()) return "clear is true or false";
    }
    if (action == "tapWhile" && step.contains("every") &&
        (!step.at("every").is_number() || step.at("every").get<double>() <= 0))
        return "every takes a number of seconds above 0";
    if (action == "expectText" && (!step.contains("equals") || !step.at("equals").is_string()))
        return "expectText takes \"equals\": a text";
    if (action == "expectPanel" && step.contains("shown") && !step.at("shown").is_boolean())
        return "shown is true or false";
    return "";
}

}  // namespace

Result<ScreenScript> ScreenScript::parse(std::string_view text) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Error{"the script is not valid JSON"};
    ScreenScript script;
    // Read before doc is narrowed to its list of steps, which drops the object's other keys.
    if (doc.is_object() && doc.contains("tutorial")) {
        if (!doc.at("tutorial").is_boolean()) return Error{"tutorial is true or false"};
        script.tutorial_ = doc.at("tutorial").get<bool>();
    }
    // The json assignment takes its argument by value, so the list is copied out before the object
    // that holds it is replaced. An object without steps stays an object and is refused by the
    // next check.
    if (doc.is_object() && doc.contains("steps")) doc = doc.at("steps");
    if (!doc.is_array()) return Error{"the script is a list of steps, or {\"steps\": [...]}"};
    for (size_t i = 0; i < doc.size(); ++i) {
        if (std::string why = checkStep(doc[i]); !why.empty())
            return Error{fmt::format("step {} {}: {}", i + 1, doc[i].dump(), why)};
        script.steps_.push_back(doc[i]);
    }
    return script;
}

// Must run while next_ still stands on the failing step, since the message takes its number and
// text from there. With next_ at 2 after the mark shop, it begins "after mark shop, step 3".
void ScreenScript::fail(const std::string& why) {
    state_ = State::Failed;
    failure_ = fmt::format("step {} {}: {}", next_ + 1, steps_[next_].dump(), why);
    if (!mark_.empty()) failure_ = "after mark " + mark_ + ", " + failure_;
}

// An unknown name leaves an earlier stop mark in place. When several steps carry the same mark,
// the script ends at the first one it reaches.
bool ScreenScript::stopAt(std::string_view mark) {
    for (const json& step : steps_)
        if (step.contains("mark") && step.at("mark") == mark) {
            stopMark_ = mark;
            return true;
        }
    return false;
}

bool ScreenScript::takesScreenshots() const {
    return std::any_of(steps_.begin(), steps_.end(), [](const json& step) { return step.contains("screenshot"); });
}

ScreenScript::State ScreenScript::update(ScreenDriver& driver, double dt) {
    if (state_ != State::Running) return state_;
    waiting_ -= dt;
    tried_ += dt;
    // The small margin absorbs rounding: 0.5 s less thirty frames of 1/60 s may leave a tiny
    // remainder, which would otherwise cost one more frame.
    while (waiting_ <= 1e-9 && state_ == State::Running) {
        // Checked once no pause is left, so a wait as the last step passes in full before the
        // script does. A route as the last step is not waited for, and an empty script passes on
        // the first call.
        if (next_ >= steps_.size()) {
            state_ = State::Passed;
            break;
        }
        std::string why;
        const json& step = steps_[next_];
        // Leaving the loop keeps next_ where it is, while tried_ goes on counting frames as the
        // clock serverSettled measures by.
        if ((afterRoute_ || step.contains("screenshot")) && !serverSettled(driver)) break;
        if (runStep(driver, step, &why)) {
            afterRoute_ = step.contains("route");
            ++next_;
            // The next step's time starts once a wait this step began has passed.
            tried_ = -std::max(waiting_, 0.0);
            continue;
        }
        if (state_ != State::Running) break;
        // Not yet: tried again after the next frame (or its own pause), until its time is up; what stands
        // in the way meanwhile (a story line) is tapped away, one tap at a time.
        if (tried_ + 1e-9 < step.value("within", 0.0)) {
            if (const auto d = step.find("dismiss"); d != step.end()) {
                const json paths = d->is_array() ? *d : json::array({*d});
                for (const json& path : paths) {
                    // The order of the list is its priority: the first path in view gets the tap,
                    // and the rest wait for a later attempt. The pause that follows still counts
                    // towards within.
                    if (!driver.visible(path.get<std::string>())) continue;
                    driver.tap(path.get<std::string>());
                    waiting_ = kDismissPause;
                    break;
                }
            }
            break;
        }
        waiting_ = 0;
        fail(why);
    }
    return state_;
}

// Polled once per frame, with tried_ as its clock. If the server is last seen busy at 1.0, the
// wait ends at 1.25 unless it turns busy again. A server that is idle from the start still costs
// the quarter second, which leaves time for a request that has not gone out yet.
bool ScreenScript::serverSettled(ScreenDriver& driver) {
    if (!settling_) {
        settling_ = true;
        settleStart_ = tried_;
        lastBusy_ = tried_;
    }
    const bool busy = driver.serverBusy();
    if (busy) lastBusy_ = tried_;
    const bool quiet = !busy && tried_ - lastBusy_ + 1e-9 >= kServerQuietSeconds;
    const bool givenUp = !quiet && tried_ - settleStart_ + 1e-9 >= kServerWaitLimit;
    if (!quiet && !givenUp) return false;
    if (givenUp && log_)
        log_(fmt::format("script: step {} {} goes on after {} s with the server still busy", next_ + 1,
                         steps_[next_].dump(), kServerWaitLimit));
    // Both flags are cleared so that a retried step after a route does not wait for the server
    // again on its next attempt.
    settling_ = false;
    afterRoute_ = false;
    // The step's own time (its "within") starts once the server has settled.
    tried_ = 0;
    return true;
}

// Steps that are due at once run before the first frame. The same frame length goes to the driver
// and to update, which keeps the script's time in line with the game's.
ScreenScript::State ScreenScript::run(ScreenDriver& driver, double maxSeconds) {
    double spent = 0;
    update(driver, 0);
    while (state_ == State::Running) {
        if (spent >= maxSeconds) {
            // Written directly and not through fail, because next_ may be past the last step here:
            // a script of one 700 s wait has next_ at 1 while the wait still runs.
            failure_ = fmt::format("the script did not end within {} s", maxSeconds);
            state_ = State::Failed;
            break;
        }
        driver.frame();
        spent += ScreenDriver::kFrameSeconds;
        update(driver, ScreenDriver::kFrameSeconds);
    }
    return state_;
}

bool ScreenScript::runStep(ScreenDriver& driver, const json& step, std::string* why) {
    const std::string_view action = actionOf(step);
    const json& v = step.at(std::string(action));
    if (action == "wait") {
        // The next step runs once the wait has passed.
        waiting_ = v.get<double>();
        return true;
    }
    if (action == "back") {
        driver.back();
        return true;
    }
    if (action == "tapAt") {
        driver.tapAt({v[0].get<float>(), v[1].get<float>()});
        return true;
    }
    const std::string arg = v.get<std::string>();
    if (action == "mark") {
        mark_ = arg;
        // The step still returns true, so next_ moves past the mark; the loop in update then ends
        // on the changed state.
        if (arg == stopMark_) state_ = State::Passed;
        return true;
    }
    if (action == "screenshot") {
        std::string error = "no screenshot can be taken in this run";
        if (!screenshot_ || !screenshot_(arg, &error)) {
            fail("cannot write the screenshot " + arg + ": " + error);
            return false;
        }
        // Beside the picture, the panels shown ("[name]") and the texts in view, one a line, for checks
        // that read the screen as words.
        std::ofstream texts(arg + ".txt", std::ios::binary | std::ios::trunc);
        for (const std::string& name : driver.shown()) texts << '[' << name << "]\n";
        for (const std::string& line : driver.shownTexts()) texts << line << '\n';
        return true;
    }
    if (action == "open" || action == "route") {
        Value params = Value::newTable();
        if (step.contains("params")) {
            // The parameters cross from one JSON type to the other as text: dumped here and read
            // again into a Value.
            Result<Value> decoded = jsonDecode(step.at("params").dump());
            if (!decoded) {
                fail("the parameters do not convert: " + decoded.error().message);
                return false;
            }
            params = decoded.value();
        }
        if (action == "route") {
            // Success means the request was handed to the router, not that the panel is up. update
            // sets afterRoute_ for the next step, which waits for the fetch.
            if (driver.route(arg, params)) return true;
            fail("no router to open " + arg);
            return false;
        }
        driver.open(arg, std::move(params));
        // Nothing is fetched first here, so the panel has to be shown right after the call; a
        // later frame is not given a chance.
        if (!driver.panels().isShow(arg)) {
            fail("panel " + arg + " did not open");
            return false;
        }
        return true;
    }
    if (action == "close") {
        driver.close(arg);
        return true;
    }
    if (action == "type") {
        // A box that exists but is hidden is worth another try. A path that finds nothing goes on
        // to driver.type, which gives the reason.
        if (step.contains("within") && driver.find(arg) && !driver.visible(arg)) {
            *why = arg + " is not in view";
            return false;
        }
        return driver.type(arg, step.at("text").get<std::string>(), step.value("clear", false), why);
    }
    if (action == "tapWhile") {
        // Done once the node is gone; until then a tap each `every` seconds (a story read line by line).
        if (!driver.visible(arg)) return true;
        driver.tap(arg);
        // The pause spaces the taps while tried_ runs on. With every 0.5 and within 2, a node that
        // stays gets taps at 0, 0.5, 1, 1.5 and 2, and the last one ends in failure.
        waiting_ = step.value("every", 0.5);
        *why = arg + " is still in view";
        return false;
    }
    if (action == "tap" || action == "drag") {
        // A step that waits for its child waits for it to come into view as well.
        if (!driver.find(arg) || (step.contains("within") && !driver.visible(arg))) {
            *why = driver.find(arg) ? arg + " is not in view" : driver.whyNotFound(arg);
            return false;
        }
        if (action == "tap") {
            driver.tap(arg);
        } else {
            const json& by = step.at("by");
            driver.drag(arg, {by[0].get<float>(), by[1].get<float>()});
        }
        return true;
    }
    if (action == "expectText") {
        const std::string want = step.at("equals").get<std::string>();
        std::optional<std::string> got = driver.text(arg);
        // No value covers two cases, a missing node and a node without text, so find is asked
        // again to tell them apart in the message.
        if (!got) {
            *why = driver.find(arg) ? arg + " shows no text" : driver.whyNotFound(arg);
            return false;
        }
        if (*got != want) {
            *why = fmt::format("{} shows \"{}\", not \"{}\"", arg, *got, want);
            return false;
        }
        return true;
    }
    // expectPanel
    const bool wantShown = step.value("shown", true);
    // The one action left, as checkStep lets no unknown action through. The panel's state differs
    // from the wanted one here, so the message can take it from wantShown.
    if (driver.panels().isShow(arg) != wantShown) {
        *why = fmt::format("panel {} is {}shown", arg, wantShown ? "not " : "");
        return false;
    }
    return true;
}

}  // namespace zq
