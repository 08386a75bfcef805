// The tower against the stand-in: floor 1 won through the formation screen, its rewards on the victory screen
// and in the counts the client holds, and the screen reopened in mode
// 3 on the next floor, with the world holding level 1, one bullet spent and the floor's rewards; a bullet
// bought through the purchase popup; the first-clear board listing the ranking's top climber.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/data/DataViews.h"
#include "game/tower/towerCommon.h"
#include "tests/e2e/support/FormationFight.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

struct Tower : ::testing::Test {
    SeededGame g{"tower-"};

    void SetUp() override {
        ASSERT_TRUE(g.harness.start()) << g.harness.logTail();
        ASSERT_TRUE(g.harness.server().editWorld([](nlohmann::json& w) {
            for (auto& [id, player] : w["players"].items())
                if (player["user"]["user_id"] == kMe)
                    for (auto& h : player["my_hero"]) h["level"] = 100;
        }));
        g.harness.server().setKeepAliveInterval(86400);
        ASSERT_TRUE(g.startClient());
        g.game().sceneMgr.switchTo("city");
        ASSERT_TRUE(g.pump([&] { return shown("city_main"); }));
        g.settle();
    }
    bool shown(const char* name) { return g.game().pnlMgr.isShow(name); }
    nlohmann::json me() {
        const nlohmann::json world = g.harness.server().world();
        for (const auto& [key, p] : world["players"].items())
            if (p["user"]["user_id"] == kMe) return p;
        return nullptr;
    }
    std::string text(const char* path) { return g.driver().text(path).value_or("?"); }
    std::string floor(int stage, int point) {
        return fmt::format("{} {}-{}", g.game().panelContext.text.lan("试炼"), stage, point);
    }
};

TEST_F(Tower, WinFloorOneBuyABulletAndStandOnTheBoard) {
    g.game().router.openPnl("tower", zq::Value::record({}));
    ASSERT_TRUE(g.pump([&] { return shown("tower"); })) << g.harness.logTail();
    g.driver().wait(0.8);
    EXPECT_EQ(text("tower/lblTitle"), floor(1, 1));
    EXPECT_EQ(text("tower/lblBullet"), "10");
    const int64_t diamonds = me()["diamond"];

    ASSERT_TRUE(g.driver().tap("tower/btnBattle"));
    ASSERT_TRUE(g.pump([&] { return shown("battleTeamSet"); })) << g.harness.logTail();
    g.driver().wait(0.6);
    // The victory screen shows what the floor gives, the counts the client holds take it in.
    const int64_t gold = zq::getItemNum(g.game().data, 1001);
    const int64_t shownDiamonds = zq::getUserDiamond(g.game().data);
    std::vector<std::string> onVictory;
    zq::Value rewards;
    ASSERT_TRUE(fightFromFormation(g, [&] {
        g.driver().wait(2.0);  // the rewards pop in one by one
        onVictory = g.driver().shownTexts();
        rewards = zq::battleManagerOf(g.game().states)->resultData().getTable("rewards");
    })) << "level 100 heroes pass floor 1";
    // Floor 1 gives 20 diamonds, 1000 gold, 10 of item 1003 and 5 of item 9501.
    ASSERT_EQ(rewards.len(), 4) << "the report's booty";
    const auto banner = std::find(onVictory.begin(), onVictory.end(), "Victory");
    ASSERT_NE(banner, onVictory.end());
    const std::vector<std::string> counts(banner + 1, onVictory.end());
    for (const char* count : {"20", "1000", "10", "5"})
        EXPECT_NE(std::find(counts.begin(), counts.end(), count), counts.end())
            << count << " is not among " << ::testing::PrintToString(counts);
    EXPECT_EQ(zq::getItemNum(g.game().data, 1001), gold + 1000) << "the reply's drops reached the store";
    EXPECT_EQ(zq::getUserDiamond(g.game().data), shownDiamonds + 20);
    ASSERT_TRUE(g.pump([&] { return shown("tower"); })) << g.harness.logTail();
    // Reopened in mode 3: the won floor's chamber is fired and the cylinder turns on to floor 2.
    g.driver().wait(1.5);
    EXPECT_EQ(text("tower/lblTitle"), floor(1, 2));
    EXPECT_FALSE(g.driver().visible("tower/nodeChamber1"));
    EXPECT_EQ(text("tower/lblBullet"), "9");
    const nlohmann::json won = me();
    EXPECT_EQ(won["tower"]["level"], 1);
    EXPECT_EQ(won["tower"]["bullet"], 9);
    EXPECT_EQ(won["diamond"].get<int64_t>(), diamonds + 20) << "the floor's reward is held";

    // A bullet bought through the purchase popup: five diamonds, the counter redrawn.
    ASSERT_TRUE(g.driver().tap("tower/btnBuy"));
    ASSERT_TRUE(g.pump([&] { return shown("commonBuyNumber"); }));
    g.driver().wait(0.5);
    ASSERT_TRUE(g.driver().tap("commonBuyNumber/btnConfirm"));
    ASSERT_TRUE(g.pump([&] { return !shown("commonBuyNumber"); })) << g.harness.logTail();
    g.settle();
    g.driver().wait(0.1);  // the tower redraws from the stored reply on the next frame
    EXPECT_EQ(text("tower/lblBullet"), "10");
    EXPECT_EQ(me()["tower"]["bullet"], 10);
    EXPECT_EQ(me()["diamond"].get<int64_t>(), diamonds + 20 - 5);

    // The first-clear board, from the tower screen's button: the leaderboards' climbers stood on their
    // floors before the player came, so the top row is the highest of them, on the floor the tower ranking
    // shows for that player.
    const nlohmann::json population = g.harness.server().world()["leader_boards"]["population"];
    ASSERT_FALSE(population.empty());
    nlohmann::json top = population[0];
    for (const nlohmann::json& p : population)
        if (p["floor"].get<int64_t>() > top["floor"].get<int64_t>()) top = p;
    const int64_t topFloor = top["floor"];
    ASSERT_GT(topFloor, 1);
    ASSERT_TRUE(g.driver().tap("tower/btnFirst"));
    ASSERT_TRUE(g.pump([&] { return shown("towerRank01"); })) << g.harness.logTail();
    g.driver().wait(0.8);
    EXPECT_FALSE(g.driver().visible("towerRank01/lblEmpty"))
        << "no \"no records\" beside the ranking's climbers";
    const auto texts = g.driver().shownTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), top["user"]["name"].get<std::string>()), texts.end());
    const auto [stage, point] = zq::getTowerCheckpointByFloor(topFloor);
    EXPECT_NE(std::find(texts.begin(), texts.end(), floor(static_cast<int>(stage), static_cast<int>(point))),
              texts.end())
        << ::testing::PrintToString(texts);
}

}  // namespace
}  // namespace e2e
