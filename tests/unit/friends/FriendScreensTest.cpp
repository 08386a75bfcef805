// The friend and loan screens over a whole game with real touches and recorded requests: the friend list's
// counts, point buttons, limit toasts and empty state, its mercenary tab (the entry request, the camp
// filter, applied marks, the countdown); friend management's refusals and reloads; the hire list's rows
// edited in place; loan management's folding and one-key answers.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/app/GameWiring.h"
#include "game/chat/ChatMgr.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/ScreenDriver.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/RecordingScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// Fixture for the friend and loan screens. Requests are recorded rather than answered, so a test
// fetches one with last() and calls its callback to play the server's reply. Until then the screen
// stays in its waiting state, which several tests check.
struct FriendScreens : test::RecordingScreenGame {
    ChatMgr& chat() { return game().chatMgr; }
    // Gives null when the node is not a table view of this kind, so callers must assert the result
    // before using it.
    TableViewWithBar* list(std::string_view path) {
        return dynamic_cast<TableViewWithBar*>(screen().find(path));
    }
    // Every node of that name under the panel, in tree order.
    static void named(eng::Node& n, std::string_view name, std::vector<eng::Node*>& out) {
        // A node is added before its children are searched, and hidden nodes are collected too.
        // Tests that care about visibility have to check it themselves.
        if (n.getName() == name) out.push_back(&n);
        for (const auto& c : n.getChildren()) named(*c, name, out);
    }
    std::vector<eng::Node*> all(std::string_view panel, std::string_view name) {
        std::vector<eng::Node*> out;
        // A panel that is not found gives an empty list, so a wrong name appears as a failed size
        // check and not as a crash.
        if (eng::Node* p = screen().find(panel)) named(*p, name, out);
        return out;
    }
    // Feeds n friends to the chat manager, with id and level both equal to i and online_time 0.
    // The text in extra is pasted right behind the friend array, so it must start with a comma and
    // hold further fields of the same JSON object.
    void friends(int n, std::string_view extra = "") {
        std::string list = "[";
        for (int i = 1; i <= n; ++i)
            list += (i > 1 ? "," : "") + std::string(R"({"user":{"user_id":)") + std::to_string(i) +
                    R"(,"name":"F)" + std::to_string(i) + R"(","usr_lvl":)" + std::to_string(i) +
                    R"(},"online_time":0})";
        list += "]";
        chat().FriendList(V(R"({"friend":)" + list + std::string(extra) + "}"));
    }
};

TEST_F(FriendScreens, FriendsTabCountsPointButtonsLimitsAndTheEmptyState) {
    screen().open("friendList");
    screen().wait(0.5);
    EXPECT_EQ(screen().text("friendList/lblTitle"), lan("好友"));
    EXPECT_TRUE(screen().visible("friendList/pnlEmpty")) << "no friends";
    EXPECT_FALSE(screen().visible("friendList/btnAll"));
    EXPECT_FALSE(screen().visible("friendList/lblSend"));
    EXPECT_EQ(screen().text("friendList/lblCount"), lan("好友数量") + "(0/30)");
    // Closed before the data changes, so the second opening builds the list from the three
    // friends.
    game().pnlMgr.close("friendList");
    screen().wait(0.5);

    friends(3);
    // The sets give every row a different state. Friend 3 was sent a point and has sent none,
    // friend 2's point was already taken, and friend 1's point still waits.
    chat().setFriendPointInfo(V(R"({"point":7,"sent":[3],"pend":[1,2],"recv":[2]})"));
    screen().open("friendList");
    screen().wait(0.5);
    EXPECT_EQ(screen().text("friendList/lblCount"), lan("好友数量") + "(3/30)");
    EXPECT_EQ(screen().text("friendList/lblPoint"), "7");
    // Rows by level, highest first: 3, 2, 1.
    const auto sends = all("friendList", "btnSend");
    const auto takes = all("friendList", "btnTake");
    ASSERT_EQ(sends.size(), 3U);
    auto* send3 = dynamic_cast<eng::Button*>(sends[0]);
    EXPECT_EQ(send3->getTag(), 3);
    EXPECT_FALSE(send3->isTouchEnabled()) << "sent today";
    EXPECT_EQ(send3->getNormalPicture().name, "ui/image/special/ui_else/youqing2_1.png");
    auto* take2 = dynamic_cast<eng::Button*>(takes[1]);
    EXPECT_TRUE(take2->isVisible());
    EXPECT_FALSE(take2->isTouchEnabled()) << "taken";
    EXPECT_EQ(take2->getNormalPicture().name, "ui/image/special/ui_else/youqing1_1.png");
    auto* take1 = dynamic_cast<eng::Button*>(takes[2]);
    EXPECT_TRUE(take1->isTouchEnabled()) << "waiting";
    EXPECT_FALSE(takes[0]->isVisible()) << "nothing sent by 3";

    // Taking all sends the unsent friends and the waiting point only.
    ASSERT_TRUE(screen().tap("friendList/btnAll"));
    // Two sends, because friend 3 is already in sent, and one take, because friend 2 is already in
    // recv. From here on the local variable named all hides the fixture's helper of that name
    // until the test ends.
    RecordedRequest* all = last("ReqFriendPoint");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->msg.getTable("sent").len(), 2);
    EXPECT_EQ(all->msg.getTable("recv").len(), 1);
    all->callback(RpcRet{}, V(R"({"friend_point":{"point":17,"sent":[1,2,3],"pend":[1,2],"recv":[1,2]}})"));
    screen().wait(0.2);
    EXPECT_EQ(screen().text("friendList/lblPoint"), "17");

    // At the daily send limit a send toasts and sends nothing.
    Value full = V(R"({"sent":[]})");
    // Thirty ids that belong to none of the listed friends. They use up the daily limit while
    // leaving friends 1 to 3 unsent.
    for (int64_t i = 100; i < 130; ++i) full.getTable("sent").push(i);
    // Dropping the old sets first takes 1 to 3 out of sent. Their send buttons can then be tapped
    // again, and the tap gets as far as the limit check.
    chat().clearFriendPointSets();
    chat().setFriendPointInfo(full);
    (void)game().runtime.otherHandler.call("refresh_chatList_refreshFriendPoint");
    // The tap on btnAll already recorded a request of this kind, so the count is compared with
    // this earlier value and not with zero.
    const size_t before = sent("ReqFriendPoint");
    ASSERT_TRUE(screen().tap("friendList/btnSend"));
    EXPECT_EQ(toast(), lan("今日可赠送友情点已达上限"));
    EXPECT_EQ(sent("ReqFriendPoint"), before);
}

TEST_F(FriendScreens, MercenaryTabEntryCampFilterAppliedMarksAndCountdown) {
    // Set before the panel opens, so that the second tab is unlocked when it is tapped.
    game().data.set("block", "clr_node", Value(int64_t{9999999}));  // every function open
    screen().open("friendList");
    screen().wait(0.5);
    ASSERT_TRUE(screen().tap("friendList/tab2"));
    // Tapping the tab first asks for the lists with action 1, and the title changes when the reply
    // arrives. The old title is checked in between.
    RecordedRequest* entry = last("ReqGetMercenaryLists");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->msg.getInt("action"), 1);
    EXPECT_EQ(screen().text("friendList/lblTitle"), lan("好友")) << "until the reply";
    const auto now = static_cast<int64_t>(game().getServerTime());
    // The end lies 1 day, 2 hours and 30 seconds ahead and is stored before the reply, which draws
    // the countdown. The 30 spare seconds keep it at 2 hours for now, and the 31-second wait
    // further down pushes it to 1 hour.
    game().data.set("user", "mercenaryExpired", Value(now + 86400 + 2 * 3600 + 30));
    // The two arrays are paired by position: 1010200 is shown as its tier 1010202, while 1010400
    // has 0 and so no tier. Two pairs fill two heads, which is why the third is hidden.
    entry->callback(RpcRet{}, V(R"({"hero_gid":[1010200,1010400],"top_hero_gid":[1010202,0]})"));
    screen().wait(0.2);
    EXPECT_EQ(screen().text("friendList/lblTitle"), lan("佣兵"));
    EXPECT_EQ(screen().text("friendList/lblCountdown"),
              game().text.lan("{1}天{2}小时后统一归还", {Value(1), Value(2)}));
    screen().wait(31);
    EXPECT_EQ(screen().text("friendList/lblCountdown"),
              game().text.lan("{1}天{2}小时后统一归还", {Value(1), Value(1)})) << "counted on the virtual clock";
    EXPECT_TRUE(screen().visible("friendList/head1"));
    EXPECT_TRUE(screen().visible("friendList/head2"));
    EXPECT_FALSE(screen().visible("friendList/head3")) << "past the last entry";
    EXPECT_FALSE(screen().visible("friendList/lblApplied1"));

    // An application for another tier of the first hero marks it, through the refresh key.
    game().data.set("mercenary_my_apply", 5, V(R"({"seqno":5,"hero":{"hero_gid":1010200}})"));
    (void)game().runtime.otherHandler.call("friendList_refreshUI_mercenary");
    EXPECT_TRUE(screen().visible("friendList/lblApplied1"));

    // A head opens the hire list with action 2 and the shown id.
    ASSERT_TRUE(screen().tap("friendList/head1"));
    RecordedRequest* hire = last("ReqGetMercenaryLists");
    EXPECT_EQ(hire->msg.getInt("action"), 2);
    EXPECT_EQ(hire->msg.getInt("hero_gid"), 1010202);
}

TEST_F(FriendScreens, FriendManageRefusalsAndReloadsAddNoWidgets) {
    // Thirty friends fill the list to its limit of 30, and the extra text adds two applicants, 77
    // and 78.
    friends(30, R"(,"apply_me":[{"friend":{"user":{"user_id":77,"name":"Ax"}}},{"friend":{"user":{"user_id":78,"name":"Bo"}}}])");
    screen().open("friendManage");
    screen().wait(0.5);
    EXPECT_EQ(screen().text("friendManage/lblApplyCount"), lan("好友申请数") + ": 2");
    ASSERT_TRUE(screen().tap("friendManage/btnAccept"));
    EXPECT_EQ(toast(), lan("好友数量已达上限"));
    // The refusal has to happen on the client: the toast appears and no request is recorded.
    EXPECT_EQ(sent("ReqFriendApply"), 0U);
    ASSERT_TRUE(screen().tap("friendManage/btnAcceptAll"));
    ASSERT_EQ(sent("ReqFriendApply"), 1U) << "accepting all makes no limit test";
    // The reply names both applicants as handled, which empties the list and brings up the label
    // for no applications.
    last("ReqFriendApply")->callback(RpcRet{}, V(R"({"action":6,"applies":[{"friend":{"user":{"user_id":77}}},
        {"friend":{"user":{"user_id":78}}}]})"));
    screen().wait(0.2);
    EXPECT_TRUE(screen().visible("friendManage/lblEmpty"));
    EXPECT_EQ(screen().text("friendManage/lblEmpty"), game().text.lan("当前没有{1}", {Value(lan("好友申请"))}));
    // The search also returns hidden nodes, so this counts the widgets made for the two applicants
    // after both rows have gone.
    const size_t widgets = all("friendManage", "pnlMadd01").size();
    EXPECT_EQ(widgets, 2U) << "kept, hidden";

    // Tab 2: the search refuses the placeholder.
    ASSERT_TRUE(screen().tap("friendManage/tab2"));
    RecordedRequest* rec = last("ReqGetRecommendFriends");
    ASSERT_NE(rec, nullptr);
    // 10010001 is the player's own id. It stands first, so the tap on btnAdd below hits that row
    // and must be refused.
    rec->callback(RpcRet{}, V(R"({"friend":[{"user":{"user_id":10010001,"name":"Me"}},{"user":{"user_id":90}}]})"));
    screen().wait(0.2);
    ASSERT_TRUE(screen().tap("friendManage/btnSearch"));
    EXPECT_EQ(toast(), lan("输入内容不能为空"));
    ASSERT_TRUE(screen().tap("friendManage/btnAdd"));
    EXPECT_EQ(toast(), lan("不能加自己为好友"));
    // Every round answers its request before the next tap. If replies appended rows instead of
    // reusing them, three reloads would raise the count above 2.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(screen().tap("friendManage/btnRefresh"));
        last("ReqGetRecommendFriends")->callback(RpcRet{}, V(R"({"friend":[{"user":{"user_id":91}}]})"));
    }
    EXPECT_EQ(all("friendManage", "pnlMadd01").size(), 2U) << "reloads add no widgets";
}

TEST_F(FriendScreens, HireListEditsItsRowInPlace) {
    // Two copies of one hero: the first is free with one applicant, the second is lent to user 9.
    // The reply is handed to the panel as its open parameter, so no list request is needed.
    const Value reply = V(R"({"hero_lvl":5,"mercenary":[
        {"hero_gid":1010200,"owner":20,"uuid":2,"applies":1},
        {"hero_gid":1010200,"owner":21,"uuid":3,"leaser":{"user_id":9,"name":"Zed"}}],
        "owner":[{"user_id":20,"name":""}]})");
    screen().open("mercenaryList", PanelParams(Value::record({{"data", reply}})));
    screen().wait(0.5);
    EXPECT_EQ(screen().text("mercenaryList/lblApplyNum"), lan("申请人数量") + lan("：") + "0/5");
    EXPECT_EQ(screen().text("mercenaryList/lblPlayerName_a7"), lan("新玩家")) << "an empty name";
    // The owner record has neither ally_flag nor ally_name, so the union label falls back to
    // dashes.
    EXPECT_EQ(screen().text("mercenaryList/lblUnionName_a7"), "[--]");
    ASSERT_TRUE(screen().tap("mercenaryList/btnApply_a7"));
    RecordedRequest* apply = last("ReqMercenaryAction");
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->msg.getInt("action"), 1);
    EXPECT_EQ(apply->msg.getInt("tgt_user"), 20);
    // The reply below carries just seqno 300. The hero, owner and uuid that tie the application to
    // its row come from this record, so it must be stored before the callback runs.
    game().data.set("mercenary_my_apply", 300, V(R"({"seqno":300,"hero":{"hero_gid":1010200,"owner":20,"uuid":2}})"));
    apply->callback(RpcRet{}, V(R"({"action":1,"my_apply":{"seqno":300}})"));
    screen().wait(0.2);
    // The same row changes without a new list request: its button turns into cancel, its
    // applicants go from 1 to 2, and the player's own count from 0 to 1 of 5.
    EXPECT_TRUE(screen().visible("mercenaryList/btnCancel_a7"));
    EXPECT_EQ(screen().text("mercenaryList/lblApplyNum_a7"), lan("已申请人数") + lan("：") + "2");
    EXPECT_EQ(screen().text("mercenaryList/lblApplyNum"), lan("申请人数量") + lan("：") + "1/5");
    ASSERT_TRUE(screen().tap("mercenaryList/btnCancel_a7"));
    // Cancelling names the application by its seqno, not by hero and owner.
    EXPECT_EQ(last("ReqMercenaryAction")->msg.getInt("seqno"), 300);
}

TEST_F(FriendScreens, LoanManagementFoldsKeepingTheOffsetAndOneKeySendsOneRequest) {
    // Six heroes with three pending applications each. The seqnos run from 10 to 62. The times
    // fall as h grows, 990 to 992 for hero 1 and 940 to 942 for hero 6, so with the newest groups
    // first hero 1 leads and hero 6 comes last.
    for (int64_t h = 1; h <= 6; ++h) {
        game().data.set("my_hero", h, V(R"({"gid":1010200,"level":3})"));
        for (int64_t k = 0; k < 3; ++k) {
            const int64_t seqno = h * 10 + k;
            game().data.set("mercenary_apply_me", seqno,
                            V(R"({"status":0,"seqno":)" + std::to_string(seqno) + R"(,"op_time":)" +
                              std::to_string(1000 - h * 10 + k) + R"(,"hero":{"uuid":)" + std::to_string(h) +
                              R"(},"leaser":{"user_id":)" + std::to_string(seqno) + "}}"));
        }
    }
    screen().open("mercenaryManage");
    screen().wait(0.5);
    TableViewWithBar* apply = list("mercenaryManage/myTableView");
    ASSERT_NE(apply, nullptr);
    // One folded cell for each hero, not one for each of the 18 applications.
    EXPECT_EQ(apply->tableView()->numberOfCells(), 6U);
    // Scroll to the bottom, unfold the last group: the rows above stay where they were.
    apply->tableView()->setContentOffset({0, 0});
    const float before = apply->tableView()->getContentOffset().y;
    const auto downs = all("mercenaryManage", "imgArrowDown_c1");
    // Several cells hold an arrow of this name. The last group is the visible one with tag 5,
    // since six groups are tagged from 0.
    eng::Node* lastDown = nullptr;
    for (eng::Node* d : downs)
        if (d->isVisible() && d->getTag() == 5) lastDown = d;
    ASSERT_NE(lastDown, nullptr);
    // A path tap could not pick one arrow among several of the same name, so the touch goes to the
    // centre of the node found above.
    screen().tapAt(ScreenDriver::centreOf(*lastDown));
    screen().wait(0.2);
    // Unfolding three applications adds two rows of 125, or 250. The content grows at its lower
    // end, so the offset must drop by the same amount for the rows above to stay still.
    EXPECT_FLOAT_EQ(apply->tableView()->getContentOffset().y, before - 250) << "the group grew by two rows";

    // Answering 18 applications must raise this count by exactly one.
    const size_t sentBefore = sent("ReqMercenaryAction");
    ASSERT_TRUE(screen().tap("mercenaryManage/btnAutoAgree"));
    ASSERT_EQ(sent("ReqMercenaryAction"), sentBefore + 1);
    EXPECT_EQ(last("ReqMercenaryAction")->msg.getInt("action"), 5);
    EXPECT_EQ(last("ReqMercenaryAction")->msg.getInt("seqno"), 10) << "the lowest pending seqno";
    // The panel closes after the reply, so the callback has to run before the last check.
    last("ReqMercenaryAction")->callback(RpcRet{}, V(R"({"action":5,"my_lend":[]})"));
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("mercenaryManage"));
}

// Hero cards open the hero page in the other player's view, with the holder's record: the hire list's
// rows the offer's owner, loan management's cards the player's own hero under the player's own name.
TEST_F(FriendScreens, HeroCardsOpenTheHeroPageWithTheHoldersRecord) {
    // The name belongs to owner 20, reached through the owner list, so the hero page must take its
    // player from there.
    const Value reply = V(R"({"hero_lvl":5,"mercenary":[{"hero_gid":1010200,"owner":20,"uuid":2,"applies":0}],
        "owner":[{"user_id":20,"name":"Ayla","ally_flag":"ABC","ally_name":"North"}]})");
    screen().open("mercenaryList", PanelParams(Value::record({{"data", reply}})));
    screen().wait(0.5);
    ASSERT_TRUE(screen().tap("mercenaryList/nodeCardImg"));
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("heroInfo"));
    EXPECT_EQ(screen().text("heroInfo/lblPlayerName"), "Ayla");
    // Both panels are closed, so the later isShow check can pass only if the second tap opens the
    // hero page anew.
    game().pnlMgr.close("heroInfo", true, true);
    game().pnlMgr.close("mercenaryList", true, true);

    game().data.set("user", "user_name", Value("Me"));
    // The application below points at this record through hero uuid 7; the card's hero comes from
    // here.
    game().data.set("my_hero", 7, V(R"({"gid":1010200,"level":3})"));
    // The applicant is called Bo, so reading "Me" on the hero page shows that the owner's name was
    // used and not the borrower's.
    game().data.set("mercenary_apply_me", 70, V(R"({"status":0,"seqno":70,"op_time":5,"hero":{"uuid":7},
                                                    "leaser":{"user_id":30,"name":"Bo"}})"));
    screen().open("mercenaryManage");
    screen().wait(0.5);
    ASSERT_TRUE(screen().tap("mercenaryManage/nodeCardImg"));
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("heroInfo"));
    EXPECT_EQ(screen().text("heroInfo/lblPlayerName"), "Me");
}

// On a short screen the loan grid gives up its 160 first, then the area above it shrinks by scale; on a
// tall one the grid and the friends list take the extra height.
TEST_F(FriendScreens, TheListFitsTheScreenHeight) {
    struct Case {
        float usable, grid, friends, upperScale;
    };
    // 1280 is the base. At 1480 both lists gain 200. At 1120 the grid loses its whole 160 and
    // stops at 330. At 960 another 160 is missing, so the upper area shrinks from 420 to 260, a
    // scale of about 0.62. The friends list is the usable height less 440 in every case.
    for (const Case c : {Case{1280, 490, 840, 1}, Case{1480, 690, 1040, 1}, Case{1120, 330, 680, 1},
                         Case{960, 330, 520, 260.0F / 420.0F}}) {
        // The height is changed while a panel from the previous case may still be open. Closing
        // and reopening it makes the layout run again with the new value.
        game().define.adaptSize.height = c.usable;
        game().pnlMgr.close("friendList", true, true);
        screen().open("friendList");
        screen().wait(0.5);
        eng::Node* grid = screen().find("friendList/pnlGrid");
        eng::Node* friendsList = screen().find("friendList/pnlList");
        eng::Node* upper = screen().find("friendList/pnlUpper");
        eng::Node* camps = screen().find("friendList/pnlCamps");
        ASSERT_TRUE(grid && friendsList && upper && camps);
        EXPECT_FLOAT_EQ(grid->getContentSize().height, c.grid) << c.usable;
        EXPECT_FLOAT_EQ(friendsList->getContentSize().height, c.friends) << c.usable;
        EXPECT_NEAR(upper->getScale(), c.upperScale, 1e-5) << c.usable;
        // The camp tabs are placed from the grid's top edge with a gap of 10, so they must follow
        // each change of the grid height.
        EXPECT_NEAR(camps->getPositionY(), grid->getPositionY() + c.grid + 10, 1e-3) << "the tabs sit on the grid";
    }
}

}  // namespace
}  // namespace zq
