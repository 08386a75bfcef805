// The announcement board, the server screen and the account and rating popups drawn offscreen, for a look
// at their layouts: the board with three entries, the server screen with twelve servers and two roles.

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "RenderedGame.h"
#include "engine/ui/Text.h"
#include "game/net/api/RecordingSink.h"
#include "unit/engine/platform/HttpTestServer.h"

namespace zq::test {
namespace {

// Draws the login popups from data made up here: a local HTTP server hands out a list of twelve
// servers, and a recorder holds back game requests so that a test can answer them itself. The
// constructor adds the route and starts the server, while the address is read later, when the
// host's services are adjusted. Each test fills the login state its panel needs, opens the panel,
// lets frames pass and then takes the picture.
struct LoginPanelShots : RenderedGame {
    LoginPanelShots() : RenderedGame("login-panels-shot-") {
        server.routes().Get("/remote-assets/serverlist", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("return {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}\n", "text/plain");
        });
        server.start();
        tweakServices = [this](HostServices& s) {
            s.login.resourceHost = server.url("/");
            s.login.allowPlainHttp = true;  // the test server is plain http on this machine
        };
    }
    // The shared sheets the login screen's loading would have read (the fixture skips it).
    void SetUp() override {
        RenderedGame::SetUp();
        // A sheet that is not among the host's files is passed over without failing the set-up.
        for (const char* sheet : {"ui/plist/common.plist", "ui/plist/common2.plist"})
            if (host.files.isFileExist(sheet)) ui->frames->addSpriteFramesWithFile(sheet);
    }
    ScreenDriver& screen() { return screens->driver(); }
    // The fields sit one level down, under "user": role(7, "Bo", 35) gives a user born on server 7
    // with the name Bo and level 35. The avatar is the same for all roles.
    static Value role(int64_t server, const std::string& name, int64_t level) {
        return Value::record({{"user", Value::record({{"born_srvr", Value(server)},
                                                      {"name", Value(name)},
                                                      {"usr_lvl", Value(level)},
                                                      {"avatar", Value(int64_t{1})}})}});
    }
    eng::test::HttpTestServer server;
    RecordingRequestSink recorder;
};

TEST_F(LoginPanelShots, NoticeWithThreeEntries) {
    Value list = Value::newTable();
    const char* bodies[][2] = {
        {"The servers rest from 02:00 to 04:00 for an update.", "Thank you for waiting."},
        {"A new street opens this weekend: clear its stages for double rewards.", "Good luck!"},
        {"Patch notes: smoother lists and a faster start.", ""}};
    const char* titles[] = {"Maintenance", "Weekend event", "Patch notes"};
    for (int i = 0; i < 3; ++i) {
        Value content = Value::newTable();
        content.push(Value(bodies[i][0]));
        // The second paragraph is pushed only when it has text, so an entry's content never ends
        // in a blank item.
        if (*bodies[i][1]) content.push(Value(bodies[i][1]));
        list.push(Value::record({{"title", Value(titles[i])},
                                 {"content", content},
                                 {"time", Value("2026-12-2" + std::to_string(i))}}));
    }
    screen().open("notice", PanelParams(Value::record({{"notice", list}})));
    screen().wait(0.5);
    // The expected title goes through the same text lookup, so the check does not depend on the
    // language in use.
    EXPECT_EQ(screen().text("notice/title"), game().text.lan("公告板"));
    eng::PixelImagePtr img = shoot("notice.png");
    ASSERT_TRUE(img);
    EXPECT_GT(distinctColours(*img), 8u);
    // A picture that failed to load could still leave enough colours to pass the count above, so
    // missing pictures are checked by themselves.
    EXPECT_TRUE(ScreenDriver::picturesNotFound(*screen().find("notice")).empty());
}

TEST_F(LoginPanelShots, SetServerWithTwelveServers) {
    // The sink must be in place before the panel opens, or the role request would not reach the
    // recorder.
    game().requestRoute.setSink(recorder.sink());
    game().login.server_id = Value(int64_t{7});
    screen().open("setServer");
    // The download runs in real time against the local server, so each frame is paired with a 1 ms
    // sleep. The loop ends as soon as no download is running and gives up after 2000 rounds.
    for (int i = 0; i < 2000 && game().downloader.running() > 0; ++i) {
        screen().frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Plays the game server's part: the recorded role request gets its reply here, with one role
    // on server 3 and one on server 7, the server set as current above.
    for (RecordedRequest& r : recorder.sent)
        if (r.name == "ReqGetAccountRoles")
            r.callback(RpcRet{},
                       Value::record({{"role", Value::list({role(3, "Ann", 12), role(7, "Bo", 35)})}}));
    screen().wait(0.5);
    ASSERT_FALSE(screen().visible("setServer/cmnTipBg")) << "the lists are built";
    std::vector<std::string> menu;
    // A std::function rather than a plain lambda type, because the walk calls itself by name for
    // the children. It collects the labels at any depth under the menu.
    std::function<void(const eng::Node&)> labels = [&](const eng::Node& n) {
        if (auto* t = dynamic_cast<const eng::Text*>(&n); t && n.getName() == "nodeNormalLbl")
            menu.push_back(t->getString());
        for (const eng::NodePtr& c : n.getChildren()) labels(*c);
    };
    labels(*screen().find("setServer/leftMenu"));
    EXPECT_NE(std::find(menu.begin(), menu.end(), game().text.lan("我的服务器")), menu.end());
    // Twelve servers need a second group of ten, and its label names the full range although only
    // 11 and 12 exist.
    EXPECT_NE(std::find(menu.begin(), menu.end(), "S11-S20"), menu.end());
    eng::PixelImagePtr img = shoot("setServer.png");
    ASSERT_TRUE(img);
    EXPECT_GT(distinctColours(*img), 8u);
}

TEST_F(LoginPanelShots, AccountAndRatingPopups) {
    game().login.fb_client = Value(int64_t{5});
    game().login.fb_alias = Value("Ann");
    screen().open("setAccount");
    screen().wait(0.5);
    ASSERT_TRUE(shoot("setAccount.png"));
    screen().open("setAccountSwitch");
    screen().wait(0.5);
    ASSERT_TRUE(shoot("setAccountSwitch.png"));
    // Both account popups are closed before the rating popup opens, so that they do not stand
    // behind it in the last picture.
    screen().close("setAccountSwitch");
    screen().close("setAccount");
    screen().open("evaluate");
    screen().wait(0.5);
    screen().tap("evaluate/star4");
    eng::PixelImagePtr img = shoot("evaluate.png");
    ASSERT_TRUE(img);
    EXPECT_GT(distinctColours(*img), 8u);
}

}  // namespace
}  // namespace zq::test
