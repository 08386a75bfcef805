// Task states, lists, novice days, update toasts, the cached task dots and the sign-in rule over small
// written tables.

#include <gtest/gtest.h>

#include "game/data/dataIndexMgr.h"
#include "game/data/globalListenMgr.h"
#include "game/tasks/SignIn.h"
#include "game/tasks/TaskRedDots.h"
#include "game/tasks/TaskRules.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

// Daily tasks 40101 (category 11, target 1) and 40102 (category 12, target 3) for levels 1 to 2, chests at
// 20, 40 and 60 points; weekly task 50001 (category 21, target 2); achievement lines 1 (kind 53 toward
// node 1010313, open past node 1010100 at level 5) and 63 (target 5, the preset step); novice lines 1 and
// 2 on day 1 and line 3 on day 2.
// Writes each member of the JSON object under its name.
void setRecord(test::RuleWorld& w, std::string_view field, std::string_view json) {
    // Values go in one member at a time as JSON text, so 40 becomes "40", the same form as the
    // literal strings given to set elsewhere. A member the JSON leaves out keeps what was stored
    // before.
    const nlohmann::json record = nlohmann::json::parse(json);
    for (const auto& [key, v] : record.items()) w.set(field, KeyRef(key), v.dump());
}

// A test builds a fresh TaskWorld for a fresh start, and loops build one per case, so that no
// record of one case reaches the next. The constructor writes the rows first and calls index()
// last, after the final table is in place.
struct TaskWorld : test::RuleWorld {
    TaskWorld() {
        rows("t_kd_cfg_daily_task", {{{"Id", 40101},
                                      {"Info", 9001},
                                      {"ViewParm", 1},
                                      {"Order", 1},
                                      {"MinLev", 1},
                                      {"MaxLev", 2},
                                      {"Type", 11},
                                      {"Param1", 1},
                                      {"Jump", 15},
                                      {"JParam2", {1}}},
                                     {{"Id", 40102},
                                      {"Info", 9002},
                                      {"ViewParm", 3},
                                      {"Order", 2},
                                      {"MinLev", 1},
                                      {"MaxLev", 2},
                                      {"Type", 12},
                                      {"Param1", 3}}});
        rows("t_kd_cfg_daily_reward",
             {{{"Id", 1}, {"Order", 1}, {"MinLev", 1}, {"MaxLev", 2}, {"Score", 20}},
              {{"Id", 2}, {"Order", 2}, {"MinLev", 1}, {"MaxLev", 2}, {"Score", 40}},
              {{"Id", 3}, {"Order", 3}, {"MinLev", 1}, {"MaxLev", 2}, {"Score", 60}}});
        rows("t_kd_cfg_weekly_task", {{{"Id", 50001},
                                       {"Info", 9003},
                                       {"Order", 1},
                                       {"MinLev", 0},
                                       {"MaxLev", 30},
                                       {"Type", 21},
                                       {"Param1", 2}}});
        rows("t_kd_cfg_main_task",
             {{{"Id", 701001},
               {"Order", 5},
               {"Line", 1},
               {"LineOrder", 1},
               {"Type", 53},
               {"Param2", 1010313},
               {"Level", 5},
               {"StagePoint", 1010100}},
              {{"Id", 701002}, {"Order", 6}, {"Line", 1}, {"LineOrder", 2}, {"Type", 1}, {"Param2", 40}},
              {{"Id", 763001}, {"Order", 2}, {"Line", 63}, {"LineOrder", 1}, {"Type", 1}, {"Param2", 5}}});
        // Kind 53 stores a node id as its progress, which would read badly as a count. Total turns
        // it into one: progress 1010212 against target 1010313 is shown as 2 of 3.
        rows("t_kd_cfg_stage_point", {{{"Id", 1010212}, {"Total", 2}}, {{"Id", 1010313}, {"Total", 3}}});
        // Kind 61 does the same with stages through Order: stage 1020 against target 1030 is shown
        // as 4 of 6.
        rows("t_kd_cfg_stage", {{{"Id", 1020}, {"Order", 4}}, {{"Id", 1030}, {"Order", 6}}});
        rows("t_kd_cfg_novice_task",
             {{{"Id", 61011}, {"Day", 1}, {"Line", 1}, {"LineOrder", 1}, {"Param1", 2}},
              {{"Id", 61021}, {"Day", 1}, {"Line", 2}, {"LineOrder", 1}, {"Param1", 1}},
              {{"Id", 61031}, {"Day", 2}, {"Line", 3}, {"LineOrder", 1}, {"Type", 61}, {"Param1", 1030}}});
        // The make-up price of one missed day is the 100 in Param, so tick_lost 3 costs 300
        // diamonds. A world without this row has no price at all, which the last part of the
        // SignIn test uses.
        rows("t_kd_cfg_gold_price", {{{"Id", 52040}, {"Type", 40}, {"CostType", 2}, {"Param", 100}}});
        index();
    }
    // usr_level goes in first because the task and chest rows are picked by level, here 1 within
    // MinLev 1 to MaxLev 2. The JSON is written after it and would win if it named usr_level too.
    void daily(std::string_view json) {
        set("taskDaily", "usr_level", "1");
        setRecord(*this, "taskDaily", json);
    }
    // The whole JSON object is stored under the key as one record, unlike setRecord, which spreads
    // an object over several keys.
    void progress(std::string_view field, int64_t key, std::string_view json) { set(field, key, json); }
};

TEST(TaskRules, ChestStatesReadTheClaimedBitsThenThePoints) {
    TaskWorld w;
    // taken 5 is binary 101, so chests 1 and 3 are claimed: chest n uses bit n - 1. Chest 3 needs
    // 60 points and the record has 40, yet its state is 2, which shows that the claimed bit is
    // looked at before the points.
    w.daily(R"({"point": 40, "taken": 5})");
    EXPECT_EQ(getTaskDailyRewardState(w.ctx, 1), 2) << "bit 0";
    EXPECT_EQ(getTaskDailyRewardState(w.ctx, 2), 1) << "points equal to Score open the chest";
    EXPECT_EQ(getTaskDailyRewardState(w.ctx, 3), 2) << "bit 2";
    // One point below the Score of chest 2, with the claimed bits cleared, gives the locked state
    // 0.
    w.daily(R"({"point": 39, "taken": 0})");
    EXPECT_EQ(getTaskDailyRewardState(w.ctx, 2), 0);
    EXPECT_EQ(getTaskDailyRewardState(w.ctx, 99), 0) << "no row";
}

TEST(TaskRules, LineProgressAsShown) {
    struct Case {
        const char* name;
        int64_t line;
        const char* record;  // nullptr: none
        // The three numbers are the shown have, the shown need and the stored progress. The third
        // keeps its raw value, so a finished line still carries its -7 while 40 of 40 is shown.
        HaveAndNeed shown;
        // 0 is in progress, 1 is claimable and 2 is finished.
        int state;
    };
    const Case cases[] = {
        {"kind 53 shows node numbers", 1, R"({"progress": 1010212})", {2, 3, 1010212}, 0},
        {"kind 53 reached", 1, R"({"progress": 1010313})", {3, 3, 1010313}, 1},
        {"cur_step 0 is step 1", 1, R"({"cur_step": 0, "progress": 0})", {0, 3, 0}, 0},
        {"above the target shows the target", 1, R"({"cur_step": 2, "progress": 50})", {40, 40, 50}, 1},
        {"negative: finished", 1, R"({"cur_step": 2, "progress": -7})", {40, 40, -7}, 2},
        {"the preset step counts 3 without a record", 63, nullptr, {3, 5, 0}, 0},
        {"a record replaces the preset", 63, R"({"progress": 5})", {5, 5, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskWorld w;
        if (c.record) w.progress("taskAchieveProgress", c.line, c.record);
        EXPECT_EQ(getTaskAchieveShowHaveAndNeed(w.ctx, c.line), c.shown);
        EXPECT_EQ(getTaskAchieveRewardState(w.ctx, c.line), c.state);
    }
    TaskWorld w;
    w.progress("taskNoviceProgress", 3, R"({"progress": 1020})");
    EXPECT_EQ(getTaskNoviceShowHaveAndNeed(w.ctx, 3), (HaveAndNeed{4, 6, 1020}))
        << "kind 61 shows stage orders";
    // The pair holds the step's LineOrder first and the task id second. The record has no
    // cur_step, and the line is read as being on step 1.
    EXPECT_EQ(getTaskNoviceLineOrderAndTaskGidByLine(w.ctx, 3), (std::pair<int64_t, int64_t>(1, 61031)));
}

TEST(TaskRules, AchievementListOpensPastTheStagePointAndSortsClaimableFirst) {
    TaskWorld w;
    w.set("user", "usr_level", "5");
    w.set("block", "cur_node", "1010100");
    w.progress("taskAchieveProgress", 63, R"({"progress": 5})");
    // The list is computed anew on each call, so the records changed between the expectations
    // below take effect without any refresh.
    auto lines = [&w] {
        std::vector<int64_t> out;
        for (const MainTaskEntry& e : getCurMainTaskList(w.ctx)) out.push_back(e.line);
        return out;
    };
    EXPECT_EQ(lines(), (std::vector<int64_t>{63})) << "cur_node equal to StagePoint keeps line 1 closed";
    w.set("block", "cur_node", "1010101");
    w.progress("taskAchieveProgress", 1, R"({"progress": 1010212})");
    EXPECT_EQ(lines(), (std::vector<int64_t>{63, 1})) << "claimable line 63 before line 1 of lower Order";
    w.set("user", "usr_level", "4");
    EXPECT_EQ(lines(), (std::vector<int64_t>{63})) << "below the level";
    w.progress("taskAchieveProgress", 63, R"({"progress": -5})");
    EXPECT_TRUE(lines().empty()) << "a finished line is left out";

    w.progress("taskAchieveProgress", 1, R"({"cur_step": 9, "progress": 1})");
    w.set("user", "usr_level", "5");
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(w.logged("701009")) << "a step without a row is left out with a log line";
}

TEST(TaskRules, NoviceDayCountsWholeDaysLeft) {
    struct Case {
        double left;  // expired - now; NaN: expired 0
        int64_t day;
    };
    // For a positive time left, the day is 7 minus the whole days left, and at least 1. One second
    // left gives 7, exactly one day gives 6, six days less an hour has 5 whole days and gives 2,
    // and 7.5 days would give 0 but stays at 1. Zero or less gives 0, meaning no period.
    const double day = 86400;
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 7}, Case{day - 1, 7}, Case{day, 6},
                         Case{6 * day, 1}, Case{6.5 * day, 1}, Case{6 * day - 3600, 2}, Case{7.5 * day, 1}}) {
        SCOPED_TRACE(c.left);
        TaskWorld w;
        w.set("taskNovice", "expired", std::to_string(static_cast<int64_t>(w.now + c.left)));
        EXPECT_EQ(getCurTaskNoviceDay(w.ctx), c.day);
    }
    TaskWorld none;
    EXPECT_EQ(getCurTaskNoviceDay(none.ctx), 0) << "expired 0";
    // The list follows the day asked for and not the running period: this world has no period and
    // still lists both lines of day 1, as pairs of line and task id. Day 5 has no rows and gives
    // an empty list.
    EXPECT_EQ(getCurTaskNoviceList(none.ctx, 1), (std::vector<NoviceTaskEntry>{{1, 61011}, {2, 61021}}));
    EXPECT_TRUE(getCurTaskNoviceList(none.ctx, 5).empty());
}

TEST(TaskRules, UpdateTipsOnePerReachedEntry) {
    TaskWorld w;
    // This also stores usr_level 1. The categories in the update are matched against the tasks of
    // that level, so without it nothing could be found for them.
    w.daily(R"({"point": 0})");
    w.progress("taskDailyProgress", 11, R"({"category": 11, "progress": 1})");
    w.progress("taskDailyProgress", 12, R"({"category": 12, "progress": 3})");
    // The update mirrors the two stored records, and both are at their targets, 1 of 1 and 3 of 3.
    const Value both = test::V(R"([{"category": 11, "progress": 1}, {"category": 12, "progress": 3}])");
    EXPECT_EQ(taskUpdateTips(w.ctx, TaskType::TaskTypeDaily, both).size(), 2u);
    EXPECT_EQ(taskUpdateTips(w.ctx, TaskType::TaskTypeDaily, test::V(R"([{"category": 77}])")).size(), 0u)
        << "a category no task of the level has";
    EXPECT_TRUE(taskUpdateTips(w.ctx, TaskType::TaskTypeAchieve, both).empty());
    EXPECT_TRUE(taskUpdateTips(w.ctx, TaskType::TaskTypeWeekly, both).empty()) << "no weekly usr_level";
    // The update passed in still says progress 3 for category 12, but the stored record now says
    // -3 and its toast is gone. The state is thus read from the store, and the update serves to
    // name the categories.
    w.progress("taskDailyProgress", 12, R"({"category": 12, "progress": -3})");
    EXPECT_EQ(taskUpdateTips(w.ctx, TaskType::TaskTypeDaily, both).size(), 1u) << "claimed shows nothing";
}

TEST(TaskRedDots, DailyFlagFromTasksThenChests) {
    struct Case {
        const char* name;
        const char* record;
        // It is stored even when 0. Category 12 has no record in these cases, so it never adds a
        // claimable task of its own.
        int64_t progress11;
        bool dot;
    };
    // Chests open at 20, 40 and 60 points. With 20 points and taken 1, the one reached chest is
    // claimed and chest 2 is still short. Level 7 lies outside the 1 to 2 range of the rows, so
    // neither 60 points nor a progress of 1 finds anything to light the dot.
    const Case cases[] = {
        {"usr_level 0 hides a reached chest", R"({"usr_level": 0, "point": 60})", 0, false},
        {"a reached unclaimed chest", R"({"usr_level": 1, "point": 20})", 0, true},
        {"every reached chest claimed", R"({"usr_level": 1, "point": 20, "taken": 1})", 0, false},
        {"a claimed task alone", R"({"usr_level": 1, "point": 0})", -3, false},
        {"a claimable task", R"({"usr_level": 1, "point": 0})", 1, true},
        {"a level without tasks", R"({"usr_level": 7, "point": 60})", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskWorld w;
        setRecord(w, "taskDaily", c.record);
        w.progress("taskDailyProgress", 11, R"({"progress": )" + std::to_string(c.progress11) + "}");
        TaskRedDots dots;
        // The flag is cached: this call computes it from the world, and the isShow methods below
        // take no context and return the stored result.
        dots.initIsShowRedPoint_taskDaily(w.ctx);
        EXPECT_EQ(dots.isShowRedPoint_taskDaily(), c.dot);
        EXPECT_EQ(dots.isShowRedPoint_task(), c.dot);
    }
}

TEST(TaskRedDots, PageDotLeavesNoviceOutAndNoviceCountsReachedDaysOnly) {
    TaskWorld w;
    w.set("user", "usr_level", "5");
    w.set("block", "cur_node", "1010101");
    w.progress("taskAchieveProgress", 63, R"({"progress": 5})");
    w.progress("taskNoviceProgress", 3, R"({"progress": 1030})");
    TaskRedDots dots;
    dots.initIsShowRedPoint_taskAchieve(w.ctx);
    dots.initIsShowRedPoint_taskNovice(w.ctx);
    EXPECT_TRUE(dots.isShowRedPoint_task()) << "achievements alone light the page";
    EXPECT_FALSE(dots.isShowRedPoint_taskNovice()) << "day 0: no novice period";
    // Six whole days and ten seconds left is day 1. The extra seconds keep the result away from a
    // day boundary.
    w.set("taskNovice", "expired", std::to_string(static_cast<int64_t>(w.now) + 6 * 86400 + 10));
    // The new expiry does not reach the cached flag by itself, so it is recomputed after each
    // change.
    dots.initIsShowRedPoint_taskNovice(w.ctx);
    EXPECT_FALSE(dots.isShowRedPoint_taskNovice()) << "day 1: the claimable line is day 2's";
    // Asked for a day directly, the rule reports its claimable task even though that day is not
    // reached yet; holding back later days is the job of the cached novice flag.
    EXPECT_TRUE(isShowRedPointTaskNoviceByDay(w.ctx, 2));
    // With five whole days left it is day 2, and the same stored progress now lights the flag.
    w.set("taskNovice", "expired", std::to_string(static_cast<int64_t>(w.now) + 5 * 86400 + 10));
    dots.initIsShowRedPoint_taskNovice(w.ctx);
    EXPECT_TRUE(dots.isShowRedPoint_taskNovice());

    TaskWorld novice;
    novice.progress("taskNoviceProgress", 2, R"({"progress": 1})");
    novice.set("taskNovice", "expired", std::to_string(static_cast<int64_t>(novice.now) + 100));
    TaskRedDots only;
    only.initIsShowRedPoint_taskNovice(novice.ctx);
    EXPECT_TRUE(only.isShowRedPoint_taskNovice());
    EXPECT_FALSE(only.isShowRedPoint_task()) << "the novice flag alone does not light the task page";
}

// The threshold is inclusive and looks at money: 49 stays dark even with 80 in point. The lit
// record has no expired member, so the dot does not depend on one.
TEST(TaskRedDots, InvestDotAtFiftyMoney) {
    for (const auto& [info, dot] : std::vector<std::pair<const char*, bool>>{
             {R"({"money": 49, "point": 80})", false}, {R"({"money": 50})", true}, {nullptr, false}}) {
        TaskWorld w;
        if (info) w.set("investUser", "info", info);
        EXPECT_EQ(isShowRedPointInvest(w.store), dot) << (info ? info : "no record");
    }
}

TEST(TaskRedDots, OneRecomputationPerStoredMessage) {
    TaskWorld w;
    globalListenMgr listen{w.handles};
    // The index writes into the store of the same world that the dots read through w.ctx, so a
    // message given to setData is visible to their recomputation.
    dataIndexMgr data{w.store, listen, StoreHooks{}};
    TaskRedDots dots;
    dots.registerEvents(data.redDots(), w.ctx);
    int runs = 0;
    // The counter hangs on the event itself, so runs tells how often a message fires it, however
    // many values the message stores.
    data.redDots().addAction(eventId_redPoint_taskDaily, [&] { ++runs; });
    // Neither task is claimable here (0 of 1 and 1 of 3), so a lit dot has to come from chest 1 at
    // 20 points. That needs usr_level and point to be stored before the recomputation.
    data.setData("ReqTaskDailyAction", test::V(R"({"task_daily": {"usr_level": 1, "point": 20,
        "progress": [{"category": 11, "progress": 0}, {"category": 12, "progress": 1}]}})"));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dots.isShowRedPoint_taskDaily()) << "recomputed after the whole message was stored";
    // Bit 0 marks chest 1 as claimed and chest 2 needs 40 points, so nothing is left to claim.
    data.setData("NtfTaskDaily", test::V(R"({"reason": 1, "task_daily": {"point": 20, "taken": 1}})"));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(dots.isShowRedPoint_taskDaily());
}

TEST(SignIn, ChecksAndMakeUpCost) {
    struct Case {
        const char* name;
        const char* attendance;  // nullptr: none
        double tickOffset;       // tick_time - now
        int64_t diamonds;
        SignCheck daily;
        // There are three kinds of answer: a price in diamonds, -1 when there is nothing to make
        // up, and no value when the price row is missing.
        std::optional<int64_t> cost;
        SignCheck makeUp;
    };
    using K = KdError;
    // With rounds 0 both the 4 missed days and a tick_time still 100 seconds ahead are ignored,
    // and signing in is allowed. After that, missed days block the daily sign-in even when
    // tick_time has passed. Three missed days cost 3 times 100, so 299 diamonds fall one short,
    // while 100 for one day is just enough.
    const Case cases[] = {
        {"never signed in",
         R"({"rounds": 0, "tick_lost": 4})",
         100,
         0,
         {true, K::KD_ERROR_NONE},
         -1,
         {false, K::KD_ERROR_NOT_NEED_SUPPLEMENT_SIGN}},
        {"no record",
         nullptr,
         0,
         0,
         {true, K::KD_ERROR_NONE},
         -1,
         {false, K::KD_ERROR_NOT_NEED_SUPPLEMENT_SIGN}},
        {"missed days first",
         R"({"rounds": 2, "tick_lost": 1})",
         -10,
         100,
         {false, K::KD_ERROR_NEED_SUPPLEMENT_SIGN},
         100,
         {true, K::KD_ERROR_NONE}},
        {"one second early",
         R"({"rounds": 2, "tick_lost": 0})",
         1,
         0,
         {false, K::KD_ERROR_NOT_ENOUGH_TIME},
         -1,
         {false, K::KD_ERROR_NOT_NEED_SUPPLEMENT_SIGN}},
        {"at tick_time",
         R"({"rounds": 2})",
         0,
         0,
         {true, K::KD_ERROR_NONE},
         -1,
         {false, K::KD_ERROR_NOT_NEED_SUPPLEMENT_SIGN}},
        {"299 diamonds for 300",
         R"({"rounds": 2, "tick_lost": 3})",
         0,
         299,
         {false, K::KD_ERROR_NEED_SUPPLEMENT_SIGN},
         300,
         {false, K::KD_ERROR_NOT_ENOUGH_DIAMOND}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskWorld w;
        if (c.attendance) {
            setRecord(w, "attendance", c.attendance);
            // tick_time is set from the world's own clock, so an offset of 1 is one second too
            // early and 0 is the first moment allowed. The case without a record writes no
            // tick_time either.
            w.set("attendance", "tick_time", std::to_string(static_cast<int64_t>(w.now + c.tickOffset)));
        }
        w.set("user", "diamond", std::to_string(c.diamonds));
        EXPECT_EQ(isCanSign_daily(w.ctx), c.daily);
        EXPECT_EQ(getSupplementSignCost(w.ctx), c.cost);
        EXPECT_EQ(isCanSign_supplement(w.ctx), c.makeUp);
    }
    // A plain RuleWorld has none of the TaskWorld tables, so there is no price row to find.
    test::RuleWorld unpriced;
    setRecord(unpriced, "attendance", R"({"rounds": 2, "tick_lost": 1})");
    // The large balance rules out a lack of diamonds as the reason for the refusal; what remains
    // is the missing price.
    unpriced.set("user", "diamond", "100000");
    EXPECT_EQ(getSupplementSignCost(unpriced.ctx), std::nullopt);
    EXPECT_EQ(isCanSign_supplement(unpriced.ctx), (SignCheck{false, KdError::KD_ERROR_DEFAULT}))
        << "without a price the make-up is not free";
}

}  // namespace
}  // namespace zq
