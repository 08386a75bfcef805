// The union on the stand-in, played through the screens: the seeded officer opens the home from the city,
// fights the first boss from the formation to the result (the home below then shows the union's grown
// activity), and opens the second boss, which the leader's client hears of.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "tests/e2e/support/FormationFight.h"
#include "tests/e2e/support/SecondClient.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tools/standin/Handlers.h"

namespace e2e {
namespace {

constexpr int64_t kLeader = 10010002;

struct UnionOnTheStandin : ::testing::Test {
    SeededGame g{"union-"};

    void SetUp() override {
        ASSERT_TRUE(g.harness.start()) << g.harness.logTail();
        g.harness.server().setClock(kMondayNoon);
        g.harness.server().freezeClock(true);
        g.harness.server().setKeepAliveInterval(86400);
        ASSERT_TRUE(g.harness.server().editWorld([](nlohmann::json& w) {
            for (auto& [id, player] : w["players"].items())
                if (player.contains("block")) player["block"]["clr_node"] = kAllOpen;
            // The second client's account plays the union's leader.
            for (auto& account : w["accounts"])
                if (account["account"] == 1002) account["user_id"] = kLeader;
        }));
    }
    bool shown(const char* name) { return g.game().pnlMgr.isShow(name); }
    nlohmann::json world() { return g.harness.server().world(); }
    std::string lan(std::string_view s) { return g.game().text.lan(s); }
};

TEST_F(UnionOnTheStandin, TheOfficerFightsTheFirstBossAndOpensTheSecond) {
    SecondClient leader("union-leader");
    ASSERT_TRUE(leader.start(g.harness));
    ASSERT_TRUE(g.startClient());
    g.game().sceneMgr.switchTo("city");
    ASSERT_TRUE(g.pump([&] { return shown("city_main"); }));
    g.settle();
    EXPECT_EQ(g.game().wiring()->net().noticeApi.state().myAlly.members.len(), 12)
        << "the login's member list";

    g.game().funcs.clickFuncTypeButton(zq::FuncType::FuncType_Union);
    ASSERT_TRUE(g.pump([&] { return shown("unionMain"); })) << g.harness.logTail();
    g.settle();
    EXPECT_EQ(g.driver().text("unionMain/lblName"), "[OWL]Night Owls");
    EXPECT_EQ(g.driver().text("unionMain/lblMembers"), "12/40");
    EXPECT_EQ(g.driver().text("unionMain/lblActivity"), "1450");

    ASSERT_TRUE(g.driver().tap("unionMain/entry1"));
    ASSERT_TRUE(g.pump([&] { return shown("unionBoss"); }));
    g.driver().wait(0.5);
    const std::string left = lan("剩余挑战次数");
    EXPECT_EQ(g.driver().text("unionBoss/count"), left + "2/2");
    ASSERT_TRUE(g.driver().tap("unionBoss/btn01"));
    ASSERT_TRUE(g.pump([&] { return shown("battleTeamSet"); })) << g.harness.logTail();
    g.settle();
    const std::int64_t goldBefore = itemIn(world()["players"][std::to_string(kMe)], 1001);
    fightFromFormation(g);
    ASSERT_TRUE(shown("unionBoss"));
    const std::int64_t gold = itemIn(world()["players"][std::to_string(kMe)], 1001);
    ASSERT_GT(gold, goldBefore) << "fixture: the fight pays gold";
    EXPECT_EQ(g.driver().text("unionBoss/count"), left + "1/2") << "one fight fewer";
    EXPECT_TRUE(g.driver().visible("unionBoss/bossTime")) << "the first fight started the boss";
    nlohmann::json w = world();
    const nlohmann::json& me = w["players"][std::to_string(kMe)];
    EXPECT_EQ(standin::jsonInt(me["ally_boss"]["slots"]["1"]), 1);
    ASSERT_EQ(w["unions"][0]["boss_log"]["1"].size(), 1u) << "the kill is logged";
    EXPECT_EQ(standin::jsonInt(w["unions"][0]["boss_log"]["1"][0]["user_id"]), kMe);
    const std::int64_t activity = standin::jsonInt(w["unions"][0]["activity"]);
    EXPECT_GT(activity, 1450) << "the fight grew the union";
    ASSERT_TRUE(g.pump([&] { return g.driver().text("unionMain/lblActivity") == std::to_string(activity); }))
        << "the home below shows what the server holds: "
        << g.driver().text("unionMain/lblActivity").value_or("?");

    // The kill log shows the fight.
    ASSERT_TRUE(g.driver().tap("unionBoss/logBtn"));
    ASSERT_TRUE(g.pump([&] { return shown("unionBossLog"); }));
    g.driver().wait(1.5);
    EXPECT_FALSE(g.driver().visible("unionBossLog/cmnTipBg"));
    g.game().pnlMgr.close("unionBossLog");
    g.driver().wait(0.5);

    ASSERT_TRUE(g.driver().tap("unionBoss/next"));
    g.driver().wait(0.6);
    EXPECT_EQ(g.driver().text("unionBoss/btn01Text"), lan("开启"));
    ASSERT_TRUE(g.driver().tap("unionBoss/btn01"));
    g.settle();
    g.driver().wait(0.2);
    EXPECT_EQ(standin::jsonInt(world()["unions"][0]["activity"]), activity - zq::UnionBossOpenActivityNum);
    g.game().pnlMgr.close("unionBoss");
    g.driver().wait(0.5);
    EXPECT_EQ(g.driver().text("unionMain/lblActivity"),
              std::to_string(activity - zq::UnionBossOpenActivityNum))
        << "the home lowers what it shows";
    g.game().pnlMgr.close("unionMain");
    g.driver().wait(0.5);
    EXPECT_EQ(g.driver().text("city_main/lblGold_t"), zq::getFormatUnit(gold))
        << "the city page's bar shows the gold the fight won";

    ASSERT_TRUE(leader.pump([&] {
        const zq::Value& bosses = leader.game().wiring()->net().noticeApi.state().myAlly.boss;
        return bosses.isTable() && bosses.get(2).getInt("slot") == 2;
    })) << "the leader's client hears of the second boss\n"
        << g.harness.logTail();
}

// On the world as shipped, the union's leader (account 1003) has the union open and two applications
// waiting: the home, reached from the city, shows the dot on its Members entry from the login's count.
TEST(UnionOnTheSeed, TheLeaderSeesTheWaitingApplicationsOnTheMembersEntry) {
    SeededGame g{"union-seed-"};
    g.account = "1003";
    ASSERT_TRUE(g.start());
    g.game().sceneMgr.switchTo("city");
    ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("city_main"); }));
    g.settle();
    EXPECT_EQ(g.game().unionMgr.reminds.APPLY, 2) << "the login's count of applications";

    g.game().funcs.clickFuncTypeButton(zq::FuncType::FuncType_Union);
    ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("unionMain"); })) << g.harness.logTail();
    g.settle();
    EXPECT_EQ(g.driver().text("unionMain/lblName"), "[OWL]Night Owls");
    EXPECT_TRUE(g.driver().visible("unionMain/redPoint2")) << "the Members entry's dot";
}

// The members screen of the seeded officer: of its union only the officer itself is logged in, so each
// rank's title counts that (the seeded members have never been seen), and each row shows its level once,
// beside the head and not on it.
TEST(UnionOnTheSeed, TheMembersScreenCountsWhoIsOnlineAndShowsEachLevelOnce) {
    SeededGame g{"union-members-seed-"};
    ASSERT_TRUE(g.start());
    g.game().router.openPnl("unionMain", zq::Value::record({}));
    ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("unionMain"); })) << g.harness.logTail();
    g.settle();
    ASSERT_TRUE(g.driver().tap("unionMain/entry2"));
    ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("unionMember"); })) << g.harness.logTail();
    g.driver().wait(0.5);
    std::vector<std::string> counts, levels;
    std::vector<eng::Node*> plates;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        if (!n.isVisible()) return;
        if (auto* t = dynamic_cast<eng::Text*>(&n)) {
            if (n.getName() == "lblCount") counts.push_back(t->getString());
            if (n.getName() == "lblLevel" || n.getName() == "lblLevel_a1")
                if (!t->getString().empty()) levels.push_back(t->getString());
        }
        if (n.getName() == "lvBarBg") plates.push_back(&n);
        for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(*g.game().pnlMgr.get("unionMember")->root());
    EXPECT_EQ(counts, (std::vector<std::string>{"0/1", "1/2", "0/9"})) << "leader, officers, members";
    EXPECT_EQ(levels, (std::vector<std::string>{"Lv.12", "Lv.10"})) << "the two officers' rows, once each";
    EXPECT_TRUE(plates.empty()) << "no level plate on the heads";
}

}  // namespace
}  // namespace e2e
