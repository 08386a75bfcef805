#pragma once
// StateMachine: a small event-driven finite state machine for the battle playback. Named events move it
// between named states; callbacks named after the events and states run before, while leaving, on
// entering and after each transition. An event into the state the machine is already in still runs the
// whole transition, and a forced event runs without any check: the playback depends on both.
//
// Callbacks (E the event, S a state), looked up when they are due:
//   "onbefore"E, "onbeforeevent"                  false cancels the event
//   "onleave"S, "onleavestate"                    false cancels; a text reading "ASYNC" holds the
//                                                 transition until the event's transition or cancel runs
//   "onenter"S (else "on"S), "onenterstate" (else "onstate"), "onchangestate"
//   "onafter"E (else "on"E), "onafterevent" (else "onevent")
// Callbacks may fire further events: from enter, change and after callbacks they run at once, depth first;
// from a leave callback they fail as pending.
//
// Misuse (an unregistered event, adding to a machine never set up) goes to the error hook and answers
// FAILURE; a refused event is logged and answered with FAILURE. Nothing aborts.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

class StateMachine {
public:
    enum Result : int { SUCCEEDED = 1, NOTRANSITION = 2, CANCELLED = 3, PENDING = 4, FAILURE = 5 };
    static constexpr std::string_view INVALID_TRANSITION_ERROR = "INVALID_TRANSITION_ERROR";
    static constexpr std::string_view PENDING_TRANSITION_ERROR = "PENDING_TRANSITION_ERROR";
    static constexpr std::string_view WILDCARD = "*";
    static constexpr std::string_view ASYNC = "ASYNC";

    struct Event {
        std::string name, from, to;
        std::vector<Value> args;
        // Set while an event runs through doEvent; a held (asynchronous) transition is finished by calling
        // exactly one of them, once.
        std::function<int()> transition;
        std::function<void()> cancel;
    };
    using EventPtr = std::shared_ptr<Event>;
    // Returns nil for "no opinion", false to cancel, "async" (any case) from a leave callback to hold.
    using Callback = std::function<Value(const EventPtr&)>;

    struct EventDef {
        std::string name;
        std::vector<std::string> from;  // empty: any state
        std::optional<std::string> to;  // none: stays in the source state
    };
    struct Initial {
        std::string state;
        std::string event = "startup";
        bool defer = false;
    };
    struct Setup {
        std::optional<Initial> initial;
        std::vector<std::string> terminal;
        std::vector<EventDef> events;
        std::map<std::string, Callback, std::less<>> callbacks;
    };

    struct Hooks {
        std::function<void(std::string_view)> onAssert;  // the error hook
        LogHook log;
        std::string owner;  // named in the refusal lines; the playback's machines have none
    };

    explicit StateMachine(Hooks hooks = {});
    ~StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Builds the machine; fires the initial event at once unless it is deferred.
    void setupState(const Setup& setup);
    // Adds callbacks (replacing those of the same name) and events to a machine already set up.
    void addState(const Setup& setup);

    bool isReady() const { return current_ != "none"; }
    const std::string& getState() const { return current_; }
    bool isState(std::string_view s) const { return current_ == s; }
    bool isState(const std::vector<std::string>& any) const;
    bool canDoEvent(std::string_view name) const;
    bool cannotDoEvent(std::string_view name) const { return !canDoEvent(name); }
    bool isFinishedState() const { return isState(terminal_); }

    int doEvent(std::string_view name, std::vector<Value> args = {});
    int doEventForce(std::string_view name, std::vector<Value> args = {});

private:
    void addEvents(const std::vector<EventDef>& events);
    std::string targetOf(const std::string& name) const;
    Value call(const std::string& name, const EventPtr& e);
    Value callFirst(const std::string& name, const std::string& fallback, const EventPtr& e);
    void enterAndAfter(const EventPtr& e);
    void after(const EventPtr& e);
    void refuse(std::string_view code, const EventPtr& e, const std::string& message);
    void invalid(const std::string& message) const;

    Hooks hooks_;
    bool setUp_ = false;
    std::string current_ = "none";
    std::map<std::string, std::map<std::string, std::string>, std::less<>> map_;
    std::map<std::string, Callback, std::less<>> callbacks_;
    std::vector<std::string> terminal_;
    bool inTransition_ = false;
    // Held transitions reach the machine through this, so one finished after the machine is gone does
    // nothing.
    std::shared_ptr<StateMachine*> self_;
};

}  // namespace zq
