// The rating offer: only at its stage node, never with ratings off, and never again once closed.

#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
#include "game/data/dataMgr.h"
#include "game/data/handleMgr.h"
#include "game/rules/RatingOffer.h"

namespace zq {
namespace {

TEST(RatingOffer, OncePerInstallAtItsNode) {
    auto store = eng::KeyValueStore::open(":memory:");
    EXPECT_TRUE(shouldOfferRating(kRatingNode, false, *store));
    EXPECT_FALSE(shouldOfferRating(kRatingNode + 1, false, *store));
    EXPECT_FALSE(shouldOfferRating(kRatingNode, true, *store));
    ratingDone(*store);
    EXPECT_FALSE(shouldOfferRating(kRatingNode, false, *store));
    EXPECT_EQ(store->getIntegerForKey("showPingfen", 0), 1);
}

// The switch is read where the login reply stores it, among the user values; only a set flag turns it off.
TEST(RatingOffer, TheServersSwitchIsTheUserValueAndOnlyASetFlagTurnsItOff) {
    struct Case {
        const char* name;
        Value stored;  // nil: the login reply left it out
        bool off;
    };
    const Case cases[] = {
        {"left out", Value(), false},   {"0", Value(int64_t{0}), false}, {"1", Value(int64_t{1}), true},
        {"false", Value(false), false}, {"true", Value(true), true},
    };
    for (const Case& c : cases) {
        handleMgr handles;
        dataMgr store(handles);
        store.set("user", "level", Value(int64_t{20}));
        if (!c.stored.isNil()) store.set("user", "is_score_off", c.stored);
        EXPECT_EQ(isScoreOff(store), c.off) << c.name;
    }
}

}  // namespace
}  // namespace zq
