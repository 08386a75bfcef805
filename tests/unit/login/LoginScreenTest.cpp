// The login screen on a headless game with the recording bridge: the staged loading frame by frame, the
// start label, the login bar's creep and every way back from a failed login.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Controls.h"
#include "game/app/GameWiring.h"
#include "game/data/DataViews.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// Runs the whole game without a window and watches the login screen through its driver, one frame
// at a time. SetUp starts the host and gives the driver a frame function that moves the clock
// before it runs the frame, so timers see the new time. Tests first let the loading finish with
// untilReady(), or stop it after a few frames to act in its middle. The native side is a recording
// bridge, which counts the calls and returns the answers a test puts into it.
struct LoginScreen : test::HostedGame {
    LoginScreen() : HostedGame("login-screen-") {}
    void SetUp() override {
        gameHost = std::make_unique<GameHost>(host.services(), gameWiring());
        ASSERT_TRUE(gameHost->start());
        screens = std::make_unique<GameScreens>(game(), [this](double dt) {
            host.clock->advance(dt);
            gameHost->frame(dt);
        });
    }
    ScreenDriver& screen() { return screens->driver(); }
    // Gives -1 while the bar does not exist, which lets a caller skip the frames before the screen
    // is built.
    float bar() {
        auto* b = dynamic_cast<eng::LoadingBar*>(screen().find("login/barUpdate"));
        return b ? b->getPercent() : -1;
    }
    bool ready() { return screen().visible("login/lblStart"); }
    // The assertion in here ends only this helper, as in any void function; the calling test goes
    // on with a recorded failure.
    void untilReady() {
        for (int i = 0; i < 600 && !ready(); ++i) screen().frame();
        ASSERT_TRUE(ready());
    }
    int calls(const std::string& method) {
        return static_cast<int>(std::count_if(host.bridge.calls().begin(), host.bridge.calls().end(),
                                              [&](const auto& c) { return c.method == method; }));
    }
    // The game host belongs to the base class, so this member, which uses its game, is destroyed
    // before it.
    std::unique_ptr<GameScreens> screens;
};

TEST_F(LoginScreen, EachFrameShowsItsLoadingStep) {
    std::vector<int> shown;
    for (int i = 0; i < 600 && !ready(); ++i) {
        screen().frame();
        const int p = static_cast<int>(bar());
        // Notes a value only when it differs from the last, so a bar that stands still for some
        // frames gives one entry.
        if (p >= 0 && (shown.empty() || shown.back() != p)) shown.push_back(p);
    }
    ASSERT_TRUE(ready());
    // The sheet percents depend on how many sheets the build's art has; the rest is fixed.
    std::vector<int> fixed;
    // The sheets fill the range above 50 up to 90, so this filter drops just their steps.
    for (int p : shown)
        if (p <= 50 || p >= 95) fixed.push_back(p);
    const std::vector<int> want = {0,  10, 20, 30, 40, 41, 42, 43, 44, 45,
                                   46, 47, 48, 49, 50, 95, 98, 99, 100};
    EXPECT_EQ(fixed, want);
    // Runs over the unfiltered list, so it covers the sheet steps as well.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(screen().text("login/lblTipsTop"), game().text.lan("完毕"));
}

TEST_F(LoginScreen, AHiddenStartLabelStartsNothingAndTheBarCreepsToSixty) {
    screen().frame();
    screen().frame();
    ASSERT_FALSE(ready());
    screen().tap("login/lblStart");
    // Touches the screen by position too, so that the hidden label is tried by a raw touch and not
    // only by name.
    screen().tapAt({360, 640});
    EXPECT_EQ(calls("initSdk"), 0);
    EXPECT_FALSE(game().runtime.otherHandler.has("platform_login"));

    untilReady();
    ASSERT_TRUE(screen().tap("login/lblStart"));
    EXPECT_EQ(calls("initSdk"), 1);
    EXPECT_FALSE(ready()) << "the label hides while the login runs";
    screen().tapAt({360, 640});
    EXPECT_EQ(calls("initSdk"), 1) << "one login at a time";
    // Just over one step of 0.05 seconds, so that rounding cannot leave the timer short of its
    // first tick.
    screen().wait(0.05 + 1e-6);
    EXPECT_EQ(bar(), 2) << "the bar falls from 100 to the first step";
    // Thirty further ticks: from 2 the bar needs 29 steps of 2 to reach 60, and then it has to
    // stay there.
    screen().wait(1.5);
    EXPECT_EQ(bar(), 60);
}

TEST_F(LoginScreen, EveryFailureBringsBackTheStartLabel) {
    struct Case {
        const char* name;
        std::string answer;
    };
    // Each answer gets one stage further than the one before: refused by the login, stopped by the
    // server status, accepted without a port, and finally complete but pointing at a port that
    // refuses the connection.
    const Case cases[] = {
        {"native login failed", R"({"action":"login","errcode":1})"},
        {"server closed", R"({"action":"login","errcode":0,"server_status":2})"},
        {"no port",
         R"({"action":"login","errcode":0,"server_status":1,"account_id":1,"serverip":"127.0.0.1"})"},
        {"connection refused",
         R"({"action":"login","errcode":0,"server_status":1,"account_id":1,"serverip":"127.0.0.1","server_port":1})"},
    };
    untilReady();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(screen().tap("login/lblStart"));
        host.bridge.answer(c.answer);
        // The label may come back only some frames later, since a refused connection has to be
        // reported first. The next case can tap it only if it did.
        for (int i = 0; i < 600 && !ready(); ++i) screen().frame();
        EXPECT_TRUE(ready());
        EXPECT_FALSE(game().sceneMgr.isName("city"));
    }
}

// The loading empties the store once, near its end: a player stored by a login that began while it still
// loaded survives; data left without any login is emptied.
TEST_F(LoginScreen, TheLoadingKeepsThePlayerOfALoginUnderWay) {
    screen().frame();
    screen().frame();
    ASSERT_LT(bar(), 98) << "still loading";
    // The login key is what marks a login as under way; the next test stores the same player
    // without it and loses him.
    game().login.login_key = Value("key");
    game().data.setDataByField("user", Value::record({{"user_id", Value(int64_t{77})}}));
    untilReady();
    EXPECT_EQ(getUserId(game().data), 77);
}

TEST_F(LoginScreen, TheLoadingEmptiesTheStoreWithoutALogin) {
    screen().frame();
    game().data.setDataByField("user", Value::record({{"user_id", Value(int64_t{77})}}));
    untilReady();
    // With no user record in the store the id reads as 0.
    EXPECT_EQ(getUserId(game().data), 0);
}

}  // namespace
}  // namespace zq
