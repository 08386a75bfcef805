// The rows that write a player's level in a label of their own show the head as the picture alone, so the
// level reads once, as the seeded player meets each list against the stand-in: the friend list from the chat
// screen's private tab, friend management from that list, the union's invitations from its settings board,
// the hero share's players and the chat-group member picker.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/chat/ChatMgr.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

struct Rows {
    std::vector<std::string> rowLevels;   // the rows' own level labels
    std::vector<std::string> headLevels;  // what the heads write on their level strips
};

void collect(const eng::Node& n, Rows& out) {
    if (!n.isVisible()) return;
    if (const auto* t = dynamic_cast<const eng::Text*>(&n); t && !t->getString().empty()) {
        if (n.getName() == "lblLevel") out.rowLevels.push_back(t->getString());
        if (n.getName() == "lblLevel_a1") out.headLevels.push_back(t->getString());
    }
    for (const auto& c : n.getChildren()) collect(*c, out);
}

TEST(PlayerRowsOnTheStandin, TheLevelBesideAPlayersHeadIsWrittenOnce) {
    SeededGame g("e2e-player-rows");
    ASSERT_TRUE(g.start());
    zq::Game& game = g.game();
    zq::ScreenDriver& s = g.driver();
    game.sceneMgr.switchTo("city");
    // The city lands on the campaign page, whose switch closes whatever else is open.
    ASSERT_TRUE(g.pump([&] { return game.pnlMgr.isShow("street2"); }));
    ASSERT_TRUE(g.settle());
    s.wait(1);
    // Shown, grown in and with its requests answered (the request layer's shield takes taps meanwhile).
    auto shown = [&](const char* panel) {
        if (!g.pump([&] { return game.pnlMgr.isShow(panel); })) return false;
        s.wait(1.0);
        return g.settle();
    };
    auto expand = [&](const char* panel, const std::string& header) {
        // The players' sections open from their headers.
        std::function<eng::Node*(eng::Node&)> find = [&](eng::Node& n) -> eng::Node* {
            if (const auto* t = dynamic_cast<const eng::Text*>(&n); t && t->getString() == header) return &n;
            for (const auto& c : n.getChildren())
                if (eng::Node* hit = find(*c)) return hit;
            return nullptr;
        };
        eng::Node* title = find(*game.pnlMgr.get(panel)->root());
        ASSERT_NE(title, nullptr) << header;
        s.tapAt(zq::ScreenDriver::centreOf(*title));
        s.wait(0.4);
    };
    struct Case {
        const char* panel;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"friendList",
         [&] {
             s.open("chat", zq::PanelParams(zq::Value::record({{"from", zq::Value(int64_t{3})}})));
             ASSERT_TRUE(shown("chat"));
             ASSERT_TRUE(s.tap("chat/go"));
         }},
        {"friendManage", [&] { ASSERT_TRUE(s.tap("friendList/btnManage")); }},
        {"unionInvite",
         [&] {
             s.open("unionSet", zq::PanelParams(zq::Value::record({{"rank", zq::Value(int64_t{2})}})));
             ASSERT_TRUE(shown("unionSet"));
             ASSERT_TRUE(s.tap("unionSet/layerBg/pnlTiles/tile1"));
         }},
        {"chatShareMain",
         [&] {
             s.open("chatShareMain", zq::PanelParams(zq::Value::record({{"type", zq::Value(int64_t{302})},
                                                                        {"gid", zq::Value(int64_t{1000100})},
                                                                        {"level", zq::Value(int64_t{12})}})));
             ASSERT_TRUE(shown("chatShareMain"));
             expand("chatShareMain", game.text.lan("我的好友"));
         }},
        {"friendSelect",
         [&] {
             // As a new group starts: the friends and (here none) union members to pick from.
             zq::Value friends = zq::Value::newTable();
             for (const zq::Value& f : game.chatMgr.getFrientList()) friends.push(f);
             s.open("friendSelect", zq::PanelParams(zq::Value::record(
                                        {{"type", zq::Value(int64_t{1})},
                                         {"data", zq::Value::list({friends, zq::Value::newTable()})}})));
             ASSERT_TRUE(shown("friendSelect"));
             expand("friendSelect", game.text.lan("我的好友"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        c.reach();
        ASSERT_TRUE(shown(c.panel)) << g.harness.logTail();
        Rows rows;
        collect(*game.pnlMgr.get(c.panel)->root(), rows);
        EXPECT_FALSE(rows.rowLevels.empty()) << "rows with their level";
        EXPECT_TRUE(rows.headLevels.empty()) << "a head writes " << rows.headLevels.front();
    }
}

}  // namespace
}  // namespace e2e
