// The union's invitations over a whole game with real touches and recorded requests: the empty state,
// ticks one by one and all at once with the title and the invite button following, one invitation for
// every ticked player, an empty list refreshing by itself, a refresh keeping nothing but the new list, a
// head opening the card without a tick, errors changing nothing.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "game/app/GameWiring.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/ScreenDriver.h"
#include "unit/app/RecordingScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// Finds rows by node name, taps them at their centres and answers the recorded requests by hand,
// so a reply arrives exactly when a test calls its callback.
struct UnionInviteScreens : test::RecordingScreenGame {
    // Ids count up from the first one: players(100, 3) gives 100, 101 and 102, named P100 to P102.
    static Value players(int from, int n) {
        Value list = Value::newTable();
        for (int i = 0; i < n; ++i)
            list.push(V(R"({"user":{"user_id":)" + std::to_string(from + i) + R"(,"name":"P)" + std::to_string(from + i) +
                        R"(","usr_lvl":7},"power":12345})"));
        return list;
    }
    void open(const Value& list) {
        Value params = Value::newTable();
        // A nil list leaves msg out of the parameters altogether, which is how the popup is opened
        // without any players.
        if (!list.isNil()) params.set("msg", list);
        screen().open("unionInvite", params);
        screen().wait(0.4);
    }
    // The rows now built, in list order.
    std::vector<eng::Node*> rows() {
        std::vector<eng::Node*> out;
        collect(screen().find("unionInvite/pnlList"), out);
        // The tree may hold the rows in another order than the list shows them, so they are sorted
        // by tag. Tests can then take rows()[0] as the first player.
        std::sort(out.begin(), out.end(), [](eng::Node* a, eng::Node* b) { return a->getTag() < b->getTag(); });
        return out;
    }
    static void collect(eng::Node* n, std::vector<eng::Node*>& out) {
        if (!n) return;
        // Hidden rows are left out, so the count is that of the rows on show.
        if (n->getName() == "pnlRow" && n->isVisible()) out.push_back(n);
        for (const auto& c : n->getChildren()) collect(c.get(), out);
    }
    // A missing row or tap area ends as null in tapNode and gives false, so an ASSERT_TRUE around
    // the call stops the test there.
    bool tapRow(eng::Node* row) { return tapNode(row ? row->findChildByName("pnlTap") : nullptr); }
    bool ticked(eng::Node* row) { return row->findChildByName("imgTick")->isVisible(); }
    eng::Button* invite() { return dynamic_cast<eng::Button*>(screen().find("unionInvite/btnInvite")); }
    std::string title() { return screen().text("unionInvite/lblTitle").value_or(""); }
    // True says only that a touch was made, not that anything reacted to it. The short wait lets
    // the reaction run before the caller looks.
    bool tapNode(eng::Node* n) {
        if (!n) return false;
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.1);
        return true;
    }
};

TEST_F(UnionInviteScreens, AnEmptyListShowsItsTipAndSelectAllStillToggles) {
    open(Value());
    EXPECT_TRUE(screen().visible("unionInvite/pnlEmpty"));
    EXPECT_FALSE(screen().visible("unionInvite/pnlList"));
    EXPECT_EQ(title(), lan("推荐玩家") + ": " + lan("无"));
    EXPECT_FALSE(invite()->isTouchEnabled());
    EXPECT_EQ(invite()->getNormalPicture().name, "ui/image/special/ui_other/Btn02Purple.png");

    ASSERT_TRUE(screen().tap("unionInvite/btnSelectAll"));
    // With no rows there is nothing to tick, yet the button still switches to its selected state:
    // the title changes from none to 0/0 and the label offers to cancel.
    EXPECT_EQ(title(), lan("推荐玩家") + "(0/0)");
    EXPECT_TRUE(invite()->isTouchEnabled()) << "the button turns active";
    EXPECT_EQ(screen().text("unionInvite/lblSelectAll"), lan("取消全选"));
    // The button is enabled now, but the tap ends in a toast, because the number of ticked players
    // is checked again before sending.
    ASSERT_TRUE(screen().tap("unionInvite/btnInvite"));
    EXPECT_EQ(toast(), lan("请至少选择一名玩家"));
    EXPECT_TRUE(requests("ReqAllyAllyInviteAction").empty());
}

TEST_F(UnionInviteScreens, TicksTheTitleTheButtonAndOneInvitationForEveryTickedPlayer) {
    open(players(100, 3));
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(title(), lan("推荐玩家") + "(0/3)");
    EXPECT_EQ(invite()->getNormalPicture().name, "ui/image/special/ui_other/Btn02Purple.png");
    // Grey has two meanings: with an empty list the button takes no touches, while with rows and
    // no ticks it does, so that the tap can explain what is missing.
    EXPECT_TRUE(invite()->isTouchEnabled()) << "grey but enabled";
    ASSERT_TRUE(screen().tap("unionInvite/btnInvite"));
    EXPECT_EQ(toast(), lan("请至少选择一名玩家"));

    // A head opens the card and leaves the tick alone.
    ASSERT_TRUE(tapNode(rows()[1]->findChildByName("nodeHead")));
    screen().wait(0.4);
    ASSERT_TRUE(isShown("friendInfo2"));
    EXPECT_EQ(requests("ReqGetUserProfile").back()->msg.getInt("user_id"), 101);
    game().pnlMgr.close("friendInfo2");
    screen().wait(0.4);
    EXPECT_FALSE(ticked(rows()[1]));

    // One by one until all are ticked: the label turns, and a tap on it unticks them all.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(tapRow(rows()[static_cast<size_t>(i)]));
    EXPECT_EQ(title(), lan("推荐玩家") + "(3/3)");
    EXPECT_EQ(screen().text("unionInvite/lblSelectAll"), lan("取消全选"));
    EXPECT_EQ(invite()->getNormalPicture().name, "ui/image/special/ui_other/Btn01Green.png");
    // Ticking the last row by hand put the button in its cancel state, so this tap clears the
    // ticks instead of setting them.
    ASSERT_TRUE(screen().tap("unionInvite/btnSelectAll"));
    EXPECT_EQ(title(), lan("推荐玩家") + "(0/3)");
    for (eng::Node* r : rows()) EXPECT_FALSE(ticked(r));

    // The third row is ticked before the first, to show that the invitation lists its targets by
    // row (100, 102) and not in the order of the taps. The tick box of a row works like the row
    // itself.
    ASSERT_TRUE(tapRow(rows()[2]));
    ASSERT_TRUE(tapNode(rows()[0]->findChildByName("pnlTapBox")));
    ASSERT_TRUE(screen().tap("unionInvite/btnInvite"));
    auto invites = requests("ReqAllyAllyInviteAction");
    ASSERT_EQ(invites.size(), 1u);
    EXPECT_EQ(invites[0]->msg.getInt("action"), 1);
    const Value target = invites[0]->msg.get("target");
    // The table is indexed from 1, so its two ids are at 1 and 2.
    ASSERT_EQ(target.len(), 2);
    EXPECT_EQ(target.getInt(1), 100) << "row order";
    EXPECT_EQ(target.getInt(2), 102);
    invites[0]->callback(RpcRet{.retcode = WCODE::ERR_RPC_TIMEOUT}, Value::newTable());
    screen().wait(0.1);
    EXPECT_EQ(rows().size(), 3u) << "an error changes nothing";
    // The two ticks survive the error as well, so the next tap sends the same invitation without
    // any new selection.
    EXPECT_EQ(title(), lan("推荐玩家") + "(2/3)");

    ASSERT_TRUE(screen().tap("unionInvite/btnInvite"));
    requests("ReqAllyAllyInviteAction").back()->callback(RpcRet{}, Value::newTable());
    screen().wait(0.1);
    // The two invited players leave the list. Player 101 remains, unticked, and the title counts 0
    // of 1.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(title(), lan("推荐玩家") + "(0/1)");
    EXPECT_EQ(toast(), lan("联盟邀请已发送成功"));
    // The two requests are the failed invitation and the repeated one; a refresh would have been a
    // third.
    EXPECT_EQ(requests("ReqAllyAllyInviteAction").size(), 3u - 1u) << "no refresh while rows are left";
}

TEST_F(UnionInviteScreens, InvitingEveryoneRefreshesByItselfAndARefreshStartsUnticked) {
    open(players(100, 2));
    ASSERT_TRUE(screen().tap("unionInvite/btnSelectAll"));
    ASSERT_TRUE(screen().tap("unionInvite/btnInvite"));
    // Success removes both rows, and the emptied list sends the next request without a tap.
    requests("ReqAllyAllyInviteAction").back()->callback(RpcRet{}, Value::newTable());
    screen().wait(0.1);
    auto asked = requests("ReqAllyAllyInviteAction");
    ASSERT_EQ(asked.size(), 2u);
    // The same request serves both purposes: action 1 invites the players in target, and action 2
    // asks for a new list and carries no target.
    EXPECT_EQ(asked[1]->msg.getInt("action"), 2) << "the empty list asks for a new one";
    EXPECT_FALSE(asked[1]->msg.has("target"));
    EXPECT_EQ(toast(), lan("联盟邀请已发送成功"));
    Value reply = Value::newTable();
    // The new players come under the key invite. A successful reply without that key, as at the
    // end of this test, counts as an empty list.
    reply.set("invite", players(200, 12));
    asked[1]->callback(RpcRet{}, reply);
    screen().wait(0.1);
    EXPECT_EQ(toast(), lan("刷新成功"));
    // The earlier select all does not carry over: the new list starts at 0 of 12.
    EXPECT_EQ(title(), lan("推荐玩家") + "(0/12)");
    EXPECT_FALSE(screen().visible("unionInvite/pnlEmpty"));
    const auto built = rows();
    ASSERT_FALSE(built.empty());
    // The title counts all twelve players while fewer rows exist, so the total comes from the data
    // and not from the built nodes.
    EXPECT_LT(built.size(), 12u) << "rows are built on demand";
    for (eng::Node* r : built) EXPECT_FALSE(ticked(r));

    // A refresh answered with nothing shows the empty state; an error keeps the rows.
    ASSERT_TRUE(screen().tap("unionInvite/btnRefresh"));
    // The error leaves list and title as they were; only a successful reply replaces the players.
    requests("ReqAllyAllyInviteAction").back()->callback(RpcRet{.retcode = WCODE::ERR_RPC_TIMEOUT}, Value::newTable());
    screen().wait(0.1);
    EXPECT_EQ(title(), lan("推荐玩家") + "(0/12)");
    ASSERT_TRUE(screen().tap("unionInvite/btnRefresh"));
    requests("ReqAllyAllyInviteAction").back()->callback(RpcRet{}, Value::newTable());
    screen().wait(0.1);
    EXPECT_TRUE(screen().visible("unionInvite/pnlEmpty"));
    // Back in the state of a popup opened without players: the tip is shown and the invite button
    // takes no touches.
    EXPECT_FALSE(invite()->isTouchEnabled());
}

}  // namespace
}  // namespace zq
