// Every registered panel opened and closed on the stand-in's seeded player, logged in over loopback the
// way the client program does: no error report, no missing child, nothing left behind.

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

TEST(EveryPanel, OpensAndClosesCleanlyOnTheSeededPlayer) {
    StandinHarness harness;
    ASSERT_TRUE(harness.start()) << harness.logTail();
    // No keep-alive falls inside the check: it would open the waiting panel between two panels.
    harness.server().setKeepAliveInterval(86400);
    zq::test::TestHost host("e2e-every-panel");
    zq::GameHost gameHost(host.services(), [wire = zq::gameWiring()](zq::Game& g) {
        wire(g);
        zq::registerFixturePanels(g.popInfo, g.panels);
    });
    ASSERT_TRUE(gameHost.start());
    zq::Game& game = *gameHost.game();
    auto frame = [&](double dt) {
        host.clock->advance(dt);
        gameHost.frame(dt);
    };
    zq::GameScreens screens(game, frame);

    zq::CommandLineResult parsed = zq::parseCommandLine(
        {"--server", harness.address(), "--account", "1001", "--login-key", "standin-1001"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::optional<bool> told;
    game.wiring()->startDesktopLogin(zq::DesktopLogin::fromLaunchOptions(parsed.options),
                                     [&](bool ok, const zq::Value&) { told = ok; });
    ASSERT_TRUE(StandinHarness::pumpUntil([&] { return told.has_value(); },
                                          [&] {
                                              frame(0.1);
                                              std::this_thread::sleep_for(1ms);
                                          }))
        << harness.logTail();
    ASSERT_TRUE(*told) << harness.logTail();
    ASSERT_GT(zq::getUserId(game.data), 0) << "the seeded player is stored";
    ASSERT_FALSE(game.data.get("my_hero").table()->empty()) << "with the seeded heroes";
    screens.driver().wait(0.2);
    ASSERT_FALSE(game.pnlMgr.isShow("networkTips")) << "no request is in flight";

    zq::test::openAndCloseEveryPanel(game, host, screens.driver(), "seeded player");
    EXPECT_TRUE(screens.requests().empty()) << "opening a panel with default parameters sends nothing yet";
}

}  // namespace
}  // namespace e2e
