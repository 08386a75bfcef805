/*
 * Runs message-driven state machines on one-shot timers. A manager creates instances under numbers
 * drawn from the registry; a message fed to an instance goes to its current state's on_proc, whose
 * answer may move it to another state. Such a move runs on_leave, swaps the state timer and then
 * runs on_enter. An expired timer comes back through the callback that init registers, so init
 * must run before a timed state is entered. Timers hold instances weakly, and each instance keeps
 * one timer handle, where 0 means none.
 */
#include "game/core/StateMachine.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/SafeMath.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// vxtimer
// ---------------------------------------------------------------------------------------------------------

vxtimer::~vxtimer() {
    // The scheduled callbacks capture this object, so none may stay in the scheduler once it is
    // gone.
    for (const auto& [handle, scheduled] : pending_) scheduler_.cancel(scheduled);
}

void vxtimer::register_timer_func(const std::string& name, TimerFunc callback) {
    funcs_[name] = std::move(callback);
}

int64_t vxtimer::add_timer(const std::string& name, int64_t ticks, std::any arg) {
    if (funcs_.find(name) == funcs_.end()) return 0;
    // Counting starts at 1, which leaves 0 free to mean that no timer was made.
    const int64_t handle = ++lastHandle_;
    // Negative tick counts fire as soon as a delay of zero allows; 150 ticks wait 1.5 s.
    const double delay = static_cast<double>(ticks > 0 ? ticks : 0) * kTickSeconds;
    pending_[handle] = scheduler_.scheduleOnce(delay, [this, handle, name, arg = std::move(arg)] {
        // Dropped before the callback runs, so a callback that deletes its own handle finds
        // nothing and does no harm.
        pending_.erase(handle);
        // Looked up at expiry, so a callback registered again in the meantime is the one that runs.
        auto fn = funcs_.find(name);
        if (fn != funcs_.end() && fn->second) {
            // Runs a copy, because the callback may register its own name again and so replace the
            // stored function while it is executing.
            auto callback = fn->second;
            callback(arg, handle);
        }
    });
    return handle;
}

void vxtimer::del_timer(int64_t handle) {
    auto it = pending_.find(handle);
    if (it == pending_.end()) return;
    scheduler_.cancel(it->second);
    pending_.erase(it);
}

int64_t vxtimer::time_to_tick(double seconds) const {
    // Written as a negation so that NaN gives 0 as well.
    if (!(seconds > 0)) return 0;
    // The small subtraction absorbs division error: a quotient a hair above 7 stays 7 ticks
    // instead of becoming 8, while 0.025 s still rounds up to 3.
    return eng::toInt64Sat(std::ceil(seconds / kTickSeconds - 1e-9));
}

// ---------------------------------------------------------------------------------------------------------
// vxfsm
// ---------------------------------------------------------------------------------------------------------

namespace {

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

std::string fnDump(bool present) {
    return present ? "function" : "nil";
}

}  // namespace

void vxfsm::init() {
    // The weak copy expires together with the registry, so a timer firing later returns before it
    // touches this object.
    std::weak_ptr<int> alive = alive_;
    timer_.register_timer_func(kTimerName, [this, alive](const std::any& arg, int64_t ctx) {
        if (!alive.expired()) on_timeout(arg, ctx);
    });
}

Status vxfsm::register_fsm(FsmDef def) {
    auto reject = [this](std::string line) -> Status {
        log_.error(line);
        return Error{std::move(line)};
    };
    // A name can be registered once; a second definition is refused, not swapped in, and all
    // checks come before the registry is changed.
    if (kinds_.count(def.fsm_name) != 0)
        return reject(fmt::format("duplicated fsm_name<{}>", inQuotes(def.fsm_name)));
    if (def.states.size() < 2) return reject(fmt::format("invalid states<{} states>", def.states.size()));
    std::map<std::string, bool> seen;
    for (const auto& [key, state] : def.states) {
        const std::string& name = state.state_name;
        // Map keys are unique by themselves, but state_name is a separate field that two entries
        // could share.
        if (seen.count(name) != 0) return reject(fmt::format("duplicated state_name<{}>", inQuotes(name)));
        seen[name] = true;
        if (!state.funcs.on_proc)
            return reject(fmt::format("invalid state<{}> funcs.on_proc<{}> ", inQuotes(name), fnDump(false)));
        if (state.timeout && !(*state.timeout > 0 && std::isfinite(*state.timeout)))
            return reject(fmt::format("invalid state<{}> timeout<{}>", inQuotes(name), *state.timeout));
    }
    for (auto& [key, state] : def.states) {
        if (state.timeout && !state.funcs.timeout_func) {
            // The log hook is copied into the handler. This default only logs: the instance stays
            // in its state with no timer running.
            state.funcs.timeout_func = [log = log_](fsm_info&, int64_t) {
                log.info("[===FSM timeout===] proc fsm default timeout func");
            };
        }
    }
    // Copied first, because the definition is moved away on the next step and the name is still
    // needed for the log.
    const std::string name = def.fsm_name;
    kinds_[name] = std::make_shared<const FsmDef>(std::move(def));
    log_.info(fmt::format("register_fsm <{}>", name));
    return {};
}

int64_t vxfsm::gen_fsm_id() {
    // At the maximum the counter restarts at 1 rather than overflowing; 0 is skipped because
    // deal_msg takes it for an invalid instance.
    counter_ = counter_ == std::numeric_limits<int64_t>::max() ? 0 : counter_ + 1;
    if (counter_ == 0) counter_ = 1;
    return counter_;
}

void vxfsm::cancel_timeout(fsm_info& instance) {
    if (instance.timeout_timer_ != 0) {
        timer_.del_timer(instance.timeout_timer_);
        instance.timeout_timer_ = 0;
    }
}

Status vxfsm::deal_msg(fsm_info& instance, const std::string& msg, const Value& data) {
    if (instance.fsm_id_ == 0 || instance.fsm_name_.empty() || instance.cur_state_.empty())
        return Error{"invalid fsm_info"};
    auto kind = kinds_.find(instance.fsm_name_);
    if (kind == kinds_.end()) return Error{fmt::format("fsm<{}> not registered", instance.fsm_name_)};
    const std::shared_ptr<const FsmDef> def = kind->second;  // kept alive across re-entrant messages
    // A copy, since on_proc may feed an inner message that changes the instance's state while this
    // call is still running.
    const std::string cur = instance.cur_state_;
    auto state = def->states.find(cur);
    if (state == def->states.end())
        return Error{fmt::format("fsm<{}> has no state<{}>", instance.fsm_name_, cur)};

    if (!def->notrace) {
        log_.debug(fmt::format("[===FSM===] fsm_id<{}>, fsm_name<{}> proc msg: cur_state<{}> msg<{}>",
                               instance.fsm_id_, instance.fsm_name_, cur, msg));
    }
    const FsmChange change = state->second.funcs.on_proc(instance, msg, data);
    // Naming the current state is no change: on_leave and on_enter do not run, and a running timer
    // keeps its remaining time.
    if (!change.change || (change.next && *change.next == cur)) return {};
    if (!change.next)
        return Error{fmt::format("fsm<{}> state<{}> changes to no state", instance.fsm_name_, cur)};
    // The target is looked up before on_leave runs, so an unknown state fails with nothing half
    // done.
    auto next = def->states.find(*change.next);
    if (next == def->states.end())
        return Error{fmt::format("fsm<{}> has no state<{}>", instance.fsm_name_, *change.next)};

    if (!def->notrace) {
        log_.debug(fmt::format("[===FSM===] fsm_id<{}>, fsm_name<{}> change state: state<{} --> {}>",
                               instance.fsm_id_, instance.fsm_name_, cur, *change.next));
    }
    const FsmStateDef& oldState = state->second;
    const FsmStateDef& newState = next->second;
    // The instance still reports the old state while on_leave runs.
    if (oldState.funcs.on_leave) oldState.funcs.on_leave(instance);
    // Must come before the new timer is stored, as the instance has room for one handle and the
    // old timer could then no longer be cancelled.
    if (oldState.timeout) cancel_timeout(instance);
    instance.cur_state_ = *change.next;
    if (newState.timeout) {
        log_.trace(fmt::format("[===FSM timeout===] add timeout timer fsm_id<{}>,fsm_name<{}> state<{}>",
                               instance.fsm_id_, instance.fsm_name_, instance.cur_state_));
        // Started before on_enter: if on_enter feeds a message that moves the instance on, the
        // inner change finds this timer and cancels it. The weak pointer lets a deleted instance
        // go; a time-out of 1.5 s becomes 150 ticks.
        instance.timeout_timer_ = timer_.add_timer(kTimerName, timer_.time_to_tick(*newState.timeout),
                                                   std::weak_ptr<fsm_info>(instance.weak_from_this()));
    }
    // Runs last, so a message sent from here is already handled by the new state.
    if (newState.funcs.on_enter) newState.funcs.on_enter(instance);
    return {};
}

void vxfsm::on_timeout(const std::any& arg, int64_t ctx) {
    const auto* weak = std::any_cast<std::weak_ptr<fsm_info>>(&arg);
    if (weak == nullptr) return;
    const fsm_ptr instance = weak->lock();
    if (!instance) return;
    // Cleared before the handler runs, so a state change made there does not try to cancel a spent
    // timer. The comparison keeps the handle of a different, newer timer.
    if (instance->timeout_timer_ == ctx) instance->timeout_timer_ = 0;
    log_.trace(fmt::format("[===FSM PROC===] proc fsm_timeout, fsm_name<{}> cur_state<{}>",
                           instance->fsm_name_, instance->cur_state_));
    auto kind = kinds_.find(instance->fsm_name_);
    if (kind == kinds_.end()) return;
    const std::shared_ptr<const FsmDef> def = kind->second;
    // Uses the state the instance is in at expiry. Nothing moves it by itself; a handler that
    // wants a change has to feed a message.
    auto state = def->states.find(instance->cur_state_);
    if (state == def->states.end() || !state->second.funcs.timeout_func) return;
    state->second.funcs.timeout_func(*instance, ctx);
}

// ---------------------------------------------------------------------------------------------------------
// fsm_mgr
// ---------------------------------------------------------------------------------------------------------

fsm_mgr::~fsm_mgr() {
    // Others may still hold shared pointers to these instances, so releasing the map alone would
    // not stop their timers.
    for (auto& [id, instance] : fsm_infos_) registry_.cancel_timeout(*instance);
}

Result<fsm_ptr> fsm_mgr::create_fsm_info(const std::string& fsm_name, const std::string& start_state,
                                         std::any ctx) {
    const int64_t id = gen_fsm_id();
    if (fsm_infos_.count(id) != 0) return Error{fmt::format("fsm_id<{}> already exists", id)};
    // Neither the kind nor the start state is checked here; an unknown one shows up as an error
    // from the first deal_msg. The shared pointer is required for the weak pointer that state
    // timers carry.
    auto instance = std::make_shared<fsm_info>(id, fsm_name, start_state, std::move(ctx));
    fsm_infos_[id] = instance;
    log_.trace(fmt::format("[===FSM===] create_fsm_info fsm_id<{}>, fsm_name<{}>", id, fsm_name));
    return instance;
}

Result<fsm_ptr> fsm_mgr::get_fsm_info(int64_t fsm_id) const {
    auto it = fsm_infos_.find(fsm_id);
    if (it == fsm_infos_.end()) return Error{fmt::format("fsm_id<{}> not exist", fsm_id)};
    return it->second;
}

void fsm_mgr::delete_fsm_info(fsm_info& instance) {
    log_.debug(fmt::format("delete_fsm_info fsm_id<{}>, fsm_name<{}>", instance.get_fsm_id(),
                           instance.get_fsm_name()));
    registry_.cancel_timeout(instance);
    auto it = fsm_infos_.find(instance.get_fsm_id());
    // Erases only if the number maps to this very object. That may release the last shared
    // pointer, so a caller without its own fsm_ptr must not use the reference afterwards.
    if (it != fsm_infos_.end() && it->second.get() == &instance) fsm_infos_.erase(it);
}

}  // namespace zq
