// The client program's own wiring against the stand-in server, in process: GameHost with the wiring the
// program gives it, the desktop road from the command line, a push through the push table into the store
// and the reset timers, a crash report on the wire, and both restarts leaving no timer of the old login.

#include <gtest/gtest.h>

#include <thread>

#include "game/app/GameWiring.h"
#include "game/core/CommandLine.h"
#include "game/data/DataViews.h"
#include "tests/e2e/support/StandinHarness.h"
#include "unit/app/AppFixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr double kStep = 0.1;
constexpr const char* kLoginKey = "standin-1001";

struct ClientProgram : ::testing::Test {
    StandinHarness harness;
    zq::test::TestHost host{std::string("e2e-") +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::unique_ptr<zq::GameHost> gameHost;
    std::optional<bool> told;
    size_t baseline = 0;  // scheduler entries of a started game that never logged in

    void SetUp() override {
        ASSERT_TRUE(harness.start()) << harness.logTail();
        // Every level, so a key written at any of them would be seen.
        host.runtime.log.set_loglevel(zq::Log::LALL);
        gameHost = std::make_unique<zq::GameHost>(host.services(), zq::gameWiring());
        ASSERT_TRUE(gameHost->start());
        ASSERT_TRUE(wiring().codecReady());
        for (int i = 0; i < 3; ++i) step();
        baseline = scheduler().size();
    }
    void TearDown() override { gameHost.reset(); }

    zq::Game& game() { return *gameHost->game(); }
    zq::GameWiring& wiring() { return *game().wiring(); }
    eng::Scheduler& scheduler() { return host.director.getScheduler(); }
    standin::Server& server() { return harness.server(); }
    size_t requests(const std::string& name) { return server().requests(name).size(); }

    void step() {
        host.clock->advance(kStep);
        gameHost->frame(kStep);
        std::this_thread::sleep_for(1ms);
    }
    bool pumpUntil(const std::function<bool()>& done) {
        return StandinHarness::pumpUntil(done, [this] { step(); });
    }
    void advance(double seconds) {
        for (double t = 0; t < seconds; t += kStep) step();
    }
    // The road as the program takes it, from its command line.
    void logIn() {
        const std::string server = harness.address();
        zq::CommandLineResult parsed =
            zq::parseCommandLine({"--server", server, "--account", "1001", "--login-key", kLoginKey});
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        told.reset();
        wiring().startDesktopLogin(zq::DesktopLogin::fromLaunchOptions(parsed.options),
                                   [this](bool ok, const zq::Value&) { told = ok; });
        ASSERT_TRUE(pumpUntil([&] { return told.has_value(); })) << harness.logTail();
        ASSERT_TRUE(*told) << harness.logTail();
    }
};

TEST_F(ClientProgram, LogsInKeepsAliveAndStoresWhatThePushesBring) {
    constexpr int64_t kServerNow = 1'900'000'000;
    server().freezeClock(true);
    server().setClock(kServerNow);
    logIn();
    EXPECT_NEAR(game().getServerTime(), static_cast<double>(kServerNow), 2.0)
        << "the game reads the server's clock from the offsets the keep-alive stored";
    const int64_t userId = zq::getUserId(game().data);
    EXPECT_GT(userId, 0) << "the login reply is stored";
    EXPECT_EQ(host.runtime.userDefault.Path(), std::to_string(userId) + "_");
    EXPECT_EQ(requests("ReqUserLogin"), 1u);
    EXPECT_EQ(requests("ReqClientKeepAlive"), 1u)
        << "the first keep-alive was answered before the caller heard";
    EXPECT_TRUE(scheduler().isScheduled(wiring().net().netRpc.keepAliveHandle()))
        << "the next keep-alive is armed";
    EXPECT_NE(game().data.peek("user", "time_sub_float"), nullptr) << "the clock offsets came with it";
    EXPECT_EQ(game().login.account_id.asInt(0), 1001) << "the recovery paths can log in again";

    // A push is stored first and then handed to its handler, which redraws through the Game's otherHandler.
    zq::Value redrawArg;
    zq::OwnerHandle redraw =
        host.runtime.otherHandler.set("friendList_refreshUI_mercenary", [&](const zq::Value& arg) {
            redrawArg = arg;
            return zq::Value();
        });
    ASSERT_TRUE(server().push("NtfMercenary", {{"reason", 5}, {"expired", 1234}})) << harness.logTail();
    ASSERT_TRUE(pumpUntil([&] { return !redrawArg.isNil(); })) << harness.logTail();
    EXPECT_EQ(game().data.get("user", "mercenaryExpired").asInt(0), 1234) << "stored before the handler ran";
    EXPECT_FALSE(redrawArg.getBool("isFirst", true));

    // An error goes out as a crash report through the request entry, and its answer frees the queue.
    host.runtime.errors.trackback("a failure for the report path", "test");
    ASSERT_TRUE(pumpUntil([&] { return requests("ReqClientLog") == 1; })) << harness.logTail();
    EXPECT_TRUE(pumpUntil([&] { return host.runtime.errors.queuedReports() == 0; }));

    for (const std::string& line : host.console) EXPECT_EQ(line.find(kLoginKey), std::string::npos) << line;
}

TEST_F(ClientProgram, TheSoftRestartLeavesNoTimerOfTheLogin) {
    logIn();
    const eng::ScheduleId keepAlive = wiring().net().netRpc.keepAliveHandle();
    // A stored daily-task record arms its reset timer through the store's hook.
    const int64_t nextRefresh = static_cast<int64_t>(game().getServerTime()) + 600;
    game().dataIndex.apply("isInfoTaskDailyRequired",
                           zq::Value::record({{"next_refresh", zq::Value(nextRefresh)}}));
    ASSERT_TRUE(wiring().specialHandlers().isArmed("taskDaily"));

    game().app.restartSoft();
    step();
    EXPECT_FALSE(scheduler().isScheduled(keepAlive));
    EXPECT_FALSE(wiring().specialHandlers().isArmed("taskDaily"));
    EXPECT_EQ(scheduler().size(), baseline) << "only what a game that never logged in schedules";
    EXPECT_EQ(zq::getUserId(game().data), 0);
    EXPECT_TRUE(game().login.login_key.isNil()) << "the restart forgets the login";
    EXPECT_TRUE(game().sceneMgr.isName("login"));
    EXPECT_TRUE(pumpUntil([&] { return server().connections().empty(); })) << "the connection was closed";
    advance(70);
    EXPECT_EQ(requests("ReqClientKeepAlive"), 1u) << "no keep-alive after the restart";

    // The login screen's road works again on the same Game.
    logIn();
    EXPECT_EQ(requests("ReqUserLogin"), 2u);
}

TEST_F(ClientProgram, TheFullRestartBuildsANewWiringAndDropsTheOld) {
    logIn();
    const size_t handlers = host.runtime.otherHandler.size();
    game().app.restartReload();
    gameHost->settle();
    ASSERT_NE(game().wiring(), nullptr);
    EXPECT_EQ(gameHost->starts(), 2);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(scheduler().size(), baseline) << "the old Game's timers went with it";
    EXPECT_EQ(host.runtime.otherHandler.size(), handlers);
    EXPECT_TRUE(pumpUntil([&] { return server().connections().empty(); })) << "the old connection was closed";

    logIn();
    EXPECT_EQ(requests("ReqUserLogin"), 2u);
    EXPECT_GT(zq::getUserId(game().data), 0);
}

}  // namespace
}  // namespace e2e
