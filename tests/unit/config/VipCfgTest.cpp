// VIP pages and privileges, the growth fund's step states and the investment screens' rows.

#include "game/config/VipCfg.h"

#include <gtest/gtest.h>

#include <vector>

#include "EconomyFixture.h"

namespace zq {
namespace {

// Covers the VIP level pages, the growth fund and the investment screens, all read by VipCfg from
// the economy fixture. Some rules are static and need only numbers or a row, such as the reward
// bits and the view of an investment task. The others combine a table with the player's state:
// points, level, taken rewards or cleared chapter. Levels or rows outside the tables give an empty
// result, which callers must check.
TEST(VipCfg, ProgressShowsPointsOverTheLevelsThresholdAndWhatIsMissing) {
    EconomyWorld w;
    VipCfg vip(w.cfg(), w.log());
    auto p = vip.progress(3, 1500);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->points, 1500);
    // The need is the full threshold, not the distance between two levels, so the missing part is
    // 2000 - 1500.
    EXPECT_EQ(p->need, 2000);
    EXPECT_EQ(p->missing, 500) << "500 points to VIP 4";
    EXPECT_FALSE(p->atMax);

    auto top = vip.progress(15, 999999);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->atMax) << "the highest level shows the maximum";
    EXPECT_EQ(vip.progress(16, 0), std::nullopt);
    // The one line comes from level 16, which has no row; the highest level must not log although
    // nothing follows it.
    EXPECT_EQ(w.logs.size(), 1u);
}

TEST(VipCfg, RewardBitsAndTheOpeningPage) {
    struct Case {
        const char* name;
        int64_t vip, playerVip, flag;
        bool taken, claimable;
    };
    // The bit number is the level itself, counted from level 0: flag 6 is 0b110, so bits 1 and 2
    // mark levels 1 and 2. A level of 70 lies outside a 64-bit flag, where shifting would be
    // undefined, so it reads as not taken even with all bits set.
    const Case cases[] = {
        {"flag 6: level 1 taken", 1, 5, 6, true, false},
        {"flag 6: level 2 taken", 2, 5, 6, true, false},
        {"flag 6: level 0 not taken", 0, 5, 6, false, true},
        {"flag 6: level 3 not taken", 3, 5, 6, false, true},
        {"a level above the player's is not claimable", 6, 5, 0, false, false},
        {"a level past the flag's width is never taken", 70, 80, -1, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VipCfg::rewardTaken(c.vip, c.flag), c.taken) << c.name;
        EXPECT_EQ(VipCfg::rewardClaimable(c.vip, c.playerVip, c.flag), c.claimable) << c.name;
    }

    EconomyWorld w;
    VipCfg vip(w.cfg(), w.log());
    std::vector<int64_t> pages;
    for (int64_t v = 1; v <= 15; ++v) pages.push_back(v);
    EXPECT_EQ(vip.pageLevels(), pages) << "levels 1 to 15, level 0 has no page";
    // Levels 1 and 2 are taken, so 3 is the first the player at 5 can claim. The player at 2 has
    // nothing left and falls back to their own level, and 0 is lifted to 1 because it has no page.
    EXPECT_EQ(vip.openingPage(5, 0b000110), 3) << "the lowest claimable level";
    EXPECT_EQ(vip.openingPage(2, 0b000110), 2) << "nothing claimable: the player's level";
    EXPECT_EQ(vip.openingPage(0, 0), 1) << "a player at 0 opens on level 1";
}

TEST(VipCfg, PrivilegesListNewEntriesFirstAndMarkRaisedOnes) {
    EconomyWorld w;
    VipCfg vip(w.cfg(), w.log());
    const auto list = vip.privileges(4);
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[0].effect, 9769);
    EXPECT_TRUE(list[0].isNew);
    EXPECT_EQ(list[1].effect, 9771);
    EXPECT_EQ(list[1].value, 14400);
    EXPECT_EQ(list[2].effect, 9759);
    EXPECT_FALSE(list[2].isNew);
    // Raised compares with the level below, so an effect that merely continues with the same value
    // is not marked.
    EXPECT_TRUE(list[2].raised) << "its value rose at level 4";
    EXPECT_EQ(list[4].effect, 9767);
    EXPECT_FALSE(list[4].raised) << "9767 stays 2 from level 3 to 4";
}

TEST(VipCfg, LowestLevelGrantingAnEffect) {
    EconomyWorld w;
    VipCfg vip(w.cfg(), w.log());
    EXPECT_EQ(vip.lowestLevelGranting(UserPlusVip::USER_PLUS_VIP_RPG_BATTLE_SKIP, 1), 6);
    EXPECT_EQ(vip.lowestLevelGranting(UserPlusVip::USER_PLUS_VIP_RPG_BATTLE_SPEED2, 1), 2);
    // The second argument is the value to reach, not an exact match to look up by name: 100 heroes
    // need level 15. When no level reaches it the answer is kVipNoLevel, which has to be tested
    // before use as a level.
    EXPECT_EQ(vip.lowestLevelGranting(UserPlusVip::USER_PLUS_VIP_HERO_MAX_NUM, 100), 15);
    EXPECT_EQ(vip.lowestLevelGranting(UserPlusVip::USER_PLUS_VIP_PRESTIGE, 1), kVipNoLevel);
}

TEST(VipCfg, FundStepsByTakenBoughtAndClearedChapter) {
    EconomyWorld w;
    VipCfg vip(w.cfg(), w.log());
    const auto* step3005 = w.cfg().get_t_kd_cfg_fund_by(3005);
    ASSERT_NE(step3005, nullptr);
    EXPECT_EQ(vip.fundChapter(*step3005), 9) << "the chapter of node 1091882";

    // Finds a step by id. An id that is not in the list also reads NotBought, so presence is
    // checked through the size and the rows.
    auto stateOf = [](const std::vector<FundStep>& steps, int64_t id) {
        for (const auto& s : steps)
            if (s.row->Id == id) return s.state;
        return FundState::NotBought;
    };
    const int64_t chapter8 = 8;
    const int64_t taken[] = {3001};
    // A taken step stays Taken; the others depend on the cleared chapter. Step 3005 needs chapter
    // 9, so 8 is too low and 9 is enough.
    auto before = vip.fundSteps(taken, true, chapter8);
    ASSERT_EQ(before.size(), 12u);
    EXPECT_EQ(before.front().row->Id, 3001) << "by Id";
    EXPECT_EQ(stateOf(before, 3001), FundState::Taken);
    EXPECT_EQ(stateOf(before, 3004), FundState::Claimable);
    EXPECT_EQ(stateOf(before, 3005), FundState::ChapterNotCleared);
    auto after = vip.fundSteps(taken, true, chapter8 + 1);
    EXPECT_EQ(stateOf(after, 3005), FundState::Claimable);
    EXPECT_EQ(after[4].row->Id, 3005);
    EXPECT_EQ(after[4].diamonds, 4500);
    // Without the purchase the chapter does not matter: even 30 leaves the step NotBought.
    EXPECT_EQ(stateOf(vip.fundSteps(taken, false, 30), 3005), FundState::NotBought);

    const FundOffer offer = vip.fundOffer(9);
    // The twelve steps add up to 59400. With chapter 9 cleared, the first five give 5400 + 7200 +
    // 4500 = 17100.
    EXPECT_EQ(offer.all, 2700 * 2 + 3600 * 2 + 4500 * 2 + 5400 * 4 + 8100 * 2);
    EXPECT_EQ(offer.unlocked, 2700 * 2 + 3600 * 2 + 4500) << "steps 3001 to 3005";
    EXPECT_TRUE(w.logs.empty());
}

TEST(VipCfg, InvestmentRowTasksAndOverview) {
    EconomyWorld w;
    VipCfg vip(w.cfg(), w.log());
    const auto* level9 = vip.investRow(1, 9);
    ASSERT_NE(level9, nullptr);
    // Level 9 uses the row of level 6, the last one, which repeats; level 3 has its own row.
    EXPECT_EQ(level9->Id, 30106) << "the level is capped at the repeating level";
    EXPECT_EQ(vip.investRow(1, 3)->Id, 30103);
    EXPECT_EQ(vip.investRow(2, 1), nullptr);

    const auto* task = w.cfg().get_t_kd_cfg_invest_task_by(3133);
    ASSERT_NE(task, nullptr);
    const InvestTaskView v = VipCfg::investTask(*task, 1500, 1500);
    EXPECT_EQ(v.progress, 1500);
    EXPECT_EQ(v.row->Param3, 5000);
    EXPECT_EQ(v.state, InvestTaskState::InProgress);
    EXPECT_EQ(v.earned, 30) << "1500 / 500 x 10";
    // The sign is dropped for display, so -1500 shows as 1500.
    EXPECT_EQ(VipCfg::investTask(*task, -1500, 0).progress, 1500) << "shown as an absolute value";
    EXPECT_EQ(VipCfg::investTask(*task, 5000, 0).state, InvestTaskState::Done);

    std::vector<InvestTaskView> tasks;
    // 3133 gets 10 and is under way, 3101 gets 1 and is done, and the other two stay at 0. 3137 is
    // added before 3102 so that the ordering by id within one state is tested.
    for (int64_t id : {3101, 3133, 3137, 3102})
        tasks.push_back(VipCfg::investTask(*w.cfg().get_t_kd_cfg_invest_task_by(id),
                                           id == 3133   ? 10
                                           : id == 3101 ? 1
                                                        : 0,
                                           0));
    VipCfg::sortInvestTasks(tasks);
    std::vector<int64_t> order;
    for (const auto& t : tasks) order.push_back(t.row->Id);
    EXPECT_EQ(order, (std::vector<int64_t>{3133, 3102, 3137, 3101}))
        << "in progress, not started, done; then id";

    const auto overview = vip.investOverview(1, 9);
    ASSERT_EQ(overview.size(), 6u);
    EXPECT_EQ(overview[0].label, "1");
    EXPECT_EQ(overview[5].label, "6+");
    // The count is the level above the repeating one: 9 - 6 = 3. At level 4 it stays 0 instead of
    // going negative.
    EXPECT_EQ(overview[5].timesTaken, 3) << "business level 9 took the repeating level 3 times";
    EXPECT_EQ(vip.investOverview(1, 4)[5].timesTaken, 0);
}

}  // namespace
}  // namespace zq
