// The whole start against the stand-in server and its resource host: the update check, the staged
// loading, the announcement, the account login behind the login screen, the game login and the city. Then
// a hot update served by the stand-in, the ways an update can go wrong (a corrupted file, a download cut
// off, a host that floods), none of which may touch the installed version, and the player's choice after
// them: retry, repair or play with the installed files.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/NativeBridge.h"
#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/data/DataViews.h"
#include "game/login/ServerInfo.h"
#include "tests/e2e/support/StandinHarness.h"
#include "unit/app/ScreenFixture.h"

namespace e2e {
namespace {

using nlohmann::json;

struct LoginScreen : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(harness.start([](standin::Options& o) {
            // Port 0 lets the system pick a free port, so the real numbers are read back through
            // url(), port() and the server directory.
            o.resourcePort = 0;
            o.secondPort = 0;
        })) << harness.logTail();
        harness.server().setKeepAliveInterval(86400);
        // Updates are installed in this directory. With it on the search path, readResource()
        // finds an installed file as the game would, while patched() reads the directory itself.
        host.files.addSearchPath(host.files.writablePath() + "/patch", true);
    }

    // A new Game on the host, logging in as `account` through the desktop bridge.
    void startGame(int64_t account = 1002, std::string loginKey = {}) {
        // The order matters on a second call within a test: the screens refer to the Game, the
        // host owns the Game, and the host was given a raw pointer to the bridge. Each goes before
        // what it depends on.
        screens.reset();
        gameHost.reset();
        bridge = std::make_unique<eng::DesktopNativeBridge>(eng::DesktopNativeBridge::Config{
            .accountId = account,
            .loginKey = loginKey.empty() ? "standin-" + std::to_string(account) : loginKey,
            .serverIp = "127.0.0.1",
            .serverPort = harness.port(),
            .serverPorts = serverDirectory(),
        });
        zq::HostServices services = host.services();
        services.bridge = bridge.get();
        services.login =
            zq::LoginSettings{.resourceHost = harness.server().resourceHost()->url(),
                              .accountServiceUrl = {},
                              .caFile = std::string(ZQ_SOURCE_DIR) + "/tools/standin/tls/loopback-cert.pem",
                              .allowPlainHttp = false};
        gameHost = std::make_unique<zq::GameHost>(services, zq::gameWiring());
        // The screens hold on to the Game, so they are dropped whenever it ends, also when the
        // game restarts itself in the middle of a pump. driver() builds new ones on its next call.
        gameEnd = gameHost->onGameEnd([this] { screens.reset(); });
        ASSERT_TRUE(gameHost->start());
        screens = std::make_unique<zq::GameScreens>(game(), [this](double dt) { frame(dt); });
    }
    // Each game server's port, from the server directory the resource host serves beside the server list.
    std::map<int64_t, int> serverDirectory() {
        return zq::fetchServerDirectory(zq::ServerDirectoryFetch{
            .host = harness.server().resourceHost()->url(),
            .caFile = std::string(ZQ_SOURCE_DIR) + "/tools/standin/tls/loopback-cert.pem",
        });
    }
    // Asked from the host each time, because a full restart puts another Game behind the same
    // host.
    zq::Game& game() { return *gameHost->game(); }
    // The reference is good only until the game ends. Call this again after a restart instead of
    // keeping the result.
    zq::ScreenDriver& driver() {
        // A full restart builds a new Game: the driver follows it.
        if (!screens) screens = std::make_unique<zq::GameScreens>(game(), [this](double dt) { frame(dt); });
        return screens->driver();
    }
    // The clock moves first, so that code run by the frame already sees the new time. The screen
    // driver's own waits come through here as well.
    void frame(double dt) {
        host.clock->advance(dt);
        gameHost->frame(dt);
    }
    // Returns whether the condition came true in time. Each round plays 0.05 s of game time for a
    // sleep of about 1 ms, so an update's back-off passes quickly, while the sleep still leaves
    // the network side some real time to answer.
    bool pump(const std::function<bool()>& done,
              std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return StandinHarness::pumpUntil(
            done,
            [this] {
                frame(0.05);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            timeout);
    }
    // The start label shows once the update check is over and while no login runs, so this is
    // false during loading, during a login and while a failed update is retried or offers its
    // choice.
    bool ready() { return driver().visible("login/lblStart"); }
    void serve(const json& manifest) {
        // Starts from what the host serves now and replaces only the manifest, so that the rest,
        // such as the server list, stays in place when the whole object is set again.
        json r = harness.server().resourceHost()->resources();
        r["manifest"] = manifest;
        ASSERT_TRUE(harness.server().control({{"cmd", "resources"}, {"set", r}})["ok"].get<bool>());
    }
    // Reads past the search path, straight from the patch directory. A missing file and an empty
    // one both give an empty string, so the probe files need some content.
    std::string patched(const std::string& file) {
        return eng::FileUtils::readFile(host.files.writablePath() + "/patch/" + file).value_or("");
    }

    StandinHarness harness;
    // The running test's name becomes part of the host's name, which keeps one test's host apart
    // from another's.
    zq::test::TestHost host{"login-e2e-" +
                            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    // Members are destroyed from the bottom up: gameEnd, screens, gameHost, then bridge. Keep the
    // bridge above the host, which uses it through a raw pointer.
    std::unique_ptr<eng::DesktopNativeBridge> bridge;
    std::unique_ptr<zq::GameHost> gameHost;
    std::unique_ptr<zq::GameScreens> screens;
    std::shared_ptr<void> gameEnd;  // last: gone before the screens it resets
};

TEST_F(LoginScreen, FromTheLoginScreenIntoTheCity) {
    startGame(1002);
    ASSERT_TRUE(pump([&] { return ready(); })) << harness.logTail();
    EXPECT_EQ(driver().text("login/lblVersion"), "Ver.0-1.0.0");
    EXPECT_TRUE(driver().visible("login/btn_notice")) << "the announcement list was read";
    // Lists in the game's values count from 1, so this is the first announcement.
    EXPECT_EQ(game().loginGlobals.notice.get(1).getString("title"), "Welcome");
    EXPECT_TRUE(driver().visible("login/btn_Repair")) << "the repair stays at hand after the check";
    EXPECT_FALSE(driver().visible("login/updateChoice"));

    ASSERT_TRUE(driver().tap("login/lblStart"));
    EXPECT_FALSE(driver().visible("login/btn_Repair")) << "not while a login runs";
    ASSERT_TRUE(pump([&] { return game().sceneMgr.isName("city"); })) << harness.logTail();
    EXPECT_EQ(harness.server().requests("ReqUserLogin").size(), 1u);
    EXPECT_GT(zq::getUserId(game().data), 0);

    // The account's first login gave it its player, in the world file too.
    const std::string userId = std::to_string(zq::getUserId(game().data));
    EXPECT_TRUE(harness.server().world()["players"].contains(userId)) << userId;
    harness.stop();
    std::optional<std::string> saved = eng::FileUtils::readFile(harness.dataDir() + "/world.json");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(json::parse(*saved)["players"].contains(userId)) << "kept in the world file";
}

TEST_F(LoginScreen, TheServerSwitchLogsInToTheOtherServer) {
    EXPECT_EQ(serverDirectory().size(), 2u) << "two servers on two ports";
    startGame(1001);
    ASSERT_TRUE(pump([&] { return ready(); })) << harness.logTail();
    ASSERT_TRUE(driver().tap("login/lblStart"));
    ASSERT_TRUE(pump([&] { return game().sceneMgr.isName("city"); })) << harness.logTail();
    const int64_t first = zq::getUserId(game().data);
    EXPECT_EQ(first, 10010001);

    // The move: the desktop account service answers, and the soft restart returns to the login screen.
    game().platform.gameserver_select("2");
    // The scene is tested first: the city is still up right after the call, and the login scene
    // alone does not mean that its update check is done.
    ASSERT_TRUE(pump([&] { return game().sceneMgr.isName("login") && ready(); })) << harness.logTail();
    ASSERT_TRUE(driver().tap("login/lblStart"));
    ASSERT_TRUE(pump([&] { return game().sceneMgr.isName("city"); })) << harness.logTail();
    const int64_t second = zq::getUserId(game().data);
    EXPECT_NE(second, first) << "server 2's player, not server 1's";
    const json world = harness.server().world();
    EXPECT_EQ(world["players"][std::to_string(second)]["user"]["born_srvr"], 2);
    EXPECT_EQ(world["accounts"][0]["servers"]["2"], second) << "kept in the world";

    // The next roles request names both servers.
    std::optional<zq::Value> roles;
    // Only an OK answer fills roles, so a refused request shows as a pump that times out.
    game().apis.UserApi.GetAccountRoles([&](const zq::RpcRet& ret, const zq::Value& msg) {
        if (ret.retcode == zq::WCODE::OK) roles = msg;
    });
    ASSERT_TRUE(pump([&] { return roles.has_value(); })) << harness.logTail();
    std::vector<int64_t> servers;
    const zq::Value list = roles->get("role");
    // The list has no length here: the loop counts from 1 and ends at the first entry that is not
    // a table. An entry without a server number would show up as 0 in the comparison.
    for (int64_t i = 1; list.get(i).isTable(); ++i)
        servers.push_back(list.get(i).get("user").getInt("born_srvr", 0));
    EXPECT_EQ(servers, (std::vector<int64_t>{1, 2}));
}

TEST_F(LoginScreen, ADesktopBindShowsItsFailure) {
    startGame(1001);
    ASSERT_TRUE(pump([&] { return ready(); })) << harness.logTail();
    ASSERT_TRUE(driver().tap("login/lblStart"));
    ASSERT_TRUE(pump([&] { return game().sceneMgr.isName("city"); })) << harness.logTail();
    game().platform.platformBindPlatform("GG");
    ASSERT_TRUE(pump([&] { return game().tipsMgr.centerTips() != nullptr; }));
    auto* label = dynamic_cast<eng::Text*>(game().tipsMgr.centerTips()->findChildByName("lab_tips"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), game().text.lan("绑定账号失败"));
}

TEST_F(LoginScreen, ARefusedGameLoginBringsBackTheStartLabel) {
    startGame(1001, "not-the-key");
    ASSERT_TRUE(pump([&] { return ready(); })) << harness.logTail();
    ASSERT_TRUE(driver().tap("login/lblStart"));
    // ready() alone could not tell a refused login from one not yet sent, so the request must have
    // reached the server too.
    ASSERT_TRUE(pump([&] { return !harness.server().requests("ReqUserLogin").empty() && ready(); }))
        << harness.logTail();
    EXPECT_FALSE(game().sceneMgr.isName("city"));
    EXPECT_TRUE(driver().tap("login/lblStart")) << "the player can try again";
}

TEST_F(LoginScreen, ARefusedFirstKeepAliveWithTheLineUpBringsBackTheStartLabel) {
    startGame(1002);
    ASSERT_TRUE(pump([&] { return ready(); })) << harness.logTail();
    // Set before the tap, so that it meets the login's first keep-alive. The second login below
    // gets through, which shows that the refusal is used up by then.
    harness.server().injectResult(3001, "ReqClientKeepAlive");
    ASSERT_TRUE(driver().tap("login/lblStart"));
    ASSERT_TRUE(pump([&] { return !harness.server().requests("ReqClientKeepAlive").empty() && ready(); }))
        << "the screen waits for ever on the refused keep-alive\n"
        << harness.logTail();
    EXPECT_FALSE(game().sceneMgr.isName("city"));
    ASSERT_TRUE(driver().tap("login/lblStart")) << "the player can try again";
    ASSERT_TRUE(pump([&] { return game().sceneMgr.isName("city"); })) << harness.logTail();
}

TEST_F(LoginScreen, AHotUpdateIsInstalledAndTheGameStartsAgainOnIt) {
    serve({{"version", "1.0.1"}, {"engineVersion", "1.0.0"}, {"files", {{"conf/probe.txt", "patched"}}}});
    startGame();
    // Read after startGame(), so its own start is not taken for the restart that follows the
    // installation.
    const int starts = gameHost->starts();
    ASSERT_TRUE(pump([&] { return gameHost->starts() > starts && ready(); })) << harness.logTail();
    EXPECT_EQ(patched("conf/probe.txt"), "patched");
    // The line above proves that the file is on disk; this one proves that the game's resource
    // lookup finds it.
    EXPECT_EQ(host.files.readResource("conf/probe.txt").value_or(""), "patched");
    EXPECT_EQ(driver().text("login/lblVersion"), "Ver.0-1.0.1");
    ASSERT_TRUE(driver().tap("login/lblStart"));
    ASSERT_TRUE(pump([&] { return game().sceneMgr.isName("city"); })) << harness.logTail();
}

TEST_F(LoginScreen, ACorruptedOrCutFileIsRefusedAndTheInstalledVersionStays) {
    for (const char* fault : {"corrupt", "cut"}) {
        SCOPED_TRACE(fault);
        serve({{"version", "1.0.2"},
               {"engineVersion", "1.0.0"},
               {"files", {{"conf/bad.txt", std::string(4000, 'b')}}}});
        // The fault's name is the key of the command, so the first round sends "corrupt" and the
        // second "cut", both for the same file.
        harness.server().control({{"cmd", "resources"}, {fault, "conf/bad.txt"}});
        startGame();
        const int before = harness.server().resourceHost()->hits("conf/bad.txt");
        // Two more requests than at the start are needed, because one may be just the first
        // attempt. From a count of 0, the second hit is the retry.
        ASSERT_TRUE(pump([&] { return harness.server().resourceHost()->hits("conf/bad.txt") >= before + 2; }))
            << "the failed update is tried again after its back-off";
        EXPECT_EQ(patched("conf/bad.txt"), "") << "nothing unverified is installed";
        EXPECT_FALSE(ready()) << "the update is still being tried";
        EXPECT_EQ(driver().text("login/lblVersion"), "Ver.0-1.0.0");

        // The next start, with nothing new on the host, runs on the installed version.
        harness.server().control({{"cmd", "resources"}, {"clear_faults", true}});
        // Offering the installed version with no files leaves nothing to download, and the next
        // round begins from the same state as this one.
        serve({{"version", "1.0.0"}, {"engineVersion", "1.0.0"}, {"files", json::object()}});
        startGame();
        ASSERT_TRUE(pump([&] { return ready(); })) << harness.logTail();
        EXPECT_EQ(driver().text("login/lblVersion"), "Ver.0-1.0.0");
    }
}

// After its back-off the update that keeps failing offers the choice; playing goes on with the installed
// files, into the city.
TEST_F(LoginScreen, AFailedUpdateEndsInTheChoiceAndPlayGoesOnWithTheInstalledFiles) {
    serve({{"version", "1.0.2"},
           {"engineVersion", "1.0.0"},
           {"files", {{"conf/bad.txt", std::string(4000, 'b')}}}});
    ASSERT_TRUE(
        harness.server().control({{"cmd", "resources"}, {"corrupt", "conf/bad.txt"}})["ok"].get<bool>());
    startGame();
    ASSERT_TRUE(pump([&] { return driver().visible("login/btnUpdatePlay"); })) << harness.logTail();
    EXPECT_EQ(driver().text("login/lblTipsTop"), "The downloaded files are damaged");
    EXPECT_EQ(driver().text("login/lblTipsBottom"), "Retry, repair, or play with the installed files");
    EXPECT_EQ(driver().text("login/lblUpdateRetry"), "Retry");
    EXPECT_EQ(driver().text("login/lblUpdateRepair"), "Repair");
    EXPECT_EQ(driver().text("login/lblUpdatePlay"), "Play");
    EXPECT_FALSE(ready());

    // Play goes on in the running game: the choice closes at once, and neither the version nor the
    // patch directory changes.
    ASSERT_TRUE(driver().tap("login/btnUpdatePlay"));
    EXPECT_FALSE(driver().visible("login/updateChoice"));
    ASSERT_TRUE(pump([&] { return ready(); })) << harness.logTail();
    EXPECT_EQ(driver().text("login/lblVersion"), "Ver.0-1.0.0");
    EXPECT_EQ(patched("conf/bad.txt"), "");
    ASSERT_TRUE(driver().tap("login/lblStart"));
    ASSERT_TRUE(pump([&] { return game().sceneMgr.isName("city"); })) << harness.logTail();
}

// A host that sends without end is cut off at the file's size; once it is honest again, Retry installs.
TEST_F(LoginScreen, RetryFromTheChoiceInstallsOnceTheHostIsHonest) {
    serve({{"version", "1.0.1"}, {"engineVersion", "1.0.0"}, {"files", {{"conf/probe.txt", "patched"}}}});
    ASSERT_TRUE(
        harness.server().control({{"cmd", "resources"}, {"flood", "conf/probe.txt"}})["ok"].get<bool>());
    startGame();
    ASSERT_TRUE(pump([&] { return driver().visible("login/btnUpdateRetry"); })) << harness.logTail();
    EXPECT_EQ(driver().text("login/lblTipsTop"), "The downloaded files are damaged");

    // Only the fault is lifted. The manifest still offers 1.0.1, so Retry has the same update to
    // install.
    ASSERT_TRUE(harness.server().control({{"cmd", "resources"}, {"clear_faults", true}})["ok"].get<bool>());
    const int starts = gameHost->starts();
    ASSERT_TRUE(driver().tap("login/btnUpdateRetry"));
    ASSERT_TRUE(pump([&] { return gameHost->starts() > starts && ready(); })) << harness.logTail();
    EXPECT_EQ(patched("conf/probe.txt"), "patched");
    EXPECT_EQ(driver().text("login/lblVersion"), "Ver.0-1.0.1");
}

// A patch that checked out may still be the one to throw away: the repair on the ready screen deletes it
// and starts the game again on the shipped files.
TEST_F(LoginScreen, RepairOnTheReadyScreenThrowsThePatchAway) {
    serve({{"version", "1.0.1"}, {"engineVersion", "1.0.0"}, {"files", {{"conf/probe.txt", "patched"}}}});
    startGame();
    int starts = gameHost->starts();
    ASSERT_TRUE(pump([&] { return gameHost->starts() > starts && ready(); })) << harness.logTail();
    EXPECT_EQ(driver().text("login/lblVersion"), "Ver.0-1.0.1");

    // The host must go back to 1.0.0 before the repair. Otherwise the check after the restart
    // would find 1.0.1 again and reinstall the patch just deleted.
    serve({{"version", "1.0.0"}, {"engineVersion", "1.0.0"}, {"files", json::object()}});
    // Counted anew, since the update has already raised the number; the old value would let the
    // wait pass before the repair's restart.
    starts = gameHost->starts();
    ASSERT_TRUE(driver().tap("login/btn_Repair"));
    ASSERT_TRUE(pump([&] { return gameHost->starts() > starts && ready(); })) << harness.logTail();
    EXPECT_EQ(driver().text("login/lblVersion"), "Ver.0-1.0.0");
    EXPECT_EQ(patched("conf/probe.txt"), "");
    // The shipped files have no such file, so with the patch gone the lookup must find nothing at
    // all.
    EXPECT_FALSE(host.files.readResource("conf/probe.txt"));
}

}  // namespace
}  // namespace e2e
