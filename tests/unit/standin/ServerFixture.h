// A test fixture that runs a stand-in server on fixture files, captures its log, and offers the few
// requests most tests start with.
#pragma once

#include "tests/unit/standin/TestSupport.h"
#include "tools/standin/Server.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>

namespace standin_test {

class StandinServer : public ::testing::Test {
protected:
    void TearDown() override {
        if (!server) return;
        server->stop();
        expectEveryFieldSent();
    }

    // Every field the server wrote into a reply or push is one its message has: one it does not have never
    // reaches the client, however right the handler's number.
    void expectEveryFieldSent() {
        for (const std::string& field : server->unknownFields())
            if (!unknownFieldsMeant.contains(field))
                ADD_FAILURE() << "the server wrote " << field << ", which the schema does not have";
    }

    // Starts a server on a fresh fixture folder; tweak adjusts the options first.
    void startServer(const json& world = smallWorld(),
                     const std::function<void(standin::Options&)>& tweak = {}) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        fx = makeFixture(name, world);
        codec = std::make_unique<Codec>(fx.schemaFile);
        ASSERT_TRUE(restartServer(tweak)) << "the server did not start";
    }

    // A new server instance on the same fixture folder, as after a process restart.
    bool restartServer(const std::function<void(standin::Options&)>& tweak = {}) {
        if (server) {
            server->stop();
            expectEveryFieldSent();
        }
        standin::Options options = baseOptions();
        if (tweak) tweak(options);
        server = std::make_unique<standin::Server>(options);
        auto st = server->start();
        if (!st) ADD_FAILURE() << st.message();
        return static_cast<bool>(st);
    }

    standin::Options baseOptions() {
        standin::Options options;
        options.schemaFile = fx.schemaFile;
        options.msgidsFile = fx.msgidsFile;
        options.worldFile = fx.worldFile;
        options.dataDir = fx.dataDir;
        options.controlPort = 0;
        // Tests here read the frames one by one; the new-day test turns the pushes back on.
        options.newDayPushes = false;
        options.logLevel = standin::LogLevel::Debug;
        options.logSink = [this](standin::LogLevel level, std::string_view line) {
            std::lock_guard lock(logMutex);
            logLines.emplace_back(line);
            if (level >= standin::LogLevel::Warn) warningLines.emplace_back(line);
        };
        return options;
    }

    std::string loginBody(std::int64_t account, std::optional<std::string> key) {
        json fields = {{"client_ip", 0}, {"server", 1}, {"account", account}, {"platform", 2}};
        if (key) fields["login_key"] = *key;
        return codec->encode("ProtoGame.ReqUserLogin", fields);
    }

    // Logs in and gives the reply frame (a failed assertion when none comes).
    Frame login(RawClient& client, std::int64_t account = 1001, std::optional<std::string> key = "key-1001",
                std::uint32_t seq = 1) {
        client.send(packet(seq, kLoginId, loginBody(account, key)));
        auto reply = client.read();
        EXPECT_TRUE(reply) << "no login reply";
        return reply.value_or(Frame{});
    }

    Frame keepAlive(RawClient& client, std::uint32_t seq, int action = 1) {
        client.send(
            packet(seq, kKeepAliveId, codec->encode("ProtoGame.ReqClientKeepAlive", {{"action", action}})));
        auto reply = client.read();
        EXPECT_TRUE(reply) << "no keep-alive reply";
        return reply.value_or(Frame{});
    }

    // Sends one request and reads frames up to its reply; pushes sent before it are passed over.
    Frame ask(RawClient& client, std::uint32_t id, const char* type, const json& fields) {
        client.send(packet(++seq_, id, codec->encode(type, fields)));
        for (;;) {
            auto frame = client.read();
            EXPECT_TRUE(frame);
            if (!frame || frame->seq == seq_) return frame.value_or(Frame{});
        }
    }
    struct Answer {
        std::uint32_t result = 0;
        json body;
    };
    // The same, with the reply's body decoded as `reply`.
    Answer ask(RawClient& client, std::uint32_t id, const char* type, const char* reply, const json& fields) {
        Frame frame = ask(client, id, type, fields);
        return {frame.result, codec->decode(reply, frame.body)};
    }

    json decodeLogin(const Frame& f) { return codec->decode("ProtoGame.RspUserLogin", f.body); }
    json decodeKeepAlive(const Frame& f) { return codec->decode("ProtoGame.RspClientKeepAlive", f.body); }

    std::vector<std::string> log() {
        std::lock_guard lock(logMutex);
        return logLines;
    }
    std::vector<std::string> warnings() {
        std::lock_guard lock(logMutex);
        return warningLines;
    }

    Fixture fx;
    std::unique_ptr<Codec> codec;
    std::uint32_t seq_ = 10;  // the requests' numbers, past the login's
    std::mutex logMutex;
    std::vector<std::string> logLines;
    std::vector<std::string> warningLines;
    std::set<std::string> unknownFieldsMeant;  // written on purpose by the test that checks their report
    std::unique_ptr<standin::Server> server;   // last, so it goes first while its log sink is still valid
};

// A started server lends its tables to handlers the test calls directly, on a world, clock and session of
// the test's own.
class StandinDirect : public StandinServer {
protected:
    standin::HandlerContext context() {
        return standin::HandlerContext{.world = world,
                                       .clock = clock,
                                       .log = log,
                                       .session = session,
                                       .keepAliveSeconds = 30,
                                       .replyType = nullptr,
                                       .catalogue = server->catalogue()};
    }

    standin::World world;
    standin::ServerClock clock;
    standin::Logger log;
    standin::SessionState session;
};

// Reads an integer that protobuf's JSON printer may have written as a string (64-bit fields).
inline std::int64_t asInt(const json& v) {
    if (v.is_string()) return std::stoll(v.get<std::string>());
    return v.is_number() ? v.get<std::int64_t>() : -1;
}
// The same for a field that must be there: a value neither number nor string throws.
inline std::int64_t number(const json& v) {
    return v.is_string() ? std::stoll(v.get<std::string>()) : v.get<std::int64_t>();
}

}  // namespace standin_test
