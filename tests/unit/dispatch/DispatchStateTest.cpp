// Dispatch mission states and stars, the dots of finished missions and of a new day, the task board
// building's bubble, the refresh price and the automatic pick's VIP right.

#include <gtest/gtest.h>

#include "game/dispatch/DispatchRules.h"
#include "unit/data/MemorySettings.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::MemorySettings;

TEST(DispatchRules, MissionStateFollowsTheClock) {
    // Each case places expired relative to w.now, so an offset of -1 means the mission ran out one
    // second ago. teamDot is what isShowTaskTeamRed must answer for that same world.
    struct Case {
        const char* name;
        int64_t kind, seqno;
        const char* record;  // nullptr: none
        double expiredOffset;
        int state;
        bool teamDot;
    };
    const Case cases[] = {
        {"running one second before expired", 2, 5, R"({"status": 1})", 1, 1, false},
        {"at expired it still runs", 2, 5, R"({"status": 1})", 0, 1, false},
        {"one second after: finished", 2, 5, R"({"status": 1})", -1, 2, true},
        {"a lapsed offer stays 0", 2, 5, R"({"status": 0})", -100, 0, false},
        {"no status", 2, 5, R"({"seqno": 5})", -100, 0, false},
        {"a personal mission lights no team dot", 1, 5, R"({"status": 1})", -1, 2, false},
        {"seqno 0", 1, 0, R"({"status": 1})", -1, 0, false},
        {"another kind asks nothing of the finished team mission", 3, 5, R"({"status": 1})", -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RuleWorld w;
        // Only kind 1 writes the personal table. The kind 3 case therefore leaves a finished
        // mission in the team table, which lights the team dot, while kind 3 itself still gets
        // state 0 and no data.
        const char* field = c.kind == 1 ? "taskDispatchUser" : "taskDispatchTeam";
        if (c.record) {
            w.set(field, c.seqno, c.record);
            // The record goes in first and expired is then written into it. With status 1, an
            // offset of 0 gives state 1 and -1 gives state 2, so a mission is finished only once
            // the clock is strictly past expired.
            w.store.setOneValue(field, {KeyRef(c.seqno), KeyRef("expired")},
                                Value(static_cast<int64_t>(w.now + c.expiredOffset)));
        }
        EXPECT_EQ(getTaskDispatchRewardState(w.ctx, c.kind, c.seqno), c.state);
        EXPECT_EQ(isShowTaskTeamRed(w.ctx), c.teamDot);
        // A stored record is not enough: the seqno 0 case writes one under key 0 and still gets
        // nothing back.
        EXPECT_EQ(getTaskDispatchData(w.ctx, c.kind, c.seqno).has_value(),
                  c.record && c.seqno != 0 && (c.kind == 1 || c.kind == 2));
    }
}

TEST(DispatchRules, StarsAndPrices) {
    // The pairs 3 and 4 sit on either side of the first step, from one star to two. A quality of 0
    // still gives one star, not none.
    for (const auto& [quality, stars] : std::vector<std::pair<int64_t, int64_t>>{
             {2, 1}, {3, 1}, {4, 2}, {7, 3}, {11, 4}, {16, 5}, {22, 6}, {0, 1}})
        EXPECT_EQ(getTaskDispatchStarByQuality(quality), stars) << quality;
    test::RuleWorld w;
    // CostType becomes the gift's category and the number inside Param its count, so this row
    // reads as 50 of category 2.
    w.rows("t_kd_cfg_gold_price", {{{"Id", 52054}, {"Type", 54}, {"CostType", 2}, {"Param", {{50}}}}});
    const std::optional<Gift> cost = getTaskDispatchRefreshCost(w.ctx);
    // The test must stop here on an empty result, because the next lines dereference the optional.
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->category, 2);
    EXPECT_EQ(cost->count, 50);
    test::RuleWorld unpriced;
    EXPECT_FALSE(getTaskDispatchRefreshCost(unpriced.ctx)) << "no row: not purchasable, never free";
    EXPECT_TRUE(getDispatchHeroData(unpriced.store, 7, 1).isTable()) << "an empty record, not nothing";
}

TEST(DispatchRules, AutomaticPickByVipRight) {
    test::RuleWorld w;
    EXPECT_FALSE(isCanAutoDispatch_vip(w.store));
    // The record's key and its gid are both 9768; only val differs between the calls, so val alone
    // decides the right.
    auto plus = [&w](int64_t val) {
        w.set("userPlus", 9768, R"({"gid": 9768, "val": )" + std::to_string(val) + "}");
    };
    plus(0);
    EXPECT_FALSE(isCanAutoDispatch_vip(w.store)) << "0 refuses like a missing record";
    plus(1);
    EXPECT_TRUE(isCanAutoDispatch_vip(w.store));
}

struct DispatchDots : ::testing::Test {
    test::RuleWorld w;
    MemorySettings settings;

    // Puts the unlock value of the dispatch button out of this world's reach, which makes the
    // rules treat the board as closed.
    void shut() {
        std::vector<nlohmann::json> rows;
        rows.push_back({{"Button", num(FuncType::FuncType_TaskDispatch)}, {"Unlock", 9999999}});
        w.rowList("t_kd_cfg_button_unlock", rows);
    }
    bool newDay() {
        w.index();
        return isShowTaskNewDay(w.ctx, &settings, &w.push);
    }
    std::optional<std::string> board() {
        w.index();
        return dispatchStreetDot(w.ctx, &settings, &w.push, kTaskBoardStreet);
    }
};

TEST_F(DispatchDots, PersonalMissionsFinishAfterTheirExpiry) {
    w.set("taskDispatchUser", 1, R"({"seqno":1,"status":0,"expired":0})");
    EXPECT_FALSE(isShowTaskUserRed(w.ctx));
    w.set("taskDispatchUser", 2, R"({"seqno":2,"status":1,"expired":1000000})");
    EXPECT_FALSE(isShowTaskUserRed(w.ctx)) << "expiring exactly now";
    // The clock starts at 1000000, equal to the second mission's expired. One more second makes it
    // strictly later, and the dot lights; the first mission, with status 0, has not lit it
    // although its expired is long past.
    w.now += 1;
    EXPECT_TRUE(isShowTaskUserRed(w.ctx));
}

TEST_F(DispatchDots, TheNewDayDotShowsUntilTheBoardIsOpened) {
    // Before the first new-day push: an unwritten setting matches the missing day end.
    EXPECT_FALSE(newDay());
    // An unset flag makes the next call work out the answer from the setting and the day end.
    w.push.ShowTaskNewDay.reset();
    settings.values["ShowTaskNewDay"] = "5000";
    EXPECT_TRUE(newDay()) << "a written setting against no day end";

    // A new day: the push handler clears the flag.
    w.push.NtfNewDay = test::V(R"({"today_ends":86400})");
    // The stored 5000 differs from the day end 86400, so the dot is due, and the result is written
    // back into the flag.
    w.push.ShowTaskNewDay.reset();
    EXPECT_TRUE(newDay());
    EXPECT_EQ(w.push.ShowTaskNewDay, true);
    // The board opens: it stores the day end and clears the flag.
    settings.values["ShowTaskNewDay"] = "86400";
    w.push.ShowTaskNewDay = false;
    EXPECT_FALSE(newDay());
    // A flag found true recomputes; the stored day end now matches.
    w.push.ShowTaskNewDay = true;
    EXPECT_FALSE(newDay());
    EXPECT_EQ(w.push.ShowTaskNewDay, false);
    EXPECT_FALSE(isShowTaskNewDay(w.ctx, &settings, nullptr)) << "no push state: no dot";
}

TEST_F(DispatchDots, AShutBoardHasNoNewDayDot) {
    shut();
    // On an open board a day end without a stored setting would light the dot, so the refusal can
    // only come from the lock.
    w.push.NtfNewDay = test::V(R"({"today_ends":86400})");
    EXPECT_FALSE(newDay());
    EXPECT_FALSE(w.push.ShowTaskNewDay.has_value()) << "the flag is left alone";
}

TEST_F(DispatchDots, TheTaskBoardBuildingNamesTheNewDayBeforeAFinishedMission) {
    EXPECT_EQ(board(), std::nullopt);
    // An expired of 10 lies far behind the clock, so this mission counts as finished.
    w.set("taskDispatchTeam", 9, R"({"seqno":9,"status":1,"expired":10})");
    w.push.NtfNewDay = test::V(R"({"today_ends":86400})");
    // The setting equals the day end, which rules out the new-day text and lets the finished
    // mission speak.
    settings.values["ShowTaskNewDay"] = "86400";
    EXPECT_EQ(board(), "任务已完成，请领取奖励。") << "a team mission finished";
    // With the flag unset and the setting gone the new day is due again, while the finished
    // mission is still there to compete with it.
    w.push.ShowTaskNewDay.reset();
    settings.values.clear();
    EXPECT_EQ(board(), "任务栏的任务刷新了。") << "the new day goes first";
    EXPECT_EQ(dispatchStreetDot(w.ctx, &settings, &w.push, 14005), std::nullopt) << "another building";
}

}  // namespace
}  // namespace zq
