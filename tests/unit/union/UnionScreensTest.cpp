// The union's screens over a whole game with real touches and recorded requests: the home from a detail
// record (texts, the top level, buttons by rank, red dots, its hooks), the level-up popup, the boss pages
// (swipes, arrows, the button's texts and toasts, the countdown on the virtual clock, the reward preview)
// and the kill log.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/app/GameWiring.h"
#include "game/core/Define.h"
#include "game/net/api/RecordingSink.h"
#include "game/rules/UnionRules.h"
#include "game/ui/ScreenDriver.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/RecordingScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// Runs the union screens inside a whole game and checks what they draw and which requests they
// send. A test first puts the rank, the stored union and the last seen level in place, then opens
// a panel and waits, so that its animations and timers run before texts and visibility are read.
// Replies are given by hand: the test takes the newest recorded request and calls its callback
// with the answer it wants. detail() fills the store as well as returning the record, so tests
// that open the boss pages or the kill log directly still call it first.
struct UnionScreens : test::RecordingScreenGame {
    void SetUp() override {
        test::RecordingScreenGame::SetUp();
        game().data.set("block", "clr_node", Value(int64_t{1031213}));  // the union's function opens here
    }
    // A reference into the live state, so a boss table assigned through it is what the boss pages
    // read when they next open.
    MyAlly& ally() { return game().wiring()->net().noticeApi.state().myAlly; }
    // The detail of a union of `level` as the store keeps it and the home is opened with.
    Value detail(int64_t level, int64_t point, std::string_view bbs) {
        // The record is spliced together as JSON text and bbs goes in unescaped, so a caller must
        // write the JSON escapes itself. A quote mark in bbs would end the string early and break
        // the record.
        const Value d =
            V(R"({"ally":{"ally":{"ally_id":77,"level":)" + std::to_string(level) +
              R"(,"name":"Crew","flag":"ABC","avatar":3,"language":1},"bbs":")" + std::string(bbs) +
              R"("},"point":)" + std::to_string(point) + R"(,"members":[1,2,9],"activity":1200})");
        // The boss pages and the kill log are opened without this record and take the union from
        // the store, so the six fields are copied there too. They sit two levels down, under ally
        // and then ally again.
        for (const char* f : {"ally_id", "level", "name", "flag", "avatar", "language"})
            game().data.set("my_ally", f, d.get("ally").get("ally").get(f));
        // The activity lies beside the inner ally record, not in it, so the loop above does not
        // reach it.
        game().data.set("my_ally", "activity", Value(int64_t{1200}));
        return d;
    }
    bool isShown(const char* panel) {
        const auto s = screen().shown();
        return std::find(s.begin(), s.end(), panel) != s.end();
    }
    // Walks the tree depth first and appends each match to out, hidden nodes included. It does not
    // clear out, and it leaves the choice by tag and visibility to the caller.
    static void named(eng::Node& n, std::string_view name, std::vector<eng::Node*>& out) {
        if (n.getName() == name) out.push_back(&n);
        for (const auto& c : n.getChildren()) named(*c, name, out);
    }
};

TEST_F(UnionScreens, TheHomeDrawsTheDetailAndShowsTheButtonsByRank) {
    rank(1);
    // The last visit saw union 77 at level 10, the level the detail has too, so this is no rise
    // and unionUp must stay away. It has to be set before the home opens, because the opening
    // compares the two.
    game().runtime.userDefault.setStringForKey("unionNameAndLevel", "77:10");
    // Two layers of escapes: the C++ literal is a, two backslashes, n, b; the JSON parser makes
    // that one backslash and an n. The notice must show those two characters and not a line break.
    screen().open("unionMain", PanelParams(detail(10, 55, "a\\\\nb")));
    screen().wait(0.5);
    EXPECT_EQ(screen().text("unionMain/lblTitle"), lan("联盟"));
    EXPECT_EQ(screen().text("unionMain/lblName"), "[ABC]Crew");
    EXPECT_EQ(screen().text("unionMain/lblLevel"), "lv.10");
    // The 55 points are not drawn here; below the top level the same label shows points against
    // the next threshold, as in the next test.
    EXPECT_EQ(screen().text("unionMain/lblExp"), lan("满级")) << "the top level";
    // The members list holds a count for each rank and the label adds them up: 1 + 2 + 9 = 12.
    EXPECT_EQ(screen().text("unionMain/lblMembers"), "12/75");
    EXPECT_EQ(screen().text("unionMain/lblActivity"), "1200");
    EXPECT_EQ(screen().text("unionMain/sv_lab").value_or(""), "a\\nb") << "kept as typed";
    EXPECT_FALSE(screen().visible("unionMain/mail")) << "a member sends no union mail";
    EXPECT_TRUE(screen().visible("unionMain/noticeEdit"));
    EXPECT_TRUE(screen().visible("unionMain/redPoint1")) << "the first boss has not started";
    EXPECT_FALSE(screen().visible("unionMain/redPoint3")) << "the union shop has no dot";
    EXPECT_FALSE(screen().visible("unionMain/redPoint2")) << "members approve nothing";
    EXPECT_FALSE(isShown("unionUp"));

    // The hooks: the activity falls by the opening's cost and never below 0; a push redraws from a fresh
    // detail.
    game().runtime.otherHandler.call("unionMain_update_activity", Value(int64_t{1000}));
    EXPECT_EQ(screen().text("unionMain/lblActivity"), "200");
    // 1200 less 1000 left 200; a second 1000 would give -800, which is held at 0.
    game().runtime.otherHandler.call("unionMain_update_activity", Value(int64_t{1000}));
    EXPECT_EQ(screen().text("unionMain/lblActivity"), "0");
    // The refresh only sends a request. The home keeps its old texts until the reply below is
    // delivered.
    game().unionMgr.RefreshUnionMain();
    RecordedRequest* again = last("ReqGetAllyDetail");
    ASSERT_NE(again, nullptr);
    again->callback(RpcRet{}, V(R"({"detail":{"ally":{"ally":{"ally_id":77,"level":10}},"bbs":"x"}})"));
    screen().wait(0.1);
    EXPECT_EQ(screen().text("unionMain/sv_lab").value_or(""), lan("盟主很懒，没都没留下"))
        << "a notice of one byte is none";

    // The rank and the number of waiting applications both change while the home is open. The dot
    // follows only when the reminds hook is called, so both must be set before that call.
    rank(UnionRangeCfg.SENDMAIL);
    game().unionMgr.reminds.APPLY = 2;
    game().runtime.otherHandler.call("unionMain_updateReminds", Value(int64_t{0}));
    EXPECT_TRUE(screen().visible("unionMain/redPoint2"));

    ASSERT_TRUE(screen().tap("unionMain/entry1"));
    screen().wait(0.5);
    EXPECT_TRUE(isShown("unionBoss"));
    // The boss panel lies over the home and is closed first, so that back() then acts on the home
    // itself.
    game().pnlMgr.close("unionBoss");
    screen().back();
    screen().wait(0.5);
    EXPECT_FALSE(isShown("unionMain"));
    // The hooks are registered by name in the game's runtime, outside the panel. One left behind
    // could still be called after the home has gone.
    EXPECT_FALSE(game().runtime.otherHandler.has("unionMain_refreshUI")) << "its hooks go with it";
}

TEST_F(UnionScreens, ARiseSinceTheLastVisitShowsOnePopupOfTheNewLevel) {
    rank(1);
    // Level 2 at the last visit and 4 now is a rise of two levels, yet one popup appears and it
    // shows level 4.
    game().runtime.userDefault.setStringForKey("unionNameAndLevel", "77:2");
    screen().open("unionMain", PanelParams(detail(4, 100, "hello")));
    screen().wait(0.5);
    EXPECT_EQ(screen().text("unionMain/lblExp"), "100/135000");
    ASSERT_TRUE(isShown("unionUp"));
    EXPECT_EQ(screen().text("unionUp/layerBg/pnlRows/row1/lblNum"), "4");
    EXPECT_EQ(screen().text("unionUp/layerBg/pnlRows/row2/lblNum"), "45");
    EXPECT_FALSE(screen().visible("unionUp/layerBg/pnlRows/row3/imgArrow")) << "3 officers at level 3 and 4";
    // The opening writes the new level back, so the same level at the next visit is no longer a
    // rise.
    EXPECT_EQ(game().runtime.userDefault.getStringForKey("unionNameAndLevel"), "77:4");
}

TEST_F(UnionScreens, TheBossPagesFollowTheRecordsTheRankAndTheSwipes) {
    rank(1);
    // Called for what it stores; the returned record is not needed. No boss record exists yet, so
    // page 1 offers a fight with the full count left and no countdown.
    detail(1, 0, "");
    screen().open("unionBoss");
    screen().wait(0.5);
    const std::string left = lan("剩余挑战次数");
    EXPECT_EQ(screen().text("unionBoss/btn01Text"), lan("挑战"));
    EXPECT_EQ(screen().text("unionBoss/count"),
              left + std::to_string(UnionBossOpenMaxCnt) + "/" + std::to_string(UnionBossOpenMaxCnt));
    EXPECT_FALSE(screen().visible("unionBoss/bossTime"));
    eng::Node* figure = screen().find("unionBoss/figure");
    ASSERT_NE(figure, nullptr) << "the boss's fight skeleton";
    EXPECT_TRUE(figure->isVisibleInTree());
    // The first boss's reward preview: a cell for each of its six Show gifts, built as they come into
    // view; the first cell (item 1033) shows its item's tip when tapped.
    auto* rewards = dynamic_cast<TableViewWithBar*>(screen().find("unionBoss/pnlTableView2/myTableView"));
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->params().TableViewConfig->CELL_NUM, 6);
    // The table keeps cells only for what is in view, so the first gift is looked up by its index
    // among the cells in use, not by its place in that list.
    eng::Node* first = nullptr;
    for (eng::TableViewCell* cell : rewards->tableView()->cellsInUse())
        if (cell->getIdx() == 0) first = cell->findChildByName("item");
    ASSERT_NE(first, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*first));
    screen().wait(0.3);
    EXPECT_TRUE(isShown("commonInfoTips")) << "the gift's tip";
    // The tip is closed before the swipes, which are meant for the page beneath it.
    game().pnlMgr.close("commonInfoTips");
    screen().wait(0.3);
    EXPECT_FALSE(dynamic_cast<eng::Widget*>(screen().find("unionBoss/prev"))->isTouchEnabled())
        << "no page before the first";

    // A swipe of 19 px stays; one of 21 px to the left goes to page 2.
    ASSERT_TRUE(screen().drag("unionBoss/touch", {-19, 0}));
    screen().wait(0.5);
    // The two pages have different button texts, so the button tells which page is showing.
    EXPECT_EQ(screen().text("unionBoss/btn01Text"), lan("挑战"));
    ASSERT_TRUE(screen().drag("unionBoss/touch", {-21, 0}));
    screen().wait(0.5);
    EXPECT_EQ(screen().text("unionBoss/btn01Text"), lan("未开启")) << "a member may not open it";
    EXPECT_FALSE(screen().visible("unionBoss/rewardBtn"));
    EXPECT_TRUE(screen().visible("unionBoss/logBtn"));
    EXPECT_TRUE(screen().visible("unionBoss/icon"));
    // The 1200 is the activity that detail() put in the store, set against the cost of opening the
    // boss.
    EXPECT_EQ(screen().text("unionBoss/number"), "1200/" + std::to_string(UnionBossOpenActivityNum));
    EXPECT_FALSE(dynamic_cast<eng::Widget*>(screen().find("unionBoss/next"))->isTouchEnabled())
        << "the last page";
    ASSERT_TRUE(screen().tap("unionBoss/btn01"));
    EXPECT_EQ(toast(), lan("开启权限不足"));
    // The refusal comes from the screen itself: the toast appears and no request is sent.
    EXPECT_EQ(last("ReqAllyBossOpen"), nullptr);
    game().pnlMgr.close("unionBoss");
    screen().wait(0.5);

    // An officer opens it; a live first boss counts down on the virtual clock.
    rank(UnionRangeCfg.BOSS);
    const auto now = static_cast<int64_t>(game().getServerTime());
    Value bosses = Value::newTable();
    // The table is keyed by slot, and slot 1 has used 3 of its 3 fights, so none is left. The end
    // lies 3 seconds ahead of the server time the game itself reports, which keeps the countdown
    // independent of the real clock.
    bosses.set(1, V(R"({"slot":1,"boss":1001,"max_fight":3,"has_fight":3,"expired":)" +
                    std::to_string(now + 3) + "}"));
    ally().boss = bosses;
    screen().open("unionBoss");
    // A short wait on purpose: the boss must still have most of its 3 seconds when the countdown
    // is checked.
    screen().wait(0.1);
    EXPECT_EQ(screen().text("unionBoss/btn01Text"), lan("今日次数已用完"));
    EXPECT_TRUE(screen().visible("unionBoss/bossTime"));
    ASSERT_TRUE(screen().tap("unionBoss/btn01"));
    EXPECT_EQ(toast(), lan("挑战次数不足"));
    // With the 0.1 seconds above this makes 4.1 seconds, past the end at 3.
    screen().wait(4);
    EXPECT_FALSE(screen().visible("unionBoss/bossTime")) << "the time is over";
    EXPECT_EQ(screen().text("unionBoss/btn01Text"), lan("今日次数已用完")) << "until the record changes";

    ASSERT_TRUE(screen().tap("unionBoss/next"));
    screen().wait(0.5);
    EXPECT_EQ(screen().text("unionBoss/btn01Text"), lan("开启"));
    ASSERT_TRUE(screen().tap("unionBoss/btn01"));
    RecordedRequest* open = last("ReqAllyBossOpen");
    ASSERT_NE(open, nullptr);
    // The second page stands for slot 2, and the request names the slot, not the boss.
    EXPECT_EQ(open->msg.getInt("slot"), 2);
    // An empty table with a good return code is enough for the success toast; the screen needs no
    // field from the reply.
    open->callback(RpcRet{}, V("{}"));
    EXPECT_EQ(toast(), lan("联盟BOSS开启成功"));
}

TEST_F(UnionScreens, TheKillLogKeepsTheServersOrderAndOpensAFightsStatistics) {
    rank(1);
    // Stores the union's flag, which the rows show as [ABC]; the log's own entries carry no flag.
    detail(1, 0, "");
    // The second player has an empty name and is shown under the translated default name. The idx
    // values 4 and 9 are not row numbers, which matters for the tap below.
    screen().open("unionBossLog", PanelParams(V(R"({"slot":1,"data":[
        {"idx":4,"user":{"user_id":5,"name":"Lead","usr_lvl":30},"score":123456789},
        {"idx":9,"user":{"user_id":6,"name":""},"score":300}]})")));
    screen().wait(2);
    EXPECT_FALSE(screen().visible("unionBossLog/cmnTipBg"));
    const auto texts = screen().shownTexts();
    // The position of a text among those shown. An absent text gets the list's size, so a missing
    // "Lead" fails the order check.
    const auto at = [&](const std::string& s) {
        return std::find(texts.begin(), texts.end(), s) - texts.begin();
    };
    EXPECT_LT(at("Lead"), at(lan("新玩家"))) << "rows in the server's order";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "[ABC]"), texts.end());
    // The rows are built by the screen itself, apart from its panel: their layout texts are translated too.
    for (const char* source : {"伤害", "详情"}) {
        // If the translation equalled its source, the two checks below would contradict each
        // other, so this is asserted first.
        ASSERT_NE(lan(source), source) << "the screens run in a language other than the source one";
        EXPECT_NE(std::find(texts.begin(), texts.end(), lan(source)), texts.end()) << source;
        EXPECT_EQ(std::find(texts.begin(), texts.end(), source), texts.end()) << source;
    }
    eng::Node* details = nullptr;
    std::vector<eng::Node*> all;
    named(*screen().find("unionBossLog"), "details", all);
    // Rows repeat the name "details", and each button's tag is the idx of its log entry. Tag 4
    // therefore picks Lead's row wherever it is drawn; hidden nodes are passed over.
    for (eng::Node* n : all)
        if (n->getTag() == 4 && n->isVisible()) details = n;
    ASSERT_NE(details, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*details));
    RecordedRequest* report = last("ReqAllyBossAction");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->msg.getInt("action"), 3);
    // The request carries the entry's idx, 4, and not the row's position, so the server finds the
    // right fight.
    EXPECT_EQ(report->msg.getInt("seqno"), 4);
    report->callback(RpcRet{}, V(R"({"report":{"version":1,"result":1}})"));
    screen().wait(0.5);
    EXPECT_TRUE(isShown("battleStatics"));
    // The statistics open over the log, which stays in place beneath them.
    EXPECT_TRUE(isShown("unionBossLog"));

    game().pnlMgr.close("battleStatics");
    game().pnlMgr.close("unionBossLog");
    screen().wait(0.5);
    // The record has no data field at all, unlike one with an empty list, and must still lead to
    // the empty tip.
    screen().open("unionBossLog", PanelParams(V(R"({"slot":2})")));
    screen().wait(0.5);
    EXPECT_TRUE(screen().visible("unionBossLog/cmnTipBg")) << "an absent log is empty";
}

}  // namespace
}  // namespace zq
