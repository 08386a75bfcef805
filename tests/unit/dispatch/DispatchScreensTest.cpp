// The dispatch panels over a whole game with real touches: the board's row timers on the virtual clock
// (done in place, a lapsing offer dropped), the claim and the level-up popup, the paid refresh and the
// level page or the top level's toast; the assignment's drawers, camp tabs kept equal, slot taps, the
// automatic pick and the send; the lending slots' take-back hold and the lend.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Shipped rows: 630201 personal, 1 hero, 3 stars, 3600 s; 630202 personal, 2 heroes; 630211 team, 2
// heroes, 2 of 3 stars. Heroes: 1010102 camp 1 3 stars (code 101), 1010202 camp 1 3 stars (code 102),
// 1020202 camp 2 3 stars, 1020201 camp 2 2 stars.
struct DispatchScreens : test::ScreenGame {
    // Catches the requests that would otherwise go to the server. No reply comes by itself; a test
    // gives it through answer(), so the state between request and reply can be examined.
    RecordingRequestSink recorder;

    // The base has to set up first, because game() is used right after. Every test starts at level
    // 1, with op_time 5000 seconds ahead, far beyond the few seconds these tests wait.
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        game().data.set("taskDispatchInfo", "level", Value(int64_t{1}));
        game().data.set("taskDispatchInfo", "op_time", Value(now() + 5000));
    }
    // Server time cut to whole seconds, the form in which the missions' expired field is written.
    int64_t now() { return static_cast<int64_t>(game().getServerTime()); }
    // Here expired is an absolute time, unlike the offset in the rules tests. Doubled braces are
    // how fmt writes a single brace. The camps are passed as JSON text; the two-hero team missions
    // give [1, 1].
    void mission(const char* field, int64_t seqno, int64_t taskId, int64_t status, int64_t expired,
                 std::string_view camps = "[1]") {
        game().data.set(field, seqno,
                        test::V(fmt::format(R"({{"seqno": {}, "task_id": {}, "status": {}, "expired": {}, "hero": {},
                                               "bonus": {{"cat": 1, "gid": 1001, "num": 500}}}})",
                                            seqno, taskId, status, expired, camps)));
    }
    void hero(int64_t seqno, int64_t gid, int64_t level = 10) {
        game().data.set("my_hero", seqno,
                        Value::record({{"seqno", Value(seqno)}, {"gid", Value(gid)}, {"level", Value(level)}}));
    }
    // Returns pointers to the recorder's own entries, not copies, so that answer() can run the
    // callback stored with the request.
    std::vector<RecordedRequest*> sent(std::string_view name) {
        std::vector<RecordedRequest*> out;
        for (auto& r : recorder.sent)
            if (r.name == name) out.push_back(&r);
        return out;
    }
    // Replies with a default RpcRet and gives the screen a moment to react. Data that the server
    // would push along with the reply has to be set before this call, since the callback runs at
    // once.
    void answer(RecordedRequest& r, const Value& reply) {
        r.callback(RpcRet{}, reply);
        screen().wait(0.05);
    }
    bool isShown(std::string_view name) {
        const auto names = screen().shown();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    void openBoard() {
        screen().open("taskDispatch");
        screen().wait(0.5);
    }
    // Gives the content node of a board row, counted from 0, or null when the list, the cell or
    // its content is not there. The tests use that null as proof that the board has no such row.
    eng::Node* row(size_t idx) {
        eng::Node* list = screen().find("taskDispatch/myTableView");
        auto* view = list ? dynamic_cast<TableViewWithBar*>(list) : nullptr;
        eng::TableViewCell* c = view ? view->tableView()->cellAtIndex(idx) : nullptr;
        return c ? c->findChildByName("pnl01_c") : nullptr;
    }
    // A missing node counts as not shown. An EXPECT_FALSE on it would thus also pass for a row
    // that does not exist, so a test should first make sure the row is there.
    static bool shownIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        return c && c->isVisible();
    }
    // Gives an empty string when the node is missing or is not a text, so a wrong name ends as a
    // failed comparison and not as a crash.
    static std::string textIn(eng::Node* n, std::string_view name) {
        auto* t = n ? dynamic_cast<eng::Text*>(n->findChildByName(name)) : nullptr;
        return t ? t->getString() : "";
    }
    // The ASSERT leaves only this helper, not the test that called it, and it needs a helper
    // returning void. The long wait lets the button accept the next press.
    void tapIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        ASSERT_NE(c, nullptr) << name;
        screen().tapAt(ScreenDriver::centreOf(*c));
        screen().wait(0.6);
    }
    void tap(std::string_view path) {
        ASSERT_TRUE(screen().tap(path)) << path;
        screen().wait(0.6);  // past the buttons' press interval
    }
    // Drawer 1 holds the player's own heroes and drawer 2 the friends'. The cells are looked up
    // anew on each call, as a tap on a camp tab changes which are there.
    std::vector<eng::Node*> grid(int k) { return gridCells(fmt::format("taskDispatchTaskPop/pnlTableView{}", k)); }
    // Aims at the hero's head, or at the middle of the cell when it has none. It waits only 0.1
    // seconds, as cells need no pause between presses; the lending test taps the same one twice in
    // a row.
    void tapCell(eng::Node* cell) {
        ASSERT_NE(cell, nullptr);
        eng::Node* head = cell->findChildByName("pnlHeadBag02");
        screen().tapAt(ScreenDriver::centreOf(head ? *head : *cell));
        screen().wait(0.1);
    }
    // Expected texts go through the same lookup as the game's own, so the comparisons do not
    // depend on the language in use.
    std::string lan(std::string_view s) { return game().text.lan(s); }
};

// A row changes in two ways when its time runs out. A running mission becomes claimable within the
// same row, while a lapsed team offer makes the board drop the row.
TEST_F(DispatchScreens, RowTimersTurnDoneInPlaceAndDropALapsingOffer) {
    mission("taskDispatchUser", 1, 630201, 1, now() + 2);
    mission("taskDispatchUser", 2, 630202, 0, 0);
    mission("taskDispatchTeam", 3, 630211, 0, now() + 2, "[1, 1]");
    mission("taskDispatchTeam", 4, 630211, 0, now() + 600, "[1, 1]");
    openBoard();
    ASSERT_TRUE(isShown("taskDispatch"));
    eng::Node* waiting = row(0);
    eng::Node* running = row(1);
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(shownIn(waiting, "btnSend_c")) << "waiting before running";
    // Puts 1 in place of the three characters {1}, giving the text for a task of one hour.
    EXPECT_EQ(textIn(waiting, "lblTime_c"), lan("任务时长:{1}小时").replace(lan("任务时长:{1}小时").find("{1}"), 3, "1"));
    EXPECT_TRUE(shownIn(running, "barBg_c"));
    EXPECT_FALSE(shownIn(running, "btnClaim_c"));
    EXPECT_FALSE(textIn(waiting, "lblName_c").empty()) << "the design row's name";
    // The mission ends within 2 seconds of being written, so this wait passes its end with more
    // than a second to spare for the row's timer.
    screen().wait(3.2);
    // Comparing the node itself shows that the row was updated and not rebuilt; a redraw with
    // equal content could not be told apart by its texts.
    EXPECT_EQ(row(1), running) << "the same row, not a redraw";
    EXPECT_TRUE(shownIn(running, "btnClaim_c")) << "done in place";
    EXPECT_FALSE(shownIn(running, "barBg_c"));

    // More than three seconds have gone by, so mission 3 has lapsed before its tab is ever drawn,
    // and mission 4 is the only row.
    tap("taskDispatch/nodeTop/tabMenu/ckTab2");
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(1), nullptr) << "the offer that lapsed is not shown";
    // now() has moved on, so this offer has a full 2 seconds again. It must be on the board first,
    // hence the refresh and the check for two rows, before the wait can show that the countdown
    // removes it.
    mission("taskDispatchTeam", 5, 630211, 0, now() + 2, "[1, 1]");
    game().runtime.otherHandler.call("taskDispatch_refresh", Value::record({{"isFirst", Value(true)}}));
    screen().wait(0.5);
    ASSERT_NE(row(1), nullptr) << "two offers";
    screen().wait(3.2);
    EXPECT_EQ(row(1), nullptr) << "its countdown reached zero and the board dropped it";
    EXPECT_TRUE(screen().visible("taskDispatch/btnAid"));
    EXPECT_FALSE(screen().visible("taskDispatch/btnRefresh"));
}

// The level rises from 1 to 8 in one claim. The popup is expected to show only the last step, 7 to
// 8, and the level button afterwards answers with a toast, 8 being the top level.
TEST_F(DispatchScreens, AClaimThatRaisesTheLevelOpensTheLevelUpAndTheLevelButtonKnowsTheTop) {
    mission("taskDispatchUser", 1, 630201, 1, now() - 10);
    openBoard();
    tap("taskDispatch/btnLevel");
    EXPECT_TRUE(isShown("taskDispatchLevelInfo"));
    EXPECT_EQ(screen().text("taskDispatchLevelInfo/lblUser").value_or(""), "0/5");
    // Level 1 unlocks two qualities, so the third label of the current level is hidden, while the
    // next level's third label names the one that level 2 adds.
    EXPECT_EQ(screen().text("taskDispatchLevelInfo/lblNow2").value_or(""), lan("稀有"));
    EXPECT_FALSE(screen().visible("taskDispatchLevelInfo/lblNow3"));
    EXPECT_EQ(screen().text("taskDispatchLevelInfo/lblNext3").value_or(""), lan("精英"));
    screen().back();
    screen().wait(0.4);

    tapIn(row(0), "btnClaim_c");
    auto claims = sent("ReqTaskDispatchAction");
    ASSERT_EQ(claims.size(), 1u);
    // Action 2 is the claim; the send in the next test uses 1. Category 1 stands for the personal
    // tab, as 2 does for the team tab.
    EXPECT_EQ(claims[0]->msg.getInt("action"), 2);
    EXPECT_EQ(claims[0]->msg.getInt("category"), 1);
    EXPECT_EQ(claims[0]->msg.getInt("seqno"), 1);
    // The claimed mission is removed and the level raised before the reply, and the reply itself
    // is empty. The panel can therefore learn of the new level only from the data, not from the
    // answer.
    game().data.set("taskDispatchUser", 1, Value());
    game().data.set("taskDispatchInfo", "level", Value(int64_t{8}));
    answer(*claims[0], test::V("{}"));
    screen().wait(0.4);
    EXPECT_TRUE(isShown("taskDispatchUp"));
    EXPECT_EQ(screen().text("taskDispatchUp/lblLvNext").value_or(""), "Lv.8") << "the last step only";
    EXPECT_EQ(screen().text("taskDispatchUp/lblLvNow").value_or(""), "Lv.7");
    EXPECT_TRUE(screen().visible("taskDispatch/pnlBlank")) << "the empty list's blank";
    screen().back();
    screen().wait(0.4);
    tap("taskDispatch/btnLevel");
    EXPECT_EQ(toast(), lan("派遣栏已满级"));
    EXPECT_FALSE(isShown("taskDispatchLevelInfo"));

    tap("taskDispatch/btnRefresh");
    EXPECT_TRUE(isShown("commonBuyNumber")) << "the paid refresh asks first";
}

TEST_F(DispatchScreens, TheAssignmentsDrawersTabsSlotsAutomaticPickAndSend) {
    // Three of the four own heroes have 3 stars and two are of camp 2. The mission asks for two
    // heroes of camp 1 and two with 3 stars, so the camp filter and the pick both have something
    // to leave out.
    hero(1, 1010102);
    hero(2, 1010202);
    hero(3, 1020202);
    hero(4, 1020201);
    Value lent = Value::newTable();  // keyed by hero number, as the push stores it
    lent.set(int64_t{9}, test::V(R"({"uuid": 9, "gid": 1010302, "level": 30})"));
    game().data.set("dispatchHeroList", 77, lent);
    mission("taskDispatchTeam", 3, 630211, 0, now() + 600, "[1, 1]");
    game().data.set("userPlus", 9768, test::V(R"({"val": 1})"));  // the automatic pick allowed
    screen().open("taskDispatchTaskPop", Value::record({{"mType", Value(int64_t{2})}, {"seqno", Value(int64_t{3})}}));
    screen().wait(0.5);
    ASSERT_TRUE(isShown("taskDispatchTaskPop"));
    EXPECT_TRUE(screen().visible("taskDispatchTaskPop/pnlSlot01"));
    EXPECT_TRUE(screen().visible("taskDispatchTaskPop/pnlSlot02"));
    EXPECT_FALSE(screen().visible("taskDispatchTaskPop/pnlSlot03"));
    EXPECT_TRUE(screen().visible("taskDispatchTaskPop/imgForce2")) << "a star entry and two camp entries";
    // No hero is chosen yet: the label shows the heroes with enough stars against the two that are
    // needed.
    EXPECT_EQ(screen().text("taskDispatchTaskPop/lblStarNeed").value_or(""), "0/2");

    tap("taskDispatchTaskPop/imgConfirmRight");
    EXPECT_EQ(toast(), lan("未满足派遣人数")) << "a grey send button still tells why";

    tap("taskDispatchTaskPop/btnAdd02");
    // On a team mission each slot has its own source: slot 1 takes an own hero and opens drawer 1,
    // slot 2 a lent one and opens drawer 2.
    EXPECT_TRUE(screen().visible("taskDispatchTaskPop/pnlBottom2")) << "slot 2 of a team mission: the friends";
    ASSERT_EQ(grid(2).size(), 1u);
    tapCell(grid(2)[0]);
    EXPECT_EQ(screen().text("taskDispatchTaskPop/lblStarNeed").value_or(""), "1/2") << toast();
    EXPECT_FALSE(screen().visible("taskDispatchTaskPop/btnAdd02")) << "the friend's hero in slot 2";
    tap("taskDispatchTaskPop/btnAdd01");
    EXPECT_TRUE(screen().visible("taskDispatchTaskPop/pnlBottom1"));
    EXPECT_FALSE(screen().visible("taskDispatchTaskPop/pnlBottom2")) << "replaced in place";
    ASSERT_EQ(grid(1).size(), 4u);
    // Camp 2 in one drawer filters both.
    tap("taskDispatchTaskPop/layerBg/pnlBottom1/menuArea1/ckTab2");
    // Heroes 3 and 4 are of camp 2 and stay. The friend's hero is of another camp, so its drawer
    // becomes empty although the tab was tapped in the other one.
    EXPECT_EQ(grid(1).size(), 2u);
    EXPECT_EQ(grid(2).size(), 0u) << "the friends' drawer follows";
    tap("taskDispatchTaskPop/layerBg/pnlBottom1/menuArea1/ckTab2");
    EXPECT_EQ(grid(1).size(), 4u) << "a second tap shows every camp";
    tapCell(grid(1)[0]);
    EXPECT_EQ(screen().text("taskDispatchTaskPop/lblStarNeed").value_or(""), "2/2");
    // The only slot for an own hero is filled, so another one is refused with the toast about the
    // limit.
    tapCell(grid(1)[1]);
    EXPECT_EQ(toast(), lan("已达上阵上限"));

    // A tap on a filled slot empties it and opens its drawer.
    tap("taskDispatchTaskPop/pnlSlot01");
    EXPECT_TRUE(screen().visible("taskDispatchTaskPop/btnAdd01"));

    ASSERT_TRUE(screen().visible("taskDispatchTaskPop/pnlAuto"));
    EXPECT_FALSE(screen().visible("taskDispatchTaskPop/pnlNoAuto"));
    // Slot 1 was just emptied, so the pick has to fill it again for the send below to be accepted.
    tap("taskDispatchTaskPop/imgAuto");
    EXPECT_FALSE(screen().visible("taskDispatchTaskPop/btnAdd01")) << "the pick filled both slots";
    tap("taskDispatchTaskPop/imgConfirmRight");
    auto sends = sent("ReqTaskDispatchAction");
    ASSERT_EQ(sends.size(), 1u) << toast();
    EXPECT_EQ(sends[0]->msg.getInt("action"), 1);
    EXPECT_EQ(sends[0]->msg.getInt("category"), 2);
    EXPECT_EQ(sends[0]->msg.getInt("seqno"), 3);
    EXPECT_EQ(sends[0]->msg.getInt("aid_user_id"), 77);
    // The list counts from 1, so index 2 is the second slot. Hero 9 is only meaningful together
    // with aid_user_id 77, the friend it belongs to.
    const Value heroes = sends[0]->msg.get("hero");
    EXPECT_EQ(heroes.len(), 2);
    EXPECT_EQ(heroes.get(2).asInt(), 9) << "the friend's hero second";
    bool redrawn = false;
    // The board is not open in this test, so this handler stands in for it and notes how it is
    // called. It requires isFirst to be present and false; a call without the field does not
    // count.
    OwnerHandle key = game().runtime.otherHandler.set("taskDispatch_refresh", [&redrawn](const Value& p) {
        redrawn = p.has("isFirst") && !p.getBool("isFirst");
        return Value();
    });
    answer(*sends[0], test::V("{}"));
    EXPECT_FALSE(isShown("taskDispatchTaskPop")) << "closed after the send";
    EXPECT_TRUE(redrawn) << "the board redraws keeping its place";
}

// Hero 1 was lent ten seconds ago and fills one of three slots. The test tries to take it back too
// early, then lends another through the second slot.
TEST_F(DispatchScreens, LendingSlotsHoldAFreshLendAndLendAChosenHero) {
    hero(1, 1010102);
    hero(2, 1020201);
    hero(3, 1020202);
    game().data.set("user", "taskDispatchSlotMax", Value(int64_t{3}));
    game().data.set("taskDispatchHeroOther", "heroList", test::V(R"([{"uuid": 1}])"));
    // Ten seconds held leaves just under an hour, which is rounded up, so the toast below names 60
    // minutes.
    game().data.set("taskDispatchHero", 1, test::V(fmt::format(R"({{"uuid": 1, "op_time": {}}})", now() - 10)));
    screen().open("taskDispatchAidHeroPop");
    screen().wait(0.5);
    ASSERT_TRUE(isShown("taskDispatchAidHeroPop"));
    EXPECT_EQ(screen().text("taskDispatchAidHeroPop/lblCount").value_or(""),
              game().text.lan("可上阵外援英雄: {1}", {Value("1/3")}));
    eng::Node* list = screen().find("taskDispatchAidHeroPop/myTableView");
    auto* view = list ? dynamic_cast<TableViewWithBar*>(list) : nullptr;
    ASSERT_NE(view, nullptr);
    eng::Node* first = view->tableView()->cellAtIndex(0)->findChildByName("pnl01_a");
    EXPECT_EQ(textIn(first, "lblStatus_a"), lan("正在大本营休息"));
    tapIn(first, "btnBack_a");
    EXPECT_EQ(toast(), game().text.lan("该头目还有{1}分钟才能离开", {Value(int64_t{60})}));
    // The refusal is decided on the screen: no request may go out while the hero is still held.
    EXPECT_TRUE(sent("ReqTaskDispatchHeroAction").empty());

    // Cells follow the slots, with the lent hero in cell 0. Cell 1 is an unfilled slot and offers
    // the add button instead of the take-back button.
    eng::Node* empty = view->tableView()->cellAtIndex(1)->findChildByName("pnl01_a");
    tapIn(empty, "btnAdd_a");
    screen().wait(0.4);
    ASSERT_TRUE(isShown("taskDispatchAidHeroSelect"));
    const auto cells = gridCells("taskDispatchAidHeroSelect/pnlList");
    // Hero 1 is lent already and hero 2 has only 2 stars, so hero 3 alone remains.
    ASSERT_EQ(cells.size(), 1u) << "only a 3-star hero not lent";
    tapCell(cells[0]);
    // Unlike in the assignment panel, a second tap does not unchoose the hero. It gives a toast,
    // and the confirm below still sends hero 3.
    tapCell(cells[0]);
    EXPECT_EQ(toast(), lan("此头目已经选择"));
    tap("taskDispatchAidHeroSelect/btnConfirm");
    auto lends = sent("ReqTaskDispatchHeroAction");
    ASSERT_EQ(lends.size(), 1u);
    EXPECT_EQ(lends[0]->msg.getInt("action"), 1);
    EXPECT_EQ(lends[0]->msg.getInt("uuid"), 3);
    // The lent list grows before the reply, as the callback must find the new state; the count
    // then goes from 1/3 to 2/3.
    game().data.set("taskDispatchHeroOther", "heroList", test::V(R"([{"uuid": 1}, {"uuid": 3}])"));
    answer(*lends[0], test::V("{}"));
    screen().wait(0.4);
    EXPECT_FALSE(isShown("taskDispatchAidHeroSelect"));
    EXPECT_EQ(screen().text("taskDispatchAidHeroPop/lblCount").value_or(""),
              game().text.lan("可上阵外援英雄: {1}", {Value("2/3")}));
}

}  // namespace
}  // namespace zq
