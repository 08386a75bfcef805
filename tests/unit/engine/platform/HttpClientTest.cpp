/*
 * Runs the HTTP client against servers on the loopback address, so replies, delays and broken
 * transfers are all under the test's control. A test starts requests with get, then calls poll in
 * a loop until none is active, and only then reads what the callbacks stored in its local
 * variables. Outcomes are judged by succeeded() and, for failures, by their kind. The cases cover
 * progress, time limits, size limits, files as targets, redirects, cancelling, certificates and
 * the reading of URL origins.
 */
#include "engine/core/BuildPaths.h"
#include "engine/platform/HttpClient.h"

#include "HttpTestServer.h"
#include "TestTmp.h"
#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using test::HttpTestServer;

const std::string kFixtures = std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/platform";

// Polls until every request has completed, bounded in real time.
void pollUntilIdle(HttpClient& client, int realMs = 10000) {
    // When the deadline passes the function simply returns, so a request that hangs shows up as a
    // failed expectation in the caller and not as a stuck test run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (client.activeCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Each test gets its own server and client. The server is declared first and so destroyed last:
// the client and any transfer it still holds are gone before the server stops.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = server.routes();
        r.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi there", "text/plain"); });
        r.Get("/partial", [](const httplib::Request&, httplib::Response& res) {
            res.status = 206;
            res.set_content("part", "text/plain");
        });
        r.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            std::string bytes(300000, '\0');
            // Byte i is i % 251, so the pattern restarts at byte 251 and byte 252 is 1, a value
            // the tests read back. The zeros in it also catch a body cut at its first zero.
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
            res.set_content(bytes, "application/octet-stream");
        });
        r.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Must stay well above the 200 ms limit that the timeout test sets.
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            res.set_content("late", "text/plain");
        });
        r.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        r.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        r.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // Ten pieces 150 ms apart: longer in all than the stall limit the tests set, never still for it.
        r.Get("/steady", [](const httplib::Request&, httplib::Response& res) {
            // Not a text type: the server would compress it, holding the pieces back until the end.
            res.set_chunked_content_provider(
                "application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                    // Each piece is one byte, so the offset is also the number of pieces sent; at
                    // 10 the body is complete.
                    if (offset >= 10) {
                        sink.done();
                        return true;
                    }
                    // The first piece goes out at once, leaving nine waits of 150 ms, 1350 ms in
                    // all.
                    if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    return sink.write("x", 1);
                });
        });
        r.Get("/stops", [](const httplib::Request&, httplib::Response& res) {
            // The reply promises 1000 bytes but delivers 500. The second call, at offset 500,
            // stays silent for 1500 ms and then gives up, so only a client limit shorter than that
            // can end the transfer earlier.
            res.set_content_provider(1000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) {
                                             std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                                             return false;
                                         }
                                         return sink.write(std::string(500, 's').data(), 500);
                                     });
        });
        // The port is known only after this, so tests may build URLs from here on.
        server.start();
    }
    HttpTestServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, GetsBodiesAndStatusesWithDistinctIds) {
    struct Case {
        const char* path;
        long status;
        bool succeeded;
    };
    // Any of the 2xx codes used here counts as success, and a followed redirect reports the status
    // of its target: /moved gives 200, not 302.
    const Case cases[] = {
        {"/hello", 200, true}, {"/partial", 206, true}, {"/missing", 404, false}, {"/moved", 200, true}};
    std::map<uint64_t, HttpResponse> responses;
    std::map<uint64_t, const Case*> byId;
    for (const auto& c : cases) {
        uint64_t id = client.get(server.url(c.path), [&](const HttpResponse& r) { responses[r.id] = r; });
        ASSERT_NE(id, 0u);
        ASSERT_FALSE(byId.count(id)) << "ids must be distinct";
        // Replies may arrive in any order, so they are matched to their case by id. The pointer
        // stays valid because c refers to an element of the array.
        byId[id] = &c;
    }
    pollUntilIdle(client);
    ASSERT_EQ(responses.size(), std::size(cases));
    for (auto& [id, response] : responses) {
        const Case& c = *byId.at(id);
        EXPECT_EQ(response.status, c.status) << c.path;
        EXPECT_EQ(response.succeeded(), c.succeeded) << c.path;
        EXPECT_EQ(response.readyState, ReadyState::Done) << c.path;
        // The 206 reply is left out because its body is "part".
        if (c.succeeded && c.status == 200) {
            EXPECT_EQ(response.body, "hi there") << c.path;
        }
    }
}

TEST_F(HttpClientTest, ReportsReadyStatesInOrderAndBinaryBodiesWhole) {
    std::vector<ReadyState> states;
    HttpResponse got;
    size_t lastProgress = 0;
    HttpRequestOptions options;
    options.onReadyState = [&](uint64_t, ReadyState s) { states.push_back(s); };
    options.onProgress = [&](uint64_t, size_t received, size_t) { lastProgress = received; };
    client.get(server.url("/binary"), [&](const HttpResponse& r) { got = r; }, options);
    pollUntilIdle(client);
    ASSERT_TRUE(got.succeeded()) << got.error;
    ASSERT_EQ(got.body.size(), 300000u);
    EXPECT_EQ(static_cast<unsigned char>(got.body[252]), 1u);
    // Progress reports a running total, so the last report equals the whole size.
    EXPECT_EQ(lastProgress, 300000u);
    // Loading is reported once, in however many pieces the body arrives.
    EXPECT_EQ(states, (std::vector<ReadyState>{ReadyState::HeadersReceived, ReadyState::Loading, ReadyState::Done}));
}

TEST_F(HttpClientTest, TimeOutsAndRefusedConnectionsAreFailures) {
    HttpResponse slow, refused;
    HttpRequestOptions quick;
    quick.timeoutMs = 200;
    client.get(server.url("/slow"), [&](const HttpResponse& r) { slow = r; }, quick);
    int closedPort;
    {
        // Starting a server and letting it go out of scope yields a port that was free a moment
        // ago and that nothing listens on now.
        HttpTestServer other;
        other.start();
        closedPort = other.port();
    }
    client.get("http://127.0.0.1:" + std::to_string(closedPort) + "/x", [&](const HttpResponse& r) { refused = r; });
    pollUntilIdle(client);
    for (const HttpResponse* r : {&slow, &refused}) {
        EXPECT_FALSE(r->succeeded());
        EXPECT_FALSE(r->error.empty());
        // No status line was received in either case, so the status stays 0.
        EXPECT_EQ(r->status, 0);
        EXPECT_EQ(r->readyState, ReadyState::Done);
        EXPECT_EQ(r->failure, HttpFailure::Unreachable) << r->error;
    }
}

// A transfer may take as long as it needs while bytes keep coming; one that stops ends after the stall limit.
TEST_F(HttpClientTest, TheTimeLimitIsOnProgressNotOnTheWholeTransfer) {
    HttpRequestOptions options;
    // With 0 here the 1350 ms of /steady must not count as a timeout, leaving the stall limit as
    // the one under test.
    options.timeoutMs = 0;
    // Lies between the 150 ms gaps of /steady, which must pass, and the 1500 ms silence of /stops,
    // which must not.
    options.stallTimeoutMs = 500;
    HttpResponse steady, stopped;
    client.get(
        server.url("/steady"), [&](const HttpResponse& r) { steady = r; }, options);
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration stoppedAfter{};
    client.get(
        server.url("/stops"),
        [&](const HttpResponse& r) {
            stopped = r;
            stoppedAfter = std::chrono::steady_clock::now() - start;
        },
        options);
    pollUntilIdle(client);
    EXPECT_TRUE(steady.succeeded()) << steady.error;
    EXPECT_EQ(steady.body, std::string(10, 'x'));
    EXPECT_FALSE(stopped.succeeded());
    EXPECT_EQ(stopped.failure, HttpFailure::Stalled) << stopped.error;
    // The bound lies between the 500 ms limit and the 1500 ms at which the server itself would
    // give up, so it tells the two endings apart.
    EXPECT_LT(stoppedAfter, std::chrono::milliseconds(1400)) << "ended by the stall limit, not by the host";
}

TEST_F(HttpClientTest, BodiesGoToTheirFileAsTheyArrive) {
    const std::string dir = test::freshDir("http-body-file");
    HttpRequestOptions options;
    options.bodyFile = dir + "/binary";
    HttpResponse got;
    size_t progressed = 0;
    options.onProgress = [&](uint64_t, size_t received, size_t) { progressed = received; };
    client.get(
        server.url("/binary"), [&](const HttpResponse& r) { got = r; }, options);
    pollUntilIdle(client);
    ASSERT_TRUE(got.succeeded()) << got.error;
    EXPECT_TRUE(got.body.empty()) << "nothing of it in memory";
    // With the body on disk, bodyBytes is what tells its size.
    EXPECT_EQ(got.bodyBytes, 300000u);
    EXPECT_EQ(progressed, 300000u);
    std::optional<std::string> saved = FileUtils::readFile(dir + "/binary");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 300000u);
    EXPECT_EQ(static_cast<unsigned char>((*saved)[252]), 1u);

    // The options still name the same file, which now holds 300000 bytes from the first download.
    // Finding at most 1000 afterwards shows that the new request did not keep or extend the old
    // content.
    options.maxBodyBytes = 1000;
    client.get(
        server.url("/binary"), [&](const HttpResponse& r) { got = r; }, options);
    pollUntilIdle(client);
    EXPECT_EQ(got.failure, HttpFailure::TooLarge);
    EXPECT_LE(FileUtils::readFile(dir + "/binary")->size(), 1000u);

    options.bodyFile = dir + "/no-such-folder/binary";
    // A target file that cannot be opened is reported at once: get returns 0, which is never the
    // id of a started request here, so there is nothing to poll for.
    EXPECT_EQ(client.get(
                  server.url("/binary"), [](const HttpResponse&) {}, options),
              0u);
    FileUtils::removeDirectory(dir);
}

TEST_F(HttpClientTest, RefusesOtherSchemesEvenThroughRedirects) {
    HttpResponse direct, redirected;
    client.get("file:///etc/hostname", [&](const HttpResponse& r) { direct = r; });
    // The request itself is plain http; the file scheme appears only in the server's Location
    // header, so the check has to be repeated at the redirect.
    client.get(server.url("/to-file"), [&](const HttpResponse& r) { redirected = r; });
    pollUntilIdle(client);
    EXPECT_FALSE(direct.succeeded());
    EXPECT_TRUE(direct.body.empty());
    EXPECT_FALSE(redirected.succeeded());
    EXPECT_EQ(redirected.failure, HttpFailure::Refused);
}

TEST_F(HttpClientTest, RedirectsFollowTheirRuleAndEndAfterFiveHops) {
    HttpResponse loop, ruled, allowed;
    // No rule is set here, so the client's own hop limit has to end the loop.
    client.get(server.url("/loop"), [&](const HttpResponse& r) { loop = r; });
    std::vector<std::string> asked;
    HttpRequestOptions refuse;
    refuse.allowRedirect = [&](const std::string& url) {
        asked.push_back(url);
        return false;
    };
    client.get(
        server.url("/moved"), [&](const HttpResponse& r) { ruled = r; }, refuse);
    HttpRequestOptions allow;
    allow.allowRedirect = [](const std::string&) { return true; };
    client.get(
        server.url("/moved"), [&](const HttpResponse& r) { allowed = r; }, allow);
    pollUntilIdle(client);
    EXPECT_EQ(loop.failure, HttpFailure::Refused) << loop.error;
    EXPECT_EQ(ruled.failure, HttpFailure::Refused);
    // The server sent only "/hello", so the client must have resolved it before asking. The single
    // entry also shows that the rule is asked about the redirect and not about the first URL.
    EXPECT_EQ(asked, std::vector<std::string>{server.url("/hello")}) << "the rule sees the absolute URL";
    EXPECT_TRUE(allowed.succeeded());
    EXPECT_EQ(allowed.body, "hi there");
    // The response names the address that finally answered, not the one requested.
    EXPECT_EQ(allowed.url, server.url("/hello"));
}

TEST_F(HttpClientTest, BodiesOverTheLimitFail) {
    HttpResponse got;
    HttpRequestOptions options;
    // The 300000-byte body passes this limit early, and the request fails instead of delivering
    // the first 1000 bytes.
    options.maxBodyBytes = 1000;
    client.get(server.url("/binary"), [&](const HttpResponse& r) { got = r; }, options);
    pollUntilIdle(client);
    EXPECT_FALSE(got.succeeded());
    EXPECT_FALSE(got.error.empty());
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBackAndCallbacksMayStartRequests) {
    int cancelledCalls = 0;
    uint64_t id = client.get(server.url("/hello"), [&](const HttpResponse&) { ++cancelledCalls; });
    // Cancelled before the first poll, so the request never has a chance to finish.
    client.cancel(id);
    std::string chained;
    client.get(server.url("/moved"), [&](const HttpResponse&) {
        // Started from inside a callback. The new request must count as active by the time the
        // polling loop looks again, or the loop would end early and leave chained empty. The inner
        // callback runs after the outer one has returned, but it writes to a variable of the test,
        // which is still there.
        client.get(server.url("/hello"), [&](const HttpResponse& r) { chained = r.body; });
    });
    pollUntilIdle(client);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(chained, "hi there");
}

TEST(HttpClientTls, VerifiesThePeerCertificate) {
    HttpTestServer server(kFixtures + "/tls/loopback-cert.pem", kFixtures + "/tls/loopback-key.pem");
    server.routes().Get("/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.start();
    {
        // A client with its default authorities, kept apart from the one below so that neither
        // sees the other's settings.
        HttpClient client;
        HttpResponse got;
        client.get(server.url("/secure", "https"), [&](const HttpResponse& r) { got = r; });
        pollUntilIdle(client);
        EXPECT_FALSE(got.succeeded()) << "a certificate no authority vouches for must be refused";
        EXPECT_EQ(got.failure, HttpFailure::Certificate) << got.error;
    }
    {
        HttpClient client;
        // Naming the server's own certificate as an authority is the only difference from the
        // client above, so the success below is due to it.
        client.setCaFile(kFixtures + "/tls/loopback-cert.pem");
        HttpResponse got;
        client.get(server.url("/secure", "https"), [&](const HttpResponse& r) { got = r; });
        pollUntilIdle(client);
        EXPECT_TRUE(got.succeeded()) << got.error;
        EXPECT_EQ(got.body, "ok");
    }
}

// However a redirect is written, it never takes an https request down to http.
TEST(HttpClientTls, ARedirectNeverLeavesHttpsForHttp) {
    HttpTestServer plain;
    // Counts arrivals at the plain server: zero shows the request was never sent, which a failed
    // response alone would not.
    int plainHits = 0;
    plain.routes().Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content("plain", "text/plain");
    });
    plain.start();
    HttpTestServer server(kFixtures + "/tls/loopback-cert.pem", kFixtures + "/tls/loopback-key.pem");
    server.routes().Get(
        "/down", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain.url("/x")); });
    server.routes().Get("/same",
                        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/secure"); });
    server.routes().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    server.start();
    HttpClient client;
    client.setCaFile(kFixtures + "/tls/loopback-cert.pem");
    HttpResponse down, same;
    client.get(server.url("/down", "https"), [&](const HttpResponse& r) { down = r; });
    // The counterpart: a relative redirect inherits https and has to go on working, so the refusal
    // is not one of redirects in general.
    client.get(server.url("/same", "https"), [&](const HttpResponse& r) { same = r; });
    pollUntilIdle(client);
    EXPECT_EQ(down.failure, HttpFailure::Refused) << down.error;
    EXPECT_EQ(plainHits, 0);
    EXPECT_TRUE(same.succeeded()) << same.error;
    EXPECT_EQ(same.body, "ok");
}

TEST(HttpClientUrls, OriginsAreReadAsTheTransferReadsThem) {
    struct Case {
        const char* url;
        std::optional<UrlOrigin> want;
    };
    // Scheme and host are compared in lower case, and a missing port becomes the scheme's default,
    // 443 for https. Text before an @ is user information, so the host in the third row is the
    // part after it. IPv6 hosts keep their brackets, and other schemes or relative paths have no
    // origin.
    const Case cases[] = {
        {"https://Example.COM/a", UrlOrigin{"https", "example.com", 443}},
        {"http://127.0.0.1:8080/x?y", UrlOrigin{"http", "127.0.0.1", 8080}},
        {"https://trusted.example@evil.example/x", UrlOrigin{"https", "evil.example", 443}},
        {"https://[::1]:9/", UrlOrigin{"https", "[::1]", 9}},
        {"ftp://example.com/", std::nullopt},
        {"remote-assets/x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(urlOrigin(c.url), c.want) << c.url;
}

}  // namespace
}  // namespace eng
