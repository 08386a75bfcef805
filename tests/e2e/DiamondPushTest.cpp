// A reward pushed by the server through its control channel reaches the top bar of the city at once:
// diamonds move with the push, gold waits for the bar's refresh and then pulses.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/data/DataViews.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

using nlohmann::json;

TEST(DiamondPushOnTheStandin, MovesTheTopBarAtOnceAndGoldOnlyOnRefresh) {
    SeededGame seeded("e2e-diamond-push");
    ASSERT_TRUE(seeded.start());
    zq::Game& game = seeded.game();
    StandinHarness& harness = seeded.harness;
    zq::GameScreens& screens = *seeded.screens;
    auto pump = [&](const std::function<bool()>& done) { return seeded.pump(done); };
    game.sceneMgr.switchTo("city");
    screens.driver().wait(0.2);

    auto label = [&](std::string_view path) -> std::string {
        auto* text = dynamic_cast<eng::Text*>(screens.driver().find(path));
        return text ? text->getString() : std::string("<no ") + std::string(path) + ">";
    };
    const std::string diamonds = "street2/lblDiamond_t";
    const std::string gold = "street2/lblGold_t";
    ASSERT_EQ(label(diamonds), "1,500") << "the seeded player's diamonds";
    ASSERT_EQ(label(gold), "25K");

    // A reward the player did not play for (reason 2): stored, no popup, the diamonds move at once.
    const json push = {{"cmd", "push"},
                       {"name", "NtfDrop"},
                       {"fields",
                        {{"drops",
                          {{"reason", 2},
                           {"details",
                            {{{"cat", 2}, {"gid", 0}, {"num", 250}, {"cur", 1750}},
                             {{"cat", 1}, {"gid", 1001}, {"num", 5000}, {"cur", 30800}}}}}}}}};
    const json answer = harness.server().control(push);
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    ASSERT_TRUE(pump([&] { return zq::getUserDiamond(game.data) == 1750; })) << harness.logTail();
    EXPECT_EQ(label(diamonds), "1,750") << "the store change drew the label";
    EXPECT_EQ(zq::getUserGold(game.data), 30800);
    EXPECT_EQ(label(gold), "25K") << "a rise of gold waits for refreshTop";
    EXPECT_FALSE(game.pnlMgr.isShow("commonGet"));

    game.pnlMgr.refreshTop();
    EXPECT_EQ(label(gold), "25K+5000");
    screens.driver().wait(0.45);
    EXPECT_EQ(label(gold), "30K");
    EXPECT_EQ(label(diamonds), "1,750");
}

}  // namespace
}  // namespace e2e
