// The training base's trainees and prices, over the shipped price tables.

#include <gtest/gtest.h>

#include "game/hero/HeroTrain.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Checks slot prices, reset prices and trainee lookup by writing slots and trainees into a
// RuleWorld store and asking the rule functions through its context. The first test reads the
// shipped tables, so its expected prices change with that data. The others start from empty tables
// and write just the rows they need. A missing or malformed price comes back as an empty optional,
// apart from a real price of 0.
TEST(HeroTrain, TheNextSlotInCoinsAndInDiamonds) {
    RuleWorld w(true);
    struct Case {
        int64_t open;
        std::optional<int64_t> coins;
        int64_t diamonds;
    };
    const std::vector<Case> cases = {
        {0, 0, 0},
        {3, 100, 400},
        {8, 1350, 800},
        {20, 9450, 800},
        // Every slot open: there is no next slot to sell, so no price rather than a free one.
        {30, std::nullopt, 800},
        // A count below 0 from the server reads 0.
        {-2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        w.set("heroTrain", "slots", std::to_string(c.open));
        const auto coins = getHeroTrainUnLockNextSlotCost(w.ctx);
        // Compares presence first, since both optionals are dereferenced below and must agree on
        // holding a value.
        ASSERT_EQ(coins.has_value(), c.coins.has_value());
        if (coins) {
            EXPECT_EQ(coins->category, 1);
            EXPECT_EQ(coins->id, num(ItemId::ItemId_HeroTrainCoin));
            EXPECT_EQ(coins->count, *c.coins);
        }
        // Unlike the coin price, the diamond price is still given at 30 open slots, so it cannot
        // tell whether a next slot exists.
        const auto diamonds = getHeroTrainUnLockNextSlotCostGold(w.ctx);
        ASSERT_TRUE(diamonds);
        EXPECT_EQ(diamonds->category, 2);
        EXPECT_EQ(diamonds->count, c.diamonds);
    }
    const auto reset = getResetHeroTrainSlotTimeCost(w.ctx);
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->count, 100);
}

TEST(HeroTrain, AnUnreadablePriceIsNoPrice) {
    RuleWorld w;
    w.rows("t_kd_cfg_gold_price", {{{"Id", 52061}, {"CostType", 2}, {"Param", "free"}},
                                   {{"Id", 52051}, {"CostType", 2}, {"Param", {100}}}});
    EXPECT_EQ(getHeroTrainUnLockNextSlotCostGold(w.ctx), std::nullopt);
    EXPECT_EQ(getResetHeroTrainSlotTimeCost(w.ctx), std::nullopt) << "a list where a list of lists belongs";
    // The world serves an unwritten table with its fields and no rows, so this covers a missing
    // row rather than a failed read.
    EXPECT_EQ(getHeroTrainUnLockNextSlotCost(w.ctx), std::nullopt) << "no cost table at all";
}

TEST(HeroTrain, TraineesAreTheHeroesInTraineeSlots) {
    RuleWorld w;
    w.set("heroTrain", "slots", "2");
    // Slot 1 is stored with uuid 0, so comparing uuids alone would make hero 0 a trainee; the last
    // check guards against that.
    w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 0})");
    w.set("heroTrainee", 2, R"({"slot": 2, "uuid": 7})");
    EXPECT_TRUE(isHeroTrainStudent(w.ctx, 7));
    EXPECT_FALSE(isHeroTrainStudent(w.ctx, 8));
    EXPECT_FALSE(isHeroTrainStudent(w.ctx, 0)) << "an empty slot makes nobody a trainee";
}

}  // namespace
}  // namespace zq
