#include "game/ui/ScreenScript.h"

#include <fmt/format.h>

#include "game/core/JsonFront.h"

namespace zq {

namespace {

using json = nlohmann::json;

constexpr std::string_view kActions[] = {"open", "close", "tap",        "drag",
                                         "back", "wait",  "expectText", "expectPanel"};

// The step's action, or "" when it has none or more than one.
std::string_view actionOf(const json& step) {
    std::string_view found;
    for (std::string_view a : kActions) {
        if (!step.contains(a)) continue;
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
        return "a step has exactly one of open, close, tap, drag, back, wait, expectText, expectPanel";
    const json& v = step.at(std::string(action));
    if (action == "wait")
        return v.is_number() && v.get<double>() >= 0 ? "" : "wait takes a number of seconds";
    if (action == "back") return "";
    if (!v.is_string()) return std::string(action) + " takes a text";
    if (action == "open" && step.contains("params") && !step.at("params").is_object())
        return "params is an object";
    if (action == "drag") {
        const auto it = step.find("by");
        if (it == step.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
            !(*it)[1].is_number())
            return "drag takes \"by\": [dx, dy]";
    }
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
    if (doc.is_object() && doc.contains("steps")) doc = doc.at("steps");
    if (!doc.is_array()) return Error{"the script is a list of steps, or {\"steps\": [...]}"};
    ScreenScript script;
    for (size_t i = 0; i < doc.size(); ++i) {
        if (std::string why = checkStep(doc[i]); !why.empty())
            return Error{fmt::format("step {} {}: {}", i + 1, doc[i].dump(), why)};
        script.steps_.push_back(doc[i]);
    }
    return script;
}

void ScreenScript::fail(const std::string& why) {
    state_ = State::Failed;
    failure_ = fmt::format("step {} {}: {}", next_ + 1, steps_[next_].dump(), why);
}

ScreenScript::State ScreenScript::update(ScreenDriver& driver, double dt) {
    if (state_ != State::Running) return state_;
    waiting_ -= dt;
    while (waiting_ <= 1e-9 && state_ == State::Running) {
        if (next_ >= steps_.size()) {
            state_ = State::Passed;
            break;
        }
        if (!runStep(driver, steps_[next_])) break;
        ++next_;
    }
    return state_;
}

ScreenScript::State ScreenScript::run(ScreenDriver& driver, double maxSeconds) {
    double spent = 0;
    update(driver, 0);
    while (state_ == State::Running) {
        if (spent >= maxSeconds) {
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

bool ScreenScript::runStep(ScreenDriver& driver, const json& step) {
    const std::string_view action = actionOf(step);
    const json& v = step.at(std::string(action));
    if (action == "wait") {
        waiting_ = v.get<double>();
        // The wait is this step; the next step runs once it has passed.
        ++next_;
        return false;
    }
    if (action == "back") {
        driver.back();
        return true;
    }
    const std::string arg = v.get<std::string>();
    if (action == "open") {
        Value params = Value::newTable();
        if (step.contains("params")) {
            Result<Value> decoded = jsonDecode(step.at("params").dump());
            if (!decoded) {
                fail("the parameters do not convert: " + decoded.error().message);
                return false;
            }
            params = decoded.value();
        }
        driver.open(arg, std::move(params));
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
    if (action == "tap" || action == "drag") {
        if (!driver.find(arg)) {
            fail(driver.whyNotFound(arg));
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
        if (!got) {
            fail(driver.find(arg) ? arg + " shows no text" : driver.whyNotFound(arg));
            return false;
        }
        if (*got != want) {
            fail(fmt::format("{} shows \"{}\", not \"{}\"", arg, *got, want));
            return false;
        }
        return true;
    }
    // expectPanel
    const bool wantShown = step.value("shown", true);
    if (driver.panels().isShow(arg) != wantShown) {
        fail(fmt::format("panel {} is {}shown", arg, wantShown ? "not " : ""));
        return false;
    }
    return true;
}

}  // namespace zq
