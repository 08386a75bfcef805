// A championship season against the stand-in, played with real touches on its virtual clock, the player
// entered by the world flag: the three teams set through the screen and the formation (kept in the world),
// round 1's end passed (the screen's clock re-queries and the bracket advances), a battle of the player's
// own fight replayed from its record, a rival's teams opened from the card, and the champion listed once the
// season is over.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/ui/widget/SwipePager.h"
#include "tests/e2e/support/FormationFight.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "unit/arena/ArenaRows.h"

namespace e2e {
namespace {

constexpr std::int64_t kMonday = 1798416000;  // a Monday 00:00 UTC: the season's start

struct Championship : ::testing::Test {
    SeededGame g{"championship-"};

    void SetUp() override {
        ASSERT_TRUE(g.harness.start()) << g.harness.logTail();
        g.harness.server().setClock(kMonday + 86400 - 30);  // half a minute before round 1 ends
        g.harness.server().freezeClock(true);
        g.harness.server().setKeepAliveInterval(86400);
        ASSERT_TRUE(g.harness.server().editWorld([](nlohmann::json& w) {
            w["championship_entrant"] = kMe;
            for (auto& [id, player] : w["players"].items()) player["block"]["clr_node"] = kAllOpen;
        }));
        ASSERT_TRUE(g.startClient());
        g.game().sceneMgr.switchTo("city");
        ASSERT_TRUE(g.pump([&] { return shown("city_main"); }));
        g.settle();
    }

    bool shown(const char* name) { return g.game().pnlMgr.isShow(name); }
    nlohmann::json me() { return g.worldPlayer(kMe); }
    static std::string textIn(eng::Node* n, const char* name) {
        auto* t = n ? dynamic_cast<eng::Text*>(n->findChildByName(name)) : nullptr;
        return t ? t->getString() : "";
    }
    eng::Node* slot(int s) {
        auto* pager = dynamic_cast<zq::SwipePager*>(g.driver().find("match/myScrollView"));
        eng::Node* page = pager ? pager->getCurPageCell() : nullptr;
        eng::Node* holder = page ? page->findChildByName(fmt::format("nodeHeadSlot{}", s)) : nullptr;
        return holder ? holder->findChildByName("pnl01_a3") : nullptr;
    }
    void tapIn(eng::Node* parent, const char* name) {
        eng::Node* n = parent ? parent->findChildByName(name) : nullptr;
        ASSERT_NE(n, nullptr) << name;
        g.driver().tapAt(zq::ScreenDriver::centreOf(*n));
    }
    void openChampionship() {
        g.game().router.openPnl("match");
        ASSERT_TRUE(g.pump([&] { return shown("match"); })) << g.harness.logTail();
        g.driver().wait(0.5);
    }
};

TEST_F(Championship, ASeasonWithThePlayerEntered) {
    openChampionship();
    // The own bracket: the player in one of its first eight slots.
    int own = 0;
    const std::string name = me()["user"]["name"];
    for (int s = 1; s <= 8; ++s)
        if (textIn(slot(s), "lblPlayerName_a3") == name) own = s;
    ASSERT_NE(own, 0) << "the groups tab starts on the player's own group";

    // Three teams, one hero each, through the screen's set-team button and the formation's save.
    for (int team = 1; team <= 3; ++team) {
        ASSERT_TRUE(g.driver().tap("match/btnSetTeam"));
        ASSERT_TRUE(g.pump([&] { return shown("matchTeam"); }));
        g.driver().wait(0.5);
        tapIn(g.driver().find(fmt::format("matchTeam/nodeTeam{}", team)), "btnEdit_a4");
        ASSERT_TRUE(g.pump([&] { return shown("battleTeamSet"); }));
        g.driver().wait(0.6);
        // A hero of another championship team is refused: each team takes the next head.
        const auto heads = formationHeads(g);
        ASSERT_GE(heads.size(), static_cast<size_t>(team));
        tapFormationHead(g, *heads[static_cast<size_t>(team - 1)]);
        ASSERT_TRUE(g.driver().tap("battleTeamSet/btnSave"));
        ASSERT_TRUE(g.pump([&] { return !shown("battleTeamSet"); })) << g.harness.logTail();
        g.driver().wait(0.3);
        ASSERT_TRUE(g.driver().tap("matchTeam/btnClose"));
        ASSERT_TRUE(g.pump([&] { return !shown("matchTeam"); }));
    }
    int kept = 0;
    const nlohmann::json player = me();
    for (const auto& t : player["teams"])
        if (t["team"] >= 4 && t["team"] <= 6 && !t["team_heros"].empty()) ++kept;
    EXPECT_EQ(kept, 3) << "the three championship teams are kept in the world";

    // Round 1 ends: the countdown reaches 0, the screen asks again and slot 9 to 12 fill.
    g.harness.server().setClock(kMonday + 86400 + 1);
    const int upper = 9 + (own - 1) / 2;
    ASSERT_TRUE(g.pump([&] { return textIn(slot(upper), "lblPlayerName_a3") != ""; })) << g.harness.logTail();
    EXPECT_EQ(g.driver().text("match/lblRoundTitle"),
              g.game().text.lan("晋级赛第{1}轮", {zq::Value(int64_t{2})}));

    // The record of the player's own fight and one of its battles replayed.
    tapIn(slot(upper), "btnVideo_a3");
    ASSERT_TRUE(g.pump([&] { return shown("matchRecord"); })) << g.harness.logTail();
    g.driver().wait(0.6);
    const auto rows = zq::test::arenaRows(g.driver(), "matchRecord");
    ASSERT_EQ(rows.size(), 3u) << "three battles";
    // The bracket behind may ask again on its clock while the record is open; its spinner takes the taps
    // until the answer comes, so the replay waits for it as a player would.
    ASSERT_TRUE(g.pump([&] { return !shown("networkTips"); })) << g.harness.logTail();
    tapIn(rows[0], "btnVideo");
    ASSERT_TRUE(g.pump([&] { return shown("battle"); })) << g.harness.logTail();
    zq::BattleManager& mgr = *zq::battleManagerOf(g.game().states);
    g.driver().tap("battle/skip");
    for (int i = 0; i < 4000 && !mgr.isEnd(); ++i) g.driver().wait(0.05);
    ASSERT_TRUE(g.pump([&] { return !shown("battle") && shown("matchRecord"); }))
        << "the record is there again";
    ASSERT_TRUE(g.driver().tap("matchRecord/btnClose"));
    ASSERT_TRUE(g.pump([&] { return !shown("matchRecord"); }));

    // A rival's card in mode 2 offers the last line-ups, shown read-only.
    const int rival = own % 2 ? own + 1 : own - 1;
    tapIn(slot(rival), "imgPlayerHead_a3");
    ASSERT_TRUE(g.pump([&] { return shown("friendInfo2"); }));
    // The card lays its buttons out from the player's profile.
    ASSERT_TRUE(g.pump([&] { return g.driver().visible("friendInfo2/btnLineup"); })) << g.harness.logTail();
    g.driver().wait(0.35);  // the open animation's shield takes the taps until it ends
    ASSERT_TRUE(g.driver().tap("friendInfo2/btnLineup"));
    ASSERT_TRUE(g.pump([&] { return shown("matchTeam"); })) << g.harness.logTail();
    g.driver().wait(0.4);
    EXPECT_FALSE(g.driver().visible("matchTeam/btnEdit_a4"));
    g.game().pnlMgr.close("matchTeam");
    g.game().pnlMgr.close("friendInfo2");
    g.game().pnlMgr.close("match");
    g.settle();

    // After the season the champion is listed.
    g.harness.server().setClock(kMonday + 6 * 86400 + 60);
    g.game().router.openPnl("matchPastChampion");
    ASSERT_TRUE(g.pump([&] { return shown("matchPastChampion"); })) << g.harness.logTail();
    g.driver().wait(0.6);
    const auto champions = zq::test::arenaRows(g.driver(), "matchPastChampion");
    ASSERT_EQ(champions.size(), 1u);
    EXPECT_NE(textIn(champions[0], "lblPlayerName_a1"), "");
}

}  // namespace
}  // namespace e2e
