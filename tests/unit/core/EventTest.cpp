// Event<Args...>: subscribers hear an emit in the order they subscribed, with the emitted arguments; a
// subscriber added or removed by a handler changes the emit in progress only by being skipped; a handle
// that outlives its event removes nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/Event.h"
#include "game/core/Value.h"

namespace zq {
namespace {

TEST(Event, SubscribersHearEachEmitInSubscriptionOrderWithItsArguments) {
    Event<int64_t, const Value&> event;
    std::vector<std::string> heard;
    OwnerHandle a = event.subscribe(
        [&](int64_t n, const Value& v) { heard.push_back("a" + std::to_string(n) + std::string(v.str())); });
    OwnerHandle b =
        event.subscribe([&](int64_t n, const Value&) { heard.push_back("b" + std::to_string(n)); });
    OwnerHandle none = event.subscribe({});
    EXPECT_FALSE(none.active()) << "an empty handler subscribes nothing";
    EXPECT_EQ(event.subscriberCount(), 2u);

    event.emit(1, Value("x"));
    event.emit(2, Value("y"));
    EXPECT_EQ(heard, (std::vector<std::string>{"a1x", "b1", "a2y", "b2"}));

    heard.clear();
    a.reset();
    event.emit(3, Value("z"));
    EXPECT_EQ(heard, std::vector<std::string>{"b3"}) << "a dropped handle unsubscribes";
    EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(Event, ChangesMadeByAHandlerDuringAnEmit) {
    Event<> event;
    std::vector<std::string> heard;
    OwnerHandle first, second, third, late;
    // first removes itself and third, and subscribes late; second removes nothing.
    first = event.subscribe([&] {
        heard.push_back("first");
        first.reset();
        third.reset();
        if (!late.active()) late = event.subscribe([&] { heard.push_back("late"); });
    });
    second = event.subscribe([&] { heard.push_back("second"); });
    third = event.subscribe([&] { heard.push_back("third"); });

    event.emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}))
        << "one removed before its turn is skipped, one added waits for the next emit";
    heard.clear();
    event.emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "late"}));
}

TEST(Event, TheEventMayGoDuringAnEmitAndHandlesMayOutliveIt) {
    auto event = std::make_unique<Event<int>>();
    std::vector<int> heard;
    OwnerHandle killer = event->subscribe([&](int n) {
        heard.push_back(n);
        event.reset();
    });
    OwnerHandle after = event->subscribe([&](int n) { heard.push_back(n * 10); });
    event->emit(4);
    EXPECT_EQ(heard, (std::vector<int>{4, 40})) << "the emit in progress finishes over what it began with";
    EXPECT_EQ(event, nullptr);
    killer.reset();  // removes nothing, and does not touch the event that is gone
    after.reset();
    EXPECT_FALSE(after.active());
}

}  // namespace
}  // namespace zq
