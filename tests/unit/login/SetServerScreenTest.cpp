// The server screen on a headless game: the hosted list from a loopback host, the roles from the recording
// request sink, and the recording bridge for the move. It builds once both answers are in, in either order.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/ui/Text.h"
#include "game/app/GameScreens.h"
#include "game/app/GameWiring.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/PopupAnim.h"
#include "unit/app/ScreenFixture.h"
#include "unit/engine/platform/HttpTestServer.h"

namespace zq {
namespace {

// Drives the server screen through a whole hosted game. The fixture serves the list over HTTP,
// steps frames until the download ends, and answers the recorded roles request by hand, so each
// test picks which answer comes last. The tests then read the text nodes that are visible, tap at
// their centres, and look for the result in the toast, the open dialogs or the bridge's calls.
Value answeredRole(int64_t server, const std::string& name) {
    return Value::record({{"user", Value::record({{"born_srvr", Value(server)},
                                                  {"name", Value(name)},
                                                  {"usr_lvl", Value(20)},
                                                  {"avatar", Value(1)}})}});
}

// Every node named `name` below root (root included), whose ancestors are all visible.
void walk(eng::Node* root, const std::string& name, const std::function<void(eng::Node*)>& fn) {
    // A hidden node cuts off its whole subtree, so text that is built but not shown is not
    // collected.
    if (!root || !root->isVisible()) return;
    if (root->getName() == name) fn(root);
    for (const eng::NodePtr& c : root->getChildren()) walk(c.get(), name, fn);
}

struct SetServerScreen : test::HostedGame {
    SetServerScreen() : HostedGame("set-server-") {}
    void SetUp() override {
        server.routes().Get("/remote-assets/serverlist",
                            [this](const httplib::Request&, httplib::Response& res) {
                                res.set_content(serverList, "text/plain");
                            });
        server.start();
        HostServices services = host.services();
        services.login =
            LoginSettings{.resourceHost = server.url("/"), .accountServiceUrl = {}, .caFile = {}, .allowPlainHttp = true};
        gameHost = std::make_unique<GameHost>(services, gameWiring());
        ASSERT_TRUE(gameHost->start());
        // The clock moves before the frame runs, so the frame already sees the time it stands for.
        screens = std::make_unique<GameScreens>(game(), [this](double dt) {
            host.clock->advance(dt);
            gameHost->frame(dt);
        });
        test::skipLoginScreen(game(), [this] { screen().frame(); });
        // Set after the login screen is skipped, so the recorder holds only requests made from
        // here on.
        game().requestRoute.setSink(recorder.sink());
        // Makes 7 the current server, which the tap on S7 relies on.
        game().login.server_id = Value(7);
    }
    // The driver is built on game() and its step calls gameHost, so it is dropped while both are
    // still alive.
    void TearDown() override { screens.reset(); }
    ScreenDriver& screen() { return screens->driver(); }
    Panel* panel() { return game().pnlMgr.get("setServer"); }

    // Frames until the download is back (the host answers on its own thread).
    void downloaded() {
        // Gives up after 2000 frames, at least two seconds of sleeping, without failing by itself;
        // the caller's next expectation has to notice.
        for (int i = 0; i < 2000 && game().downloader.running() > 0; ++i) {
            screen().frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame, for anything the finished download leaves to the next one.
        screen().frame();
    }
    void answerRoles(const Value& roles) {
        // Searches from the newest request back, so after a reopening the latest one is answered.
        // The entry stays in the list: a second call with no new request in between would answer
        // the same one again.
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it) {
            if (it->name != "ReqGetAccountRoles") continue;
            it->callback(RpcRet{}, Value::record({{"role", roles}}));
            return;
        }
        ADD_FAILURE() << "no roles request";
    }
    std::string label(const std::string& path) { return screen().text(path).value_or("<none>"); }
    bool waiting() { return screen().visible("setServer/cmnTipBg"); }

    std::string serverList =
        "return {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}\n";  // outlives the server's threads
    eng::test::HttpTestServer server;
    RecordingRequestSink recorder;
    std::unique_ptr<GameScreens> screens;
};

TEST_F(SetServerScreen, TwelveServersRolesOnThreeAndSeven) {
    screen().open("setServer");
    downloaded();
    EXPECT_TRUE(waiting()) << "the roles are not in yet";
    answerRoles(Value::list({answeredRole(3, "Ann"), answeredRole(7, "102")}));
    screen().wait(0.1);
    ASSERT_FALSE(waiting());
    screen().wait(0.25);  // the open animation's shield takes the taps until it ends

    auto* list = game().pnlMgr.get("setServer");
    ASSERT_NE(list, nullptr);
    // The menu's cells, top down, and the own entry's rows.
    std::vector<std::string> menu, rows, names;
    eng::Node* left = list->child("leftMenu");
    eng::Node* right = list->child("rightServer");
    ASSERT_TRUE(left && right);
    auto collect = [](eng::Node* area, const char* label, std::vector<std::string>& out) {
        std::vector<std::pair<float, std::string>> found;
        walk(area, label, [&](eng::Node* n) {
            // The height is negated so that the ascending sort runs from top to bottom; nodes at
            // equal height fall back to the order of their text.
            if (auto* t = dynamic_cast<eng::Text*>(n))
                found.emplace_back(-n->convertToWorldSpace({0, 0}).y, t->getString());
        });
        std::sort(found.begin(), found.end());
        for (auto& f : found) out.push_back(f.second);
    };
    collect(left, "nodeNormalLbl", menu);
    collect(right, "nodeNormaSv", rows);
    collect(right, "nodeName", names);
    EXPECT_EQ(menu, (std::vector<std::string>{game().text.lan("我的服务器"), "S11-S20", "S1-S10"}));
    // S12 has no role and is there as the newest server, which is why its name is empty.
    EXPECT_EQ(rows, (std::vector<std::string>{"S12", "S7", "S3"}));
    EXPECT_EQ(names, (std::vector<std::string>{"", "102", "Ann"})) << "a role name is shown as it stands";

    // Taps: the current row, then the newest (closed) row, then an open row whose confirm moves the account.
    auto rowNamed = [&](const std::string& text) -> eng::Node* {
        eng::Node* hit = nullptr;
        walk(right, "nodeNormaSv", [&](eng::Node* n) {
            auto* t = dynamic_cast<eng::Text*>(n);
            // The walk can't stop early, so the check on hit keeps the first match.
            if (t && t->getString() == text && !hit) hit = n;
        });
        return hit;
    };
    // The row is looked up on each tap, since choosing another range changes the rows. A failed
    // assertion leaves only this lambda, not the test.
    auto tapRow = [&](const std::string& text) {
        eng::Node* n = rowNamed(text);
        ASSERT_NE(n, nullptr) << text;
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.05);
    };
    auto toast = [&] {
        eng::Node* t = game().tipsMgr.centerTips();
        auto* l = t ? dynamic_cast<eng::Text*>(t->findChildByName("lab_tips")) : nullptr;
        return l ? l->getString() : std::string();
    };
    tapRow("S7");
    EXPECT_EQ(toast(), game().text.lan("当前服务器"));
    EXPECT_TRUE(game().dialogs.openNames().empty());
    // Server 12 is the last element of the served list, the 0.
    tapRow("S12");
    EXPECT_EQ(toast(), game().text.lan("服务器未开启"));

    eng::Node* range = nullptr;
    walk(left, "nodeNormalLbl", [&](eng::Node* n) {
        if (auto* t = dynamic_cast<eng::Text*>(n); t && t->getString() == "S11-S20") range = n;
    });
    ASSERT_NE(range, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*range));
    screen().wait(0.05);
    // collect appends, so the own entry's rows must go first.
    rows.clear();
    collect(right, "nodeNormaSv", rows);
    EXPECT_EQ(rows, (std::vector<std::string>{"S12", "S11"}));
    tapRow("S11");
    // Lets the dialog's open animation finish before its button is tapped.
    screen().wait(kOpenAnimSeconds);
    const std::vector<std::string> open = game().dialogs.openNames();
    ASSERT_EQ(open.size(), 1u);
    // Cleared so that the last call can only come from the confirm.
    host.bridge.clearCalls();
    ASSERT_TRUE(screen().tap(open.front() + "/btnConfirm"));
    screen().wait(0.1);
    ASSERT_FALSE(host.bridge.calls().empty());
    EXPECT_EQ(host.bridge.calls().back(), (eng::RecordingNativeBridge::Call{"gameserver_select", {"11"}}));
}

TEST_F(SetServerScreen, BuildsWhicheverAnswerComesLastAndNothingAfterClose) {
    // Roles first and empty, the download last: every server still shows.
    screen().open("setServer");
    // An empty roles table is an answer too; what the screen still waits for is the download.
    answerRoles(Value::newTable());
    EXPECT_TRUE(waiting());
    downloaded();
    EXPECT_FALSE(waiting());

    // Closed before its answers: a late download and reply reach nothing, and reopening shows one copy.
    screen().close("setServer");
    screen().wait(0.1);
    screen().open("setServer");
    screen().close("setServer");
    downloaded();
    // The newest request belongs to a screen already closed, so this reply arrives with nothing
    // open to show it.
    answerRoles(Value::list({answeredRole(3, "x")}));
    screen().wait(0.1);
    screen().open("setServer");
    downloaded();
    answerRoles(Value::newTable());
    screen().wait(0.1);
    EXPECT_FALSE(waiting());
}

}  // namespace
}  // namespace zq
