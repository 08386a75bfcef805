// The reward tracks: fund open and activated, pass open, unlocked and the state of every row.

#include <gtest/gtest.h>

#include <string>

#include "game/mall/RewardTracks.h"
#include "unit/hero/RuleWorld.h"
#include "unit/mall/TopupItems.h"

namespace zq {
namespace {

using test::product;

// Runs the reward-track rules on a small world of config rows, player records and a clock, with no
// screen involved. A test changes the store or the clock and asks the rule functions again, since
// rows fetched earlier are copies that don't follow the change. Fund rows depend on the purchase,
// the cleared node and the taken list; pass rows on points, the two taken lists, the unlock
// product and the point-buy window. Row states are compared as plain integers, and the two tracks
// number them differently: 1 is a taken fund row but a claimable pass row.
TEST(Fund, OpenAndActivated) {
    struct Case {
        const char* name;
        std::string limitation;
        double now;
        bool open, buy;
    };
    const std::string window = R"("duration": {"bgn_time": 100, "end_time": 200})";
    // The sale window includes its start and excludes its end: 100 is open, 200 is closed. A
    // bought fund stays open long after that, at 9000 too. has_buy counts only together with
    // can_buy.
    for (const Case& c : std::vector<Case>{
             {"before the window", R"({"can_buy": 1, "has_buy": 0})", 99, false, false},
             {"at bgn_time", R"({"can_buy": 1, "has_buy": 0})", 100, true, false},
             {"at end_time", R"({"can_buy": 1, "has_buy": 0})", 200, false, false},
             {"activated long after", R"({"can_buy": 1, "has_buy": 1})", 9000, true, true},
             {"has_buy without can_buy", R"({"has_buy": 1})", 9000, false, false},
         }) {
        SCOPED_TRACE(c.name);
        test::RuleWorld w;
        w.now = c.now;
        product(w, 77, R"("maj_type": 27, "limitation": )" + c.limitation + ", " + window);
        const FundActivity f = getActivityData_fund(w.ctx);
        EXPECT_EQ(f.isOpen, c.open);
        EXPECT_EQ(f.isBuy, c.buy);
        // The gid is reported for closed funds as well, so it can't be used to tell whether the
        // fund is open.
        EXPECT_EQ(f.topup_gid, 77);
    }
    test::RuleWorld none;
    EXPECT_FALSE(getActivityData_fund(none.ctx).isOpen);
    EXPECT_EQ(getActivityData_fund(none.ctx).topup_gid, 0);
    EXPECT_TRUE(getFund_showList(none.ctx).empty());
}

class FundRows : public ::testing::Test {
protected:
    void SetUp() override {
        // Two chapters of two nodes. The points' Name column holds the Id of their chapter, so
        // chapter 1 ends at node 12 and chapter 2 at node 22.
        w.rows("t_kd_cfg_stage", {{{"Id", 1}, {"Order", 1}, {"Point", 2}, {"Level", 1}},
                                  {{"Id", 2}, {"Order", 2}, {"Point", 2}, {"Level", 1}}});
        w.rows("t_kd_cfg_stage_point", {{{"Id", 11}, {"Name", 1}, {"Order", 1}},
                                        {{"Id", 12}, {"Name", 1}, {"Order", 2}},
                                        {{"Id", 21}, {"Name", 2}, {"Order", 1}},
                                        {{"Id", 22}, {"Name", 2}, {"Order", 2}}});
        // Stored as 3002, 3001, 3003 on purpose for the test: the list is expected in Id order.
        // Unlock names the node that frees the reward, and a reward is category, gid and count.
        w.rows("t_kd_cfg_fund", {{{"Id", 3002}, {"Reward", {{2, 0, 2700}}}, {"Unlock", 22}},
                                 {{"Id", 3001}, {"Reward", {{2, 0, 2700}}}, {"Unlock", 12}},
                                 {{"Id", 3003}, {"Reward", {{2, 0, 3600}}}, {"Unlock", 12}}});
        // Inside the sale window of 100 to 200 that fund() writes.
        w.now = 150;
    }
    // Writes the same gid again, so a second call turns the unbought fund into a bought one.
    void fund(int hasBuy) {
        product(w, 77,
                R"("maj_type": 27, "limitation": {"can_buy": 1, "has_buy": )" + std::to_string(hasBuy) +
                    R"(}, "duration": {"bgn_time": 100, "end_time": 200})");
    }
    // One node stands for all progress up to it: with 22 set, the rows that need node 12 count as
    // reached too.
    void cleared(int64_t node) { w.store.set("block", "clr_node", Value(node)); }
    std::vector<int> states() {
        std::vector<int> out;
        for (const FundRow& r : getFund_showList(w.ctx)) out.push_back(static_cast<int>(r.state));
        return out;
    }
    test::RuleWorld w;
};

TEST_F(FundRows, StatesByActivationChapterAndTaken) {
    fund(0);
    cleared(22);
    EXPECT_EQ(states(), (std::vector<int>{4, 4, 4})) << "not activated: locked";
    fund(1);
    cleared(12);
    w.set("fund", "taken", "[3003]");
    // 3001 needs node 12 and is claimable (2), 3002 needs node 22 and must wait (3), 3003 is taken
    // (1).
    EXPECT_EQ(states(), (std::vector<int>{2, 3, 1}));
    const auto rows = getFund_showList(w.ctx);
    EXPECT_EQ(rows[0].id, 3001);
    EXPECT_EQ(rows[1].chapter, 2);
    EXPECT_EQ(rows[0].reward.count, 2700);
    EXPECT_TRUE(isShowRedPoint_mallActivityByType(w.ctx, kTrackFund));
    // Row numbers from firstDrawRow start at 1, so this is rows[0].
    EXPECT_EQ(firstDrawRow(rows), 1) << "the first row is of interest";
    cleared(21);
    EXPECT_EQ(states(), (std::vector<int>{2, 3, 1})) << "chapter 2 is cleared only at its last node";
    cleared(22);
    EXPECT_EQ(states(), (std::vector<int>{2, 2, 1}));
    // With nothing left to claim the dot goes out, although the fund is still active.
    w.set("fund", "taken", "[3001, 3002, 3003]");
    EXPECT_FALSE(isShowRedPoint_mallActivityByType(w.ctx, kTrackFund));
}

// Four medal rows at scores 0, 700, 1400, 2100.
class PassRows : public ::testing::Test {
protected:
    void SetUp() override {
        // Row 702 has no second reward, and 703 and 704 have none at all, which covers the empty
        // reward cells.
        w.rows("t_kd_cfg_medal_reward",
               {{{"Id", 701},
                 {"Order", 1},
                 {"Score", 0},
                 {"Reward1", {{1, 9501, 180}}},
                 {"Reward2", {{1, 9502, 60}}}},
                {{"Id", 702}, {"Order", 2}, {"Score", 700}, {"Reward1", {{1, 9501, 30}}}},
                {{"Id", 703}, {"Order", 3}, {"Score", 1400}},
                {{"Id", 704}, {"Order", 4}, {"Score", 2100}}});
        w.now = 1000;
    }
    // Writes all five fields, so what a case leaves out is cleared. The case without a medal field
    // relies on this, as it follows one with 2100 points.
    void record(const std::string& json) {
        const Value v = test::V(json);
        for (const char* f : {"medal", "expired", "bas_taken", "ext_taken", "time_to_buy_point"})
            w.store.setType("medal", f, v.get(f));
    }
    void unlock(int hasBuy, int64_t end) {
        product(w, 50,
                R"("maj_type": 24, "limitation": {"can_buy": 1, "has_buy": )" + std::to_string(hasBuy) +
                    R"(}, "duration": {"bgn_time": 0, "end_time": )" + std::to_string(end) + "}");
    }
    std::vector<int> states() {
        std::vector<int> out;
        for (const PassRow& r : getMedalOrConqueror_showList(w.ctx, kTrackMedal))
            out.push_back(static_cast<int>(r.state));
        return out;
    }
    test::RuleWorld w;
};

TEST_F(PassRows, OpenUntilExpired) {
    EXPECT_FALSE(isOpenActivity_medal(w.ctx)) << "no record";
    record(R"({"medal": 0, "expired": 1001})");
    EXPECT_TRUE(isOpenActivity_medal(w.ctx));
    EXPECT_FALSE(isOpenActivity_conqueror(w.ctx));
    // The clock moves from 1000 to 1001 and meets `expired`, which is the first second the pass is
    // closed.
    w.now = 1001;
    EXPECT_FALSE(isOpenActivity_medal(w.ctx)) << "now equal to expired closes";
}

TEST_F(PassRows, EveryState) {
    struct Case {
        const char* name;
        std::string record;
        int hasBuy;  // -1 no unlock product
        int64_t unlockEnd;
        std::vector<int> states;
        int64_t needBuyNum;
        int firstRow;
    };
    // States follow from points, taken lists and unlock. Unlocked with 700 points and base 1
    // taken: row 1 has its extra left (3), row 2 has both left (5), rows 3 and 4 are out of reach
    // (6). Once time_to_buy_point has passed, the rows out of reach become 7, and two of them make
    // needBuyNum 2. Without the unlock, reached rows are 1, or 2 once taken, and the rest 0.
    const std::vector<Case> cases{
        {"locked, start of a period",
         R"({"medal": 0, "expired": 5000, "time_to_buy_point": 4000})",
         -1,
         0,
         {1, 0, 0, 0},
         0,
         1},
        {"locked, reached and one taken",
         R"({"medal": 1400, "expired": 5000, "bas_taken": [1]})",
         -1,
         0,
         {2, 1, 1, 0},
         0,
         1},
        {"locked inside the window",
         R"({"medal": 700, "expired": 5000, "time_to_buy_point": 900})",
         -1,
         0,
         {1, 1, 0, 0},
         0,
         1},
        {"unlocked outside the window",
         R"({"medal": 700, "expired": 5000, "bas_taken": [1],
           "time_to_buy_point": 4000})",
         1,
         9000,
         {3, 5, 6, 6},
         0,
         1},
        {"unlocked inside the window",
         R"({"medal": 700, "expired": 5000, "bas_taken": [1, 2],
           "ext_taken": [1, 2], "time_to_buy_point": 900})",
         1,
         9000,
         {4, 4, 7, 7},
         2,
         2},
        {"at time_to_buy_point: not yet",
         R"({"medal": 0, "expired": 5000, "bas_taken": [1], "ext_taken": [1],
           "time_to_buy_point": 1000})",
         1,
         9000,
         {4, 6, 6, 6},
         0,
         1},
        {"no time_to_buy_point: no window", R"({"medal": 0, "expired": 5000})", 1, 9000, {5, 6, 6, 6}, 0, 1},
        {"unlock lapsed",
         R"({"medal": 700, "expired": 5000, "bas_taken": [1]})",
         1,
         1000,
         {2, 1, 0, 0},
         0,
         1},
        {"unlock not bought", R"({"medal": 700, "expired": 5000})", 0, 9000, {1, 1, 0, 0}, 0, 1},
        {"all taken",
         R"({"medal": 2100, "expired": 5000, "bas_taken": [1, 2, 3, 4], "ext_taken": [1, 2, 3, 4]})",
         1,
         9000,
         {4, 4, 4, 4},
         0,
         1},
        {"no medal field", R"({"expired": 5000})", -1, 0, {1, 0, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the unlock product of the previous case, so hasBuy -1 really means that there is
        // none.
        w.store.setType("topupItem", KeyRef(int64_t{50}), Value(), true);
        if (c.hasBuy >= 0) unlock(c.hasBuy, c.unlockEnd);
        record(c.record);
        EXPECT_EQ(states(), c.states);
        const auto rows = getMedalOrConqueror_showList(w.ctx, kTrackMedal);
        // The number to buy is a total for the pass, repeated on every row.
        for (const PassRow& r : rows) EXPECT_EQ(r.needBuyNum, c.needBuyNum) << r.order;
        EXPECT_EQ(firstDrawRow(rows), c.firstRow);
    }
}

TEST_F(PassRows, RowFieldsAndDot) {
    unlock(1, 9000);
    record(R"({"medal": 700, "expired": 5000, "bas_taken": [1]})");
    const auto rows = getMedalOrConqueror_showList(w.ctx, kTrackMedal);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0].isTakenNormal);
    EXPECT_FALSE(rows[0].isTakenExtra);
    EXPECT_TRUE(rows[1].isUnlockNormal);
    EXPECT_FALSE(rows[2].isUnlockNormal);
    // The extra side is unlocked by the purchase alone: row 4 needs 2100 points and has 700, yet
    // reads as unlocked. The normal side goes by points, so row 3 at 1400 does not.
    EXPECT_TRUE(rows[3].isUnlockExtra);
    EXPECT_EQ(rows[0].reward2, (Gift{1, 9502, 60, Value()}));
    EXPECT_EQ(rows[2].reward1.category, 0) << "an empty reward";
    EXPECT_TRUE(isShowRedPoint_mallActivityByType(w.ctx, kTrackMedal));
    EXPECT_FALSE(isShowRedPoint_mallActivityByType(w.ctx, kTrackConqueror));
    // A track number the rules don't know gives no dot.
    EXPECT_FALSE(isShowRedPoint_mallActivityByType(w.ctx, 7));
    w.now = 5000;
    EXPECT_FALSE(isShowRedPoint_mallActivityByType(w.ctx, kTrackMedal)) << "a closed pass has no dot";
}

TEST(PassBar, SegmentsNeverDivideByZero) {
    struct Case {
        int64_t points, from, to;
        int percent;
    };
    // 350 of 700 is 50 percent; points outside the segment are held at 0 or 100. When both ends
    // are equal there is no length to divide by, so the result is 100 from 700 points on and 0 at
    // 699.
    for (const Case& c : std::vector<Case>{{0, 0, 700, 0},
                                           {350, 0, 700, 50},
                                           {900, 0, 700, 100},
                                           {100, 700, 1400, 0},
                                           {700, 700, 700, 100},
                                           {699, 700, 700, 0}})
        EXPECT_EQ(segmentPercent(c.points, c.from, c.to), c.percent)
            << c.points << " " << c.from << " " << c.to;
}

}  // namespace
}  // namespace zq
