// The playback's state machine: callback order, same-state transitions, forced events, cancelling,
// held ("async") transitions, refusals and misuse.

#include <gtest/gtest.h>

#include "game/battle/BattleStateMachine.h"

namespace zq {
namespace {

using SM = StateMachine;

// The hooks write into calls, logs and asserts, which are declared before m and so outlive it. The
// callbacks read answers and held, declared after m, so those may be used only when an event runs,
// not while m is being built.
struct Machine : ::testing::Test {
    std::vector<std::string> calls, logs, asserts;
    SM m{SM::Hooks{.onAssert = [this](std::string_view s) { asserts.emplace_back(s); },
                   .log = LogHook{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }},
                   .owner = ""}};
    std::map<std::string, Value> answers;  // what a named callback returns
    // Keeps the event of a parked transition alive after doEvent has returned, so a test can
    // finish or cancel it later.
    SM::EventPtr held;

    // Builds a callback that records "name:from>to" and then looks up its result. The lookup
    // happens at call time, so a test can change answers after setupState. A name without an
    // answer returns an empty Value, which lets the event go on.
    SM::Callback rec(const std::string& name) {
        return [this, name](const SM::EventPtr& e) {
            calls.push_back(name + ":" + e->from + ">" + e->to);
            // "hold" is a switch, not a callback name: its presence alone makes this store the
            // event, whatever its value.
            if (name == "onleavestate" && answers.contains("hold")) held = e;
            const auto it = answers.find(name);
            return it == answers.end() ? Value() : it->second;
        };
    }
    // Without an initial event the machine stays in "none" until a test fires one. Named recorders
    // exist just for event go and state idle, so other events and states show up through the
    // general ones, such as onenterstate.
    SM::Setup setup(std::vector<SM::EventDef> events) {
        SM::Setup s{
            .initial = std::nullopt, .terminal = {"done"}, .events = std::move(events), .callbacks = {}};
        for (std::string n : {"onbeforego", "onbeforeevent", "onleaveidle", "onleavestate", "onenteridle",
                              "onenterstate", "onchangestate", "onaftergo", "onafterevent"})
            s.callbacks[n] = rec(n);
        return s;
    }
};

// The first go moves none to idle and is cleared away; the second, idle to idle, is the one
// compared. In the before, leave, enter and after steps the specific callback runs ahead of the
// general one.
TEST_F(Machine, SameStateRunsTheWholeTransition) {
    m.setupState(setup({{"go", {"none", "idle"}, "idle"}}));
    EXPECT_FALSE(m.isReady());
    EXPECT_EQ(m.doEvent("go"), SM::SUCCEEDED);
    calls.clear();
    EXPECT_EQ(m.doEvent("go"), SM::SUCCEEDED);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "onbeforego:idle>idle", "onbeforeevent:idle>idle", "onleaveidle:idle>idle",
                         "onleavestate:idle>idle", "onenteridle:idle>idle", "onenterstate:idle>idle",
                         "onchangestate:idle>idle", "onaftergo:idle>idle", "onafterevent:idle>idle"}));
}

// The first forced go really moves, none to idle. The second finds itself already in idle and
// skips leave, enter and change, unlike doEvent in the test above, which runs them for the same
// pair of states.
TEST_F(Machine, ForcedIntoTheSameStateOnlyRunsBeforeAndAfter) {
    m.setupState(setup({{"go", {}, "idle"}}));
    EXPECT_EQ(m.doEventForce("go"), SM::SUCCEEDED) << "from none, no check";
    EXPECT_EQ(m.getState(), "idle");
    calls.clear();
    answers["onbeforego"] = Value(false);  // no effect on a forced event, but keeps before-any from running
    EXPECT_EQ(m.doEventForce("go"), SM::NOTRANSITION);
    EXPECT_EQ(calls, (std::vector<std::string>{"onbeforego:idle>idle", "onaftergo:idle>idle",
                                               "onafterevent:idle>idle"}));
}

// Short names work too: ondone runs on entering done, then onstate, and onfinish runs after
// finish, then onevent. An event without a target takes the current state as its target, which is
// why the refused poke is logged as "from done to done".
TEST_F(Machine, WildcardAndStayAndFallbackNames) {
    SM::Setup s{.initial = SM::Initial{.state = "idle", .event = "startup", .defer = false},
                .terminal = {"done"},
                .events = {{"finish", {"idle"}, "done"}, {"poke", {"idle"}, std::nullopt}},
                .callbacks = {}};
    s.callbacks["ondone"] = rec("ondone");
    s.callbacks["onfinish"] = rec("onfinish");
    s.callbacks["onstate"] = rec("onstate");
    s.callbacks["onevent"] = rec("onevent");
    m.setupState(s);
    EXPECT_EQ(m.getState(), "idle") << "the initial event ran at once";
    EXPECT_TRUE(m.canDoEvent("poke"));
    EXPECT_EQ(m.doEvent("poke"), SM::SUCCEEDED);
    EXPECT_EQ(m.getState(), "idle") << "no target: stays";
    // Drops whatever startup and poke recorded, so the list below belongs to finish alone.
    calls.clear();
    EXPECT_EQ(m.doEvent("finish"), SM::SUCCEEDED);
    EXPECT_EQ(calls, (std::vector<std::string>{"ondone:idle>done", "onstate:idle>done", "onfinish:idle>done",
                                               "onevent:idle>done"}));
    EXPECT_TRUE(m.isFinishedState());
    EXPECT_TRUE(m.isState(std::vector<std::string>{"x", "done"}));
    EXPECT_EQ(m.doEvent("poke"), SM::FAILURE) << "not allowed from done";
    EXPECT_EQ(m.getState(), "done");
    // A refused event logs two lines, the error and then the reason. Stopping here when there are
    // fewer keeps size() - 2 from wrapping round. A refusal is not misuse, so asserts stays empty.
    ASSERT_GE(logs.size(), 2u);
    EXPECT_EQ(logs[logs.size() - 2],
              " [StateMachine] ERROR: error INVALID_TRANSITION_ERROR, event poke, from done to done");
    EXPECT_EQ(logs.back(), "event poke inappropriate in current state done");
    EXPECT_TRUE(asserts.empty());
}

// The boot event is not in the events list: the initial entry defines it, and with defer set it
// waits for doEvent.
TEST_F(Machine, DeferredInitialWaits) {
    SM::Setup s{.initial = SM::Initial{.state = "idle", .event = "boot", .defer = true},
                .terminal = {},
                .events = {},
                .callbacks = {}};
    m.setupState(s);
    EXPECT_EQ(m.getState(), "none");
    EXPECT_EQ(m.doEvent("boot"), SM::SUCCEEDED);
    EXPECT_EQ(m.getState(), "idle");
}

// Each case makes one callback return false. A false from onbeforego stops at once, before
// onbeforeevent, but a false from onleaveidle still lets onleavestate run before the event is
// cancelled, hence four names in the last case.
TEST_F(Machine, CancellingCallbacks) {
    struct Case {
        std::string who;
        std::vector<std::string> ran;
    } cases[] = {
        {"onbeforego", {"onbeforego"}},
        {"onbeforeevent", {"onbeforego", "onbeforeevent"}},
        {"onleaveidle", {"onbeforego", "onbeforeevent", "onleaveidle", "onleavestate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        answers.clear();
        // The same machine is set up again for each case. The empty from list lets start run from
        // whatever state the previous case left.
        m.setupState(setup({{"start", {}, "idle"}, {"go", {"idle"}, "done"}}));
        m.doEvent("start");
        // Set only after start has run: onbeforeevent is called for every event here, so an
        // earlier false would cancel start as well.
        answers = {{c.who, Value(false)}};
        calls.clear();
        EXPECT_EQ(m.doEvent("go"), SM::CANCELLED);
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.substr(0, call.find(':')));
        EXPECT_EQ(names, c.ran);
        EXPECT_EQ(m.getState(), "idle");
        EXPECT_TRUE(m.canDoEvent("go")) << "nothing left pending";
    }
}

// An onleavestate answer of "async", in either letter case, parks the event: doEvent returns
// PENDING and the state stays put until the event's transition is called, the event is cancelled,
// or a forced event comes in.
TEST_F(Machine, HeldTransition) {
    m.setupState(setup({{"start", {}, "idle"}, {"go", {"idle"}, "done"}, {"stop", {}, "idle"}}));
    m.doEvent("start");
    answers = {{"onleavestate", Value("async")}, {"hold", Value(true)}};
    EXPECT_EQ(m.doEvent("go"), SM::PENDING);
    EXPECT_FALSE(m.canDoEvent("go")) << "pending";
    EXPECT_EQ(m.doEvent("go"), SM::FAILURE);
    EXPECT_EQ(logs.back(), "event go inappropriate because previous transition did not complete");
    ASSERT_TRUE(held && held->transition);
    EXPECT_EQ(held->transition(), SM::SUCCEEDED);
    EXPECT_EQ(m.getState(), "done");
    EXPECT_EQ(held->transition ? 1 : 0, 0) << "finished once";

    // A held transition cancelled: the after callbacks run, the state stays.
    answers.clear();
    // Brings the machine back from done to idle. The answers must be cleared first, or
    // onleavestate would park stop too.
    m.doEvent("stop");
    answers = {{"onleavestate", Value("ASYNC")}, {"hold", Value(true)}};
    EXPECT_EQ(m.doEvent("go"), SM::PENDING);
    calls.clear();
    held->cancel();
    // The event keeps its own from and to, so the after callbacks still see done as the target
    // although the state remains idle.
    EXPECT_EQ(calls, (std::vector<std::string>{"onaftergo:idle>done", "onafterevent:idle>done"}));
    EXPECT_EQ(m.getState(), "idle");
    EXPECT_TRUE(m.canDoEvent("go"));

    // A forced event clears what is pending.
    EXPECT_EQ(m.doEvent("go"), SM::PENDING);
    answers.clear();
    // stop leads from idle to idle, hence NOTRANSITION, yet it still drops the parked go.
    EXPECT_EQ(m.doEventForce("stop"), SM::NOTRANSITION);
    EXPECT_TRUE(m.canDoEvent("go"));
}

// start enters idle, whose enter callback fires go and takes the machine to done before start
// returns. The outer event must not write its own target back afterwards, so the final state is
// done.
TEST_F(Machine, NestedEventsRunDepthFirst) {
    SM::Setup s = setup({{"start", {}, "idle"}, {"go", {"idle"}, "done"}});
    s.callbacks["onenteridle"] = [this](const SM::EventPtr&) {
        calls.push_back("enter idle");
        EXPECT_EQ(m.doEvent("go"), SM::SUCCEEDED);
        return Value();
    };
    s.callbacks["onleaveidle"] = [this](const SM::EventPtr&) {
        // start accepts any state, but go is still in the middle of leaving idle, so the event is
        // refused.
        EXPECT_EQ(m.doEvent("start"), SM::FAILURE) << "from a leave callback";
        return Value();
    };
    m.setupState(s);
    EXPECT_EQ(m.doEvent("start"), SM::SUCCEEDED);
    EXPECT_EQ(m.getState(), "done") << "the nested event finished first";
}

// Both machines report into the same list, so order matters: the empty addState on fresh comes
// first, then one report for each of the three calls with an unknown event name.
TEST_F(Machine, MisuseGoesToTheErrorHook) {
    SM fresh{SM::Hooks{
        .onAssert = [this](std::string_view s) { asserts.emplace_back(s); }, .log = {}, .owner = {}}};
    fresh.addState({});
    m.setupState(setup({}));
    EXPECT_EQ(m.doEvent("nope"), SM::FAILURE);
    EXPECT_EQ(m.doEventForce("nope"), SM::FAILURE);
    EXPECT_FALSE(m.canDoEvent("nope"));
    ASSERT_EQ(asserts.size(), 4u);
    EXPECT_EQ(asserts[0], "StateMachine:ctor() - invalid config");
    EXPECT_EQ(asserts[1], "StateMachine:doEvent() - invalid event nope");
    EXPECT_EQ(m.getState(), "none");
}

// addState merges into the existing setup: start still works, go becomes available, and the new
// onaftergo takes the place of the recorder.
TEST_F(Machine, AddStateReplacesCallbacksAndAddsEvents) {
    m.setupState(setup({{"start", {}, "idle"}}));
    SM::Setup more{
        .initial = std::nullopt, .terminal = {}, .events = {{"go", {"idle"}, "done"}}, .callbacks = {}};
    more.callbacks["onaftergo"] = [this](const SM::EventPtr&) {
        calls.push_back("replaced");
        return Value();
    };
    m.addState(more);
    m.doEvent("start");
    calls.clear();
    EXPECT_EQ(m.doEvent("go"), SM::SUCCEEDED);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "replaced"), calls.end());
}

}  // namespace
}  // namespace zq
