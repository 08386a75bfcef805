// The member screens over a whole game with real touches and recorded requests: unionMember's tabs, badge,
// folding groups (kept across openings), applications with accept and refuse, its hooks; the member
// management popup (unchanged closes silently, the leader rank asks first, an error keeps it open); and
// the union log's rows and paging.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/chat/ChatRules.h"
#include "game/core/Define.h"
#include "game/friends/FriendsFeature.h"
#include "game/ui/PopupAnim.h"
#include "game/ui/ScreenDriver.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/CentreToast.h"
#include "unit/app/RecordingScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// The fixture opens the member screen with a fixed roster and reads its rows by position. Its
// helpers take the panel's name, since the union log keeps its table under the same path. Rows are
// title rows and the members of open groups in one sequence, so folding one group shifts the index
// of everything below it.
struct MemberScreens : test::RecordingScreenGame {
    std::vector<Value> reported;  // what the screen told its opener

    // A union of one leader, two officers (one offline) and three members.
    static Value members() {
        // Member 6 has no online_time at all, which is a third case beside 0 for online and a
        // positive number for offline: it sorts with the online ones, counts as not online and
        // shows no text.
        return V(R"([
            {"user_id":1,"ally_rank":3,"power":900,"online_time":0,"user":{"user_id":1,"name":"Lead","usr_lvl":30}},
            {"user_id":10010001,"ally_rank":2,"power":500,"online_time":0,"user":{"user_id":10010001,"name":"Me","usr_lvl":20}},
            {"user_id":3,"ally_rank":2,"power":100,"online_time":5,"user":{"user_id":3,"name":"Off","usr_lvl":25}},
            {"user_id":4,"ally_rank":1,"power":50,"online_time":0,"user":{"user_id":4,"name":"A","usr_lvl":10}},
            {"user_id":5,"ally_rank":1,"power":70,"online_time":0,"user":{"user_id":5,"name":"B","usr_lvl":11}},
            {"user_id":6,"ally_rank":1,"power":10,"user":{"user_id":6,"name":"C","usr_lvl":5}}])");
    }
    void openMembers() {
        // The data is read by position, not by key: the member limit first, shown as the 40 in
        // "(6/40)", then the roster.
        Value data = Value::newTable();
        data.push(Value(int64_t{40}));
        data.push(members());
        data.push(V("[1,3,36]"));
        PanelParams params(Value::record({{"data", data}}));
        // The callback stands in for the screen that opened this one; each report of a new count
        // and power is kept in order.
        params.callbacks["callback"] = [this](const Value& v) { reported.push_back(v); };
        screen().open("unionMember", std::move(params));
        screen().wait(0.5);
    }
    TableViewWithBar* list(std::string_view panel) {
        return dynamic_cast<TableViewWithBar*>(
            screen().find(std::string(panel) + "/layerBg/pnlList/myTableView"));
    }
    int rows(std::string_view panel = "unionMember") {
        TableViewWithBar* l = list(panel);
        return l ? l->params().TableViewConfig->CELL_NUM.value_or(0) : -1;
    }
    // The named child of the list cell at idx (from 0), when that cell is in view.
    eng::Node* inCell(std::string_view panel, int idx, std::string_view name) {
        TableViewWithBar* l = list(panel);
        if (!l) return nullptr;
        // Cells exist just for rows in view, so a null can mean that the row is scrolled away.
        for (eng::TableViewCell* cell : l->tableView()->cellsInUse())
            if (cell->getIdx() == idx) return cell->findChildByName(name);
        return nullptr;
    }
    std::string cellText(std::string_view panel, int idx, std::string_view name) {
        auto* t = dynamic_cast<eng::Text*>(inCell(panel, idx, name));
        return t ? t->getString() : std::string("<none>");
    }
    bool tapCell(std::string_view panel, int idx, std::string_view name) {
        eng::Node* n = inCell(panel, idx, name);
        if (!n) return false;
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.1);
        return true;
    }
};

TEST_F(MemberScreens, TabsBadgeAndFoldingGroupsThatOutliveTheScreen) {
    // The rank is set before the screen opens because it decides both the applications tab and
    // which group starts open.
    rank(2);
    game().unionMgr.reminds.APPLY = 3;
    openMembers();
    const std::string count = lan("联盟成员") + "(6/40)";
    EXPECT_EQ(screen().text("unionMember/lblTab1"), count);
    EXPECT_EQ(screen().text("unionMember/lblTab1On"), count);
    EXPECT_TRUE(screen().visible("unionMember/tab2")) << "an officer approves";
    EXPECT_EQ(screen().text("unionMember/lblBadge"), "3");
    EXPECT_TRUE(screen().visible("unionMember/badgeLook1"));
    EXPECT_FALSE(screen().visible("unionMember/badgeLook2"));
    // The viewer's own group opens: three title rows and the two officers, the online one first.
    ASSERT_EQ(rows(), 5);
    EXPECT_EQ(cellText("unionMember", 0, "lblRank"), lan("盟主"));
    EXPECT_EQ(cellText("unionMember", 0, "lblCount"), "1/1");
    EXPECT_EQ(cellText("unionMember", 1, "lblCount"), "1/2") << "one officer offline";
    EXPECT_EQ(cellText("unionMember", 2, "lblName"), "Me");
    EXPECT_EQ(cellText("unionMember", 2, "lblOnline"), lan("在线"));
    EXPECT_EQ(cellText("unionMember", 2, "lblPower"), "500");
    EXPECT_EQ(cellText("unionMember", 3, "lblName"), "Off");
    // A and B have an online_time of 0 and C has none, which makes two of three.
    EXPECT_EQ(cellText("unionMember", 4, "lblCount"), "2/3")
        << "a member without online_time is not counted online";

    // The members group opens by its arrow and the leader's too; the officers' folds.
    ASSERT_TRUE(tapCell("unionMember", 4, "btnArrow"));
    // The five rows from before plus the three members. Folding the two officers next brings it to
    // 6.
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(cellText("unionMember", 5, "lblName"), "B");
    EXPECT_EQ(cellText("unionMember", 7, "lblName"), "C") << "sorts as online, level 5 after B and A";
    EXPECT_EQ(cellText("unionMember", 7, "lblOnline"), "") << "no online_time, no text";
    ASSERT_TRUE(tapCell("unionMember", 1, "btnArrow"));
    EXPECT_EQ(rows(), 6);

    ASSERT_TRUE(screen().tap("unionMember/btnClose"));
    screen().wait(0.5);
    EXPECT_FALSE(game().runtime.otherHandler.has("unionMemberManage_refreshList")) << "the hooks go with it";
    openMembers();
    // Three titles, two officers and three members make eight. The officers had been folded before
    // closing, so their group was opened afresh for the viewer, while the members group kept its
    // state.
    EXPECT_EQ(rows(), 8) << "the members group stays open and the viewer's own opens again";

    // The applications tab: the query, its rows by expiry, the badge's other look.
    ASSERT_TRUE(screen().tap("unionMember/tab2"));
    RecordedRequest* query = last("ReqAllyAllyApplyAction");
    // Action 0 asks for the applications; opening the tab is what sends it.
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->msg.getInt("action"), 0);
    // The later expiry comes first in the reply, so that "Soon" in the first row proves the
    // sorting by expiry, 100 before 900.
    query->callback(RpcRet{}, V(R"({"action":0,"apply":[
        {"user":{"user_id":20,"name":"Late","usr_lvl":3},"power":7,"expired":900},
        {"user":{"user_id":21,"name":"Soon","usr_lvl":9},"power":8,"online_time":0,"expired":100}]})"));
    screen().wait(0.1);
    EXPECT_TRUE(screen().visible("unionMember/badgeLook2"));
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cellText("unionMember", 0, "lblName"), "Soon");
    EXPECT_TRUE(inCell("unionMember", 0, "btnAccept")->isVisible());
    EXPECT_FALSE(inCell("unionMember", 0, "lblActivity")->isVisible());

    // Accepting the first: the applicant becomes a member, both labels and the opener count seven.
    ASSERT_TRUE(tapCell("unionMember", 0, "btnAccept"));
    RecordedRequest* accept = last("ReqAllyAllyApplyAction");
    EXPECT_EQ(accept->msg.getInt("action"), 1);
    EXPECT_EQ(accept->msg.getInt("target"), 21);
    // The reply names no target and its apply list is empty, yet one row must remain. The screen
    // takes out the applicant whose button was tapped and does not replace its rows with this
    // list.
    accept->callback(RpcRet{}, V(R"({"action":1,"apply":[]})"));
    screen().wait(0.1);
    EXPECT_EQ(test::centreToast(game()), lan("入盟成功"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(screen().text("unionMember/lblTab1"), lan("联盟成员") + "(7/40)");
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back().getInt("count"), 7);
    // The applicant's power of 8 is added to the roster's 1630, so the opener hears 1638.
    EXPECT_EQ(reported.back().getInt("power"), 900 + 500 + 100 + 50 + 70 + 10 + 8);
    // Refusing the other, then an error reply: the list stays as it was.
    ASSERT_TRUE(tapCell("unionMember", 0, "btnRefuse"));
    last("ReqAllyAllyApplyAction")->callback(RpcRet{.retcode = WCODE::ERR}, Value());
    screen().wait(0.1);
    EXPECT_EQ(rows(), 1);
    // The refused request is answered a second time, now with success. As with accepting, the row
    // to remove is known from the tap, since the reply carries just the action.
    last("ReqAllyAllyApplyAction")->callback(RpcRet{}, V(R"({"action":2})"));
    screen().wait(0.1);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(test::centreToast(game()), lan("拒绝入盟"));

    game().unionMgr.reminds.APPLY = 0;
    const size_t queries = sent("ReqAllyAllyApplyAction");
    // The reminder goes through the hook that the open screen has set: it asks for the
    // applications again and redraws the badge from the count of 0.
    game().unionMgr.UpdateApplyRemind();
    EXPECT_EQ(sent("ReqAllyAllyApplyAction"), queries + 1);
    EXPECT_FALSE(screen().visible("unionMember/badge")) << "no applications, no badge";
}

TEST_F(MemberScreens, AMemberSeesNoApplicationsAndTheHooksMoveTheMembers) {
    // A plain member, so the three waiting applications set next must bring up neither the tab nor
    // the badge.
    rank(1);
    game().unionMgr.reminds.APPLY = 3;
    openMembers();
    EXPECT_FALSE(screen().visible("unionMember/tab2"));
    EXPECT_FALSE(screen().visible("unionMember/badge"));
    const size_t queries = sent("ReqAllyAllyApplyAction");
    game().unionMgr.UpdateApplyRemind();
    EXPECT_EQ(sent("ReqAllyAllyApplyAction"), queries + 1) << "the reminder hook asks whatever the rank";

    // The row count is compared with the one before the handover, so the check does not rest on a
    // fixed number of open rows.
    const int before = rows();
    // The second argument is the target's rank before the action. Action 4 makes officer 3 the
    // leader and turns the former leader into a plain member, so the officers drop to one and the
    // total stays at six.
    game().unionMgr.RefreshUnionMemberList(V(R"({"action":4,"target":3,"ally_rank":0})"), 2);
    screen().wait(0.1);
    EXPECT_EQ(cellText("unionMember", 0, "lblCount"), "0/1") << "the offline officer leads";
    EXPECT_EQ(cellText("unionMember", 1, "lblCount"), "1/1");
    EXPECT_TRUE(reported.empty()) << "a handover changes no count";
    EXPECT_EQ(rows(), before + 1) << "the former leader joins the open members group";

    // Action 2 removes member 5, whose old rank of 1 tells which group to take him from. The total
    // changes this time, and so the opener is told.
    game().unionMgr.RefreshUnionMemberList(V(R"({"action":2,"target":5,"ally_rank":0})"), 1);
    screen().wait(0.1);
    ASSERT_EQ(reported.size(), 1u) << "a kick tells the opener";
    EXPECT_EQ(reported[0].getInt("count"), 5);
    EXPECT_EQ(screen().text("unionMember/lblTab1"), lan("联盟成员") + "(5/40)");

    // An online push for a player in no group changes nothing; one for a member re-sorts.
    game().unionMgr.RefreshUnionMemberOnlineStatus(V(R"({"user_id":99,"online_time":0})"));
    // The player is the new leader now, so coming online turns the leader group's count from 0/1
    // into 1/1.
    game().unionMgr.RefreshUnionMemberOnlineStatus(V(R"({"user_id":3,"online_time":0})"));
    screen().wait(0.1);
    EXPECT_EQ(cellText("unionMember", 0, "lblCount"), "1/1");

    // A head opens the player card for the union's list.
    ASSERT_TRUE(tapCell("unionMember", 3, "nodeHead"));
    screen().wait(0.5);
    EXPECT_TRUE(game().pnlMgr.isShow("friendInfo2"));
}

TEST_F(MemberScreens, ManagementClosesUnchangedAsksBeforeTheHandoverAndKeepsOpenOnAnError) {
    std::vector<Value> refreshed;
    // Takes the place of the member screen, which is not open in this test, under the name that
    // screen uses. The captured vector is declared before the handle, so it is still there when
    // the handle is destroyed.
    auto hook = game().runtime.otherHandler.set("unionMemberManage_refreshList", [&](const Value& v) {
        refreshed.push_back(v);
        return Value();
    });
    int cardClosed = 0;
    auto open = [&] {
        // Member 42 has rank 2 at present. The name contains a placeholder on purpose: a text
        // filled twice would replace the {1} inside it.
        screen().open("unionMemberManage", memberManageParams(42, 2, "Ann {1}", [&] { ++cardClosed; }));
        screen().wait(0.6);
    };
    open();
    EXPECT_EQ(cardClosed, 1) << "the card closes as the popup opens";
    // No box is touched, so the chosen rank equals the present one and the popup simply closes.
    ASSERT_TRUE(screen().tap("unionMemberManage/btnConfirm"));
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("unionMemberManage"));
    EXPECT_EQ(sent("ReqAllyMemberAction"), 0u) << "the present rank sends nothing";

    // A demotion goes at once; an error keeps the popup and the choice.
    open();
    ASSERT_TRUE(screen().tap("unionMemberManage/cb1"));
    ASSERT_TRUE(screen().tap("unionMemberManage/cb1")) << "tapping the chosen box keeps it chosen";
    ASSERT_TRUE(screen().tap("unionMemberManage/btnConfirm"));
    RecordedRequest* demote = last("ReqAllyMemberAction");
    ASSERT_NE(demote, nullptr);
    EXPECT_EQ(demote->msg.getInt("action"), 1);
    EXPECT_EQ(demote->msg.getInt("target"), 42);
    // The box for rank 1 sends that rank as it is; just the handover further down sends 0 in its
    // place.
    EXPECT_EQ(demote->msg.getInt("ally_rank"), 1);
    demote->callback(RpcRet{.retcode = WCODE::ERR}, Value());
    screen().wait(0.1);
    EXPECT_TRUE(game().pnlMgr.isShow("unionMemberManage"));
    EXPECT_TRUE(refreshed.empty());
    // No box is tapped again after the error, so this confirmation works just if the popup kept
    // the choice.
    ASSERT_TRUE(screen().tap("unionMemberManage/btnConfirm"));
    last("ReqAllyMemberAction")->callback(RpcRet{}, V(R"({"action":1,"target":42,"ally_rank":1})"));
    screen().wait(0.5);
    EXPECT_EQ(test::centreToast(game()), fillLiteral(lan("成功降职到{1}"), {lan("成员")}));
    EXPECT_FALSE(game().pnlMgr.isShow("unionMemberManage"));
    // One entry proves that the earlier error reply did not refresh the member list.
    ASSERT_EQ(refreshed.size(), 1u);
    // The hook gets the rank from before the change together with the server's message, the same
    // pair that moves a member between groups in the member screen.
    EXPECT_EQ(refreshed[0].getInt("oldRank"), 2);
    EXPECT_EQ(refreshed[0].getTable("msg").getInt("ally_rank"), 1);

    // The leader rank asks first, naming the member as written; cancelling keeps the choice.
    open();
    ASSERT_TRUE(screen().tap("unionMemberManage/cb3"));
    // Counted here so that cancelling can be shown to send nothing, and confirming afterwards to
    // send exactly one request.
    const size_t before = sent("ReqAllyMemberAction");
    ASSERT_TRUE(screen().tap("unionMemberManage/btnConfirm"));
    // The dialog has to finish its opening animation before its buttons are tapped.
    screen().wait(kOpenAnimSeconds);
    // The dialog is taken from the top of the popup stack, and its full name then serves as the
    // path to its label and buttons. It is read again for the second dialog below and not reused.
    std::string dialog = screen().stacks().pop.back();
    ASSERT_TRUE(dialog.starts_with("showConfirmTips")) << dialog;
    EXPECT_EQ(screen().text(dialog + "/lblContent"), fillLiteral(lan("是否转让联盟给{1}"), {"Ann {1}"}))
        << "the name as written, filled once";
    ASSERT_TRUE(screen().tap(dialog + "/btnCancel"));
    screen().wait(0.2);
    EXPECT_EQ(sent("ReqAllyMemberAction"), before);
    EXPECT_TRUE(game().pnlMgr.isShow("unionMemberManage"));
    ASSERT_TRUE(screen().tap("unionMemberManage/btnConfirm"));
    screen().wait(kOpenAnimSeconds);
    dialog = screen().stacks().pop.back();
    ASSERT_TRUE(screen().tap(dialog + "/btnConfirm"));
    screen().wait(0.2);
    RecordedRequest* handover = last("ReqAllyMemberAction");
    ASSERT_EQ(sent("ReqAllyMemberAction"), before + 1);
    // The handover has its own action, 4, and sends a rank of 0 although the box chosen was the
    // one for rank 3.
    EXPECT_EQ(handover->msg.getInt("action"), 4);
    EXPECT_EQ(handover->msg.getInt("ally_rank"), 0);
    handover->callback(RpcRet{}, V(R"({"action":4,"target":42,"ally_rank":0})"));
    screen().wait(0.5);
    EXPECT_EQ(test::centreToast(game()), lan("转让成功"));
    EXPECT_EQ(refreshed.size(), 2u);

    // A reply after the popup closed still reaches the member screen.
    open();
    ASSERT_TRUE(screen().tap("unionMemberManage/cb1"));
    ASSERT_TRUE(screen().tap("unionMemberManage/btnConfirm"));
    // The request is still unanswered when the popup closes, so its callback has to manage without
    // the popup. The rank has changed on the server all the same, and the member list must hear of
    // it.
    RecordedRequest* late = last("ReqAllyMemberAction");
    ASSERT_TRUE(screen().tap("unionMemberManage/btnClose"));
    screen().wait(0.5);
    late->callback(RpcRet{}, V(R"({"action":1,"target":42,"ally_rank":1})"));
    EXPECT_EQ(refreshed.size(), 3u);
}

// Builds entries from newest down to oldest, both ends included: logOf(10, 1) has ten and
// logOf(40, 25) sixteen. The action 2 is the one that reads as a player joining.
Value logOf(int64_t newest, int64_t oldest) {
    Value list = Value::newTable();
    for (int64_t s = newest; s >= oldest; --s)
        list.push(Value::record({{"seqno", Value(s)},
                                 {"action", Value(int64_t{2})},
                                 {"user_name", Value("P" + std::to_string(s))},
                                 {"op_time", Value(int64_t{0})}}));
    return list;
}

TEST_F(MemberScreens, TheLogShowsNewestLowestAndPagesBackOnAPullPastTheTop) {
    screen().open("unionEvent", Value::record({{"log", logOf(10, 1)}}));
    screen().wait(0.5);
    ASSERT_EQ(rows("unionEvent"), 10);
    // The data starts with entry 10 and the screen shows it in the last row, index 9, so the order
    // is turned round for display.
    EXPECT_EQ(cellText("unionEvent", 9, "lblText"), "[ 10 ] " + fillLiteral(lan("玩家{1}进入联盟"), {"P10"}))
        << "the newest at the bottom, its number apart from its sentence";
    EXPECT_FALSE(screen().visible("unionEvent/lblEmpty")) << "a log with entries";
    TableViewWithBar* l = list("unionEvent");
    l->params().bounceToTopCallback();
    // A page is sixteen entries, as the request below shows. Ten are fewer, so there is nothing
    // older to ask for.
    EXPECT_EQ(sent("ReqGetAllyLog"), 0u) << "ten entries: the page came back short";
    screen().close("unionEvent");
    screen().wait(0.3);

    // Sixteen entries fill a page, which leaves it open whether older ones exist; the pull at the
    // top must ask this time.
    screen().open("unionEvent", Value::record({{"log", logOf(40, 25)}}));
    screen().wait(0.5);
    list("unionEvent")->params().bounceToTopCallback();
    RecordedRequest* page = last("ReqGetAllyLog");
    ASSERT_NE(page, nullptr);
    // The request names the oldest entry held, 25, and not the one before it.
    EXPECT_EQ(page->msg.getInt("seqno"), 25);
    EXPECT_EQ(page->msg.getInt("count"), 16);
    Value older = logOf(25, 10);  // the server may send the asked entry again: it is not added twice
    page->callback(RpcRet{}, older);
    // The one request is answered twice, first with the bare list and then with the list under its
    // log key. Whatever arrives, entry 25 must stay single: 16 held and 16 sent with one in common
    // make the 31 rows below.
    page->callback(RpcRet{}, Value::record({{"log", older}}));
    screen().wait(0.1);
    EXPECT_EQ(rows("unionEvent"), 31);
    list("unionEvent")->params().bounceToTopCallback();
    // An empty page is the other way to learn that the log has ended, beside a short one. The two
    // pulls that follow check that the end is remembered.
    last("ReqGetAllyLog")->callback(RpcRet{}, Value::record({{"log", Value::newTable()}}));
    const size_t asked = sent("ReqGetAllyLog");
    list("unionEvent")->params().bounceToTopCallback();
    list("unionEvent")->params().bounceToTopCallback();
    EXPECT_EQ(sent("ReqGetAllyLog"), asked) << "an empty page ends the loading";
    screen().close("unionEvent");
    screen().wait(0.3);

    screen().open("unionEvent", Value::record({{"log", Value::newTable()}}));
    screen().wait(0.5);
    EXPECT_TRUE(screen().visible("unionEvent/lblEmpty")) << "an empty log says so";
}

}  // namespace
}  // namespace zq
