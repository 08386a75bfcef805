/*
 * Keeps a table of named events, each mapping source states to target states, and runs callbacks
 * around every change of state. doEvent checks the event against the table and the pending flag,
 * asks the before and leave callbacks, then finishes at once or leaves two closures on the event
 * that finish or abandon the transition later. doEventForce moves the state directly and heeds no
 * cancellation. setupState has to come first: until then the table is empty and every event is
 * answered as invalid.
 */
#include "game/battle/BattleStateMachine.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace zq {
namespace {

bool isFalse(const Value& v) {
    return v.isBool() && !v.asBool();
}

bool isAsync(const Value& v) {
    if (!v.isString()) return false;
    std::string upper(v.str());
    // The lambda takes unsigned char because std::toupper is undefined for negative char values,
    // which bytes of non-ASCII text can be.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return upper == StateMachine::ASYNC;
}

}  // namespace

StateMachine::StateMachine(Hooks hooks)
    : hooks_(std::move(hooks)), self_(std::make_shared<StateMachine*>(this)) {}

// The slot can outlive the machine while a closure has it locked, so it is nulled and not just
// released.
StateMachine::~StateMachine() {
    *self_ = nullptr;
}

// A second call starts over: table, callbacks and terminal list are replaced and the state returns
// to "none". The initial event fires last because its callbacks may need the whole table. An
// initial state "idle" with the default event becomes map_["startup"]["none"] = "idle".
void StateMachine::setupState(const Setup& setup) {
    terminal_ = setup.terminal;
    callbacks_ = setup.callbacks;
    map_.clear();
    current_ = "none";
    inTransition_ = false;
    setUp_ = true;
    if (setup.initial) map_[setup.initial->event]["none"] = setup.initial->state;
    addEvents(setup.events);
    if (setup.initial && !setup.initial->defer) doEvent(setup.initial->event);
}

// Takes just callbacks and events from the setup; an initial or terminal entry has no effect here.
void StateMachine::addState(const Setup& setup) {
    if (!setUp_) {
        invalid("StateMachine:ctor() - invalid config");
        return;
    }
    for (const auto& [name, fn] : setup.callbacks) callbacks_[name] = fn;
    addEvents(setup.events);
}

void StateMachine::addEvents(const std::vector<EventDef>& events) {
    for (const EventDef& e : events) {
        auto& targets = map_[e.name];
        const std::vector<std::string> any{std::string(WILDCARD)};
        // One row per source state, so "hit" from a and b to c gives a->c and b->c. A later
        // definition with the same name and source replaces the earlier one.
        for (const std::string& from : e.from.empty() ? any : e.from) targets[from] = e.to.value_or(from);
    }
}

bool StateMachine::isState(const std::vector<std::string>& any) const {
    return std::find(any.begin(), any.end(), current_) != any.end();
}

// Even this query reports an unregistered name through invalid(), so cannotDoEvent is true for it
// as well.
bool StateMachine::canDoEvent(std::string_view name) const {
    const auto it = map_.find(name);
    if (it == map_.end()) {
        invalid(fmt::format("StateMachine:canDoEvent() - invalid event {}", name));
        return false;
    }
    return !inTransition_ && (it->second.contains(current_) || it->second.contains(std::string(WILDCARD)));
}

// The name must be registered, since the lookup is dereferenced unchecked; both callers test that
// first. An exact source state beats the wildcard. Without either the answer is the current state,
// which gives a refusal something to log and turns a forced event into NOTRANSITION.
std::string StateMachine::targetOf(const std::string& name) const {
    const auto& targets = map_.find(name)->second;
    if (const auto t = targets.find(current_); t != targets.end()) return t->second;
    if (const auto t = targets.find(std::string(WILDCARD)); t != targets.end()) return t->second;
    return current_;
}

// A missing or empty callback answers nil, which is neither false nor ASYNC, so the event goes on.
Value StateMachine::call(const std::string& name, const EventPtr& e) {
    const auto it = callbacks_.find(name);
    if (it == callbacks_.end() || !it->second) return Value();
    const Callback fn = it->second;  // the callback may replace itself through addState
    return fn(e);
}

// Registration decides, not content: an empty function under the first name still keeps the
// fallback from running.
Value StateMachine::callFirst(const std::string& name, const std::string& fallback, const EventPtr& e) {
    return callbacks_.contains(name) ? call(name, e) : call(fallback, e);
}

void StateMachine::after(const EventPtr& e) {
    callFirst("onafter" + e->name, "on" + e->name, e);
    callFirst("onafterevent", "onevent", e);
}

// Both callers set current_ beforehand. The names come from e->to, not current_, because a
// callback that fires another event may already have moved the machine on.
void StateMachine::enterAndAfter(const EventPtr& e) {
    callFirst("onenter" + e->to, "on" + e->to, e);
    callFirst("onenterstate", "onstate", e);
    call("onchangestate", e);
    after(e);
}

void StateMachine::refuse(std::string_view code, const EventPtr& e, const std::string& message) {
    hooks_.log.warn(fmt::format("{} [StateMachine] ERROR: error {}, event {}, from {} to {}", hooks_.owner,
                                code, e->name, e->from, e->to));
    hooks_.log.error(message);
}

void StateMachine::invalid(const std::string& message) const {
    if (hooks_.onAssert)
        hooks_.onAssert(message);
    else
        hooks_.log.error(message);
}

int StateMachine::doEvent(std::string_view nameView, std::vector<Value> args) {
    const std::string name(nameView);
    if (!map_.contains(name)) {
        invalid("StateMachine:doEvent() - invalid event " + name);
        return FAILURE;
    }
    auto e = std::make_shared<Event>(Event{name, current_, targetOf(name), std::move(args), {}, {}});
    // Tested before cannotDoEvent, which is also true during a transition; in the other order a
    // pending transition would be logged as an invalid one.
    if (inTransition_) {
        refuse(PENDING_TRANSITION_ERROR, e,
               "event " + name + " inappropriate because previous transition did not complete");
        return FAILURE;
    }
    if (cannotDoEvent(name)) {
        refuse(INVALID_TRANSITION_ERROR, e, "event " + name + " inappropriate in current state " + current_);
        return FAILURE;
    }
    // A false from the event's own callback skips "onbeforeevent". At this point nothing has
    // changed yet, so there is nothing to undo.
    if (isFalse(call("onbefore" + name, e)) || isFalse(call("onbeforeevent", e))) return CANCELLED;

    std::weak_ptr<StateMachine*> weak = self_;
    // The closures live inside the event, so a shared pointer here would form a cycle and keep it
    // alive forever. A leave callback that answers ASYNC must therefore hold its EventPtr until
    // the transition is finished.
    std::weak_ptr<Event> weakEvent = e;
    e->transition = [weak, weakEvent]() -> int {
        const auto owner = weak.lock();
        const auto ev = weakEvent.lock();
        if (!owner || !*owner || !ev || !ev->transition) return FAILURE;
        StateMachine& m = **owner;
        // Clearing both before any callback runs makes a repeated call fail. The captures may go
        // with the closure, so the code below uses just the locals.
        ev->transition = nullptr;
        ev->cancel = nullptr;
        m.inTransition_ = false;
        m.current_ = ev->to;
        m.enterAndAfter(ev);
        return SUCCEEDED;
    };
    e->cancel = [weak, weakEvent] {
        const auto owner = weak.lock();
        const auto ev = weakEvent.lock();
        if (!owner || !*owner || !ev || !ev->cancel) return;
        StateMachine& m = **owner;
        ev->transition = nullptr;
        ev->cancel = nullptr;
        m.inTransition_ = false;
        m.after(ev);
    };

    inTransition_ = true;
    const Value leaveThis = call("onleave" + e->from, e);
    // Runs even if the first leave callback said false. A false from either one outweighs ASYNC
    // from the other.
    const Value leaveAny = call("onleavestate", e);
    if (isFalse(leaveThis) || isFalse(leaveAny)) {
        e->transition = nullptr;
        e->cancel = nullptr;
        inTransition_ = false;
        return CANCELLED;
    }
    // inTransition_ stays true here, so doEvent refuses further events until transition, cancel or
    // a forced event clears it.
    if (isAsync(leaveThis) || isAsync(leaveAny)) return PENDING;
    return e->transition();
}

// Drops a pending flag and runs no leave callbacks. A false from the event's own before callback
// merely skips "onbeforeevent"; the move still happens.
int StateMachine::doEventForce(std::string_view nameView, std::vector<Value> args) {
    const std::string name(nameView);
    if (!map_.contains(name)) {
        invalid("StateMachine:doEventForce() - invalid event " + name);
        return FAILURE;
    }
    auto e = std::make_shared<Event>(Event{name, current_, targetOf(name), std::move(args), {}, {}});
    inTransition_ = false;
    if (!isFalse(call("onbefore" + name, e))) call("onbeforeevent", e);
    // Unlike doEvent, a target equal to the current state runs just the after callbacks. The
    // comparison reads current_ afresh, as the before callbacks may have changed it.
    if (e->to == current_) {
        after(e);
        return NOTRANSITION;
    }
    current_ = e->to;
    enterAndAfter(e);
    return SUCCEEDED;
}

}  // namespace zq
