/*
 * Runs state machines against a hand-fired timer and checks the handlers, timers and log lines
 * that result. A registry holds the kinds, a manager creates the instances, and deal_msg passes a
 * message to the current state's on_proc, whose answer may name the next state. A change runs
 * on_leave, then on_enter, and swaps the old state's time-out for the new one's; a time-out calls
 * a handler of the current state, which may send a message in turn. The last test covers vxtimer
 * itself, on a scheduler advanced by hand.
 */
#include "game/core/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// A timer module that records what the registry asks of it and fires by hand.
class RecordingTimer final : public TimerModule {
public:
    // A handle is the entry's position plus one, so the first timer is 1. Entries are kept after
    // they fire or are cancelled, because removing one would shift the handles of those behind it.
    struct Timer {
        int64_t handle;
        int64_t ticks;
        std::any arg;
        bool live;
    };
    void register_timer_func(const std::string& name, TimerFunc callback) override { funcs[name] = std::move(callback); }
    int64_t add_timer(const std::string& name, int64_t ticks, std::any arg) override {
        const int64_t h = static_cast<int64_t>(timers.size()) + 1;
        timers.push_back({h, ticks, std::move(arg), true});
        log.push_back("add " + name + " " + std::to_string(ticks));
        return h;
    }
    void del_timer(int64_t handle) override {
        log.push_back("del " + std::to_string(handle));
        if (handle >= 1 && handle <= static_cast<int64_t>(timers.size())) timers[handle - 1].live = false;
    }
    int64_t time_to_tick(double seconds) const override { return static_cast<int64_t>(seconds * 10); }
    // Plays the part of the clock. The timer is marked spent before the callback runs, so it goes
    // off once, and a cancelled one does nothing; at throws for a handle that was not handed out.
    void fire(int64_t handle) {
        Timer& t = timers.at(handle - 1);
        if (!t.live) return;
        t.live = false;
        funcs.at("fsm_timeout")(t.arg, handle);
    }
    int liveCount() const {
        int n = 0;
        for (auto& t : timers) n += t.live;
        return n;
    }
    std::map<std::string, TimerFunc> funcs;
    std::vector<Timer> timers;
    std::vector<std::string> log;
};

// The order of the members matters: timer and log are built before the registry that receives
// them, and the registry before the manager. The log hook and the state handlers hold this, so a
// Fixture must stay where it was built.
struct Fixture {
    RecordingTimer timer;
    std::vector<std::string> lines;
    std::vector<std::string> events;
    LogHook log{[this](LogHook::Level, std::string_view l) { lines.emplace_back(l); }};
    vxfsm registry{timer, log};
    fsm_mgr mgr{registry, log};

    Fixture() { registry.init(); }

    // A state that follows messages of the form "go:<state>", and records its handlers.
    FsmStateDef state(const std::string& name, std::optional<double> timeout = std::nullopt) {
        FsmStateDef def{.state_name = name, .funcs = {}, .timeout = timeout};
        // "go:open" yields a change to "open", as the prefix is three characters long; a default
        // FsmChange means to stay.
        def.funcs.on_proc = [](fsm_info&, const std::string& msg, const Value&) {
            if (msg.rfind("go:", 0) == 0) return FsmChange{true, msg.substr(3)};
            return FsmChange{};
        };
        def.funcs.on_enter = [this, name](fsm_info&) { events.push_back("enter " + name); };
        def.funcs.on_leave = [this, name](fsm_info&) { events.push_back("leave " + name); };
        return def;
    }
    // States are keyed by their names, so a repeated name would replace the earlier entry. The
    // duplicate case therefore renames a state after the map is built.
    FsmDef kind(const std::string& name, std::vector<FsmStateDef> states) {
        FsmDef def{.fsm_name = name, .states = {}, .notrace = false};
        for (auto& s : states) def.states[s.state_name] = s;
        return def;
    }
};

TEST(StateMachine, RegistrationIsValidated) {
    struct Case {
        const char* name;
        std::function<FsmDef(Fixture&)> make;
        std::string error;  // empty: accepted
    };
    // These rows fix the rules for a kind: one state is too few and two are enough, state names
    // are unique, each state has an on_proc, and a time-out, if given, is above zero.
    const Case cases[] = {
        {"one state", [](Fixture& f) { return f.kind("k", {f.state("a")}); }, "invalid states<1 states>"},
        {"same state_name under two keys",
         [](Fixture& f) {
             FsmDef d = f.kind("k", {f.state("a"), f.state("b")});
             d.states["b"].state_name = "a";
             return d;
         },
         "duplicated state_name<\"a\">"},
        {"no on_proc",
         [](Fixture& f) {
             FsmDef d = f.kind("k", {f.state("a"), f.state("b")});
             d.states["b"].funcs.on_proc = nullptr;
             return d;
         },
         "invalid state<\"b\"> funcs.on_proc<nil> "},
        {"timeout 0", [](Fixture& f) { return f.kind("k", {f.state("a", 0.0), f.state("b")}); },
         "invalid state<\"a\"> timeout<0>"},
        {"negative timeout", [](Fixture& f) { return f.kind("k", {f.state("a"), f.state("b", -1.0)}); },
         "invalid state<\"b\"> timeout<-1>"},
        {"valid with a timed state", [](Fixture& f) { return f.kind("k", {f.state("a", 5.0), f.state("b")}); }, ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        Status st = f.registry.register_fsm(c.make(f));
        if (c.error.empty()) {
            EXPECT_TRUE(st) << c.name << ": " << st.error().message;
            EXPECT_TRUE(f.registry.has_fsm("k")) << c.name;
            EXPECT_EQ(f.lines.back(), "register_fsm <k>") << c.name;
        } else {
            ASSERT_FALSE(st) << c.name;
            EXPECT_EQ(st.error().message, c.error) << c.name;
            EXPECT_EQ(f.lines.back(), c.error) << c.name << ": the rejection is logged";
            EXPECT_FALSE(f.registry.has_fsm("k")) << c.name << ": the registry stays as it was";
        }
    }
    Fixture f;
    ASSERT_TRUE(f.registry.register_fsm(f.kind("k", {f.state("a"), f.state("b")})));
    Status dup = f.registry.register_fsm(f.kind("k", {f.state("a"), f.state("b")}));
    ASSERT_FALSE(dup);
    EXPECT_EQ(dup.error().message, "duplicated fsm_name<\"k\">");
}

TEST(StateMachine, ChangesRunLeaveThenEnterAndKeepTimers) {
    Fixture f;
    ASSERT_TRUE(f.registry.register_fsm(
        f.kind("door", {f.state("idle"), f.state("open", 2.0), f.state("alarm", 3.0)})));
    auto inst = f.mgr.create_fsm_info("door", "idle").value();
    EXPECT_TRUE(f.events.empty()) << "creation runs no on_enter";
    EXPECT_TRUE(f.timer.log.empty()) << "creation starts no time-out";

    struct Step {
        const char* msg;
        const char* state;
        std::vector<std::string> events;
        std::vector<std::string> timer;
    };
    // The handles follow from the steps. Entering open takes handle 1, with 2.0 s as 20 ticks at
    // ten a second; moving to alarm cancels 1 and takes handle 2 with 30 ticks; idle has no
    // time-out, so the last step just cancels 2.
    const Step steps[] = {
        {"noise", "idle", {}, {}},
        {"go:idle", "idle", {}, {}},  // a change to the current state runs nothing
        {"go:open", "open", {"leave idle", "enter open"}, {"add fsm_timeout 20"}},
        {"go:open", "open", {}, {}},  // and keeps the running timer
        {"go:alarm", "alarm", {"leave open", "enter alarm"}, {"del 1", "add fsm_timeout 30"}},
        {"go:idle", "idle", {"leave alarm", "enter idle"}, {"del 2"}},
    };
    for (const Step& s : steps) {
        f.events.clear();
        f.timer.log.clear();
        ASSERT_TRUE(f.registry.deal_msg(*inst, s.msg)) << s.msg;
        EXPECT_EQ(inst->get_cur_state(), s.state) << s.msg;
        EXPECT_EQ(f.events, s.events) << s.msg;
        EXPECT_EQ(f.timer.log, s.timer) << s.msg;
    }
    EXPECT_EQ(f.timer.liveCount(), 0);
}

TEST(StateMachine, UnknownNextStateFailsAndStays) {
    Fixture f;
    ASSERT_TRUE(f.registry.register_fsm(f.kind("k", {f.state("a"), f.state("b")})));
    auto inst = f.mgr.create_fsm_info("k", "a").value();
    // The target has to be checked before on_leave runs, or a refused change would leave the old
    // state's handler already executed.
    EXPECT_FALSE(f.registry.deal_msg(*inst, "go:nowhere"));
    EXPECT_EQ(inst->get_cur_state(), "a");
    EXPECT_TRUE(f.events.empty());

    // Creation succeeds for a kind that nobody registered; the failure comes with the first
    // message.
    auto orphan = f.mgr.create_fsm_info("unregistered", "a").value();
    EXPECT_FALSE(f.registry.deal_msg(*orphan, "go:b"));
}

TEST(StateMachine, TimeoutReachesTheCurrentStateHandler) {
    Fixture f;
    FsmStateDef waiting = f.state("waiting", 1.5);
    std::vector<std::string> fired;
    // The second argument is the handle of the timer that fired, hence "waiting@1". The time-out
    // by itself moves nothing: the state is still waiting when the handler starts, and done is
    // reached through the message it sends.
    waiting.funcs.timeout_func = [&](fsm_info& inst, int64_t ctx) {
        fired.push_back(inst.get_cur_state() + "@" + std::to_string(ctx));
        (void)f.registry.deal_msg(inst, "go:done");  // a time-out changes state by a message
    };
    ASSERT_TRUE(f.registry.register_fsm(f.kind("job", {f.state("start"), waiting, f.state("done")})));
    auto inst = f.mgr.create_fsm_info("job", "start").value();
    ASSERT_TRUE(f.registry.deal_msg(*inst, "go:waiting"));
    f.timer.fire(inst->timeout_timer());
    EXPECT_EQ(fired, (std::vector<std::string>{"waiting@1"}));
    EXPECT_EQ(inst->get_cur_state(), "done");

    // Without its own handler a timed state gets the default one, which only logs.
    Fixture g;
    ASSERT_TRUE(g.registry.register_fsm(g.kind("k", {g.state("a"), g.state("b", 5.0)})));
    auto other = g.mgr.create_fsm_info("k", "a").value();
    ASSERT_TRUE(g.registry.deal_msg(*other, "go:b"));
    g.lines.clear();
    g.timer.fire(other->timeout_timer());
    EXPECT_EQ(g.lines, (std::vector<std::string>{"[===FSM PROC===] proc fsm_timeout, fsm_name<k> cur_state<b>",
                                                 "[===FSM timeout===] proc fsm default timeout func"}));
}

TEST(StateMachine, DeletingCancelsTheStateTimer) {
    Fixture f;
    ASSERT_TRUE(f.registry.register_fsm(f.kind("k", {f.state("a"), f.state("b", 5.0)})));
    auto inst = f.mgr.create_fsm_info("k", "a").value();
    ASSERT_TRUE(f.registry.deal_msg(*inst, "go:b"));
    ASSERT_EQ(f.timer.liveCount(), 1);
    // The running timer has to go with the instance, or it would later fire for one the manager no
    // longer knows. The test still reads the id through inst afterwards, so removal must not end
    // an instance that a caller holds.
    f.mgr.delete_fsm_info(*inst);
    EXPECT_EQ(f.timer.liveCount(), 0);
    EXPECT_FALSE(f.mgr.get_fsm_info(inst->get_fsm_id()));
    EXPECT_EQ(f.mgr.size(), 0u);
}

TEST(StateMachine, InstanceNumbersAreSharedAcrossManagers) {
    Fixture f;
    // Both managers use one registry and the numbers run on across them, so these ids differ
    // although each manager looks up its own instances. The kind k needs no registration here, as
    // no message is sent.
    fsm_mgr second(f.registry, f.log);
    auto one = f.mgr.create_fsm_info("k", "a").value();
    auto two = second.create_fsm_info("k", "a").value();
    EXPECT_EQ(one->get_fsm_id(), 1);
    EXPECT_EQ(two->get_fsm_id(), 2);
    EXPECT_EQ(f.mgr.get_fsm_info(1).value(), one);
    EXPECT_FALSE(f.mgr.get_fsm_info(2)) << "a manager finds only its own instances";
    EXPECT_EQ(f.lines.back(), "[===FSM===] create_fsm_info fsm_id<2>, fsm_name<k>");
}

TEST(StateMachine, ReentrantMessageCompletesFirst) {
    Fixture f;
    FsmStateDef a = f.state("a");
    // The message bounce reaches a, whose handler sends go:b before it answers. That inner message
    // enters this function again and runs to its end, leave a and enter b; then the outer answer c
    // is carried out, with a still taken as the state to leave.
    a.funcs.on_proc = [&](fsm_info& inst, const std::string& msg, const Value&) {
        if (msg != "bounce") return FsmChange{true, msg.substr(3)};
        (void)f.registry.deal_msg(inst, "go:b");
        return FsmChange{true, std::string("c")};
    };
    ASSERT_TRUE(f.registry.register_fsm(f.kind("k", {a, f.state("b"), f.state("c")})));
    auto inst = f.mgr.create_fsm_info("k", "a").value();
    ASSERT_TRUE(f.registry.deal_msg(*inst, "bounce"));
    EXPECT_EQ(f.events, (std::vector<std::string>{"leave a", "enter b", "leave a", "enter c"}))
        << "the outer change goes on from the state it saw, as handlers re-enter in order";
    EXPECT_EQ(inst->get_cur_state(), "c");
}

TEST(VxTimer, FiresAfterItsTicksAndCancels) {
    ManualOnceScheduler scheduler;
    vxtimer timer(scheduler);
    std::vector<std::string> fired;
    timer.register_timer_func("t", [&](const std::any& arg, int64_t ctx) {
        fired.push_back(std::any_cast<std::string>(arg) + "@" + std::to_string(ctx));
    });
    // A tick is a hundredth of a second, so 0.001 s is a tenth of a tick and becomes 1.
    EXPECT_EQ(timer.time_to_tick(1.5), 150);
    EXPECT_EQ(timer.time_to_tick(0.001), 1) << "rounded up so it never fires early";
    // The argument is built as a std::string because any_cast asks for exactly that type; a bare
    // literal would be stored as a char pointer and the cast would throw.
    const int64_t a = timer.add_timer("t", timer.time_to_tick(1.0), std::string("a"));
    const int64_t b = timer.add_timer("t", timer.time_to_tick(2.0), std::string("b"));
    EXPECT_EQ(timer.add_timer("unknown", 1, {}), 0);
    scheduler.advance(0.99);
    EXPECT_TRUE(fired.empty());
    timer.del_timer(b);
    // This brings the clock to 1.01 s, just past the first timer. The further 5 s run beyond the
    // moment the second was set for, and show that a cancelled timer stays silent and that a fired
    // one does not repeat.
    scheduler.advance(0.02);
    scheduler.advance(5);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@" + std::to_string(a)}));
    EXPECT_EQ(timer.pendingCount(), 0u);
}

}  // namespace
}  // namespace zq
