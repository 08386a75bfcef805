// The lucky wheels' face, tips, spins, probability and wish lists; node shops and leaderboard milestones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "game/config/ShopCfg.h"
#include "game/config/WheelCfg.h"

namespace zq {
namespace {

// Checks the wheel and shop config readers against known rows. Tests that need rows build their
// own EconomyWorld and hand its config to a fresh WheelCfg or ShopCfg, so no state passes between
// tests. The expected ids and amounts are literals, so a change to those rows has to be matched
// here.
TEST(WheelCfg, ChanceText) {
    // The argument counts hundredths of a percent: 200 / 100 gives 2.00%. Two decimals are kept
    // even for zero.
    EXPECT_EQ(wheelChanceText(1), "0.01%");
    EXPECT_EQ(wheelChanceText(200), "2.00%");
    EXPECT_EQ(wheelChanceText(1200), "12.00%");
    EXPECT_EQ(wheelChanceText(0), "0.00%");
}

TEST(WheelCfg, FaceTipsAndSpins) {
    EconomyWorld w;
    WheelCfg wheel(w.cfg(), w.log());
    const auto face = wheel.face(1);
    // The face is indexed from 0 while slots count from 1, so face[4] is slot 5. The ASSERT stops
    // the test before a null entry is dereferenced.
    ASSERT_NE(face[0], nullptr);
    EXPECT_TRUE(wheelGoodIsFeaturedHero(*face[0])) << "slot 1 is the featured hero's";
    ASSERT_NE(face[4], nullptr);
    EXPECT_EQ(face[4]->Id, 541006) << "of ShowOrder 9 and 10, the face shows 9";
    EXPECT_EQ(face[3], nullptr) << "a slot without goods";
    EXPECT_EQ(wheel.slotTip(1, 5), (GiftList{{.category = 1, .id = 1012, .count = 5, .extra = Value()},
                                             {.category = 1, .id = 1011, .count = 2, .extra = Value()}}));
    EXPECT_EQ(wheel.spinStopSlot({541003, 541012}), 7) << "the slot of the last id";
    EXPECT_EQ(wheel.spinStopSlot({}), std::nullopt);
    EXPECT_EQ(wheel.spinStopSlot({999}), std::nullopt);
}

TEST(WheelCfg, ProbabilityListLeavesOutAnAbsentFeaturedHero) {
    EconomyWorld w;
    WheelCfg wheel(w.cfg(), w.log());
    // The expected order is not the id order: 541012 stands before 541003, so sorting by id would
    // fail here.
    EXPECT_EQ(rowIds(wheel.probabilityList(1, 1011004)),
              (std::vector<int64_t>{541001, 541002, 541012, 541003, 541006, 541005}))
        << "every good of the wheel by ShowOrder";
    EXPECT_EQ(rowIds(wheel.probabilityList(1, 0)),
              (std::vector<int64_t>{541002, 541012, 541003, 541006, 541005}))
        << "no featured hero: 541001 is left out";
    EXPECT_EQ(rowIds(wheel.probabilityList(2, 0)), (std::vector<int64_t>{542002}));
}

TEST(WheelCfg, WishList) {
    EconomyWorld w;
    WheelCfg wheel(w.cfg(), w.log());
    // Select: 1011004 1001, 1015004 1002, 1016004 1003, 1018004 1004, 1009004 2001; 1030504 only rotates.
    const WishList none = wheel.wishList(0, 0);
    EXPECT_EQ(none.heroes, (std::vector<int64_t>{1011004, 1015004, 1016004, 1018004, 1009004}));
    EXPECT_EQ(none.selected, -1);

    const WishList featured = wheel.wishList(1016004, 0);
    EXPECT_EQ(featured.heroes, (std::vector<int64_t>{1016004, 1011004, 1015004, 1018004, 1009004}))
        << "the featured hero first, once";
    EXPECT_EQ(featured.selected, 0);
    // The wish hero wins over the featured one: 1009004 stands last of five, at index 4, while
    // 1016004 still leads the list.
    EXPECT_EQ(wheel.wishList(1016004, 1009004).selected, 4) << "the player's wish hero starts selected";
    EXPECT_EQ(wheel.wishList(1160204, 0).heroes.front(), 1160204) << "a featured hero outside the wish list";
}

TEST(ShopCfg, NodeShopsAndMilestones) {
    EconomyWorld w;
    ShopCfg shop(w.cfg());
    EXPECT_EQ(rowIds(shop.nodeShop(1010170)), (std::vector<int64_t>{1900101, 1900102, 1900110}));
    EXPECT_EQ(rowIds(shop.nodeShop(1010270)), (std::vector<int64_t>{1900201}));
    EXPECT_TRUE(shop.nodeShop(1010111).empty());
    // The built id is the row that node 1010270 sells above.
    EXPECT_EQ(pointShopId(2, 1), 1900201);

    EXPECT_EQ(monumentId(1, 3), 601003);
    const auto board1 = shop.milestones(1);
    ASSERT_EQ(board1.size(), 10u);
    EXPECT_EQ(board1[2]->Id, 601003);
    EXPECT_EQ(board1[2]->Param, 13950);
    EXPECT_EQ(shop.milestones(2).size(), 7u);
    EXPECT_EQ(shop.milestonesByBoard().size(), 2u);

    // Claims are listed by the milestone's Param, not by its Id. Both values lie below 13950, so
    // the third milestone is the one that lights the dot, and a score equal to Param already
    // reaches it.
    const int64_t claimed[] = {5950, 9950};
    EXPECT_TRUE(shop.boardRedDot(1, 13950, claimed)) << "13950 is reached and not claimed";
    EXPECT_FALSE(shop.boardRedDot(1, 13949, claimed));
    EXPECT_FALSE(shop.boardRedDot(3, 99999, claimed)) << "a board without milestones";
    EXPECT_EQ(ShopCfg::milestoneState(*board1[0], true, claimed), MilestoneState::Claimed);
    EXPECT_EQ(ShopCfg::milestoneState(*board1[2], true, claimed), MilestoneState::Claimable);
    EXPECT_EQ(ShopCfg::milestoneState(*board1[3], false, claimed), MilestoneState::NotCompleted);
}

}  // namespace
}  // namespace zq
