#pragma once
// A second client in the same process, logged in as the world's second player (account 1002) on the
// stand-in a SeededGame started: the tests where two players meet (chat, lent heroes).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "game/app/GameWiring.h"
#include "game/core/CommandLine.h"
#include "game/core/Define.h"
#include "tests/e2e/support/StandinHarness.h"
#include "unit/app/ScreenFixture.h"

namespace e2e {

// A client taken to the city page, as a player who has just logged in and taps the city tab; `wait`
// pumps that client.
inline void enterCity(zq::Game& game, const std::function<void(double)>& wait) {
    game.sceneMgr.switchTo("city");
    wait(0.3);
    game.pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_CITY));
    wait(0.3);
}

struct SecondClient {
    explicit SecondClient(const std::string& hostName) : host(hostName) {}

    ::testing::AssertionResult start(StandinHarness& harness) {
        gameHost = std::make_unique<zq::GameHost>(host.services(), zq::gameWiring());
        if (!gameHost->start()) return ::testing::AssertionFailure() << "the second game did not start";
        screens = std::make_unique<zq::GameScreens>(game(), [this](double dt) { frame(dt); });
        if (!tutorialOn) {
            game().guideLines.isOpenGuide = false;
            game().guideLines.story = {};
        }
        zq::test::skipLoginScreen(game(), [this] { screens->driver().frame(); });
        zq::CommandLineResult parsed = zq::parseCommandLine(
            {"--server", harness.address(), "--account", "1002", "--login-key", "standin-1002"});
        if (!parsed.ok()) return ::testing::AssertionFailure() << parsed.error;
        std::optional<bool> told;
        game().wiring()->startDesktopLogin(zq::DesktopLogin::fromLaunchOptions(parsed.options),
                                           [&](bool ok, const zq::Value&) { told = ok; });
        if (!pump([&] { return told.has_value(); }) || !*told)
            return ::testing::AssertionFailure() << "the second login did not complete\n"
                                                 << harness.logTail();
        return ::testing::AssertionSuccess();
    }
    zq::Game& game() { return *gameHost->game(); }
    zq::ScreenDriver& driver() { return screens->driver(); }
    void frame(double dt) {
        host.clock->advance(dt);
        gameHost->frame(dt);
    }
    bool pump(const std::function<bool()>& done) {
        return StandinHarness::pumpUntil(done, [this] {
            frame(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }

    zq::test::TestHost host;
    bool tutorialOn = true;  // set before start
    std::unique_ptr<zq::GameHost> gameHost;
    std::unique_ptr<zq::GameScreens> screens;
};

// Runs the first client's pump and the second's frames together until `done` (the first's pump decides
// how long it may take).
template <class First>
bool pumpBoth(First& first, SecondClient& second, const std::function<bool()>& done) {
    return first.pump([&] {
        second.frame(0.05);
        return done();
    });
}

}  // namespace e2e
