// The campaign page against the stand-in, with real touches: a new account fights its first node through
// the formation shortcut and the page and the world follow the report's result; the seeded player wins
// district 101's last node, sees the next district revealed and unlocks it with a tap, and a client started
// again opens the page there. An arena challenge against a guard group goes through the same formation.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/app/Game.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleReport.h"
#include "game/core/Define.h"
#include "game/rules/ArenaUser.h"
#include "game/rules/CampaignRules.h"
#include "tests/e2e/support/FormationFight.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

// Fights from the battleTeamSet panel to the end of the battle and compares the outcome on the
// client with the server's world. Each test edits the world before the client starts, picks heroes
// through the shared formation helpers, and then reads the client's side with store and the
// server's side with worldBlock or the world itself. Where the fight can go either way, the
// expected values follow the result that fightThrough returns. Restarting the client leaves the
// server's world in place, which is how the tests check that progress is kept and that a changed
// clock is taken over.
struct Campaign : ::testing::Test {
    SeededGame g{"campaign-"};

    // Finds the player by the user_id inside the record and not by the key. A missing player gives
    // null and a player without a block gives an empty object. The result is a copy, so it has to
    // be fetched again after each change.
    nlohmann::json worldBlock() {
        const nlohmann::json world = g.harness.server().world();
        for (const auto& [id, player] : world["players"].items())
            if (player["user"]["user_id"] == 10010001) return player.value("block", nlohmann::json::object());
        return nullptr;
    }
    // Returns -1 for a missing field, which keeps it apart from the real 0 that a new account has
    // in clr_node.
    int64_t store(const char* field) {
        const zq::Value* v = g.game().data.peek("block", zq::KeyRef(field));
        return v ? v->asInt() : -1;
    }
    bool shown(const char* name) { return g.game().pnlMgr.isShow(name); }
    // The city has to be up before its street layer is asked for, so each step waits for its
    // panel. A failed ASSERT in here ends only this helper, not the test that called it.
    void openPage() {
        // The fight's close reaches the page through the city overlay's level-up step.
        g.game().sceneMgr.switchTo("city");
        ASSERT_TRUE(g.pump([&] { return shown("city_main"); }));
        g.settle();
        g.game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_STREET));
        ASSERT_TRUE(g.pump([&] { return shown("street2"); }));
        g.driver().wait(1.5);
    }
    bool placed(int position) { return formationPlaced(g, position); }
    void tapHeroesIn(int count) { tapFormationHeroesIn(g, count); }
    // The result says whether the player won, and tests that do not force a win branch on it.
    bool fightThrough() { return fightFromFormation(g); }
};

// Both outcomes are valid here. A win has to move the progress on, a loss has to leave it as it
// was, and client and server must agree in either case.
TEST_F(Campaign, ANewAccountFightsItsFirstNodeThroughTheFormationShortcut) {
    ASSERT_TRUE(g.start([](nlohmann::json& world) {
        // Replaces the whole block, so no seeded progress remains: nothing is cleared and the
        // first node is the current one.
        for (auto& [id, player] : world["players"].items())
            player["block"] = {{"clr_node", 0}, {"cur_node", 1010111}, {"instant_drops", 0}};
    }));
    openPage();
    ASSERT_TRUE(g.driver().tap("street2/attack"));
    ASSERT_TRUE(g.pump([&] { return shown("battleTeamSet"); }));
    tapHeroesIn(2);
    // Read only for the failure message. The check after the fight uses 0 as its default instead,
    // so a line-up that was never saved fails it.
    const int64_t first = g.game().runtime.userDefault.getIntegerForKey("teamData_1000001_1", -1);
    const bool won = fightThrough();
    EXPECT_TRUE(shown("street2"));
    EXPECT_FALSE(g.game().battle.isInBattle());
    EXPECT_NE(g.game().runtime.userDefault.getIntegerForKey("teamData_1000001_1", 0), 0)
        << "the line-up is kept on the device (before: " << first << ")";
    // Taken after the fight, as the copy would not show a later result.
    const nlohmann::json block = worldBlock();
    if (won) {
        EXPECT_EQ(store("clr_node"), 1010111);
        // A win moves the current node on at once, from 1010111 to 1010212. The last node of a
        // district behaves differently, as the next test shows.
        EXPECT_EQ(store("cur_node"), 1010212);
        EXPECT_EQ(block["clr_node"], 1010111);
        EXPECT_EQ(block["cur_node"], 1010212);
        // A win leaves 0 here and a loss leaves the node's id. The default of -1 matches neither,
        // so a value that was never written fails both branches.
        EXPECT_EQ(g.game().runtime.userDefault.getIntegerForKey("BattleDefeatId", -1), 0);
    } else {
        EXPECT_EQ(store("clr_node"), 0);
        EXPECT_EQ(block["cur_node"], 1010111);
        EXPECT_EQ(g.game().runtime.userDefault.getIntegerForKey("BattleDefeatId", -1), 1010111);
    }
    const nlohmann::json kept =
        g.harness.server().world()["replays"]["block"].value("1010111", nlohmann::json());
    // A node without kept replays gives null, which counts as 0; a win has to add exactly one
    // record and a loss none.
    EXPECT_EQ(kept.is_array() ? kept.size() : 0u, won ? 1u : 0u) << "a clear is kept for the node's replays";
    if (won) {
        EXPECT_EQ(kept[0]["user"]["user_id"], 10010001);
    }
}

TEST_F(Campaign, TheSeededPlayerWinsTheDistrictRevealsTheNextAndUnlocksIt) {
    ASSERT_TRUE(g.start([](nlohmann::json& world) {
        for (auto& [id, player] : world["players"].items())
            for (auto& hero : player["my_hero"]) hero["level"] = 100;  // a fight this test cannot lose
    }));
    const int64_t last = 1010981;
    // Everything below relies on the seeded player standing on this node, so a changed seed stops
    // the test here and not in some later step.
    ASSERT_EQ(store("cur_node"), last);
    openPage();
    // Opens the line-up directly, with the node as its target, instead of tapping the attack
    // button as the first test does.
    g.game().pnlMgr.open(
        "battleTeamSet",
        zq::PanelParams(zq::Value::record({{"teamType", zq::Value(zq::num(zq::TeamType::TeamTypeBlock))},
                                           {"need", zq::Value::newTable()},
                                           {"target_uid", zq::Value(last)}})));
    g.driver().wait(0.5);
    ASSERT_TRUE(fightThrough()) << g.harness.logTail();
    EXPECT_EQ(store("clr_node"), last);
    // clr_node and cur_node are now both 1010981: the node is cleared, but the current one does
    // not move on by itself. Only the tap on the next district changes it.
    EXPECT_EQ(store("cur_node"), last) << "the district's last node waits for the unlock";
    EXPECT_EQ(zq::getBlockState(g.game().rules).state, zq::BlockState::CanUnlock);
    EXPECT_EQ(g.driver().text("street2/btnText"), "Unlock");

    ASSERT_TRUE(g.driver().tap("street2/goBack"));
    g.driver().wait(2.5);  // the fade, the reveal and its first loop
    EXPECT_FALSE(g.driver().visible("street2/Panel_3"));
    eng::Node* map = g.game().pnlMgr.get("street2")->root()->findChildByName("map");
    eng::Node* icon = nullptr;
    // The icon is found by tag and name together, the tag being the district's number. The walk
    // does not stop at a match, so the last one found would win.
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        for (const auto& c : n->getChildren()) {
            if (c->getTag() == 102 && c->getName() == "mapIco") icon = c.get();
            walk(c.get());
        }
    };
    walk(map);
    ASSERT_NE(icon, nullptr);
    g.driver().tapAt(zq::ScreenDriver::centreOf(*icon));
    // The current node is the sign that the unlock went through; until the reply arrives it still
    // equals the old one.
    ASSERT_TRUE(g.pump([&] { return store("cur_node") != last; })) << g.harness.logTail();
    g.driver().wait(1.0);
    const auto district = zq::getBlockIdByBlockNodeId(g.game().rules, store("cur_node"));
    EXPECT_EQ(district, 102);
    EXPECT_EQ(worldBlock()["cur_node"], store("cur_node")) << "the unlock is in the world file";
    EXPECT_TRUE(g.driver().visible("street2/mapStreet")) << "the new district is entered";

    // The player comes back later: the page opens on the new district.
    const int64_t node = store("cur_node");
    // The new client has to get its progress from the server again, so an equal node shows that
    // the unlock was not just local state.
    ASSERT_TRUE(g.restartClient());
    EXPECT_EQ(store("cur_node"), node);
    openPage();
    EXPECT_EQ(zq::getBlockIdByBlockNodeId(g.game().rules, store("cur_node")), 102);
    EXPECT_TRUE(g.driver().visible("street2/mapStreet")) << "the district view, not the world";
    EXPECT_EQ(g.driver().text("street2/btnText"), "Attack");
}

TEST_F(Campaign, ATowerFightWithoutBulletsIsRefusedAndTheScreenStays) {
    ASSERT_TRUE(g.start([](nlohmann::json& world) {
        // Sets the tower record whole, with no bullets, so the server has a reason to refuse the
        // fight.
        for (auto& [id, player] : world["players"].items()) player["tower"] = {{"level", 0}, {"bullet", 0}};
    }));
    g.game().pnlMgr.open(
        "battleTeamSet",
        zq::PanelParams(zq::Value::record({{"teamType", zq::Value(zq::num(zq::TeamType::TeamTypeTower))},
                                           {"target_uid", zq::Value(int64_t{89001})}})));
    g.driver().wait(0.5);
    tapHeroesIn(1);
    ASSERT_TRUE(g.driver().tap("battleTeamSet/btnBattle"));
    // Read at once: a frame polls the socket, and the refusal can be back within the next few.
    EXPECT_TRUE(g.game().battle.isInBattle()) << "set as the request goes out";
    // No battle is played here, so the flag has to be cleared by the refusal. If it stayed set,
    // the client would go on believing that it is in a fight.
    ASSERT_TRUE(g.pump([&] { return !g.game().battle.isInBattle(); })) << g.harness.logTail();
    g.driver().wait(0.3);
    EXPECT_TRUE(shown("battleTeamSet")) << "the line-up screen stays open";
    EXPECT_FALSE(shown("battle"));
    EXPECT_FALSE(zq::test::centreToast(g.game()).empty()) << "the request layer's error toast";
}

TEST_F(Campaign, AnArenaChallengeFromTheFormationPlaysAndTheWorldKeepsThePoints) {
    // A Monday noon, whatever today is: the season is open (it closes on Sunday's last two hours).
    constexpr int64_t kMondayNoon = 1798459200;
    // Twelve hours before noon, so Monday at 00:00. The season end set below is 6 days and 22
    // hours later, which is Sunday at 22:00.
    constexpr int64_t kSeasonBegins = kMondayNoon - 43200;
    ASSERT_TRUE(g.start([](nlohmann::json& world) {
        for (auto& [id, player] : world["players"].items())
            for (auto& hero : player["my_hero"]) hero["level"] = 100;
    }));
    // The clock has to be moved before the restart, because the client takes over the server's
    // time when it logs in.
    g.harness.server().setClock(kMondayNoon);
    ASSERT_TRUE(g.restartClient()) << "the client's clock follows the server's at the login";
    // The season the arena's own screen caches when it opens.
    zq::setArenaUserData(
        g.game().data, zq::Value::record({{"season_bgn", zq::Value(kSeasonBegins)},
                                          {"season_end", zq::Value(kSeasonBegins + 6 * 86400 + 22 * 3600)}}));
    // The challenged opponent is a guard group and not another player, so the world needs no
    // second arena record.
    const int64_t guard = 1;
    g.game().pnlMgr.open(
        "battleTeamSet",
        zq::PanelParams(zq::Value::record({{"teamType", zq::Value(zq::num(zq::TeamType::TeamTypeArenaAtk))},
                                           {"target_uid", zq::Value(guard)}})));
    g.driver().wait(0.5);
    ASSERT_TRUE(shown("battleTeamSet"));
    tapHeroesIn(3);
    // High levels make a win likely, but the points are checked for both outcomes.
    const bool won = fightThrough();
    EXPECT_FALSE(g.game().battle.isInBattle());
    EXPECT_FALSE(shown("battleTeamSet"));

    const nlohmann::json arena =
        g.harness.server().world()["players"]["10010001"].value("arena", nlohmann::json());
    ASSERT_TRUE(arena.is_object()) << g.harness.logTail();
    // Compared with the maximum from the same record, so the test does not depend on how many
    // challenges a day has.
    EXPECT_EQ(arena["arena_user"]["ticket_cur"], arena["arena_user"]["ticket_max"].get<int64_t>() - 1)
        << "one of the day's free challenges is taken";
    // Even points (a guard group stands at 1000): the winner takes 16.
    EXPECT_EQ(arena["arena_user"]["point"], won ? 1016 : 984);
    const zq::Value user = g.game().data.get("arena").getTable("arena_user");
    EXPECT_EQ(user.getInt("point"), won ? 1016 : 984) << "the store holds the reply's record";
    // The season was put into the store by hand before the fight, so this shows that taking in the
    // reply does not lose its start.
    EXPECT_EQ(user.getInt("season_bgn"), kSeasonBegins);
}

}  // namespace
}  // namespace e2e
