#pragma once
// A whole Game logged in to a stand-in server on loopback as its seeded player, the way the client program
// logs in: the harness, the host, the running game and a screen driver on its virtual clock. The keep-alive
// is pushed out of the test's way so the waiting panel never opens between two steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/app/GameWiring.h"
#include "game/core/CommandLine.h"
#include "tests/e2e/support/StandinHarness.h"
#include "unit/app/ScreenFixture.h"

namespace e2e {

// Whether the panel of that name is among those the driver's screen shows.
inline bool isShown(zq::ScreenDriver& d, std::string_view name) {
    const auto names = d.shown();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The texts in view that read as a negative count ("-10000"): a price listed among what was obtained.
inline std::vector<std::string> negativeCountsShown(const zq::ScreenDriver& d) {
    std::vector<std::string> out;
    for (const std::string& t : d.shownTexts())
        if (t.size() > 1 && t[0] == '-' && t[1] >= '0' && t[1] <= '9') out.push_back(t);
    return out;
}

struct SeededGame {
    explicit SeededGame(const std::string& hostName, zq::GameHost::Wiring wiring = zq::gameWiring(),
                        double pumpStep = 0.05)
        : host(hostName), wiring_(std::move(wiring)), pumpStep_(pumpStep) {}

    // Starts the stand-in and the game and logs in as `account` (1001, the seeded player, unless set);
    // seedWorld, when set, changes the world before the login.
    ::testing::AssertionResult start(const std::function<void(nlohmann::json&)>& seedWorld = {}) {
        if (!harness.start()) return ::testing::AssertionFailure() << harness.logTail();
        if (quietCalendar) {
            // The client's clock runs on the frames it is given, faster than the wall clock the stand-in
            // keeps: a renewal due within minutes of the real hour would arrive early on the client only.
            // Ten minutes into the next day no period of the server's calendar ends while a test runs.
            const std::int64_t now = harness.server().control({{"cmd", "clock"}})["now"];
            const std::int64_t day = 24 * 3600;
            harness.server().control({{"cmd", "clock"}, {"set", (now / day + 1) * day + 600}});
        }
        if (seedWorld && !harness.server().editWorld(seedWorld))
            return ::testing::AssertionFailure() << "the world could not be changed";
        harness.server().setKeepAliveInterval(86400);
        return startClient();
    }

    // A client started afresh on the same server and folder, as after the player quits and comes back: the
    // old game goes, a new one logs in and reads everything from the login reply.
    ::testing::AssertionResult restartClient() {
        screens.reset();
        gameHost.reset();
        return startClient();
    }

    ::testing::AssertionResult startClient() {
        gameHost = std::make_unique<zq::GameHost>(host.services(), wiring_);
        if (!gameHost->start()) return ::testing::AssertionFailure() << "the game did not start";
        screens = std::make_unique<zq::GameScreens>(game(), [this](double dt) { frame(dt); });
        // A fresh player meets the first tutorial line and the campaign's stories on the first screens;
        // the features' own tests go without them unless they ask.
        if (!tutorialOn) {
            game().guideLines.isOpenGuide = false;
            game().guideLines.story = {};
        }
        // The road below logs in without the login screen, whose loading would empty the store after it.
        zq::test::skipLoginScreen(game(), [this] { driver().frame(); });
        const std::string loginKey = "standin-" + account;
        zq::CommandLineResult parsed = zq::parseCommandLine(
            {"--server", harness.address(), "--account", account, "--login-key", loginKey});
        if (!parsed.ok()) return ::testing::AssertionFailure() << parsed.error;
        std::optional<bool> told;
        game().wiring()->startDesktopLogin(zq::DesktopLogin::fromLaunchOptions(parsed.options),
                                           [&](bool ok, const zq::Value&) { told = ok; });
        if (!pump([&] { return told.has_value(); }) || !*told)
            return ::testing::AssertionFailure() << "the login did not complete\n" << harness.logTail();
        return ::testing::AssertionSuccess();
    }

    zq::Game& game() { return *gameHost->game(); }
    zq::ScreenDriver& driver() { return screens->driver(); }
    // The world's record of a player as the stand-in holds it now, or null.
    nlohmann::json worldPlayer(int64_t userId) {
        const nlohmann::json world = harness.server().world();
        for (const auto& [key, p] : world["players"].items())
            if (p["user"]["user_id"] == userId) return p;
        return nullptr;
    }
    void frame(double dt) {
        host.clock->advance(dt);
        gameHost->frame(dt);
    }
    // Frames until `done`, in real time too, so the stand-in's answers arrive.
    bool pump(const std::function<bool()>& done) {
        return StandinHarness::pumpFrames(
            done, [this](double dt) { frame(dt); }, [this] { return awaitingServer(); }, pumpStep_);
    }
    bool awaitingServer() {
        zq::GameWiring* w = gameHost ? game().wiring() : nullptr;
        return w && w->net().netRpc.awaitingServer();
    }

    // Pumps until the request client has nothing queued or waiting (the city's start-up requests).
    bool settle() {
        return pump([this] {
            zq::GameWiring* w = game().wiring();
            if (!w) return true;
            const zq::NetRpc& rpc = w->net().netRpc;
            return rpc.sendQueueSize() == 0 && rpc.inFlightSize() == 0 && rpc.cacheSize() == 0;
        });
    }

    StandinHarness harness;
    zq::test::TestHost host;
    std::unique_ptr<zq::GameHost> gameHost;
    std::unique_ptr<zq::GameScreens> screens;
    bool tutorialOn = false;  // the tutorial's steps and the stories run (set before start)
    bool quietCalendar = false;  // the stand-in's day starts ten minutes before the login (set before start)
    std::string account = "1001";  // the seed's account the game logs in as (set before start)

private:
    zq::GameHost::Wiring wiring_;
    double pumpStep_;
};

}  // namespace e2e
