// A reward pushed by the server through its control channel reaches the top bar of the city at once:
// diamonds move with the push, gold waits for the bar's refresh and then pulses.

#include <gtest/gtest.h>

#include <thread>

#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/core/CommandLine.h"
#include "game/data/DataViews.h"
#include "tests/e2e/support/StandinHarness.h"
#include "unit/app/ScreenFixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

TEST(DiamondPushOnTheStandin, MovesTheTopBarAtOnceAndGoldOnlyOnRefresh) {
    StandinHarness harness;
    ASSERT_TRUE(harness.start()) << harness.logTail();
    harness.server().setKeepAliveInterval(86400);
    zq::test::TestHost host("e2e-diamond-push");
    zq::GameHost gameHost(host.services(), zq::gameWiring());
    ASSERT_TRUE(gameHost.start());
    zq::Game& game = *gameHost.game();
    auto frame = [&](double dt) {
        host.clock->advance(dt);
        gameHost.frame(dt);
    };
    auto pump = [&](const std::function<bool()>& done) {
        return StandinHarness::pumpUntil(done, [&] {
            frame(0.05);
            std::this_thread::sleep_for(1ms);
        });
    };
    zq::GameScreens screens(game, frame);
    zq::CommandLineResult parsed = zq::parseCommandLine(
        {"--server", harness.address(), "--account", "1001", "--login-key", "standin-1001"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::optional<bool> told;
    game.wiring()->startDesktopLogin(zq::DesktopLogin::fromLaunchOptions(parsed.options),
                                     [&](bool ok, const zq::Value&) { told = ok; });
    ASSERT_TRUE(pump([&] { return told.has_value(); })) << harness.logTail();
    ASSERT_TRUE(*told) << harness.logTail();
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
