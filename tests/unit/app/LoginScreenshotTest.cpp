// The login screen drawn offscreen: during its staged loading, ready with its announcement button once
// a resource host has served the announcement list, and in each failure state of the hot update against
// the stand-in's resource host playing a broken or hostile host.

#include "RenderedGame.h"
#include "engine/ui/Text.h"
#include "tools/standin/ResourceHost.h"
#include "unit/engine/platform/HttpTestServer.h"

namespace zq::test {
namespace {

// Keeps the login screen that other rendered tests skip and feeds it from a local HTTP server,
// which offers one announcement and a version manifest with nothing new. The routes are added
// before the server starts, and its address is read when the host's services are adjusted. The
// test then steps frames until the wanted state is in view.
struct LoginShots : RenderedGame {
    LoginShots() : RenderedGame("login-shot-") {
        keepLoginScreen = true;
        server.routes().Get("/remote-assets/notice", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("return {{title = \"Welcome\", content = {\"Hello\"}, time = \"today\"}}",
                            "text/plain");
        });
        // Nothing newer than the packaged version: the hot update hands over at once.
        server.routes().Get("/remote-assets/version.manifest",
                            [](const httplib::Request&, httplib::Response& res) {
                                res.set_content(R"({"version": "1.0.0"})", "application/json");
                            });
        server.start();
        tweakServices = [this](HostServices& s) {
            s.login.resourceHost = server.url("/");
            s.login.allowPlainHttp = true;  // the test server is plain http on this machine
        };
    }
    // Game time moves only with the frames, while the server answers in real time. The 1 ms sleep
    // gives its threads a chance to reply between frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            screens->driver().frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    eng::test::HttpTestServer server;
};

TEST_F(LoginShots, LoadingAndReady) {
    ScreenDriver& s = screens->driver();
    // A label that is not there yet reads as empty text, so the loop simply goes on. It stops at
    // the first text with "Loading" in it, and the check below wants that first one to be the
    // configuration stage.
    for (int i = 0; i < 3000 && s.text("login/lblTipsTop").value_or("").find("Loading") == std::string::npos;
         ++i)
        frames(1);
    ASSERT_NE(s.text("login/lblTipsTop").value_or("").find("Loading configuration"), std::string::npos);
    eng::PixelImagePtr loading = shoot("login-loading.png");
    ASSERT_TRUE(loading);
    EXPECT_GT(distinctColours(*loading), 8u);
    EXPECT_FALSE(s.visible("login/lblStart"));

    // The start label and the announcement button may appear in either order, so the wait is for
    // both. They are asserted one by one so that a failure tells which one is missing.
    for (int i = 0; i < 3000 && !(s.visible("login/lblStart") && s.visible("login/btn_notice")); ++i)
        frames(1);
    ASSERT_TRUE(s.visible("login/lblStart"));
    ASSERT_TRUE(s.visible("login/btn_notice")) << "the announcement list arrived";
    EXPECT_EQ(s.text("login/lblStart"), "Tap to start");
    EXPECT_EQ(s.text("login/lblTipsTop"), "Done");
    eng::PixelImagePtr ready = shoot("login-ready.png");
    ASSERT_TRUE(ready);
    EXPECT_GT(distinctColours(*ready), 8u);
}

// Puts the login screen against a resource host that offers version 1.0.1 with one file of 3000
// bytes, so that the hot update has something to fetch and can fail at it. The flag chooses
// between the host's own certificate file as the trusted one and a path with ".none" added.
struct UpdateFailureShots : RenderedGame {
    explicit UpdateFailureShots(bool trustTheHost = true) : RenderedGame("login-update-shot-") {
        keepLoginScreen = true;
        resources.start(0, nlohmann::json{{"manifest",
                                           {{"version", "1.0.1"},
                                            {"engineVersion", "1.0.0"},
                                            {"files", {{"conf/probe.txt", std::string(3000, 'p')}}}}}});
        // The flag is captured by value because the hook runs after the constructor's parameter is
        // gone.
        tweakServices = [this, trustTheHost](HostServices& s) {
            s.login.resourceHost = resources.url();
            s.login.caFile = trustTheHost ? standin::defaultCertFile() : standin::defaultCertFile() + ".none";
        };
    }
    // Runs frames until the condition holds, with a short real sleep after each for the host's
    // replies. The condition is asked before the first frame and once more after the loop, so it
    // must be free of side effects, and one that already holds returns at once.
    bool until(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            screens->driver().frame();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    bool choosing() { return screens->driver().visible("login/updateChoice"); }
    // The texts of the state in view stay inside the screen, and the buttons' inside their buttons.
    void expectTextsFit() {
        // A login panel that is not there becomes a test failure instead of a null dereference.
        // The assertions leave only this helper, and the calling test continues.
        eng::Node* root = game().pnlMgr.get("login") ? game().pnlMgr.get("login")->root() : nullptr;
        ASSERT_NE(root, nullptr);
        for (const char* line : {"lblTipsTop", "lblTipsBottom"}) {
            auto* text = dynamic_cast<eng::Text*>(root->findChildByName(line));
            ASSERT_NE(text, nullptr);
            const eng::Rect box = text->getBoundingBoxInWorld();
            EXPECT_GE(box.minX(), 10) << line << ": " << text->getString();
            EXPECT_LE(box.maxX(), 710) << line << ": " << text->getString();
        }
        for (const char* label : {"lblUpdateRetry", "lblUpdateRepair", "lblUpdatePlay"}) {
            auto* text = dynamic_cast<eng::Text*>(root->findChildByName(label));
            ASSERT_NE(text, nullptr);
            ASSERT_NE(text->getParent(), nullptr);
            // The label must leave 24 of its button's width free, so a button 200 wide takes a
            // label of up to 176.
            EXPECT_LE(text->getContentSize().width, text->getParent()->getContentSize().width - 24) << label;
        }
    }
    standin::ResourceHost resources{standin::defaultCertFile(), standin::defaultKeyFile()};
};

// Each failure kind at the end of its attempts: its message, the choice and its buttons, for a look.
TEST_F(UpdateFailureShots, EachFailureKindWithTheChoice) {
    ScreenDriver& s = screens->driver();
    // The fault is set before the test steps its first frame, and it stays in place for the first
    // entry of the table below.
    resources.cut("conf/probe.txt");
    // The first failure, during its back-off.
    ASSERT_TRUE(until([&] {
        return s.text("login/lblTipsBottom").value_or("").find("Trying again") != std::string::npos;
    }));
    EXPECT_EQ(s.text("login/lblTipsTop"), "Cannot reach the update server");
    EXPECT_EQ(s.text("login/lblTipsBottom"), "Trying again in 1 s");
    // The choice is offered only after the automatic attempts are used up, so it must not show
    // during the first back-off.
    EXPECT_FALSE(choosing());
    ASSERT_TRUE(shoot("login-update-retrying.png"));

    struct State {
        const char* shot;
        std::function<void()> arrange;
        const char* tips;
    };
    const std::string patch = host.files.writablePath() + "/patch";
    // The order matters, since each entry starts from the host as the one before left it. The
    // first arranges nothing: it is the end of the attempts already failing on the cut file.
    const State states[] = {
        {"login-update-network.png", [] {}, "Cannot reach the update server"},
        {"login-update-damaged.png",
         [&] {
             // The earlier fault is cleared first, or the cut file would go on failing before its
             // damaged content could be noticed.
             resources.clearFaults();
             resources.corrupt("conf/probe.txt");
         },
         "The downloaded files are damaged"},
        {"login-update-insecure.png",
         [&] {
             resources.clearFaults();
             // The manifest request is sent from the host's TLS address to a plain http one, which
             // the update must refuse to follow.
             resources.redirect("version.manifest", "http://127.0.0.1:9/remote-assets/version.manifest");
         },
         "The update was sent to an unsafe address"},
        {"login-update-refused.png",
         [&] {
             resources.clearFaults();
             nlohmann::json r = resources.resources();
             // No fault is active here: the host answers properly, and the version number alone
             // makes the update fail. The resources are copied, edited and set again as a whole.
             r["manifest"]["version"] = "99999.0.0";
             resources.setResources(r);
         },
         "Download Failed"},
        {"login-update-install.png",
         [&] {
             // The version returns to 1.0.1, as the refused one would stop the update before it
             // tried to write anything.
             nlohmann::json r = resources.resources();
             r["manifest"]["version"] = "1.0.1";
             resources.setResources(r);
             // A file where the download folder must go: nothing can be written.
             eng::FileUtils::removeDirectory(patch + "/_temp");
             // The folder has to be removed first, because a file cannot be written at a path
             // where a directory stands.
             eng::FileUtils::writeFile(patch + "/_temp", "in the way");
         },
         "The update could not be installed"},
    };
    bool first = true;
    for (const State& state : states) {
        SCOPED_TRACE(state.shot);
        state.arrange();
        // The first failure is already under way from the start of the test. Every later one
        // begins at the choice the previous state left on the screen, with a tap on Retry.
        if (!first) {
            ASSERT_TRUE(s.tap("login/btnUpdateRetry"));
        }
        first = false;
        // This wait can return without running a frame, so it relies on the tap having hidden the
        // previous choice. If that were still up, the check below would read the old message.
        ASSERT_TRUE(until([&] { return choosing(); }));
        EXPECT_EQ(s.text("login/lblTipsTop"), state.tips);
        EXPECT_EQ(s.text("login/lblTipsBottom"), "Retry, repair, or play with the installed files");
        EXPECT_FALSE(s.visible("login/lblStart"));
        expectTextsFit();
        eng::PixelImagePtr shot = shoot(state.shot);
        ASSERT_TRUE(shot);
        EXPECT_GT(distinctColours(*shot), 8u);
    }
    // Takes the blocking file away again, so that the download folder's place is free once the
    // test ends.
    eng::FileUtils::removeFile(patch + "/_temp");
}

// The same host and update, but with the trusted certificate path pointing at the ".none" name, so
// the connection itself is what fails.
struct UpdateCertificateShots : UpdateFailureShots {
    UpdateCertificateShots() : UpdateFailureShots(false) {}
};

TEST_F(UpdateCertificateShots, AForeignCertificateWithTheChoice) {
    // No fault and no tap are needed: the attempts made on start-up run out by themselves and lead
    // to the choice.
    ASSERT_TRUE(until([&] { return choosing(); }));
    EXPECT_EQ(screens->driver().text("login/lblTipsTop"), "The update server's certificate is not trusted");
    expectTextsFit();
    ASSERT_TRUE(shoot("login-update-certificate.png"));
}

}  // namespace
}  // namespace zq::test
