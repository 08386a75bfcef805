// The rating offer: only at its stage node, never with ratings off, and never again once closed.

#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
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

}  // namespace
}  // namespace zq
