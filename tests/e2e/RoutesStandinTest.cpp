// Every route of the router against the stand-in server, logged in as the seeded player in the city: each
// opens its panel or names the panel that is not built yet, and none is left waiting.

#include <gtest/gtest.h>

#include <thread>

#include "game/app/GameWiring.h"
#include "game/core/CommandLine.h"
#include "game/data/DataViews.h"
#include "tests/e2e/support/StandinHarness.h"
#include "unit/app/ScreenFixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

TEST(RoutesOnTheStandin, EveryRouteOpensOrNamesItsPanel) {
    StandinHarness harness;
    ASSERT_TRUE(harness.start()) << harness.logTail();
    harness.server().setKeepAliveInterval(86400);
    zq::test::TestHost host("e2e-routes");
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
    ASSERT_EQ(screens.driver().shown(), (std::vector<std::string>{"city_main", "street2"}));

    for (std::string_view route : zq::PanelRouter::routeNames()) {
        const size_t before = screens.requests().size();
        const size_t lines = host.console.size();
        // The friend's team of a known player: the player's own.
        game.router.openPnl(route, route == "blockFriendTeam"
                                       ? zq::Value::record({{"user_id", zq::Value(zq::getUserId(game.data))}})
                                       : zq::Value());
        ASSERT_TRUE(pump([&] { return !game.pnlMgr.isShow("networkTips"); })) << route << " hangs";
        screens.driver().wait(0.1);
        bool named = false;
        for (size_t i = lines; i < host.console.size(); ++i)
            named = named || host.console[i].find("openPnl " + std::string(route)) != std::string::npos;
        const bool page =
            route == "taskDailyLayer" || route == "street2" || route == "package" || route == "heroList";
        if (page) {
            EXPECT_TRUE(game.pnlMgr.isShow(route)) << route;
        } else if (route != "towerVideo") {
            EXPECT_TRUE(named) << route << ": neither opened nor named its panel";
        }
        EXPECT_TRUE(game.netUi.toasts().empty() ||
                    game.netUi.toasts().back().find("error") == std::string::npos)
            << route;
        if (route == "tower") {
            EXPECT_EQ(screens.requests().size() - before, 1u) << "below the top floor: one query";
        }
    }
}

}  // namespace
}  // namespace e2e
