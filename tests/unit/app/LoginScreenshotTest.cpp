// The login screen drawn offscreen: during its staged loading, and ready with its announcement button once
// a resource host has served the announcement list.

#include "RenderedGame.h"
#include "unit/engine/platform/HttpTestServer.h"

namespace zq::test {
namespace {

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
    for (int i = 0; i < 3000 && s.text("login/lblTipsTop").value_or("").find("Loading") == std::string::npos;
         ++i)
        frames(1);
    ASSERT_NE(s.text("login/lblTipsTop").value_or("").find("Loading configuration"), std::string::npos);
    eng::PixelImagePtr loading = shoot("login-loading.png");
    ASSERT_TRUE(loading);
    EXPECT_GT(distinctColours(*loading), 8u);
    EXPECT_FALSE(s.visible("login/lblStart"));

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

}  // namespace
}  // namespace zq::test
