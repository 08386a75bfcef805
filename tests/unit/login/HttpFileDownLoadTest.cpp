// The downloader saves each file whole under its own name, tells each request's own callback, refuses
// names that would leave the folder, and counts 200 to 206 as success only.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "game/login/HttpFileDownLoad.h"
#include "unit/engine/platform/HttpTestServer.h"

namespace zq {
namespace {

// Checks HttpFileDownLoad in two ways: its URL-to-name rule directly, and its requests against a
// local server that answers with whatever status the URL asks for. Each served test works in its
// own scratch folder, which is emptied first so that files of an earlier run cannot pass for
// downloads. Requests finish only while settle() polls the shared HttpClient, and the results are
// then read from the callbacks and the folder.
std::string scratch(const std::string& name) {
    const char* root = std::getenv("ZQ_TEST_TMP");
    std::string dir = std::string(root && *root ? root : "/tmp/zq-test") + "/login/" + name;
    eng::FileUtils::removeDirectory(dir);
    eng::FileUtils::createDirectory(dir);
    return dir;
}

TEST(HttpFileDownLoad, FileNamesFromUrls) {
    struct Case {
        const char* url;
        std::optional<std::string> name;
    };
    // The last path segment is decoded before it is judged: my%20file?x=1 loses its query and
    // becomes "my file", while ..%2F..%2Fetc turns into ../../etc and is refused. Encoded dots, a
    // backslash and a zero byte are refused likewise, and so is a URL without any segment.
    const Case cases[] = {
        {"https://h/remote-assets/notice", "notice"},
        {"https://h/remote-assets/serverlist/", "serverlist"},
        {"https://h/a/my%20file?x=1", "my file"},
        {"https://h/a/..%2F..%2Fetc", std::nullopt},
        {"https://h/a/%2e%2e", std::nullopt},
        {"https://h/a/x%5Cy", std::nullopt},
        {"https://h/a/x%00y", std::nullopt},
        {"https://h", std::nullopt},
        {"https://h/", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpFileDownLoad::fileNameOf(c.url), c.name) << c.url;
}

class HttpFileDownLoadServed : public ::testing::Test {
public:
    void SetUp() override {
        dir = scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The status and the body both come from the path: /status/206/a answers 206 with "body of
        // a".
        server.routes().Get(R"(/status/(\d+)/(.+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("body of " + std::string(req.matches[2]), "text/plain");
        });
        server.start();
    }
    // Polls until every request has completed.
    void settle(HttpFileDownLoad& d) {
        // Gives up after 5000 passes, at least 5 seconds, without failing the test itself; the
        // checks that follow have to notice a request that never ended.
        for (int i = 0; i < 5000 && d.running(); ++i) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    eng::test::HttpTestServer server;
    // Declared after the server, so the client and its connections are gone before the server
    // stops.
    eng::HttpClient http;
    std::string dir;
};

TEST_F(HttpFileDownLoadServed, Status206SucceedsAnd207Fails) {
    HttpFileDownLoad d(http, dir);
    // Sized in advance because the callbacks write by index, in whatever order the two requests
    // end.
    std::vector<HttpFileDownLoad::Outcome> got(2);
    d.sendHttpRequest(server.url("/status/206/a"), "one", [&](const auto& o) { got[0] = o; });
    d.sendHttpRequest(server.url("/status/207/b"), "two", [&](const auto& o) { got[1] = o; });
    settle(d);
    EXPECT_TRUE(got[0].succeeded());
    EXPECT_EQ(got[0].id, "one") << "each download keeps its own id";
    EXPECT_EQ(eng::FileUtils::readFile(got[0].path).value_or(""), "body of a");
    EXPECT_FALSE(got[1].succeeded());
    EXPECT_EQ(got[1].id, "two");
    EXPECT_EQ(got[1].httpStatus, 207);
    // A body that came with a failing status must not be left behind under the file's name.
    EXPECT_FALSE(eng::FileUtils::exists(d.path() + "/b"));
}

TEST_F(HttpFileDownLoadServed, ADetachedCallbackHearsNothingAndABadNameFailsAtOnce) {
    HttpFileDownLoad d(http, dir);
    int heard = 0;
    d.sendHttpRequest(server.url("/status/200/late"), "tag_name", [&](const auto&) { ++heard; });
    // An empty function silences even the callback that was handed over with the request already
    // under way.
    d.setCallBackFunc({});
    settle(d);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(eng::FileUtils::exists(d.path() + "/late")) << "the file is still saved";

    std::optional<HttpFileDownLoad::Outcome> refused;
    d.sendHttpRequest(server.url("/status/200/..%2Fescape"), "x", [&](const auto& o) { refused = o; });
    // Checked without calling settle(): a refused name is reported from inside sendHttpRequest(),
    // before any polling.
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->succeeded());
    EXPECT_FALSE(eng::FileUtils::exists(dir + "/patcher/escape"));
}

TEST_F(HttpFileDownLoadServed, AFailedWriteIsReported) {
    HttpFileDownLoad d(http, dir);
    // The save path is taken by a folder: the rename cannot replace it.
    eng::FileUtils::createDirectory(d.path() + "/blocked/inner");
    // Optional, so that a callback that never ran is told apart from one that reported a failure.
    std::optional<HttpFileDownLoad::Outcome> got;
    d.sendHttpRequest(server.url("/status/200/blocked"), "x", [&](const auto& o) { got = o; });
    settle(d);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded());
}

}  // namespace
}  // namespace zq
