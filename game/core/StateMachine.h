#pragma once
// Message-driven finite state machines: kinds registered once by name (vxfsm), live instances numbered by
// managers (fsm_mgr), and the per-state time-out through the timer module (vxtimer).
//
// Sections
//   Timer module   TimerModule (what the registry needs), vxtimer (over the engine's one-shot scheduler)
//   Definitions    FsmDef, FsmStateDef, FsmStateFuncs, FsmChange
//   Instances      fsm_info
//   Registry       vxfsm: register_fsm, deal_msg, the "fsm_timeout" timer
//   Manager        fsm_mgr: create, look up and delete instances
//
// Everything runs on the main thread. A handler may feed a message to its own instance; that inner message
// is handled completely before the outer call goes on.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/core/Error.h"
#include "game/core/LogHook.h"
#include "game/core/OnceScheduler.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Timer module
// ---------------------------------------------------------------------------------------------------------

// Named one-shot timers counted in ticks. A fired timer calls its name's callback with the argument given to
// add_timer and a context (here: the timer's own handle).
class TimerModule {
public:
    using TimerFunc = std::function<void(const std::any& arg, int64_t ctx)>;
    virtual ~TimerModule() = default;
    virtual void register_timer_func(const std::string& name, TimerFunc callback) = 0;
    // 0 when no callback is registered under the name.
    virtual int64_t add_timer(const std::string& name, int64_t ticks, std::any arg) = 0;
    virtual void del_timer(int64_t handle) = 0;
    virtual int64_t time_to_tick(double seconds) const = 0;
};

class vxtimer final : public TimerModule {
public:
    static constexpr double kTickSeconds = 0.01;

    explicit vxtimer(OnceScheduler& scheduler) : scheduler_(scheduler) {}
    ~vxtimer() override;
    vxtimer(const vxtimer&) = delete;
    vxtimer& operator=(const vxtimer&) = delete;

    void register_timer_func(const std::string& name, TimerFunc callback) override;
    int64_t add_timer(const std::string& name, int64_t ticks, std::any arg) override;
    void del_timer(int64_t handle) override;
    // Rounded up, so a timer never fires before its time.
    int64_t time_to_tick(double seconds) const override;
    size_t pendingCount() const { return pending_.size(); }

private:
    OnceScheduler& scheduler_;
    std::unordered_map<std::string, TimerFunc> funcs_;
    std::unordered_map<int64_t, OnceScheduler::Handle> pending_;
    int64_t lastHandle_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Definitions
// ---------------------------------------------------------------------------------------------------------

class fsm_info;

// What on_proc answers: change only when `change` is true and `next` names another state.
struct FsmChange {
    bool change = false;
    std::optional<std::string> next;
};

struct FsmStateFuncs {
    std::function<FsmChange(fsm_info& instance, const std::string& msg, const Value& data)> on_proc;  // required
    std::function<void(fsm_info& instance)> on_enter;
    std::function<void(fsm_info& instance)> on_leave;
    std::function<void(fsm_info& instance, int64_t ctx)> timeout_func;
};

struct FsmStateDef {
    std::string state_name;
    FsmStateFuncs funcs;
    std::optional<double> timeout;  // seconds, above 0; entering the state starts a timer of this length
};

struct FsmDef {
    std::string fsm_name;
    std::map<std::string, FsmStateDef> states;  // keyed by state name; at least two
    bool notrace = false;                       // no debug lines while handling messages
};

// ---------------------------------------------------------------------------------------------------------
// Instances
// ---------------------------------------------------------------------------------------------------------

// Made by fsm_mgr; the state timer reaches an instance only through the manager's shared pointer.
class fsm_info : public std::enable_shared_from_this<fsm_info> {
public:
    fsm_info(int64_t fsm_id, std::string fsm_name, std::string cur_state, std::any ctx)
        : fsm_id_(fsm_id), fsm_name_(std::move(fsm_name)), cur_state_(std::move(cur_state)), ctx_(std::move(ctx)) {}

    int64_t get_fsm_id() const { return fsm_id_; }
    const std::string& get_fsm_name() const { return fsm_name_; }
    const std::string& get_cur_state() const { return cur_state_; }
    const std::any& get_context() const { return ctx_; }
    std::any& get_context() { return ctx_; }
    void set_cur_state(std::string name) { cur_state_ = std::move(name); }
    // The running state timer, 0 when none.
    int64_t timeout_timer() const { return timeout_timer_; }

private:
    friend class vxfsm;
    friend class fsm_mgr;
    int64_t fsm_id_;
    std::string fsm_name_;
    std::string cur_state_;
    std::any ctx_;
    int64_t timeout_timer_ = 0;
};

using fsm_ptr = std::shared_ptr<fsm_info>;

// ---------------------------------------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------------------------------------

class vxfsm {
public:
    static constexpr const char* kTimerName = "fsm_timeout";

    vxfsm(TimerModule& timer, LogHook log = {}) : timer_(timer), log_(std::move(log)) {}
    vxfsm(const vxfsm&) = delete;
    vxfsm& operator=(const vxfsm&) = delete;

    // Registers the "fsm_timeout" timer callback; call once before a time-out can fire.
    void init();
    // Validates, logs and rejects an invalid kind (the registry stays as it was); a valid one gets the
    // default time-out handler on every timed state without its own, and is kept under its name.
    Status register_fsm(FsmDef definition);
    bool has_fsm(const std::string& fsm_name) const { return kinds_.count(fsm_name) != 0; }
    // Feeds one message to an instance. Fails, leaving the instance in its state, when the instance or its
    // kind or state is unknown, or when on_proc orders a change to a state the kind does not define.
    Status deal_msg(fsm_info& instance, const std::string& msg, const Value& data = Value());

    // The instance counter, shared by every manager of this registry so numbers never repeat among them.
    int64_t gen_fsm_id();
    // Cancels an instance's running state timer.
    void cancel_timeout(fsm_info& instance);

private:
    void on_timeout(const std::any& arg, int64_t ctx);

    TimerModule& timer_;
    LogHook log_;
    std::map<std::string, std::shared_ptr<const FsmDef>> kinds_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the timer module may outlive the registry
    int64_t counter_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Manager
// ---------------------------------------------------------------------------------------------------------

class fsm_mgr {
public:
    explicit fsm_mgr(vxfsm& registry, LogHook log = {}) : registry_(registry), log_(std::move(log)) {}
    // Instances still held are deleted, their timers cancelled.
    ~fsm_mgr();
    fsm_mgr(const fsm_mgr&) = delete;
    fsm_mgr& operator=(const fsm_mgr&) = delete;

    int64_t gen_fsm_id() { return registry_.gen_fsm_id(); }
    // The instance starts in `start_state` without running its on_enter or starting its time-out.
    Result<fsm_ptr> create_fsm_info(const std::string& fsm_name, const std::string& start_state,
                                    std::any ctx = {});
    Result<fsm_ptr> get_fsm_info(int64_t fsm_id) const;
    // Removes the instance and cancels its running state timer, so no time-out reaches a deleted machine.
    void delete_fsm_info(fsm_info& instance);
    size_t size() const { return fsm_infos_.size(); }

private:
    vxfsm& registry_;
    LogHook log_;
    std::map<int64_t, fsm_ptr> fsm_infos_;
};

}  // namespace zq
