// The dismiss and training-base dots at their thresholds, over the shipped tables.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "game/data/NewHeroMarks.h"
#include "game/hero/HeroRedDots.h"
#include "game/hero/HeroTrain.h"
#include "unit/data/MemorySettings.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

using test::MemorySettings;

// Moves the count of low-star heroes across the limit in both directions: 14, then 15, back to 14
// by a removal, and to 15 again by an edit inside an existing row.
TEST(HeroRedDots, FifteenHeroesBelowThreeStars) {
    RuleWorld w(true);
    // 1010101 is a 2-star tier and 1010103 a 4-star one in the shipped gallery.
    for (int i = 1; i <= 14; ++i)
        w.set("my_hero", i, fmt::format(R"({{"seqno": {}, "gid": 1010101, "level": 1}})", i));
    // Eleven heroes of 4 stars bring the roster to 25, so a count that ignored stars would already
    // be past 15.
    for (int i = 20; i <= 30; ++i)
        w.set("my_hero", i, fmt::format(R"({{"seqno": {}, "gid": 1010103, "level": 1}})", i));
    EXPECT_FALSE(isShowRedPointLvMore15(w.ctx)) << "14, and heroes of 3 stars or more never count";
    w.set("my_hero", 15, R"({"seqno": 15, "gid": 1010101, "level": 1})");
    EXPECT_TRUE(isShowRedPointLvMore15(w.ctx));
    // The count is kept between asks: each later write to the heroes must still be seen.
    w.store.setType("my_hero", 3, Value(), true);
    EXPECT_FALSE(isShowRedPointLvMore15(w.ctx)) << "a hero dismissed";
    // Only the gid inside row 20 changes and the number of heroes stays the same, so a kept count
    // that watched just for added or removed rows would miss this write.
    w.store.setOneValue("my_hero", {KeyRef(20), KeyRef("gid")}, Value(int64_t{1010101}));
    EXPECT_TRUE(isShowRedPointLvMore15(w.ctx)) << "a hero turned into a 2-star tier in place";
}

TEST(HeroRedDots, AFreedTrainingSlot) {
    // The dot needs all of these at once: the setting "1", a slot within the open ones, no trainee
    // in it, and a cooldown that is absent or over.
    struct Case {
        const char* name;
        const char* flag;     // setting of slot 2
        const char* trainee;  // record of slot 2, "" for none
        int64_t slots;
        bool dot;
    };
    // The expiry is tried one second around the world's time of 1000000. A cooldown ending at
    // 999999 is over, while one ending at exactly 1000000 still counts as running, so the
    // comparison is strict.
    const std::vector<Case> cases = {
        {"flagged, no record", "1", "", 2, true},
        {"flagged, cooldown over", "1", R"({"slot": 2, "uuid": 0, "expired": 999999})", 2, true},
        {"flagged, cooldown running", "1", R"({"slot": 2, "uuid": 0, "expired": 1000001})", 2, false},
        {"flagged, cooldown ends right now", "1", R"({"slot": 2, "uuid": 0, "expired": 1000000})", 2, false},
        {"flagged but occupied", "1", R"({"slot": 2, "uuid": 7, "expired": 0})", 2, false},
        {"not flagged (the screen was closed after the cooldown)", "0", "", 2, false},
        {"flagged slot beyond the open ones", "1", "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleWorld w(true);
        MemorySettings settings;
        // The setting's key ends in the slot number. These cases flag slot 2, so with only one
        // slot open the flag must be ignored.
        settings.values["heroTrain_slot_2"] = c.flag;
        w.set("heroTrain", "slots", std::to_string(c.slots));
        // An empty string skips the write, which leaves slot 2 with no record at all instead of an
        // empty one.
        if (*c.trainee) w.set("heroTrainee", 2, c.trainee);
        EXPECT_EQ(isShowHeroTrainRed(w.ctx, settings), c.dot);
    }
    RuleWorld w(true);
    MemorySettings settings;
    settings.values["heroTrain_slot_40"] = "1";
    // All 40 slots are open, so slot 40 is flagged and within range, and the price table alone can
    // keep the dot dark.
    w.set("heroTrain", "slots", "40");
    EXPECT_FALSE(isShowHeroTrainRed(w.ctx, settings)) << "a slot the price table does not sell";
}

TEST(HeroRedDots, TheNextTrainingSlotCanBeBought) {
    RuleWorld w(true);
    // With 29 slots open there is one more to sell. The price is read from the rules rather than
    // written here, so the test follows the table.
    w.set("heroTrain", "slots", "29");
    const auto price = getHeroTrainUnLockNextSlotCost(w.ctx);
    // Stops the test when there is no price, because price is dereferenced below.
    ASSERT_TRUE(price);
    // Each call overwrites the same item row, so n is the new total and not an addition.
    const auto coins = [&w](int64_t n) {
        w.set("items", 1011, fmt::format(R"({{"gid": 1011, "cur": {}}})", n));
    };
    coins(price->count - 1);
    EXPECT_FALSE(isShowHeroTrainNewRed(w.ctx));
    coins(price->count);
    EXPECT_TRUE(isShowHeroTrainNewRed(w.ctx));
    // The coins from the step before are still held, so the dot goes out only because no slot is
    // left to buy after the 30th.
    w.set("heroTrain", "slots", "30");
    EXPECT_FALSE(isShowHeroTrainNewRed(w.ctx));
}

TEST(HeroRedDots, AHeroReadyToBeRaised) {
    // In the shipped recipes 1010202 (3 stars, code 102) takes two copies of itself, 1010404 (5 stars,
    // code 104) one copy, 1010203 (4 stars) two 4-star heroes of faction 1; 1-star tiers have no recipe.
    struct Case {
        const char* name;
        std::vector<int64_t> gids;  // held heroes, seqnos 1, 2, ...
        bool starUp;                // the dot of seqno 1
        bool compose102;            // the dot of code 102
    };
    // In "one copy short" seqno 1 needs two copies, but it is not its own material, so only seqno
    // 2 counts. In the last case seqno 1 has no recipe, while seqno 2, of code 102, can use seqnos
    // 3 and 4: the code's dot is lit and the hero's is not.
    const std::vector<Case> cases = {
        {"alone", {1010202}, false, false},
        {"one copy short", {1010202, 1010202}, false, false},
        {"two copies beside it", {1010202, 1010202, 1010202}, true, true},
        {"the copies of another line", {1010202, 1010402, 1010402}, false, false},
        {"a 5-star pair", {1010404, 1010404}, true, false},
        {"the hero is never its own material", {1010404}, false, false},
        {"faction materials of its star", {1010203, 1010103, 1010403}, true, true},
        {"a faction material of another faction", {1010203, 1010103, 1020403}, false, false},
        {"a tier without a recipe", {1010100, 1010100, 1010100}, false, false},
        {"another tier of the code lights the code", {1010100, 1010203, 1010103, 1010403}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleWorld w(true);
        for (size_t i = 0; i < c.gids.size(); ++i)
            w.set("my_hero", static_cast<int64_t>(i + 1),
                  fmt::format(R"({{"seqno": {}, "gid": {}, "level": 1}})", i + 1, c.gids[i]));
        EXPECT_EQ(isShowRedPointStarUp_hero(w.ctx, 1), c.starUp);
        // The code's dot asks about any held hero of code 102, so the 5-star pair, which is of
        // code 104, lights the first dot but not this one.
        EXPECT_EQ(isShowRedPointCompose_hero(w.ctx, 102), c.compose102);
    }
    RuleWorld w(true);
    EXPECT_FALSE(isShowRedPointStarUp_hero(w.ctx, 99)) << "a seqno not held";
}

}  // namespace
}  // namespace zq
