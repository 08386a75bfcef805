// The account screens on headless games of each device kind, with the recording bridge: which service rows
// and buttons show, what a bound row reads, the codes the buttons send, and the refresh "getuserinfo" brings
// while setAccount is open.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/GameScreens.h"
#include "game/app/GameWiring.h"
#include "game/login/AccountRows.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// A started game on a host of the given system, past its login screen.
struct DeviceGame {
    // The host's name joins the target, the device and the running test's name, which keeps the
    // games of different cases apart. The game is started and taken past its login here, so a test
    // can open panels at once. EXPECT is used because ASSERT can't return from a constructor.
    DeviceGame(TargetPlatform target, std::optional<std::string> devicePlatform)
        : host("account-" + std::to_string(static_cast<int>(target)) + devicePlatform.value_or("") + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name(),
               test::TestHost::Options{.platform = target}) {
        gameHost = std::make_unique<GameHost>(host.services(), gameWiring());
        EXPECT_TRUE(gameHost->start());
        // The driver steps the game through this function: the clock moves first, so that the
        // frame runs at the new time.
        screens = std::make_unique<GameScreens>(game(), [this](double dt) {
            host.clock->advance(dt);
            gameHost->frame(dt);
        });
        test::skipLoginScreen(game(), [this] { screen().frame(); });
        // The device record is set before a test opens its panel, which shows its services by it:
        // "huawei" on Android leaves just the Huawei row. nullopt leaves the host's record as it
        // is.
        if (devicePlatform) {
            DeviceRecord device;
            device.platform = *devicePlatform;
            host.runtime.InfoDevice = device;
        }
    }
    // The screens go before the game they drive.
    ~DeviceGame() { screens.reset(); }
    Game& game() { return *gameHost->game(); }
    ScreenDriver& screen() { return screens->driver(); }
    void open(std::string_view name) {
        screen().open(name);
        screen().wait(0.4);
    }
    // Collects the first argument of each bindPlatform call in the order sent; other bridge calls
    // are passed over.
    std::vector<std::string> bindCodes() {
        std::vector<std::string> out;
        for (const auto& c : host.bridge.calls())
            if (c.method == "bindPlatform") out.push_back(c.args.at(0));
        return out;
    }
    // Keeps the order of names, so the result can be compared directly with an expected list, and
    // a hidden or missing node shows by its absence.
    std::vector<std::string> shown(std::string_view panel, const std::vector<std::string>& names) {
        std::vector<std::string> out;
        for (const std::string& n : names)
            if (screen().visible(std::string(panel) + "/" + n)) out.push_back(n);
        return out;
    }

    // Members are destroyed in reverse order, so the host, declared first, outlives the game built
    // on its services.
    test::TestHost host;
    std::unique_ptr<GameHost> gameHost;
    std::unique_ptr<GameScreens> screens;
};

// setAccount names its Facebook row "fackBook" while the switch panel has "facebook"; the two
// lists must keep these spellings because the nodes are found by them.
const std::vector<std::string> kRows = {"fackBook", "googleplay", "gamecenter", "huawei"};
const std::vector<std::string> kButtons = {"facebook", "googleplay", "gamecenter", "huawei"};

TEST(AccountScreens, EachDeviceKindShowsItsServices) {
    struct Case {
        const char* name;
        TargetPlatform target;
        std::optional<std::string> device;
        std::vector<std::string> rows, buttons;
    };
    const Case cases[] = {
        {"desktop",
         TargetPlatform::Linux,
         std::nullopt,
         {"fackBook", "googleplay"},
         {"facebook", "googleplay"}},
        {"android",
         TargetPlatform::Android,
         "android",
         {"fackBook", "googleplay"},
         {"facebook", "googleplay"}},
        {"iphone",
         TargetPlatform::IPhone,
         std::nullopt,
         {"fackBook", "gamecenter"},
         {"facebook", "gamecenter"}},
        {"ipad", TargetPlatform::IPad, std::nullopt, {"fackBook", "gamecenter"}, {"facebook", "gamecenter"}},
        {"huawei", TargetPlatform::Android, "huawei", {"huawei"}, {"huawei"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is fixed when the host is built, so each case needs a game of its own.
        DeviceGame g(c.target, c.device);
        g.open("setAccount");
        // Comparing the full list also checks that the services left out of it are not visible.
        EXPECT_EQ(g.shown("setAccount", kRows), c.rows);
        EXPECT_EQ(g.screen().text("setAccount/nodeTitle"), g.game().text.lan("账号"));
        g.open("setAccountSwitch");
        EXPECT_EQ(g.shown("setAccountSwitch", kButtons), c.buttons);
    }
}

TEST(AccountScreens, HuaweiBoundReadsItsAliasAndSwitchesToIt) {
    DeviceGame g(TargetPlatform::Android, "huawei");
    // Huawei reads the gg_ fields, the same ones Google Play uses. A client of 12 makes it bound,
    // so the code sent below is CGG instead of GG.
    g.game().login.gg_client = Value(12);
    g.game().login.gg_alias = Value("Hua Wei");
    g.open("setAccount");
    EXPECT_FALSE(g.screen().visible("setAccount/bindBtn4"));
    EXPECT_TRUE(g.screen().visible("setAccount/bindLbl4"));
    EXPECT_EQ(g.screen().text("setAccount/bindLbl4"), "Hua Wei " + g.game().text.lan("已绑定"));

    g.open("setAccountSwitch");
    ASSERT_TRUE(g.screen().tap("setAccountSwitch/huawei"));
    g.screen().wait(0.4);
    EXPECT_EQ(g.bindCodes(), std::vector<std::string>{"CGG"});
    EXPECT_FALSE(g.game().pnlMgr.isShow("setAccountSwitch")) << "a sent code closes the switch panel";
    EXPECT_TRUE(g.game().pnlMgr.isShow("setAccount"));
}

TEST(AccountScreens, ButtonsSendBindsUntilALoginIsBoundAndTheAnswerRefreshesTheRows) {
    DeviceGame g(TargetPlatform::Android, std::nullopt);
    // A client of 0 counts as not bound, so the row offers its button and hides its label.
    g.game().login.fb_client = Value(0);
    g.open("setAccount");
    EXPECT_TRUE(g.screen().visible("setAccount/bindBtn1"));
    EXPECT_FALSE(g.screen().visible("setAccount/bindLbl1"));
    ASSERT_TRUE(g.screen().tap("setAccount/bindBtn1"));
    ASSERT_TRUE(g.screen().tap("setAccount/bindBtn2"));
    EXPECT_EQ(g.bindCodes(), (std::vector<std::string>{"FB", "GG"}));
    EXPECT_TRUE(g.game().pnlMgr.isShow("setAccount")) << "the bind answer reports; the panel stays";

    ASSERT_TRUE(g.screen().tap("setAccount/switchBtn"));
    g.screen().wait(0.4);
    ASSERT_TRUE(g.screen().tap("setAccountSwitch/facebook"));
    EXPECT_EQ(g.bindCodes().back(), "FB") << "no Facebook login bound: a bind, not a switch";
    g.screen().wait(0.4);

    // A bind went through: the user-info answer names the login and calls the open screen's key.
    g.game().login.fb_client = Value(5);
    g.game().login.fb_alias = Value("Ann");
    // The handler is called by hand and the checks follow without a wait, so the open panel's rows
    // must change within this call.
    g.game().runtime.otherHandler.call("getuserinfo", Value());
    EXPECT_FALSE(g.screen().visible("setAccount/bindBtn1"));
    EXPECT_EQ(g.screen().text("setAccount/bindLbl1"), "Ann " + g.game().text.lan("已绑定"));
    g.open("setAccountSwitch");
    ASSERT_TRUE(g.screen().tap("setAccountSwitch/facebook"));
    EXPECT_EQ(g.bindCodes().back(), "CFB");

    // One back is enough to close setAccount, because the CFB just sent has already shut the
    // switch panel.
    g.screen().back();
    g.screen().wait(0.4);
    EXPECT_FALSE(g.game().pnlMgr.isShow("setAccount"));
    EXPECT_FALSE(g.game().runtime.otherHandler.has("getuserinfo")) << "a closed screen refreshes nothing";
}

TEST(AccountScreens, ABoundGameCenterWithoutANameKeepsTheLabelsText) {
    DeviceGame g(TargetPlatform::IPhone, std::nullopt);
    // gc_alias stays unset, so the label must show the bound text alone, with no name and no space
    // in front.
    g.game().login.gc_client = Value(3);
    g.open("setAccount");
    EXPECT_FALSE(g.screen().visible("setAccount/bindBtn3"));
    EXPECT_TRUE(g.screen().visible("setAccount/bindLbl3"));
    EXPECT_EQ(g.screen().text("setAccount/bindLbl3"), g.game().text.lan("已绑定"));
}

TEST(AccountScreens, OnWindowsTheButtonsSendNothing) {
    DeviceGame g(TargetPlatform::Windows, std::nullopt);
    g.open("setAccount");
    // The tap itself must succeed, so that the empty list below means a pressed button sent
    // nothing, not that no button was found.
    ASSERT_TRUE(g.screen().tap("setAccount/bindBtn1"));
    g.open("setAccountSwitch");
    ASSERT_TRUE(g.screen().tap("setAccountSwitch/facebook"));
    g.screen().wait(0.4);
    EXPECT_TRUE(g.bindCodes().empty());
    EXPECT_TRUE(g.game().pnlMgr.isShow("setAccountSwitch")) << "it stays open";
}

// The codes of the switch panel over the bindings; Game Center binds whatever is bound.
TEST(AccountRows, SwitchCodesFollowTheBindings) {
    LoginFields none;
    LoginFields bound;
    bound.fb_client = Value(1);
    bound.gg_client = Value(12);
    bound.gc_client = Value(3);
    // A number held as a string and a negative number both count as not bound, so these codes
    // equal those of none.
    LoginFields notNumbers;
    notNumbers.fb_client = Value("7");
    notNumbers.gg_client = Value(-1);
    const struct {
        AccountService service;
        const char *none, *bound, *notNumbers;
    } cases[] = {
        {AccountService::Facebook, "FB", "CFB", "FB"},
        {AccountService::GooglePlay, "GG", "CGG", "GG"},
        {AccountService::Huawei, "GG", "CGG", "GG"},
        {AccountService::GameCenter, "GC", "GC", "GC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(accountRowNames(c.service).row);
        EXPECT_EQ(accountSwitchCode(none, c.service), c.none);
        EXPECT_EQ(accountSwitchCode(bound, c.service), c.bound);
        EXPECT_EQ(accountSwitchCode(notNumbers, c.service), c.notNumbers);
    }
}

}  // namespace
}  // namespace zq
