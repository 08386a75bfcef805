// The holiday and investment screens over a whole game with real touches: the exchange list's row states
// and its exchanges, its refill from the stored counts (none once closed), the gold exchange's count and its
// request, the coupon sources' countdowns and Go buttons, the investment's goals, invest button and
// level-up, and the level-reward marks.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/core/Formats.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/TipsMgr.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Requests go to the recorder and wait for a test to answer them, while activity records and item
// counts are written straight into the store. The helpers look nodes up by name and take null, so
// a missing list or row arrives at the test as "?", false or null and not as a crash.
struct EventScreens : test::ScreenGame {
    RecordingRequestSink recorder;

    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
    }
    int64_t now() { return static_cast<int64_t>(game().getServerTime()); }
    std::string lan(std::string_view s) { return game().panelContext.text.lan(s); }
    // Item 1118 is the coupon that every row of kRows asks for as its material.
    void coupons(int64_t n) {
        game().data.set("items", int64_t{1118},
                        Value::record({{"gid", Value(int64_t{1118})}, {"cur", Value(n)}}));
    }
    // Sets an event that began 100 s ago and has 5000 s to run, with item drops that ended 10 s
    // ago. A test that needs the drops running writes drops_block again after this call.
    void holiday(const std::string& rows) {
        game().data.set(
            "activity", "theme",
            test::V(fmt::format(R"({{"bgn_time": {}, "end_time": {}}})", now() - 100, now() + 5000)));
        game().data.set("activity", "drops_block",
                        test::V(fmt::format(R"({{"effective_time": {}}})", now() - 10)));
        game().data.set("activity", "exchange", test::V(R"({"item": )" + rows + "}"));
    }
    std::vector<RecordedRequest*> sent(std::string_view name) {
        std::vector<RecordedRequest*> out;
        for (auto& r : recorder.sent)
            if (r.name == name) out.push_back(&r);
        return out;
    }
    // Null when the holder is missing, or when the node of that name is not a TableViewWithBar.
    AnimatedTableView* table(std::string_view holder, std::string_view name = "myTableView") {
        eng::Node* h = screen().find(holder);
        auto* list = h ? dynamic_cast<TableViewWithBar*>(h->findChildByName(name)) : nullptr;
        return list ? list->tableView() : nullptr;
    }
    // idx counts from 0, while the stored exchange rows are read with get from 1. Null also means
    // that the table has no cell at idx now, which tests use to show that a row was left out and
    // which holds for rows not yet scrolled into view.
    eng::Node* row(std::string_view holder, size_t idx, std::string_view root,
                   std::string_view name = "myTableView") {
        AnimatedTableView* t = table(holder, name);
        eng::TableViewCell* c = t ? t->cellAtIndex(idx) : nullptr;
        return c ? c->findChildByName(root) : nullptr;
    }
    std::string textIn(eng::Node* n, std::string_view name) {
        auto* t = n ? dynamic_cast<eng::Text*>(n->findChildByName(name)) : nullptr;
        return t ? t->getString() : "?";
    }
    // A missing node reads as not shown.
    bool shownIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        return c && c->isVisible();
    }
    bool touchableIn(eng::Node* n, std::string_view name) {
        auto* c = n ? dynamic_cast<eng::Widget*>(n->findChildByName(name)) : nullptr;
        return c && c->isTouchEnabled();
    }
    void tapIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        // A fatal assertion needs a void function and leaves only this helper, so the calling test
        // goes on with the failure recorded.
        ASSERT_NE(c, nullptr) << name;
        screen().tapAt(ScreenDriver::centreOf(*c));
        screen().wait(0.2);
    }
    bool isShown(std::string_view name) {
        const auto names = screen().shown();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    void open(std::string_view name, PanelParams params = {}) {
        screen().open(name, std::move(params));
        screen().wait(0.4);
    }
    // Runs the callback and stores nothing itself. A test whose reply would change coupons or the
    // investment record writes those first, so that the callback finds them in place.
    void answer(RecordedRequest& r, const Value& reply) {
        r.callback(RpcRet{}, reply);
        screen().wait(0.2);
    }
};

// Sold out, too few coupons, the gold row, an ordinary row.
constexpr const char* kRows = R"([
    {"gid": 101, "bonus": [{"cat": 1, "gid": 1004, "num": 2}], "material": [{"cat": 1, "gid": 1118, "num": 5}],
     "cnt_max": 3, "cnt_use": 3},
    {"gid": 102, "bonus": [{"cat": 1, "gid": 9502, "num": 5}], "material": [{"cat": 1, "gid": 1118, "num": 50}],
     "cnt_max": 3, "cnt_use": 1},
    {"gid": 117, "bonus": [{"cat": 2, "gid": 0, "num": 20}], "material": [{"cat": 1, "gid": 1118, "num": 1}]},
    {"gid": 103, "bonus": [{"cat": 1, "gid": 1003, "num": 100}], "material": [{"cat": 1, "gid": 1118, "num": 5}]}
])";

TEST_F(EventScreens, TheHolidayListShowsEachRowsStateAndExchangesOnceOrOpensTheGoldPopup) {
    // 40 lies between the costs: it pays for the rows of 5 and 1 but not for the one of 50.
    coupons(40);
    holiday(kRows);
    open("thanksgiving");
    EXPECT_EQ(screen().text("thanksgiving/icNum"), "40");
    EXPECT_EQ(screen().text("thanksgiving/label01"), lan("道具掉落倒计时") + ": " + lan("已结束"));
    EXPECT_NE(screen().text("thanksgiving/label02"), lan("活动结束倒计时") + ": ") << "the event still runs";

    // Row 101 has used 3 of its 3 exchanges, so the sold-out mark replaces both the button and the
    // count.
    eng::Node* soldOut = row("thanksgiving/pnlTableView1", 0, "pnlTks01");
    EXPECT_TRUE(shownIn(soldOut, "nodeNone"));
    EXPECT_FALSE(shownIn(soldOut, "nodeExchangeBtn"));
    EXPECT_FALSE(shownIn(soldOut, "nodeCount"));
    // Row 102 has 3 - 1 = 2 exchanges left and keeps its button, greyed only for want of coupons.
    eng::Node* dear = row("thanksgiving/pnlTableView1", 1, "pnlTks01");
    EXPECT_TRUE(shownIn(dear, "nodeExchangeBtn"));
    EXPECT_FALSE(touchableIn(dear, "nodeExchangeBtn")) << "50 coupons cost, 40 held";
    EXPECT_EQ(textIn(dear, "nodeCount"), game().panelContext.text.lan("可兑换{1}次", {Value(int64_t{2})}));
    tapIn(dear, "nodeExchangeBtn");
    EXPECT_TRUE(sent("ReqEvtExchange").empty()) << "a greyed button does not react";

    tapIn(row("thanksgiving/pnlTableView1", 2, "pnlTks01"), "nodeExchangeBtn");
    EXPECT_TRUE(sent("ReqEvtExchange").empty()) << "row 117 sends nothing itself";
    ASSERT_TRUE(isShown("exchangeGold"));
    // The popup starts at the most the coupons allow, one coupon a unit: 40 times 20 gold.
    EXPECT_EQ(screen().text("exchangeGold/lblGetNum"), "800") << "40 units of 20";
    game().pnlMgr.close("exchangeGold", true);
    screen().wait(0.3);

    tapIn(row("thanksgiving/pnlTableView1", 3, "pnlTks01"), "nodeExchangeBtn");
    auto asked = sent("ReqEvtExchange");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->msg.getInt("gid"), 103);
    EXPECT_EQ(asked[0]->msg.getInt("cnt"), 1);
    // One exchange of row 103 costs 5, so 40 becomes 35 before the reply is handled.
    coupons(35);
    answer(*asked[0],
           test::V(R"({"drops": {"details": [{"cat": 1, "gid": 1003, "num": 100}]}, "cnt_use": 1})"));
    EXPECT_TRUE(isShown("commonGet"));
    EXPECT_EQ(screen().text("thanksgiving/icNum"), "35") << "refilled after the reply";
    // Row 103 came without a cnt_use; the 1 from the reply is written into its stored row, the
    // fourth counting from 1.
    EXPECT_EQ(game().data.get("activity", "exchange").getTable("item").get(4).getInt("cnt_use"), 1);
}

// Nobody calls the list after the gold popup's exchange or a push: what they store is all it needs. Once the
// list has closed, what it watched goes with it.
TEST_F(EventScreens, TheStoredExchangeAloneRefillsTheListAndNotOnceItHasClosed) {
    // The popup spends all 40 coupons, and the list behind it has to show that without being told.
    coupons(40);
    holiday(kRows);
    open("thanksgiving");
    tapIn(row("thanksgiving/pnlTableView1", 2, "pnlTks01"), "nodeExchangeBtn");
    ASSERT_TRUE(isShown("exchangeGold"));
    screen().wait(0.4);
    ASSERT_TRUE(screen().tap("exchangeGold/btn01_a"));
    screen().wait(0.2);
    auto asked = sent("ReqEvtExchange");
    ASSERT_EQ(asked.size(), 1u);
    coupons(0);  // as storing the reply writes it
    // The reply has no drops, and the popup closes all the same.
    answer(*asked[0], test::V(R"({"cnt_use": 40})"));
    EXPECT_FALSE(isShown("exchangeGold"));
    EXPECT_EQ(screen().text("thanksgiving/icNum"), "0") << "refilled from the store";
    EXPECT_FALSE(touchableIn(row("thanksgiving/pnlTableView1", 3, "pnlTks01"), "nodeExchangeBtn"))
        << "row 103 costs 5, none held";

    // Written with no request and no handler call, as a push would do. 12 covers the 5 of row 103,
    // so its button comes back too.
    coupons(12);
    screen().wait(0.1);
    EXPECT_EQ(screen().text("thanksgiving/icNum"), "12") << "a pushed count alone refills it";
    EXPECT_TRUE(touchableIn(row("thanksgiving/pnlTableView1", 3, "pnlTks01"), "nodeExchangeBtn"));

    game().pnlMgr.close("thanksgiving", true);
    screen().wait(0.3);
    // A closed panel may be kept or gone. If it is kept it must own nothing more, or the old watch
    // would still react to later writes.
    if (Panel* kept = game().pnlMgr.isExist("thanksgiving")) {
        EXPECT_EQ(kept->ownedCount(), 0u) << "the list's watch goes at its close";
    }
    // The same records the list was watching change again, now that it is closed.
    coupons(5);
    holiday(kRows);
    screen().wait(0.3);
    EXPECT_EQ(test::errorReports(host), 0u) << "a write after the close reaches nothing";
}

TEST_F(EventScreens, TheGoldExchangeCountsOneCouponAUnitAndSendsOnlyWithCoupons) {
    const PanelParams gold(test::V(R"({"item": {"cat": 2, "gid": 0, "num": 20}})"));
    holiday(kRows);
    // 37 coupons at 20 gold each make the 740 shown at opening.
    coupons(37);
    open("exchangeGold", gold);
    EXPECT_EQ(screen().text("exchangeGold/lblUseNum"), "37");
    EXPECT_EQ(screen().text("exchangeGold/lblCost_a"), "37/37");
    EXPECT_EQ(screen().text("exchangeGold/lblGetNum"), "740");
    ASSERT_TRUE(screen().tap("exchangeGold/reduceBtn"));
    screen().wait(0.2);
    EXPECT_EQ(screen().text("exchangeGold/lblUseNum"), "36");
    // From 36 the first tap gives 37 and the second has no effect, since the coupons held are the
    // upper limit.
    ASSERT_TRUE(screen().tap("exchangeGold/addBtn"));
    ASSERT_TRUE(screen().tap("exchangeGold/addBtn"));
    screen().wait(0.2);
    EXPECT_EQ(screen().text("exchangeGold/lblUseNum"), "37") << "not above the coupons held";
    ASSERT_TRUE(screen().tap("exchangeGold/btn01_a"));
    screen().wait(0.2);
    auto asked = sent("ReqEvtExchange");
    ASSERT_EQ(asked.size(), 1u);
    // The popup was opened with a bonus item only, so the gid 117 in the request is its own.
    EXPECT_EQ(asked[0]->msg.getInt("gid"), 117);
    EXPECT_EQ(asked[0]->msg.getInt("cnt"), 37);
    answer(*asked[0],
           test::V(R"({"drops": {"details": [{"cat": 2, "gid": 0, "num": 740}]}, "cnt_use": 37})"));
    EXPECT_FALSE(isShown("exchangeGold")) << "closed after the exchange";
    EXPECT_TRUE(isShown("commonGet"));
    // Row 117 is the third stored row, and its used count becomes the 37 of the reply.
    EXPECT_EQ(game().data.get("activity", "exchange").getTable("item").get(3).getInt("cnt_use"), 37);
    game().pnlMgr.close("commonGet", true);
    screen().wait(0.3);

    // Cleared so that the empty list at the end speaks for the second opening alone.
    recorder.sent.clear();
    // With no coupons the count starts at 0, and the button answers with a tip instead of a
    // request.
    coupons(0);
    open("exchangeGold", gold);
    EXPECT_EQ(screen().text("exchangeGold/lblCost_a"), "0/0");
    EXPECT_EQ(screen().text("exchangeGold/lblGetNum"), "0");
    ASSERT_TRUE(screen().tap("exchangeGold/btn01_a"));
    screen().wait(0.2);
    EXPECT_TRUE(sent("ReqEvtExchange").empty()) << "no exchange of 0 units";
    EXPECT_FALSE(toast().empty()) << "the not-enough tip";
}

TEST_F(EventScreens, ASourceEndingWhileShownLosesItsGoAndAGoClosesTheEventScreensFirst) {
    holiday("[]");
    game().data.set("activity", "topup", test::V(fmt::format(R"({{"end_time": {}}})", now() + 3000)));
    // Replaces the ended drops from holiday with some that have two seconds left. The two waits of
    // 0.4 s before the first look leave time on the clock, so the Go button is still there.
    game().data.set("activity", "drops_block",
                    test::V(fmt::format(R"({{"effective_time": {}}})", now() + 2)));
    open("thanksgiving");
    ASSERT_TRUE(screen().tap("thanksgiving/moreBtn"));
    screen().wait(0.4);
    ASSERT_TRUE(isShown("activityGetPop"));
    const char* list = "activityGetPop/pnlTableView1";
    // The row is kept across the wait: the countdown changes this same node when it runs out,
    // without the list being built again.
    eng::Node* idle = row(list, 1, "item1", "myTableView1");
    EXPECT_EQ(textIn(row(list, 0, "item1", "myTableView1"), "nodeTit"), lan("活动礼包"));
    EXPECT_TRUE(shownIn(idle, "nodeGo"));
    eng::Node* daily = row(list, 2, "item1", "myTableView1");
    EXPECT_EQ(textIn(daily, "nodeLabel"), lan("已结束")) << "an absent record reads end time 0";
    EXPECT_FALSE(shownIn(daily, "nodeGo"));
    // Carries the clock well past the end of the drops, so at least one tick has seen it.
    screen().wait(3.2);
    EXPECT_EQ(textIn(idle, "nodeLabel"), lan("已结束")) << "the idle drops count to effective_time";
    EXPECT_FALSE(shownIn(idle, "nodeGo"));

    // The top-up record still has most of its 3000 s, so this row kept its Go. The jump closes the
    // popup and the event screen under it before the shop opens.
    tapIn(row(list, 0, "item1", "myTableView1"), "nodeGo");
    screen().wait(0.5);
    EXPECT_FALSE(isShown("activityGetPop"));
    EXPECT_FALSE(isShown("thanksgiving"));
    EXPECT_TRUE(isShown("mallGiftTime")) << "the gift packs of row 1";
}

struct InvestScreens : EventScreens {
    // Stores the player's investment state: the level, the points gathered towards the next one,
    // and the money left to invest. It runs for another 100 s, longer than these tests wait.
    void record(int64_t level, int64_t point, int64_t money) {
        game().data.setType(
            "investUser", "info",
            test::V(fmt::format(R"({{"thread": 1, "level": {}, "point": {}, "money": {}, "expired": {}}})",
                                level, point, money, now() + 100)));
    }
};

TEST_F(InvestScreens, GoalsAreSortedByStateAndTheLevelPastSixUsesTheRepeatingRow) {
    // Level 9 is past the six levels with rows of their own, so the goal of 150 comes from the
    // repeating row. 49 is one short of an investment; in the next test one takes 120 down to 70.
    record(9, 40, 49);
    open("businessInvest");
    auto query = sent("ReqEvtInvest");
    // Opening the screen asks for the goals by itself with action 0; investing sends action 1.
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0]->msg.getInt("action"), 0);
    // The reply is deliberately out of order: complete, not started, in progress and one unknown
    // id. The list must show 3102, 3111 and 3101 and drop 9999.
    answer(*query[0], test::V(R"({"task": [{"task_id": 3101, "get_point": 1, "use_point": 1},
                                         {"task_id": 3111, "get_point": 0},
                                         {"task_id": 3102, "get_point": 20, "use_point": 20},
                                         {"task_id": 9999, "get_point": 1}]})"));
    EXPECT_EQ(screen().text("businessInvest/lvTitle"),
              game().panelContext.text.lan("商业等级{1}", {Value(int64_t{9})}));
    EXPECT_EQ(screen().text("businessInvest/label"), lan("商业值") + "(40/150)");
    const char* list = "businessInvest/pnlTableView1";
    EXPECT_TRUE(shownIn(row(list, 0, "pnl01"), "nodeGoBtn"));
    EXPECT_EQ(textIn(row(list, 0, "pnl01"), "nodeLabel02"),
              game().panelContext.text.lan("已获得{1}投资点", {Value(int64_t{2})}))
        << "3102 in progress first: 20 of it paid, 1 point a 10";
    EXPECT_EQ(textIn(row(list, 1, "pnl01"), "nodeTarget").rfind("(0/", 0), 0u) << "3111 not started";
    eng::Node* done = row(list, 2, "pnl01");
    EXPECT_TRUE(shownIn(done, "nodeComplete")) << "3101 complete, last";
    EXPECT_FALSE(shownIn(done, "nodeGoBtn"));
    EXPECT_EQ(row(list, 3, "pnl01"), nullptr) << "a goal without a row is left out";
    EXPECT_FALSE(screen().visible("businessInvest/imgRedPoint_c"));

    ASSERT_TRUE(screen().tap("businessInvest/investBtn"));
    screen().wait(0.2);
    // Still the one query from the opening.
    EXPECT_EQ(sent("ReqEvtInvest").size(), 1u) << "49 points are not enough";
    EXPECT_EQ(toast(), lan("投资点不足"));

    ASSERT_TRUE(screen().tap("businessInvest/rewardView"));
    screen().wait(0.4);
    ASSERT_TRUE(isShown("giftMorePop"));
    game().pnlMgr.close("giftMorePop", true);
    screen().wait(0.3);

    // Goal 3102's jump closes the event screens, then the task page.
    tapIn(row(list, 0, "pnl01"), "nodeGoBtn");
    screen().wait(0.3);
    EXPECT_FALSE(isShown("businessInvest"));
}

TEST_F(InvestScreens, AnInvestmentReachingALevelShowsItFullUntilTheRewardClosesAndTheButtonRevivesAtOpening) {
    // 300 of the 350 points that level 1 needs, so one investment of 50 completes it exactly.
    record(1, 300, 120);
    open("businessInvest");
    answer(*sent("ReqEvtInvest")[0], test::V(R"({"task": []})"));
    EXPECT_EQ(screen().text("businessInvest/number01"), "120");
    ASSERT_TRUE(screen().tap("businessInvest/investBtn"));
    screen().wait(0.2);
    auto asked = sent("ReqEvtInvest");
    // Entry 0 is the query sent at opening and entry 1 the investment.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1]->msg.getInt("action"), 1);
    auto* btn = dynamic_cast<eng::Widget*>(screen().find("businessInvest/investBtn"));
    ASSERT_NE(btn, nullptr);
    EXPECT_FALSE(btn->isTouchEnabled()) << "one investment in flight";
    // The store already says level 2 with 0 points when the reply arrives, so the full bar of
    // level 1 checked below cannot come straight from the record.
    record(2, 0, 70);
    answer(*asked[1], test::V(R"({"task": [], "drops": {"details": [{"cat": 2, "gid": 0, "num": 300}]}})"));
    ASSERT_TRUE(isShown("commonGet"));
    EXPECT_EQ(screen().text("businessInvest/label"), lan("商业值") + "(350/350)")
        << "the level just completed";
    // The money drops at once, while level and bar wait for the reward to close.
    EXPECT_EQ(screen().text("businessInvest/number01"), "70");
    EXPECT_EQ(screen().text("businessInvest/lvTitle"),
              game().panelContext.text.lan("商业等级{1}", {Value(int64_t{1})}));
    screen().wait(1.2);
    // Closing the reward through its handler is what lets the screen catch up: the toast, the bar
    // of level 2 at 0 of 500, and a live button.
    game().panelContext.otherHandler.call("commonGet_close");
    screen().wait(0.4);
    EXPECT_FALSE(isShown("commonGet"));
    EXPECT_EQ(toast(), lan("商业等级提升"));
    EXPECT_EQ(screen().text("businessInvest/label"), lan("商业值") + "(0/500)");
    EXPECT_TRUE(btn->isTouchEnabled());

    // A reply that never comes while the panel is closed does not leave the button dead.
    record(2, 0, 70);
    ASSERT_TRUE(screen().tap("businessInvest/investBtn"));
    screen().wait(0.2);
    EXPECT_FALSE(btn->isTouchEnabled());
    // The investment is left unanswered, so only the new opening can bring the button back.
    game().pnlMgr.close("businessInvest", true);
    screen().wait(0.3);
    open("businessInvest");
    // Looked up again after the reopening, so that the check does not rest on the earlier pointer.
    btn = dynamic_cast<eng::Widget*>(screen().find("businessInvest/investBtn"));
    ASSERT_NE(btn, nullptr);
    EXPECT_TRUE(btn->isTouchEnabled());
}

// At level L the rows before L are marked: level 4 marks 1 to 3 and level 6 marks 1 to 5. The
// sixth row repeats and is marked once the level is past 6.
TEST_F(InvestScreens, TheLevelRewardListMarksPassedLevelsAndCountsTheRepeatingOne) {
    struct Case {
        int64_t level;
        std::vector<bool> marks;  // rows 1 to 6
    };
    for (const Case& c :
         {Case{1, {false, false, false, false, false, false}},
          Case{4, {true, true, true, false, false, false}}, Case{6, {true, true, true, true, true, false}},
          Case{9, {true, true, true, true, true, true}}}) {
        record(c.level, 0, 0);
        open("businessRwdView");
        for (size_t i = 0; i < c.marks.size(); ++i) {
            if (i == 4) {
                // The last rows are built once scrolled into view.
                AnimatedTableView* t = table("businessRwdView/pnlTableView1");
                ASSERT_NE(t, nullptr);
                // Scrolls to the end once, at the fifth row; the sixth is then in view as well.
                t->setContentOffset(t->maxContainerOffset());
                screen().wait(0.2);
            }
            EXPECT_EQ(shownIn(row("businessRwdView/pnlTableView1", i, "pnl01"), "have"), c.marks[i])
                << "level " << c.level << " row " << i + 1;
        }
        // Level 9 has taken the repeating reward 9 - 6 = 3 times, and its title reads "6+" in
        // place of one level.
        if (c.level == 9) {
            eng::Node* loop = row("businessRwdView/pnlTableView1", 5, "pnl01");
            EXPECT_EQ(textIn(loop, "have"), game().panelContext.text.lan("已领取{1}次", {Value(int64_t{3})}));
            EXPECT_EQ(textIn(loop, "nodeTarget"),
                      game().panelContext.text.lan("商业等级{1}奖励", {Value(std::string("6+"))}));
        }
        // Closed for each level, so that the next opening builds its marks from the record just
        // written.
        game().pnlMgr.close("businessRwdView", true);
        screen().wait(0.3);
    }
}

}  // namespace
}  // namespace zq
