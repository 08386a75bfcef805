// What the task page, the chest bar, the events hub, the 7-day page and the novice page show, over small
// written tables.

#include <gtest/gtest.h>

#include "game/core/Geometry.h"
#include "game/tasks/HolidayRules.h"
#include "game/tasks/TaskScreenRules.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

// In seconds, the unit of the stored times and of the time left in the views.
constexpr int64_t kDay = 86400;

nlohmann::json dailyTask(int64_t id, int64_t order, int64_t type, int64_t target) {
    return {{"Id", id},     {"Order", order},   {"MinLev", 1}, {"MaxLev", 2},
            {"Type", type}, {"Param1", target}, {"Score", 10}};
}
// The lowest and highest level are the same, so a chest belongs to one level. That lets the world
// below give level 1 five chests, level 3 nine and level 2 none. The ids 1001 and 1118 tell the
// normal reward from the pass reward in the preview test.
nlohmann::json chest(int64_t id, int64_t order, int64_t score, int64_t level = 1) {
    return {{"Id", id},
            {"Order", order},
            {"MinLev", level},
            {"MaxLev", level},
            {"Score", score},
            {"Reward", {{1, 1001, 5}}},
            {"EventReward", {{1, 1118, 2}}}};
}

struct ScreenWorld : test::RuleWorld {
    ScreenWorld() {
        // Orders 2 and 1 run against the ids of the first two tasks, so a list sorted by id
        // instead of by Order would be noticed.
        rows("t_kd_cfg_daily_task", {dailyTask(40101, 2, 11, 1), dailyTask(40102, 1, 12, 3),
                                     dailyTask(40103, 3, 13, 2), dailyTask(40104, 4, 14, 5)});
        std::vector<nlohmann::json> chests = {chest(1, 1, 20), chest(2, 2, 40), chest(3, 3, 60),
                                              chest(4, 4, 80), chest(5, 5, 100)};
        // Ids 101 to 109 at 10 to 90 points, one chest more than the bar draws.
        for (int i = 1; i <= 9; ++i) chests.push_back(chest(100 + i, i, i * 10, 3));
        rowList("t_kd_cfg_daily_reward", chests);
        rows("t_kd_cfg_weekly_reward", {chest(11, 1, 70, 1)});
        rows("t_kd_cfg_novice_task",
             {{{"Id", 61011}, {"Day", 1}, {"Line", 1}, {"LineOrder", 1}, {"Param1", 2}},
              {{"Id", 61021}, {"Day", 2}, {"Line", 2}, {"LineOrder", 1}, {"Param1", 1}},
              {{"Id", 61031}, {"Day", 3}, {"Line", 3}, {"LineOrder", 1}, {"Param1", 1}}});
        index();
    }
    // It writes all three values, so a call without points or claimed bits resets them to 0 and
    // the tests can reuse one world across cases.
    void level(int64_t lv, int64_t point = 0, int64_t taken = 0) {
        set("taskDaily", "usr_level", std::to_string(lv));
        set("taskDaily", "point", std::to_string(point));
        set("taskDaily", "taken", std::to_string(taken));
    }
    void progress(int64_t type, int64_t have) {
        set("taskDailyProgress", type, R"({"progress": )" + std::to_string(have) + "}");
    }
};

TEST(TaskScreenRules, RowsClaimableThenInProgressThenClaimedEachByOrder) {
    ScreenWorld w;
    w.level(1);
    w.progress(11, 1);   // order 2, claimable
    w.progress(12, 1);   // order 1, in progress
    w.progress(13, -2);  // order 3, claimed
    w.progress(14, 7);   // order 4, above its target: claimable
    std::vector<int64_t> order;
    for (const TaskRowView& r : taskRows(w.ctx, kTaskTabDaily)) order.push_back(r.gid);
    // Claimable come 40101 (1 of 1, order 2) and 40104 (7 of 5, order 4), then 40102 in progress
    // at 1 of 3, then the claimed 40103. The lowest order, 40102, does not come first because the
    // group is compared before the order.
    EXPECT_EQ(order, (std::vector<int64_t>{40101, 40104, 40102, 40103}));
    EXPECT_TRUE(taskRows(w.ctx, kTaskTabWeekly).empty()) << "no weekly record";
    EXPECT_EQ(taskSortFlag(0, 0), 1) << "a target of 0 is reached at once";
}

TEST(TaskScreenRules, CountsFillerAndResetCountdown) {
    EXPECT_EQ(taskCountText(1250, 2000), "(1,250/2,000)");
    EXPECT_EQ(taskCountText(-3, 3), "(3/3)") << "a claimed count without its sign";
    EXPECT_EQ(taskCountText(7, 5), "(7/5)") << "above the target unchanged";
    // The answer depends on the list height as well as on the row count: six rows need the filler
    // in a height of 800 but not in 910, where a seventh row is needed.
    struct Filler {
        size_t rows;
        double height;
        bool filler;
    };
    for (const Filler& f : {Filler{6, 800, true}, Filler{5, 800, false}, Filler{7, 910, true},
                            Filler{6, 910, false}, Filler{0, 800, false}})
        EXPECT_EQ(needsFillerRow(f.rows, f.height), f.filler) << f.rows << " rows in " << f.height;

    ScreenWorld w;
    w.set("taskDaily", "next_refresh", std::to_string(static_cast<int64_t>(w.now) + 5 * 3600 + 12 * 60 + 30));
    const std::string text = taskResetText(w.ctx, kTaskTabDaily);
    EXPECT_EQ(text, getOfflineShowTime(w.text, 5 * 3600 + 12 * 60 + 30) + " 后重置");
    // The expectation above builds its text with the same formatter, so it would also hold if that
    // gave an empty time. The digit of the five hours has to be there.
    EXPECT_NE(text.find("5"), std::string::npos);
    EXPECT_EQ(taskResetText(w.ctx, kTaskTabAchieve), "");
    EXPECT_EQ(taskResetText(w.ctx, kTaskTabWeekly), "") << "no weekly record";
}

TEST(TaskScreenRules, ChestPositionsFillsAndStates) {
    ScreenWorld w;
    struct Case {
        int64_t point, taken;
        int percent;
        std::vector<int> states;
    };
    // The highest threshold, 100, is the full bar, so 45 points fill 45 percent and 140 are capped
    // at 100. In the third case bit 0 makes chest 1 claimed, while chest 2 opens at exactly 40.
    const Case cases[] = {
        {0, 0, 0, {0, 0, 0, 0, 0}},
        {45, 0, 45, {1, 1, 0, 0, 0}},
        {40, 1, 40, {2, 1, 0, 0, 0}},  // at the threshold: claimable
        {140, 0, 100, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        w.level(1, c.point, c.taken);
        const ChestBarView bar = chestBar(w.ctx, kTaskTabDaily);
        EXPECT_EQ(bar.percent, c.percent);
        EXPECT_EQ(bar.maxScore, 100);
        std::vector<int> states;
        for (const ChestView& ch : bar.chests) states.push_back(ch.state);
        EXPECT_EQ(states, c.states);
    }
    const ChestBarView bar = chestBar(w.ctx, kTaskTabDaily);
    std::vector<double> xs;
    for (const ChestView& ch : bar.chests) xs.push_back(ch.x);
    ASSERT_EQ(xs.size(), 5u);
    // The chests are evenly spaced, the first at 112.8 and the fifth at 564.
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(xs[i], 112.8 * static_cast<double>(i + 1), 1e-9);
    EXPECT_EQ(chestFillPercent(33, 70), 48) << "47.14 rounded up";
    // A highest score of 0 gives an empty bar instead of a division by zero.
    EXPECT_EQ(chestFillPercent(5, 0), 0);
    // An animation name is a digit for the state followed by the chest's position. State 0 maps to
    // 1, state 1 to 2 and state 2 to 5, while 4 stands for the opening. A claimable third chest
    // therefore plays "23".
    EXPECT_EQ(chestAnimName(chestAnimDigit(1), 3), "23");
    EXPECT_EQ(chestAnimName(chestAnimDigit(0), 3), "13");
    EXPECT_EQ(chestAnimName(chestAnimDigit(2), 8), "58");
    EXPECT_EQ(chestAnimName(kChestAnimOpening, 1), "41");

    w.level(3, 90);
    const ChestBarView nine = chestBar(w.ctx, kTaskTabDaily);
    EXPECT_EQ(nine.chests.size(), 8u) << "a ninth chest is not drawn";
    // The ninth chest is not drawn but still counts for the full bar; from the eight drawn ones
    // the highest score would be 80.
    EXPECT_EQ(nine.maxScore, 90);
    EXPECT_TRUE(w.logged("9 chests"));
    w.level(2, 10);
    const ChestBarView none = chestBar(w.ctx, kTaskTabDaily);
    EXPECT_TRUE(none.chests.empty());
    EXPECT_EQ(none.percent, 0) << "a level without chests shows an empty bar";
}

TEST(TaskScreenRules, LockedChestPreviewAddsThePassAndTheDailyBonus) {
    ScreenWorld w;
    w.level(1);
    w.set("taskWeekly", "usr_level", "1");
    // It returns the gift ids in preview order: the chest's own reward, then the pass reward, then
    // the daily bonus.
    auto ids = [&w](int tab, int64_t gid, int pos) {
        std::vector<int64_t> out;
        for (const Gift& g : lockedChestPreview(w.ctx, tab, gid, pos)) out.push_back(g.id);
        return out;
    };
    EXPECT_EQ(ids(kTaskTabDaily, 3, 3), (std::vector<int64_t>{1001}));
    w.set("medal", "expired", std::to_string(static_cast<int64_t>(w.now) + 100));
    EXPECT_EQ(ids(kTaskTabDaily, 3, 3), (std::vector<int64_t>{1001, 1118}))
        << "EventReward while the pass runs";
    // The window runs from 10 seconds ago to 10 seconds ahead. The bonus for position 2 is gift 7,
    // which would show up if positions were counted from 0. The entry for position 3 lists gifts 8
    // and 9, and the preview is expected to add just the first.
    const std::string bonus = R"({"bgn_time": )" + std::to_string(static_cast<int64_t>(w.now) - 10) +
                              R"(, "end_time": )" + std::to_string(static_cast<int64_t>(w.now) + 10) +
                              R"(, "bonus": [{"idx": 2, "bonus": [{"cat": 1, "gid": 7, "num": 1}]},
                                            {"idx": 3, "bonus": [{"cat": 1, "gid": 8, "num": 4},
                                                                 {"cat": 1, "gid": 9, "num": 1}]}]})";
    w.set("activity", "drops_task_daily", bonus);
    EXPECT_EQ(ids(kTaskTabDaily, 3, 3), (std::vector<int64_t>{1001, 1118, 8})) << "the entry of position 3";
    EXPECT_EQ(ids(kTaskTabDaily, 1, 1), (std::vector<int64_t>{1001, 1118})) << "no entry for position 1";
    // Position 3 has a running bonus on the daily tab, so the tab is what keeps it out here.
    EXPECT_EQ(ids(kTaskTabWeekly, 11, 3), (std::vector<int64_t>{1001, 1118})) << "never on the weekly tab";
    // The clock now stands exactly on end_time. The pass runs for another 90 seconds, which is why
    // 1118 stays while gift 8 goes.
    w.now += 10;
    EXPECT_EQ(ids(kTaskTabDaily, 3, 3), (std::vector<int64_t>{1001, 1118})) << "the window's end excluded";
}

TEST(TaskScreenRules, SevenDayStatesRowsAndScroll) {
    // The overall state is 1 when all seven days are claimed, 2 when a reached day can be claimed
    // and 3 when there is nothing to claim at the moment.
    const double born = 1'000'000;
    using S = SevenDayRow::State;
    // Just created: day 1 claimable, the others locked for 1 to 6 days.
    EXPECT_EQ(sevenDayState(0, sevenDayIndex(born, born)), 2);
    EXPECT_EQ(sevenDayRow(1, 0, born, born), (SevenDayRow{S::Claimable, 0}));
    EXPECT_EQ(sevenDayRow(2, 0, born, born), (SevenDayRow{S::Locked, kDay}));
    EXPECT_EQ(sevenDayRow(7, 0, born, born), (SevenDayRow{S::Locked, 6 * kDay}));
    EXPECT_EQ(sevenDayRow(2, 0, born, born + kDay).state, S::Locked) << "exactly 24 h is still day 1";
    EXPECT_EQ(sevenDayRow(2, 0, born, born + kDay + 1).state, S::Claimable);
    // Days 1 and 2 claimed, day 3 ahead.
    EXPECT_EQ(sevenDayState(0x03, sevenDayIndex(born, born + kDay + 5)), 3);
    // Mask 0x03 has bits 0 and 1 set, for days 1 and 2: day d uses bit d - 1.
    EXPECT_EQ(sevenDayRow(1, 0x03, born, born + kDay + 5).state, S::Claimed);
    // First opened on day 9: every day claimable.
    const double day9 = born + 8 * kDay + 5;
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(sevenDayRow(d, 0, born, day9).state, S::Claimable) << d;
    // 0x7F covers all seven days; 0x3F leaves bit 6, so day 7 is still to claim.
    EXPECT_EQ(sevenDayState(0x7F, sevenDayIndex(born, day9)), 1);
    EXPECT_EQ(sevenDayState(0x3F, sevenDayIndex(born, day9)), 2);
    // No creation time: nothing reached, never everything.
    EXPECT_EQ(sevenDayIndex(0, day9), 0);
    EXPECT_EQ(sevenDayRow(1, 0, 0, day9).state, S::Locked);
    EXPECT_EQ(sevenDayState(0, 0), 3);

    using K = SevenDayScroll::Kind;
    // Above 2 the offset grows by 165 a day: 165 for 3 and 330 for 4. From 5 the list goes to its
    // end, and up to 2 it stays at the top.
    EXPECT_EQ(sevenDayScroll(3), (SevenDayScroll{K::Offset, 165}));
    EXPECT_EQ(sevenDayScroll(4), (SevenDayScroll{K::Offset, 330}));
    EXPECT_EQ(sevenDayScroll(5), (SevenDayScroll{K::End, 0}));
    EXPECT_EQ(sevenDayScroll(2), (SevenDayScroll{K::Top, 0}));
    EXPECT_EQ(sevenDayScroll(0), (SevenDayScroll{K::Top, 0}));

    ScreenWorld w;
    EXPECT_EQ(isShowRedPoint_ActivitySeven(w.ctx), 3);
    EXPECT_TRUE(w.logged("born_time"));
    w.set("user", "born_time", std::to_string(static_cast<int64_t>(w.now) - 10));
    EXPECT_EQ(isShowRedPoint_ActivitySeven(w.ctx), 2);
    w.set("user", "bit_flag_evt_7days_login", "127");
    EXPECT_EQ(isShowRedPoint_ActivitySeven(w.ctx), 1);
}

TEST(TaskScreenRules, HubEntriesAndLayout) {
    ScreenWorld w;
    const auto now = static_cast<int64_t>(w.now);
    w.set("user", "born_time", std::to_string(now));
    // 127 is the full seven-day mask, so that event has nothing left to list and the hub can be
    // empty.
    w.set("user", "bit_flag_evt_7days_login", "127");
    EXPECT_TRUE(hubEntries(w.ctx).empty());
    const HubLayout empty = hubLayout(0, 705);
    EXPECT_DOUBLE_EQ(empty.tipY, 352.5) << "the empty tip centred";
    EXPECT_DOUBLE_EQ(empty.contentHeight, 705);

    w.set("activity", "theme",
          R"({"bgn_time": )" + std::to_string(now) + R"(, "end_time": )" + std::to_string(now + 100) + "}");
    w.set("user", "bit_flag_evt_7days_login", "0");
    w.set("taskNovice", "expired", std::to_string(now + 50));
    w.set("investUser", "info", R"({"expired": )" + std::to_string(now - 1) + R"(, "money": 80})");
    using K = HubKind;
    // The second number is the time left in seconds, and -1 marks an entry without a countdown.
    // The investment has 80 in money but expired one second ago, so it is not listed.
    EXPECT_EQ(hubEntries(w.ctx),
              (std::vector<HubEntry>{{K::Holiday, 100}, {K::SevenDays, -1}, {K::Novice, 50}}))
        << "at bgn_time, investment past its expired";
    // The theme's end is inclusive, unlike the end of the daily bonus window in the chest preview.
    // The novice period, 50 seconds long, is over by now.
    w.now += 100;
    EXPECT_EQ(hubEntries(w.ctx).front(), (HubEntry{K::Holiday, 0})) << "at end_time still shown";
    w.now += 1;
    EXPECT_EQ(hubEntries(w.ctx).front().kind, K::SevenDays) << "gone a second later";

    const HubLayout three = hubLayout(3, 705);
    // Three entries of 244 make 732, more than the view's 705, so the content grows past the view.
    // Positions count from the bottom, which puts the first entry at 488.
    EXPECT_DOUBLE_EQ(three.contentHeight, 732);
    EXPECT_EQ(three.y, (std::vector<double>{488, 244, 0}));
}

TEST(TaskScreenRules, NoviceOpeningDayAndBars) {
    ScreenWorld w;
    const auto now = static_cast<int64_t>(w.now);
    auto onDay = [&](int64_t day) {
        // Ten seconds short of a full day keeps the time inside the wanted day. For day 3 that is
        // five days less 10 seconds, so four whole days left and 7 - 4 = 3; without the 10 it
        // would be day 2.
        w.set("taskNovice", "expired", std::to_string(now + (8 - day) * kDay - 10));
    };
    onDay(3);
    w.set("taskNoviceProgress", 1, R"({"progress": 2})");
    EXPECT_EQ(noviceOpeningDay(w.ctx), 1) << "a claimable task left on day 1";
    w.set("taskNoviceProgress", 1, R"({"progress": -2})");
    EXPECT_EQ(noviceOpeningDay(w.ctx), 3) << "nothing claimable before day 3";
    w.set("taskNoviceProgress", 3, R"({"progress": 1})");
    EXPECT_EQ(noviceOpeningDay(w.ctx), 3) << "the novice day itself does not count as earlier";
    // The earlier days are searched for a claimable task, and day 3 is the first to have one. Day
    // 2 has no record, so it offers nothing.
    for (int64_t day : {6, 7}) {
        onDay(day);
        EXPECT_EQ(noviceOpeningDay(w.ctx), 3) << "day 3 has a claimable task";
    }
    w.set("taskNoviceProgress", 3, R"({"progress": -1})");
    // With nothing claimable the page would open on the novice day, but days 6 and 7 both end up
    // on tab 5, the highest tab expected here.
    for (int64_t day : {6, 7}) {
        onDay(day);
        EXPECT_EQ(noviceOpeningDay(w.ctx), 5) << "day " << day << " opens on tab 5";
    }
    EXPECT_DOUBLE_EQ(progressPercent(3, 0), 100) << "a target of 0 is a full bar";
    EXPECT_DOUBLE_EQ(progressPercent(1, 4), 25);
    EXPECT_DOUBLE_EQ(progressPercent(9, 4), 100);
}

}  // namespace
}  // namespace zq
