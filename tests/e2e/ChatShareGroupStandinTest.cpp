// Hero shares, conversations and chat groups against the stand-in with two logged-in clients: A shares a
// hero to the world and to B, and B opens it from the conversation; they talk, A translates and reports
// B's line; A makes a group with B and the group's window opens on the server's push.

#include <gtest/gtest.h>

#include "engine/core/EventDispatcher.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/chat/ChatMgr.h"
#include "game/core/Define.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "tests/e2e/support/SecondClient.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tools/standin/Handlers.h"

namespace e2e {
namespace {

using nlohmann::json;

// Walks from the panel's pnlList to its child myTableView and returns the first child of the cell
// at index i. A missing panel, table, cell or row gives null, so a pump can call it again and
// again until the row turns up. Fetch the row anew after a redraw instead of keeping the pointer.
eng::Node* cellRow(zq::ScreenDriver& s, const std::string& panel, size_t i) {
    auto* holder = s.find(panel + "/pnlList");
    auto* table =
        holder ? dynamic_cast<zq::TableViewWithBar*>(holder->getChildByName("myTableView")) : nullptr;
    eng::TableViewCell* cell = table ? table->tableView()->cellAtIndex(i) : nullptr;
    return cell && !cell->getChildren().empty() ? cell->getChildren().front().get() : nullptr;
}

// True means only that a touch was sent to the node's centre and 0.1 s passed; whether anything
// reacted is for the caller to check. A null node gives false, so a missing row fails the
// assertion around the call instead of crashing in centreOf.
bool tapIn(zq::ScreenDriver& s, eng::Node* node) {
    if (!node) return false;
    s.tapAt(zq::ScreenDriver::centreOf(*node));
    s.wait(0.1);
    return true;
}

// A missing row or label reads as an empty string, so a test that the text differs from something
// also passes when the row is gone.
std::string textIn(eng::Node* row, std::string_view name) {
    auto* t = row ? dynamic_cast<eng::Text*>(row->findChildByName(name)) : nullptr;
    return t ? t->getString() : std::string();
}

// Private lines are keyed by the other player: B looks under kMe and A under kCorin for the same
// conversation. The result points into the chat cache, so ask again after more frames have run.
// Null covers both an unknown target and an empty list.
const zq::Value* lastOf(zq::ChatMgr& chat, int channel, int64_t target) {
    const auto* byTarget = chat.GetMsgByTarget(channel, target);
    if (!byTarget) return nullptr;
    const auto it = byTarget->find(target);
    return it == byTarget->end() || it->second.empty() ? nullptr : &it->second.back();
}

// The steps build on each other. In the conversation the share is row 1 and B's answer row 2, so a
// line added between them would shift the later row numbers.
TEST(ChatShareOnTheStandin, AShareATalkAndAGroupBetweenTwoPlayers) {
    SeededGame a("e2e-share-a");
    ASSERT_TRUE(a.start([](json& w) {
        w["accounts"][1]["user_id"] = kCorin;
        // The friendship is written on both players' records. Corin goes to the front of A's list,
        // ahead of any friends the seed gives, because the screens below pick him by row number.
        json& mine = w["players"][std::to_string(kMe)]["friends"];
        mine.insert(mine.begin(), json{{"user_id", kCorin}, {"online_time", 0}});
        w["players"][std::to_string(kCorin)]["friends"] =
            json::array({{{"user_id", kMe}, {"online_time", 0}}});
    }));
    SecondClient b{"e2e-share-b"};
    b.tutorialOn = false;
    ASSERT_TRUE(b.start(a.harness));
    enterCity(a.game(), [&](double s) { a.driver().wait(s); });
    enterCity(b.game(), [&](double s) { b.driver().wait(s); });
    ASSERT_TRUE(a.settle());
    ASSERT_TRUE(b.pump([] { return true; }));
    // The group step below copies this list, so the test goes on only once it has arrived.
    ASSERT_TRUE(a.pump([&] { return !a.game().chatMgr.getFrientList().empty(); }));
    zq::ScreenDriver& sa = a.driver();
    zq::ScreenDriver& sb = b.driver();

    // A shares a hero to the world and to B.
    sa.open("chatShareMain",
            zq::PanelParams(zq::Value::record(
                {{"type", zq::Value(302)}, {"gid", zq::Value(1000100)}, {"level", zq::Value(12)}})));
    sa.wait(0.4);
    ASSERT_TRUE(tapIn(sa, cellRow(sa, "chatShareMain", 0)));  // World
    ASSERT_TRUE(tapIn(sa, cellRow(sa, "chatShareMain", 2)));  // the friends
    // Checked before the tap: if the row order changes, the test stops here and does not share
    // with another player.
    ASSERT_NE(textIn(cellRow(sa, "chatShareMain", 3), "lblName").find("Corin"), std::string::npos);
    ASSERT_TRUE(tapIn(sa, cellRow(sa, "chatShareMain", 3)));
    ASSERT_TRUE(sa.tap("chatShareMain/shareBtn"));
    // The predicate also steps A, since A's request leaves only while A's own frames run. Both
    // lines must arrive, and each carries as its category the 302 given to the share screen as
    // type.
    ASSERT_TRUE(b.pump([&] {
        a.frame(0.05);
        const zq::ChatList* world = b.game().chatMgr.GetMsg(zq::kChatChannelWorld);
        const zq::Value* priv = lastOf(b.game().chatMgr, zq::kChatChannelPrivate, kMe);
        return world && !world->empty() && world->back().getInt("category") == 302 && priv &&
               priv->getInt("category") == 302;
    })) << a.harness.logTail();
    ASSERT_TRUE(a.pump([&] { return a.game().pnlMgr.isShow("chat"); })) << "the reply opens the chat screen";
    sa.close("chat");
    sa.wait(0.3);

    // B opens the share from the conversation with A.
    sb.open(
        "friendChat",
        zq::PanelParams(zq::Value::record(
            {{"channel", zq::Value(4)},
             {"target", zq::Value(kMe)},
             {"data", zq::Value::record({{"user_id", zq::Value(kMe)}, {"name", zq::Value("Wanderer")}})}})));
    sb.wait(0.5);
    eng::Node* shareRow = cellRow(sb, "friendChat", 1);
    ASSERT_NE(shareRow, nullptr);
    ASSERT_TRUE(tapIn(sb, shareRow->findChildByName("pnlBubble")));
    sb.wait(0.5);
    ASSERT_TRUE(b.game().pnlMgr.isShow("heroInfo"))
        << "the shared hero's page " << ::testing::PrintToString(sb.shown());
    sb.close("heroInfo");
    sb.wait(0.3);

    // B answers in the window; A reads it, translates and reports it.
    auto* pnl = sb.find("friendChat/pnlInput");
    ASSERT_NE(pnl, nullptr);
    for (const auto& c : pnl->getChildren())
        if (auto* box = dynamic_cast<eng::EditBox*>(c.get())) {
            box->typeText("nice hero");
            box->pressReturn();
        }
    ASSERT_TRUE(sb.tap("friendChat/sendBtn"));
    ASSERT_TRUE(a.pump([&] {
        b.frame(0.05);
        const zq::Value* last = lastOf(a.game().chatMgr, zq::kChatChannelPrivate, kCorin);
        return last && last->getString("message") == "nice hero";
    })) << a.harness.logTail();
    ASSERT_TRUE(b.pump([&] { return cellRow(sb, "friendChat", 2) != nullptr; }))
        << "B's window redrew on the push";
    sb.close("friendChat");

    sa.open(
        "friendChat",
        zq::PanelParams(zq::Value::record(
            {{"channel", zq::Value(4)},
             {"target", zq::Value(kCorin)},
             {"data", zq::Value::record({{"user_id", zq::Value(kCorin)}, {"name", zq::Value("Corin")}})}})));
    sa.wait(0.5);
    eng::Node* line = cellRow(sa, "friendChat", 2);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(textIn(line, "lblMsg"), "nice hero");
    ASSERT_TRUE(tapIn(sa, line->findChildByName("btnTrans")));
    // The translated label still contains the original words, so the wait is for a change and the
    // next check for the old text within the new. That check also rules out an empty string from a
    // missing row.
    ASSERT_TRUE(a.pump([&] { return textIn(cellRow(sa, "friendChat", 2), "lblMsg") != "nice hero"; }));
    EXPECT_NE(textIn(cellRow(sa, "friendChat", 2), "lblMsg").find("nice hero"), std::string::npos);
    eng::Node* bubble = cellRow(sa, "friendChat", 2)->findChildByName("pnlBubble");
    eng::EventDispatcher& touches = a.game().host.director.getEventDispatcher();
    const eng::Vec2 at = zq::ScreenDriver::centreOf(*bubble);
    // The menu needs a long press, so the touch is held for 2.2 s between began and ended, with
    // the same touch id and point for both.
    touches.injectTouchBegan(0, at);
    sa.wait(2.2);
    touches.injectTouchEnded(0, at);
    ASSERT_TRUE(sa.visible("friendChat/layerBg/nodeChatMenu"));
    ASSERT_TRUE(sa.tap("friendChat/m2"));
    ASSERT_TRUE(a.pump([&] { return !sa.visible("friendChat/layerBg/nodeChatMenu"); }))
        << "the report was taken";
    // The report is kept on the record of the player who made it, here A.
    EXPECT_FALSE(a.worldPlayer(kMe)["chat_reports"].empty());
    sa.close("friendChat");
    sa.wait(0.3);

    // A makes a group with B: the server's push opens the group's window.
    zq::Value friendsList = zq::Value::newTable();
    for (const zq::Value& f : a.game().chatMgr.getFrientList()) friendsList.push(f);
    sa.open("friendSelect",
            zq::PanelParams(zq::Value::record(
                {{"type", zq::Value(1)}, {"data", zq::Value::list({friendsList, zq::Value::newTable()})}})));
    sa.wait(0.4);
    ASSERT_TRUE(tapIn(sa, cellRow(sa, "friendSelect", 0)));
    ASSERT_TRUE(tapIn(sa, cellRow(sa, "friendSelect", 1)));
    ASSERT_TRUE(sa.tap("friendSelect/chatBtn"));
    // The earlier friendChat was closed above, so finding it shown here means that it was opened
    // anew for the group.
    ASSERT_TRUE(a.pump([&] { return a.game().pnlMgr.isShow("friendChat"); })) << a.harness.logTail();
    EXPECT_EQ(sa.text("friendChat/nodeTitle").value_or(""), a.game().text.lan("我的群聊"));
    ASSERT_TRUE(b.pump([&] { return !b.game().chatMgr.getGroupList().empty(); })) << "B holds the group too";
}

}  // namespace
}  // namespace e2e
