// Equipment values and strengthening rows, and the bag's rules over items.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EconomyFixture.h"
#include "game/config/EquipCfg.h"
#include "game/config/ItemCfg.h"

namespace zq {
namespace {

// Checks equipment rows, scores and attributes, then the bag's actions, caps, toast names and
// idle-time rewards, over the economy fixture tables. Each test builds its own EconomyWorld, whose
// catalogue feeds an EquipCfg or ItemCfg and whose hook keeps the lines they log, so log counts do
// not mix between tests. Rows are looked up through those readers first and then passed by
// reference to the functions that compute scores, caps or actions from them.
TEST(EquipCfg, QualityRanksAndStrengtheningRows) {
    EXPECT_EQ(equipQualityRank(1), 1);
    EXPECT_EQ(equipQualityRank(11), 7);
    EXPECT_EQ(equipQualityRank(17), 10);
    EXPECT_EQ(equipQualityRank(3), 0) << "code 3 has no rank";
    // The id is 300000 plus a hundred per quality plus the level and one: 300000 + 1700 + 7 =
    // 301707. Quality 2 at level 0 gives 300201, the id read back below.
    EXPECT_EQ(equipLevelRowId(17, 6), 301707);

    EconomyWorld w;
    EquipCfg equip(w.cfg(), w.log());
    const auto* q17 = equip.levelRow(17, 6);
    ASSERT_NE(q17, nullptr);
    EXPECT_EQ(q17->Star, 6);
    EXPECT_EQ(q17->Cost, 0);
    EXPECT_EQ(q17->Recycle, 276000);

    const auto* q2 = equip.levelRow(2, 0);
    ASSERT_NE(q2, nullptr);
    EXPECT_EQ(q2->Id, 300201);
    EXPECT_EQ(q2->Cost, 0);
    EXPECT_EQ(equip.star(2, 0), 0);
    EXPECT_EQ(equip.levelRow(3, 0), nullptr) << "quality 3 has no strengthening rows";
    EXPECT_EQ(equip.star(3, 0), 0) << "a missing row counts as star 0";

    const auto* plain = equip.equip(2024201);  // quality 2, MaxLev 0
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(EquipCfg::canStrengthen(*plain, 0)) << "MaxLev 0: no strengthening";
    EXPECT_EQ(EquipCfg::advanceCost(*plain), std::nullopt) << "an advance without a cost is not offered";
    const auto* camp = equip.equip(2114101);
    ASSERT_NE(camp, nullptr);
    // The level must be strictly below MaxLev, which is 6 for this piece: 5 may still be
    // strengthened and 6 may not.
    EXPECT_TRUE(EquipCfg::canStrengthen(*camp, 5));
    EXPECT_FALSE(EquipCfg::canStrengthen(*camp, 6)) << "at MaxLev";
    EXPECT_EQ(EquipCfg::advanceCost(*camp), (Gift{.category = 1, .id = 1029, .count = 5, .extra = Value()}));
    EXPECT_EQ(equip.equip(2999999), nullptr);
    // The count covers the whole test. Three lookups above find nothing (levelRow and star for
    // quality 3, equip for 2999999), yet exactly one line may be logged.
    EXPECT_EQ(w.logs.size(), 1u);
}

TEST(EquipCfg, ScoreAndAttributesForAWearer) {
    EconomyWorld w;
    EquipCfg equip(w.cfg(), w.log());
    // Force 2, ScoreAdd 500, {9501 80, 9502 10}; for faction 2: 9502 +5, 9555 +200, 9503 +30.
    const auto* camp = equip.equip(2114101);
    const auto* plain = equip.equip(2011401);
    ASSERT_TRUE(camp && plain);
    // A wearer of the piece's own faction 2 gets ScoreAdd 500 as half as much again, 100 to 150; a
    // wearer of faction 4 keeps the plain 100.
    EXPECT_DOUBLE_EQ(equipScore(*camp, 2), 150);
    EXPECT_DOUBLE_EQ(equipScore(*camp, 4), 100);

    // Gives the value of the first attribute with that effect, or -1 when the list has none, which
    // the last case below relies on.
    auto value = [](const std::vector<EquipAttr>& attrs, int64_t effect) {
        for (const auto& a : attrs)
            if (a.effect == effect) return a.value;
        return -1.0;
    };
    struct Case {
        const char* name;
        const conf::t_kd_cfg_equip_row* piece;
        int64_t level, force, effect;
        double want;
    };
    // A level adds a tenth of the base, so 80 becomes 88 and then 96. For the matching faction,
    // 9555 with 200 raises base effects by 200 thousandths: 80 * 1.2 is also 96. The order matters
    // for 9502 at level 1: 10 grows to 11, 11 * 1.2 = 13.2 rounds down to 13, and the extra 5
    // comes last and unscaled, giving 18.
    const Case cases[] = {
        {"level 0", plain, 0, 0, 9501, 80},
        {"level 1 adds a tenth", plain, 1, 0, 9501, 88},
        {"level 2", plain, 2, 0, 9501, 96},
        {"9555 raises the base for the camp", camp, 0, 2, 9501, 96},
        {"rounds down, then adds an extra of a base effect", camp, 1, 2, 9502, std::floor(11 * 1.2) + 5},
        {"another faction gets the base only", camp, 0, 4, 9501, 80},
        {"other extras add their value", camp, 0, 2, 9503, 30},
        {"the raise is no attribute of its own", camp, 0, 2, 9555, -1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(value(equipAttrs(*c.piece, c.level, c.force), c.effect), c.want) << c.name;
}

TEST(ItemCfg, BagActionsAndCaps) {
    EconomyWorld w;
    ItemCfg items(w.cfg(), w.log());
    struct Case {
        const char* name;
        int64_t id, tab;
        BagAction want;
    };
    // Use alone does not decide the action. Item 1110 has Use 0 like 1029 but must reach the
    // faction pick instead of the tip, and 9502, also with Use 0, composes because of the tab it
    // is shown in.
    const Case cases[] = {
        {"Use 0 shows only the tip", 1029, kBagTabConsumable, BagAction::Tip},
        {"Use above 0 is a batch use", 1004, kBagTabConsumable, BagAction::BatchUse},
        {"a faction card with Use 0 still opens the pick", 1110, kBagTabConsumable, BagAction::FactionPick},
        {"a hero card opens the choice", 1111, kBagTabConsumable, BagAction::HeroChoice},
        {"the fragment tab always composes", 9502, kBagTabFragment, BagAction::Compose},
    };
    for (const Case& c : cases) {
        const auto* item = items.item(c.id);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(bagAction(*item, c.tab), c.want) << c.name;
    }
    // Use limits how many fragments go into one composition and SellNo how many are sold at once;
    // 0 means no limit in both. Of 45 held, the first item spends at most 30 and sells at most 20,
    // while the second may spend and sell all 45.
    const auto* capped = items.item(9501);    // Param3 10, Use 30, SellNo 20
    const auto* uncapped = items.item(9502);  // Param3 10, Use 0, SellNo 0
    EXPECT_EQ(composeCap(*capped, 45), 3) << "floor(30 / 10)";
    EXPECT_EQ(composeCap(*uncapped, 45), 4) << "floor(45 / 10)";
    // Param3 is the divisor, so an item without one has to give 0 before any division.
    EXPECT_EQ(composeCap(*items.item(1004), 45), 0) << "an item without Param3 composes nothing";
    EXPECT_EQ(sellCap(*capped, 45), 20);
    EXPECT_EQ(sellCap(*uncapped, 45), 45);
    EXPECT_EQ(useCap(*items.item(1004), 3), 3);
    // The result is the smaller of the held count and the item's limit of 10, so 3 held stays 3
    // and 30 becomes 10.
    EXPECT_EQ(useCap(*items.item(1004), 30), 10);
}

TEST(ItemCfg, ToastItemsAndIdleTimeItems) {
    EconomyWorld w;
    ItemCfg items(w.cfg(), w.log());
    // An item code is 100000 plus the item id; 3005 is below that range and names no item. The
    // name comes back as a text id, not as a string.
    EXPECT_EQ(ItemCfg::toastItemId(101004), 1004);
    EXPECT_EQ(ItemCfg::toastItemId(3005), std::nullopt);
    EXPECT_EQ(items.toastItemName(101004), 430004) << "the name of item 1004 fills the toast";
    EXPECT_EQ(items.toastItemName(109999), std::nullopt);

    // Node 1010111 yields Reward2 16 and Reward3 40 per minute and Reward4 10 per hour.
    auto gift = [](int64_t id, int64_t count) {
        return Gift{.category = 1, .id = id, .count = count, .extra = Value()};
    };
    // Two hours are 120 minutes: 40 * 120 = 4800 of 1001, 16 * 120 = 1920 of 1002, and 10 * 2 = 20
    // of 1003, whose rate is per hour. The comparison also fixes the order of the gifts.
    EXPECT_EQ(items.idleItemGifts(*items.item(1030), 1010111),
              (GiftList{gift(1001, 4800), gift(1002, 1920), gift(1003, 20)}))
        << "two hours of all three";
    // Item 1031 covers one hour of a single output: 16 * 60 = 960.
    EXPECT_EQ(items.idleItemGifts(*items.item(1031), 1010111), (GiftList{gift(1002, 960)}))
        << "only the output it names";
    EXPECT_TRUE(items.idleItemGifts(*items.item(1004), 1010111).empty()) << "not an idle-time item";
    EXPECT_TRUE(items.idleItemGifts(*items.item(1030), 0).empty()) << "no current node";
}

}  // namespace
}  // namespace zq
