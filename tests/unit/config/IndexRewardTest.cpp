// Reward-step and goods indexes: rank reward lists, milestones, tower reward floors, boss damage steps,
// wheel slots, training slot prices, standard equipment; the street of a function type, the mall-goods
// lists and the language names.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "IndexWorld.h"
#include "game/core/Language.h"

namespace zq {
namespace {

// Checks the indexes that turn reward, goods and equipment rows into lists ready for use, against
// fixture rows that include missing steps and out-of-range values. Each test builds its own
// IndexWorld, so the log lines it looks for come from its own load. The mall-goods lists stand
// apart: neither load nor a rebuild fills them, and the caller of initShopBuyList must pass a
// check for which goods have a mall record.
TEST(IndexRewards, RankListsReadTheirStepsFromTheFirstRow) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    const auto& daily = idx.getRankRewardData(11, 1);
    ASSERT_EQ(daily.size(), 14u);
    // The ids fit the two keys and the step: 11 * 1000 + 1 * 100 + 1 = 11101 for the first daily
    // row.
    for (size_t i = 0; i < daily.size(); ++i) EXPECT_EQ(daily[i]->Id, 11101 + static_cast<int64_t>(i));
    const auto& season = idx.getRankRewardData(11, 2);
    ASSERT_EQ(season.size(), 2u) << "a step without a row adds nothing";
    // Step 2 has no row, so the second entry holds step 3: an entry's position is not its step
    // number.
    EXPECT_EQ(season[1]->Id, 11203);
    EXPECT_TRUE(idx.getRankRewardData(11, 3).empty());
    EXPECT_TRUE(idx.getRankRewardData(12, 0).empty()) << "no step-1 row";
    EXPECT_TRUE(w.logged("12001"));
}

TEST(IndexRewards, MilestonesTowerAndTrainingSlots) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    const auto* board = idx.getCfgMonument(1);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->size(), 2u);
    EXPECT_EQ((*board)[0]->Id, 601001) << "by Order";
    EXPECT_EQ(idx.getCfgMonument(2), nullptr);
    EXPECT_EQ(idx.getCfgMonument().size(), 2u);

    EXPECT_EQ(idx.getTowerHaveRewardFloorList(), (std::vector<int64_t>{3, 6}));
    EXPECT_EQ(idx.getTowerMaxFloor(), 8);
    IndexWorld empty("empty");
    EXPECT_TRUE(empty.idx().getTowerHaveRewardFloorList().empty());
    EXPECT_EQ(empty.idx().getTowerMaxFloor(), 0);

    const auto& slots = idx.getHeroTrainUnlockSlotCostList();
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(slots[2], (TrainSlotCost{3, 200})) << "entry 3 is the price of slot 3";
}

TEST(IndexRewards, BossStepsLeaveOutTheZeroTargetAndNumberFromOne) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    const auto* first = idx.getUnionBossRewardTable(1);
    ASSERT_NE(first, nullptr);
    // The second field numbers the kept steps: 101002 is step 1 because the zero target is left
    // out and takes no number.
    EXPECT_EQ(*first, (BossRewardSteps{{101002, 1, 5000, 310221}, {101003, 2, 90000, 310222}}));
    ASSERT_NE(idx.getUnionBossRewardTable(2), nullptr);
    EXPECT_EQ(idx.getUnionBossRewardTable(3), nullptr);
    const auto* force = idx.getForceBossRewardTable(1);
    ASSERT_NE(force, nullptr);
    ASSERT_EQ(force->size(), 2u);
    EXPECT_EQ(force->back().showLevel, 2);
    EXPECT_EQ(idx.getForceBossRewardTable(2), nullptr);
}

TEST(IndexRewards, WheelSlotsAndStandardEquipment) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    const auto* wheel = idx.getTurntableSoltByTurntableType(1);
    ASSERT_NE(wheel, nullptr);
    // Goods in a slot follow their show order and not their id, so good 2 comes ahead of good 1.
    EXPECT_EQ(wheel->at(1), (std::vector<TurntableGood>{{2, 1}, {1, 2}}));
    EXPECT_EQ(wheel->at(2).size(), 1u);
    ASSERT_NE(idx.getTurntableSoltByTurntableType(2), nullptr);
    EXPECT_EQ(idx.getTurntableSoltByTurntableType(3), nullptr) << "goods of level 3 are left out";
    EXPECT_TRUE(w.logged("inintTurntableSolt"));

    // Keyed by class, then rank, then type. at() throws on a missing key, which the test reports
    // as a failure.
    const auto& equip = idx.mercenaryEquipCfgTable();
    EXPECT_EQ(equip.at(1).at(5).at(2), 2051101) << "quality 7 is rank 5; the PropAdd row is not indexed";
    EXPECT_EQ(equip.at(2).at(1).at(1), 2011101);
    EXPECT_EQ(equip.at(2).at(0).at(1), 2031101) << "quality 3 has rank 0";
    EXPECT_EQ(equip.at(2).size(), 2u) << "quality 18 is out of range";
    EXPECT_TRUE(w.logged("2991101"));
}

TEST(IndexRewards, StreetsMallGoodsAndLanguageNames) {
    IndexWorld w;
    CfgIndexes& idx = w.loaded().indexes();
    EXPECT_EQ(idx.getStreetGidByFuncType(900040), 1);
    EXPECT_EQ(idx.getStreetGidByFuncType(900041), 2);
    EXPECT_EQ(idx.getStreetGidByFuncType(900003), std::nullopt);

    EXPECT_TRUE(idx.shopBuyList().empty()) << "load does not build the mall-goods lists";
    // 1003 is accepted here yet turns up in neither list, so being in the mall is not the only
    // condition.
    const std::set<int64_t> inMall = {1002, 1003};
    idx.initShopBuyList([&](int64_t gid) { return inMall.count(gid) > 0; });
    const auto& lists = idx.shopBuyList();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists.at(11), (std::vector<ShopBuyEntry>{{1002, 1}})) << "1001 has no mall record";
    EXPECT_EQ(lists.at(12), (std::vector<ShopBuyEntry>{{1002, 1}})) << "listed under each of its types";
    // The two lists must survive this call; had it cleared them, they would stay empty until
    // initShopBuyList ran again.
    w.loaded().rebuildIndexes();
    EXPECT_EQ(idx.shopBuyList().size(), 2u) << "nor does the soft restart";

    const auto& names = getLanNameList();
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(names.at(20), "繁体中文");
    // 6 is not in the list, yet getLanName still answers with English, so whether a language is
    // offered must be read from the list and not from the name.
    EXPECT_EQ(names.count(6), 0u);
    EXPECT_EQ(getLanName(6), "English");
    EXPECT_EQ(getLanName(21), "English");
    EXPECT_EQ(getLanCode(2), "en");
    EXPECT_EQ(getLanCode(20), "zh_TW");
}

}  // namespace
}  // namespace zq
