// The business investment: level view, goals of a reply, the invest check, the screen while a reached
// level's reward shows, and the level-reward marks.

#include <gtest/gtest.h>

#include "game/tasks/InvestRules.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::V;

// Checks the investment rules against a small world of its own: six level rows, three goal rows
// and one user record that a test rewrites through info. The level view joins that record with the
// level rows, and the reward screen is worked out from the view, so info has to run before either.
// Goals come from a reply in JSON and are matched with the goal rows by id. The reward marks need
// no user record, just the level handed in.
struct InvestWorld : test::RuleWorld {
    InvestWorld() {
        std::vector<nlohmann::json> levels;
        // Entry l - 1 is the score of level l. Level 6, with 150, is the one row with Loop 1, and
        // it also serves the levels past it.
        const int64_t scores[] = {350, 500, 650, 800, 950, 150};
        for (int64_t l = 1; l <= 6; ++l)
            levels.push_back({{"Id", 30100 + l},
                              {"Line", 1},
                              {"LineOrder", l},
                              {"Loop", l == 6 ? 1 : 0},
                              {"Score", scores[l - 1]}});
        rowList("t_kd_cfg_invest", levels);
        rows("t_kd_cfg_invest_task",
             {{{"Id", 3101}, {"Type", 301}, {"Param2", 1}, {"Param3", 1}, {"Score", 5}},
              {{"Id", 3102}, {"Type", 302}, {"Param2", 10}, {"Param3", 100}, {"Score", 1}},
              {{"Id", 3111}, {"Type", 304}, {"Param2", 0}, {"Param3", 3}, {"Score", 10}}});
    }
    // Replaces the whole record, so a test can call it again to move the user on. point is the
    // progress inside the level; money is what the invest check reads.
    void info(int64_t level, int64_t point, int64_t money) {
        store.setType("investUser", "info",
                      Value::record({{"thread", Value(1)},
                                     {"level", Value(level)},
                                     {"point", Value(point)},
                                     {"money", Value(money)},
                                     {"expired", Value(int64_t{0})}}));
    }
    // Members are built before the constructor body runs, so vip exists before the rows do. It has
    // to look rows up when asked, not copy them on construction; the test that empties the level
    // table later relies on this too.
    VipCfg vip{cfg, log};
};

TEST(InvestRules, LevelViewAndInvestCheck) {
    InvestWorld w;
    EXPECT_FALSE(investLevelView(w.store, w.vip));
    EXPECT_FALSE(canInvest(w.store)) << "no record";
    // Level 9 takes score and picture from row 6, giving 40 * 100 / 150, about 26.7 percent, while
    // the reward id keeps counting: 30100 + 9.
    w.info(9, 40, 49);
    const auto v = investLevelView(w.store, w.vip);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->score, 150) << "past 6 the level-6 row";
    EXPECT_DOUBLE_EQ(v->percent, 40.0 * 100 / 150);
    EXPECT_EQ(v->picLevel, 6);
    EXPECT_EQ(v->rewardInvestId, 30109) << "the reward id is not capped";
    EXPECT_FALSE(canInvest(w.store)) << "49 points";
    // 50 is the smallest amount that can be invested; 49 was refused above.
    w.info(1, 0, 50);
    EXPECT_TRUE(canInvest(w.store));

    InvestWorld noRows;
    noRows.rowList("t_kd_cfg_invest", {});
    // A point of 30 makes the missing score matter: the percent would be 30 * 100 / 0. The view
    // still exists, unlike the case without a record.
    noRows.info(2, 30, 0);
    const auto empty = investLevelView(noRows.store, noRows.vip);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->score, 0);
    EXPECT_EQ(empty->percent, 0) << "an empty bar, no division by zero";
    EXPECT_TRUE(noRows.logged("t_kd_cfg_invest"));
}

TEST(InvestRules, GoalStatesAndOrder) {
    InvestWorld w;
    // The reply lists done, unknown, not started and in progress; the result puts in progress
    // first and done last. For 3102 three whole tens at 1 point each earn 3.
    const auto goals = investGoals(w.ctx, V(R"([
        {"task_id": 3101, "get_point": 1, "use_point": 1},
        {"task_id": 3999, "get_point": 5},
        {"task_id": 3111, "get_point": -2, "use_point": 2},
        {"task_id": 3102, "get_point": 35, "use_point": 30}])"));
    ASSERT_EQ(goals.size(), 3u) << "a goal without a row is left out";
    EXPECT_TRUE(w.logged("t_kd_cfg_invest_task"));
    EXPECT_EQ(goals[0].row->Id, 3102);
    EXPECT_EQ(goals[0].state, InvestTaskState::InProgress);
    EXPECT_EQ(goals[0].earned, 3);
    EXPECT_EQ(goals[1].row->Id, 3111);
    EXPECT_EQ(goals[1].state, InvestTaskState::NotStarted) << "negative progress";
    EXPECT_EQ(goals[1].progress, 2) << "shown by its absolute value";
    EXPECT_EQ(goals[1].earned, 0) << "Param2 0 pays 0 points";
    EXPECT_EQ(goals[2].row->Id, 3101);
    EXPECT_EQ(goals[2].state, InvestTaskState::Done);
    EXPECT_TRUE(investGoals(w.ctx, Value()).empty());
}

TEST(InvestRules, RewardShownAfterAnInvestment) {
    InvestWorld w;
    w.info(3, 0, 70);
    // Both calls pass 120, so the point decides: 0 at level 3 means level 2 was just completed,
    // and its score of 500 fills the bar. With 90 the bar belongs to level 3 itself, 90 of 650.
    const InvestRewardShown reached = investRewardShown(*investLevelView(w.store, w.vip), w.vip, 120);
    EXPECT_TRUE(reached.levelReached);
    EXPECT_EQ(reached.barPoint, 500);
    EXPECT_EQ(reached.barScore, 500) << "the completed level full";
    EXPECT_EQ(reached.money, 70);
    EXPECT_EQ(reached.titleLevel, 2);
    w.info(3, 90, 70);
    const InvestRewardShown mid = investRewardShown(*investLevelView(w.store, w.vip), w.vip, 120);
    EXPECT_FALSE(mid.levelReached);
    EXPECT_EQ(mid.barPoint, 90);
    EXPECT_EQ(mid.barScore, 650);
    EXPECT_EQ(mid.money, 70);
    EXPECT_EQ(mid.titleLevel, 3);
}

TEST(InvestRules, RewardMarks) {
    struct Case {
        int64_t level;
        std::vector<bool> shown;
        int64_t loopTimes;
    };
    // Rows 1 to 5 are marked once the level is above them. The looping row 6 is marked only past
    // level 6 and counts the rounds: 9 - 6 = 3.
    for (const Case& c : {Case{1, {false, false, false, false, false, false}, 0},
                          Case{4, {true, true, true, false, false, false}, 0},
                          Case{6, {true, true, true, true, true, false}, 0},
                          Case{9, {true, true, true, true, true, true}, 3}}) {
        SCOPED_TRACE(c.level);
        InvestWorld w;
        const auto entries = w.vip.investOverview(1, c.level);
        // Stops the test on a wrong count, since the loop uses the same index in c.shown, which
        // has six entries.
        ASSERT_EQ(entries.size(), 6u);
        for (size_t i = 0; i < entries.size(); ++i) {
            const InvestRewardMark m = investRewardMark(entries[i], c.level);
            EXPECT_EQ(m.shown, c.shown[i]) << "row " << i + 1;
            if (i == 5) {
                EXPECT_EQ(m.times, c.loopTimes);
            }
        }
    }
}

}  // namespace
}  // namespace zq
