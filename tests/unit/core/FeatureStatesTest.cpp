// The features' state objects: one per type, made on first use, statesDropped with their owner newest first.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/FeatureStates.h"

namespace zq {
namespace {

// Filled by the destructors below, so the drop order can still be read once the owner is gone. It
// outlives a single test, hence the clear at its start.
std::vector<std::string> statesDropped;

struct DayFlagState {
    std::optional<bool> shows;
    ~DayFlagState() { statesDropped.push_back("first"); }
};
struct CounterState {
    int64_t count = 0;
    ~CounterState() { statesDropped.push_back("second"); }
};

TEST(FeatureStates, OneObjectPerTypeMadeOnFirstUseAndDroppedNewestFirst) {
    statesDropped.clear();
    {
        FeatureStates states;
        EXPECT_EQ(states.find<DayFlagState>(), nullptr) << "nothing before the first use";
        // CounterState is made first and DayFlagState second, so dropping newest first must log
        // "first" (DayFlagState) before "second".
        CounterState& second = states.get<CounterState>();
        second.count = 2;
        DayFlagState& first = states.get<DayFlagState>();
        first.shows = false;
        EXPECT_EQ(&states.get<CounterState>(), &second) << "the same object on every use";
        EXPECT_EQ(states.find<DayFlagState>(), &first);
        EXPECT_EQ(states.get<CounterState>().count, 2);
        EXPECT_EQ(states.get<DayFlagState>().shows, std::optional<bool>(false));
        EXPECT_EQ(states.size(), 2u);
        // An object replaced or copied along the way would already have logged its destruction
        // here.
        EXPECT_TRUE(statesDropped.empty());
    }
    EXPECT_EQ(statesDropped, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace zq
