// buyProduct: free claims, the store for paid products and the one-purchase-at-a-time wait, which the
// top-up push, the store's answers, 60 s and a login end.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/popups/BuyProduct.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

// A ProductPurchase is driven here with its surroundings replaced by recorders: claims, store
// openings, toasts and change notices land in lists or counters. Time is under the test's control,
// because the clock is a plain number and delayed functions are collected in timers, where they
// stay until a test calls them. A purchase starts with buy, and the wait it opens is ended by a
// top-up, a store answer, the timeout or clear. The products are 1, which is free, and 2 and 3,
// which cost money.
struct Rig {
    test::RuleWorld w;
    double clock = 0;
    std::vector<int64_t> free, store;
    std::vector<std::string> toasts;
    std::vector<std::function<void()>> timers;
    int changed = 0;
    // The lambdas hold this Rig's address, so a Rig must not be copied or moved. The members they
    // use are declared above and so exist before the purchase and outlive it.
    ProductPurchase buy{ProductPurchase::Deps{
        .rules = &w.ctx,
        .claimFree = [this](int64_t gid) { free.push_back(gid); },
        .openStore = [this](int64_t gid, int64_t) { store.push_back(gid); },
        .toast = [this](const std::string& t) { toasts.push_back(t); },
        .lan = {},
        .clock = [this] { return clock; },
        .after = [this](double, std::function<void()> fn) { timers.push_back(std::move(fn)); },
        .changed = [this] { ++changed; },
        .log = {}}};
    Rig() {
        w.set("topupItem", 1, R"({"topup_gid": 1, "cents": 0})");
        w.set("topupItem", 2, R"({"topup_gid": 2, "cents": 499})");
        w.set("topupItem", 3, R"({"topup_gid": 3, "cents": 999})");
    }
};

TEST(BuyProduct, FreeClaimsPaidGoesToTheStoreOneAtATime) {
    Rig r;
    EXPECT_EQ(r.buy.buy(1), ProductPurchase::Outcome::Claimed);
    EXPECT_EQ(r.free, std::vector<int64_t>{1});
    EXPECT_EQ(r.buy.buy(99), ProductPurchase::Outcome::Missing);
    EXPECT_FALSE(r.buy.isWaiting());

    EXPECT_EQ(r.buy.buy(2), ProductPurchase::Outcome::ToStore);
    EXPECT_TRUE(r.buy.isWaiting());
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.buy.buy(3), ProductPurchase::Outcome::Busy);
    // One toast in total over the four calls so far.
    EXPECT_EQ(r.toasts.size(), 1u);
    EXPECT_EQ(r.buy.buy(1), ProductPurchase::Outcome::Claimed) << "free claims never wait";
    r.buy.onStoreAnswer(StoreAnswer::Accepted);
    EXPECT_TRUE(r.buy.isWaiting()) << "accepted: only the push delivers";
    r.buy.onTopup();
    EXPECT_FALSE(r.buy.isWaiting());
    // The refused purchase of 3 never opened the store, and neither did the free claims.
    EXPECT_EQ(r.store, (std::vector<int64_t>{2}));
}

TEST(BuyProduct, EveryWayTheWaitEnds) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> end;
        bool toast;
    };
    for (const Case& c : std::vector<Case>{
             {"cancelled", [](Rig& r) { r.buy.onStoreAnswer(StoreAnswer::Cancelled); }, true},
             {"failed", [](Rig& r) { r.buy.onStoreAnswer(StoreAnswer::Failed); }, true},
             {"no store here", [](Rig& r) { r.buy.onStoreAnswer(StoreAnswer::Unavailable); }, true},
             {"60 s",
              [](Rig& r) {
                  // The wait began at clock 0, so 60 is exactly its limit. The clock moves before
                  // the timers run, so that a timer which reads it finds the time elapsed.
                  r.clock = 60;
                  for (auto& t : r.timers) t();
              },
              true},
             {"a login", [](Rig& r) { r.buy.clear(); }, false},
         }) {
        SCOPED_TRACE(c.name);
        Rig r;
        ASSERT_EQ(r.buy.buy(2), ProductPurchase::Outcome::ToStore);
        c.end(r);
        EXPECT_FALSE(r.buy.isWaiting());
        EXPECT_EQ(r.toasts.size(), c.toast ? 1u : 0u);
        EXPECT_EQ(r.changed, 2) << "began and ended";
        EXPECT_EQ(r.buy.buy(3), ProductPurchase::Outcome::ToStore) << "the next may start";
    }
    // A timer of an ended wait does not end the next one.
    Rig r;
    r.buy.buy(2);
    r.buy.onTopup();
    r.buy.buy(3);
    // The front timer was registered by the purchase of 2, whose wait the top-up has already
    // ended, while 3 is now waiting.
    r.timers.front()();
    EXPECT_TRUE(r.buy.isWaiting());
    EXPECT_EQ(storeAnswerOf("accepted"), StoreAnswer::Accepted);
    EXPECT_EQ(storeAnswerOf("maybe"), std::nullopt);
}

}  // namespace
}  // namespace zq
