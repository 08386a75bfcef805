#include "engine/core/BuildPaths.h"
#include "engine/platform/HttpClient.h"

#include "HttpTestServer.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using test::HttpTestServer;

const std::string kFixtures = std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/platform";

// Polls until every request has completed, bounded in real time.
void pollUntilIdle(HttpClient& client, int realMs = 10000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (client.activeCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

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
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
            res.set_content(bytes, "application/octet-stream");
        });
        r.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            res.set_content("late", "text/plain");
        });
        r.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        r.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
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
    const Case cases[] = {
        {"/hello", 200, true}, {"/partial", 206, true}, {"/missing", 404, false}, {"/moved", 200, true}};
    std::map<uint64_t, HttpResponse> responses;
    std::map<uint64_t, const Case*> byId;
    for (const auto& c : cases) {
        uint64_t id = client.get(server.url(c.path), [&](const HttpResponse& r) { responses[r.id] = r; });
        ASSERT_NE(id, 0u);
        ASSERT_FALSE(byId.count(id)) << "ids must be distinct";
        byId[id] = &c;
    }
    pollUntilIdle(client);
    ASSERT_EQ(responses.size(), std::size(cases));
    for (auto& [id, response] : responses) {
        const Case& c = *byId.at(id);
        EXPECT_EQ(response.status, c.status) << c.path;
        EXPECT_EQ(response.succeeded(), c.succeeded) << c.path;
        EXPECT_EQ(response.readyState, ReadyState::Done) << c.path;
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
    EXPECT_EQ(lastProgress, 300000u);
    EXPECT_EQ(states, (std::vector<ReadyState>{ReadyState::HeadersReceived, ReadyState::Loading, ReadyState::Done}));
}

TEST_F(HttpClientTest, TimeOutsAndRefusedConnectionsAreFailures) {
    HttpResponse slow, refused;
    HttpRequestOptions quick;
    quick.timeoutMs = 200;
    client.get(server.url("/slow"), [&](const HttpResponse& r) { slow = r; }, quick);
    int closedPort;
    {
        HttpTestServer other;
        other.start();
        closedPort = other.port();
    }
    client.get("http://127.0.0.1:" + std::to_string(closedPort) + "/x", [&](const HttpResponse& r) { refused = r; });
    pollUntilIdle(client);
    for (const HttpResponse* r : {&slow, &refused}) {
        EXPECT_FALSE(r->succeeded());
        EXPECT_FALSE(r->error.empty());
        EXPECT_EQ(r->status, 0);
        EXPECT_EQ(r->readyState, ReadyState::Done);
    }
}

TEST_F(HttpClientTest, RefusesOtherSchemesEvenThroughRedirects) {
    HttpResponse direct, redirected;
    client.get("file:///etc/hostname", [&](const HttpResponse& r) { direct = r; });
    client.get(server.url("/to-file"), [&](const HttpResponse& r) { redirected = r; });
    pollUntilIdle(client);
    EXPECT_FALSE(direct.succeeded());
    EXPECT_TRUE(direct.body.empty());
    EXPECT_FALSE(redirected.succeeded());
}

TEST_F(HttpClientTest, BodiesOverTheLimitFail) {
    HttpResponse got;
    HttpRequestOptions options;
    options.maxBodyBytes = 1000;
    client.get(server.url("/binary"), [&](const HttpResponse& r) { got = r; }, options);
    pollUntilIdle(client);
    EXPECT_FALSE(got.succeeded());
    EXPECT_FALSE(got.error.empty());
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBackAndCallbacksMayStartRequests) {
    int cancelledCalls = 0;
    uint64_t id = client.get(server.url("/hello"), [&](const HttpResponse&) { ++cancelledCalls; });
    client.cancel(id);
    std::string chained;
    client.get(server.url("/moved"), [&](const HttpResponse&) {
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
        HttpClient client;
        HttpResponse got;
        client.get(server.url("/secure", "https"), [&](const HttpResponse& r) { got = r; });
        pollUntilIdle(client);
        EXPECT_FALSE(got.succeeded()) << "a certificate no authority vouches for must be refused";
    }
    {
        HttpClient client;
        client.setCaFile(kFixtures + "/tls/loopback-cert.pem");
        HttpResponse got;
        client.get(server.url("/secure", "https"), [&](const HttpResponse& r) { got = r; });
        pollUntilIdle(client);
        EXPECT_TRUE(got.succeeded()) << got.error;
        EXPECT_EQ(got.body, "ok");
    }
}

}  // namespace
}  // namespace eng
