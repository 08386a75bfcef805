/*
 * Drives the event bus with callbacks that record into local strings, vectors and counters, then
 * compares the record after send or dispatch. addListener returns a handle with an id and a
 * priority, and removeListener uses it to find the listener within its priority group. The binder
 * test adds an owner that keeps one listener per event type and takes them off when it ends.
 * Callbacks capture locals by reference, so those locals must live through every delivery that can
 * reach them.
 */
#include "game/core/GEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GEventNames.h"

namespace zq {
namespace {

// The type comes first, then each argument after a comma, so type "EV_X" with 7 and 8 reads
// "EV_X,7,8".
std::string joinArgs(const GEventType& type, GEvent::Args args) {
    std::string s = type.toString();
    for (const Value& v : args) s += "," + tostring(v);
    return s;
}

struct EventTarget {
    std::string name;
};

TEST(GEvent, DeliversInOrderWithObjectFirst) {
    GEvent bus;
    std::vector<std::string> calls;
    auto first = bus.addListener(
        "EV_X", [&](const GEventType& t, GEvent::Args a) { calls.push_back(joinArgs(t, a)); });
    auto panel = std::make_shared<EventTarget>(EventTarget{"obj"});
    auto second =
        bus.addListener<EventTarget>("EV_X", panel, [&](EventTarget& p, const GEventType& t, GEvent::Args a) {
            calls.push_back(p.name + "," + joinArgs(t, a));
        });
    ASSERT_TRUE(first && second);
    // Ids count up from 1 in order of adding, and 99 is the priority given when the caller names
    // none.
    EXPECT_EQ(first.value().id, 1);
    EXPECT_EQ(second.value().id, 2);
    EXPECT_EQ(first.value().priority, 99);

    bus.send("EV_X", 7, 8);
    EXPECT_EQ(calls, (std::vector<std::string>{"EV_X,7,8", "obj,EV_X,7,8"}));

    calls.clear();
    // This drops the test's only strong reference. The listener is then skipped, which shows that
    // registering it did not keep the object alive.
    panel.reset();
    bus.send("EV_X", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"EV_X,1"})) << "a listener whose object is gone is skipped";
}

TEST(GEvent, NumberAndTextTypesAreDifferentEvents) {
    GEvent bus;
    std::vector<std::string> calls;
    // The number event also prints as "10001", so the recorded text cannot tell the two listeners
    // apart. The single entry does: had both been reached, the line would appear twice.
    auto record = [&](const GEventType& t, GEvent::Args a) { calls.push_back(joinArgs(t, a)); };
    (void)bus.addListener(GameEvent::EV_ON_LOGIN, record);
    (void)bus.addListener("10001", record);
    bus.send(GameEvent::EV_ON_LOGIN, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"10001,x"}));
    calls.clear();
    bus.send(GEventType(), 1);
    bus.send("EV_NOBODY");
    EXPECT_TRUE(calls.empty()) << "an absent event or one without listeners delivers nothing";
}

TEST(GEvent, PriorityGroupsRunAscending) {
    GEvent bus;
    std::string order;
    (void)bus.addListener("E", [&](auto&&, auto&&) { order += "a"; });
    (void)bus.addListener(
        "E", [&](auto&&, auto&&) { order += "b"; }, 5.0);
    (void)bus.addListener("E", [&](auto&&, auto&&) { order += "c"; });
    // b's priority 5 comes before the default 99. a and c share the default group and keep the
    // order they were added in.
    bus.dispatch("E");
    EXPECT_EQ(order, "bac");
}

TEST(GEvent, RemovalKeepsTheOthersInOrder) {
    GEvent bus;
    std::string order;
    auto a = bus.addListener("E", [&](auto&&, auto&&) { order += "a"; }).value();
    auto b = bus.addListener("E", [&](auto&&, auto&&) { order += "b"; }).value();
    (void)bus.addListener("E", [&](auto&&, auto&&) { order += "c"; });
    // Success means the handle was well formed, not that a listener was found, so repeating the
    // call also returns true.
    EXPECT_TRUE(bus.removeListener(b));
    EXPECT_TRUE(bus.removeListener(b)) << "removing twice changes nothing";
    bus.dispatch("E");
    EXPECT_EQ(order, "ac");

    GEventListener wrongGroup = a;
    // Priority is part of the search: the copy looks in group 1, which holds nothing, and a and c
    // both stay.
    wrongGroup.priority = 1;
    EXPECT_TRUE(bus.removeListener(wrongGroup));
    EXPECT_EQ(bus.listenerCount("E"), 2u) << "a handle of another group finds nothing";
}

TEST(GEvent, MutationDuringDispatchIsSafe) {
    GEvent bus;
    std::string order;
    // Declared before the callback that captures it and filled in before the dispatch. The
    // callback reads it by reference, so it sees the real handle.
    GEventListener b;
    (void)bus.addListener("E", [&](auto&&, auto&&) {
        order += "a";
        (void)bus.removeListener(b);  // the next listener of this very send
        (void)bus.addListener("E", [&](auto&&, auto&&) { order += "n"; });
    });
    b = bus.addListener("E", [&](auto&&, auto&&) { order += "b"; }).value();
    // Same pattern: the callback needs its own handle, which exists only after addListener has
    // returned.
    GEventListener self;
    self = bus.addListener("E",
                           [&](auto&&, auto&&) {
                               order += "c";
                               (void)bus.removeListener(self);
                           })
               .value();
    bus.dispatch("E");
    EXPECT_EQ(order, "ac") << "a removed listener is skipped; an added one waits for the next send";
    order.clear();
    // a runs again and adds a second n, which has to wait; only the n added during the first
    // dispatch is heard, giving "an" and not "ann".
    bus.dispatch("E");
    EXPECT_EQ(order, "an");

    // removeAll from inside a callback ends delivery to the rest.
    GEvent bus2;
    int later = 0;
    (void)bus2.addListener("E", [&](auto&&, auto&&) { bus2.removeAll(); });
    (void)bus2.addListener("E", [&](auto&&, auto&&) { ++later; });
    bus2.dispatch("E");
    EXPECT_EQ(later, 0);
}

TEST(GEvent, RemoveAllRestartsIdsAndStaleHandlesRemoveNothing) {
    GEvent bus;
    auto old = bus.addListener("E", [](auto&&, auto&&) {}).value();
    (void)bus.addListener("E", [](auto&&, auto&&) {});
    bus.removeAll();
    int calls = 0;
    auto fresh = bus.addListener("E", [&](auto&&, auto&&) { ++calls; }).value();
    // Both handles have the same event type, default priority and id 1, so a match on those alone
    // would remove the new listener. The bus has to tell the two apart by something more.
    EXPECT_EQ(fresh.id, 1);
    EXPECT_EQ(old.id, 1);
    EXPECT_TRUE(bus.removeListener(old));
    bus.dispatch("E");
    EXPECT_EQ(calls, 1) << "a handle from before removeAll must not remove the new listener with its id";
}

TEST(GEvent, ArgumentChecks) {
    GEvent bus;
    auto absent = bus.addListener(GEventType(), [](auto&&, auto&&) {});
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().message, "this eventType == nil,please add it in GameEvent");
    // NaN compares false with every number, so it has no place in an ascending order of groups.
    auto nan = bus.addListener(
        "E", [](auto&&, auto&&) {}, std::nan(""));
    ASSERT_FALSE(nan);
    EXPECT_EQ(nan.error().message, "invalid event priority");
    // A default-made handle is an error, unlike a stale one, which succeeds and removes nothing.
    // Only the start of the message is compared.
    auto bad = bus.removeListener(GEventListener{});
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message.rfind("invalid eventListener data:", 0), 0u) << bad.error().message;
    EXPECT_EQ(bus.lastId(), 0) << "failed calls hand out no id";
}

TEST(GEvent, CallWritesTheTraceLine) {
    // Declared before the bus because the hook writes into it by reference.
    std::vector<std::string> lines;
    GEvent bus(LogHook{[&](LogHook::Level level, std::string_view line) {
        if (level == LogHook::Level::Trace) lines.emplace_back(line);
    }});
    // The line carries the first argument only, so "x" is left out, and "nil" stands in when there
    // is none. Nobody listens here, yet both sends are traced.
    bus.send(GameEvent::EV_ON_ITEM_UPDATE, 5, "x");
    bus.send(GameEvent::EV_ON_LOGIN);
    EXPECT_EQ(lines, (std::vector<std::string>{"$gevent:call event = EV_ON_ITEM_UPDATE,args=5",
                                               "$gevent:call event = 10001,args=nil"}));
}

TEST(GEventBinder, OnePerTypeAndDroppedWithTheOwner) {
    GEvent bus;
    std::string order;
    {
        // The inner scope ends the binder while the bus lives on, so the zero counts after it show
        // that the binder's end removed its listeners.
        GEventBinder node(bus);
        ASSERT_TRUE(node.add("E", [&](auto&&, auto&&) { order += "1"; }));
        ASSERT_TRUE(node.add("E", [&](auto&&, auto&&) { order += "2"; }));
        ASSERT_TRUE(node.add("F", [&](auto&&, auto&&) { order += "f"; }));
        bus.dispatch("E");
        bus.dispatch("F");
        EXPECT_EQ(order, "2f") << "adding again for a type replaces the node's listener";
    }
    EXPECT_EQ(bus.listenerCount("E") + bus.listenerCount("F"), 0u);

    // The opposite order of ends: the bus goes first. The binder must notice this, so that
    // removeAll does nothing and add reports failure.
    auto owned = std::make_unique<GEvent>();
    GEventBinder outlives(*owned);
    ASSERT_TRUE(outlives.add("E", [](auto&&, auto&&) {}));
    owned.reset();
    outlives.removeAll();  // the bus is gone: nothing to touch
    EXPECT_FALSE(outlives.add("E", [](auto&&, auto&&) {}));
}

}  // namespace
}  // namespace zq
