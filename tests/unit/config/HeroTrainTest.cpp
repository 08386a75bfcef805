// Rollback previews and training-base slot prices over the hero fixture world.

#include <gtest/gtest.h>

#include <vector>

#include "HeroCfgWorld.h"
#include "game/config/HeroTrainCfg.h"

namespace zq {
namespace {

// Checks what a rollback gives back and what the next training slot costs, comparing whole gift
// values built by two small helpers. Each price or preview case gets a fresh HeroCfgWorld, so the
// recorded log lines belong to that case alone. That lets the tests tell a quiet empty answer from
// one that was logged.
Gift hero(int64_t id) {
    return Gift{.category = 5, .id = id, .count = 1, .extra = {}};
}
Gift item(int64_t id, int64_t n) {
    return Gift{.category = 1, .id = id, .count = n, .extra = {}};
}

TEST(HeroTrain, RollbackPreviewGivesTier05CopiesThenTheReward) {
    struct Case {
        const char* name;
        int64_t heroId;
        GiftList want;
    };
    // GiftList(12, ...) makes twelve entries of count 1, not one entry of count 12.
    const Case cases[] = {
        {"star 8 of faction 2", 1020807, {hero(1020805), hero(1020805), item(9504, 36)}},
        {"star 16 of faction 32: twelve heroes, no reward", 1320415, GiftList(12, hero(1320405))},
        {"star 1 matches no row", 1010200, {}},
    };
    for (const auto& c : cases) {
        HeroCfgWorld w;
        EXPECT_EQ(heroRevertPreview(w.cfg, w.log, c.heroId), c.want) << c.name;
        EXPECT_TRUE(w.lines.empty()) << c.name;
    }
    // This hero and the star 1 case both give an empty list; only the missing row writes a log
    // line.
    HeroCfgWorld w;
    EXPECT_TRUE(heroRevertPreview(w.cfg, w.log, 1234567).empty());
    EXPECT_EQ(w.lines.size(), 1u) << "a hero without a row is logged once";
}

TEST(HeroTrain, NextSlotPriceAndNoSaleBeyondTheLastSlot) {
    struct Case {
        const char* name;
        int64_t open;
        std::optional<int64_t> coins;
    };
    // A price of 0 and no price are distinct: 0 open slots expects a gift of count 0, 30 expects
    // no value.
    const Case cases[] = {
        {"the first slots are free", 0, 0},
        {"with 3 open the 4th costs 100", 3, 100},
        {"with 9 open the 10th costs 1750", 9, 1750},
        {"with 29 open the last costs 20250", 29, 20250},
        {"with all 30 open a 31st is not for sale", 30, std::nullopt},
        {"a negative count is not for sale", -1, std::nullopt},
    };
    for (const auto& c : cases) {
        HeroCfgWorld w;
        auto got = nextTrainSlotCost(w.cfg, w.log, c.open);
        // The log names the slot asked for, one past the open count: 31 for 30 open, 0 for -1.
        if (!c.coins) {
            EXPECT_EQ(got, std::nullopt) << c.name << ": never a price of 0, which would read as free";
            ASSERT_EQ(w.lines.size(), 1u) << c.name;
            EXPECT_NE(w.lines[0].find("index : " + std::to_string(c.open + 1)), std::string::npos)
                << w.lines[0];
            continue;
        }
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(*got, item(1011, *c.coins)) << c.name << ": paid in training coins";
        EXPECT_TRUE(w.lines.empty()) << c.name;
    }
}

TEST(HeroTrain, UpgradeCurveEndsAtStep100) {
    HeroCfgWorld w;
    // The cost curve gives 100 * 101 * 30702 / 24 = 12920425 for the last step.
    ASSERT_NE(w.cfg.get_t_kd_cfg_train_upgrade_by(100), nullptr);
    EXPECT_EQ(w.cfg.get_t_kd_cfg_train_upgrade_by(100)->Cost, 12920425);
    EXPECT_EQ(w.cfg.get_t_kd_cfg_train_upgrade_by(101), nullptr);
}

}  // namespace
}  // namespace zq
