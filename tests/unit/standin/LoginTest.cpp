// Logging in and keeping alive: keys checked, the player answered from the world, the clock and the
// interval as the test sets them.

#include "tests/unit/standin/ServerFixture.h"

#include <algorithm>

namespace standin_test {
namespace {

using StandinLogin = StandinServer;

TEST_F(StandinLogin, RefusesWrongMissingAndUnknownKeysWithoutLoggingThem) {
    startServer();
    struct Case {
        const char* name;
        std::int64_t account;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"WrongKey", 1001, "key-1002"},
        {"MissingKey", 1001, std::nullopt},
        {"EmptyKey", 1001, ""},
        {"KeyWithTheRightPrefix", 1001, "key-10011"},
        {"UnknownAccount", 4242, "key-1001"},
    };
    for (const auto& c : cases) {
        RawClient client(server->port());
        auto reply = login(client, c.account, c.key, 9);
        EXPECT_EQ(reply.result, standin::result::kLoginRefused) << c.name;
        EXPECT_EQ(reply.seq, 9u) << c.name;
        EXPECT_EQ(reply.len, 48u) << c.name << ": a refusal carries no player";
        EXPECT_EQ(keepAlive(client, 10).result, standin::result::kNeedLogin)
            << c.name << ": still not logged in";
    }
    for (const auto& line : log()) EXPECT_EQ(line.find("key-100"), std::string::npos) << line;
    for (const auto& record : server->requests("ReqUserLogin"))
        if (record.fields.contains("login_key")) {
            EXPECT_EQ(record.fields["login_key"], "<redacted>");
        }
}

TEST_F(StandinLogin, AnswersTheStoredPlayer) {
    startServer();
    RawClient client(server->port());
    auto reply = login(client, 1001, "key-1001", 3);
    ASSERT_EQ(reply.result, 0u);
    EXPECT_EQ(reply.seq, 3u);
    EXPECT_EQ(reply.type, kLoginId + kReply);
    EXPECT_EQ(reply.uid, 501u) << "the header names the logged-in player";
    json body = decodeLogin(reply);
    if (codec->hasField("ProtoGame.RspUserLogin", "user_id")) {
        EXPECT_EQ(asInt(body["user_id"]), 501);
    }
    if (codec->hasField("ProtoGame.RspUserLogin", "user")) {
        EXPECT_EQ(asInt(body["user"]["user_id"]), 501);
        EXPECT_EQ(body["user"]["name"], "Tester");
    }
    if (codec->hasField("ProtoGame.RspUserLogin", "diamond")) {
        EXPECT_EQ(asInt(body["diamond"]), 77);
    }
    ASSERT_EQ(server->connections().size(), 1u);
    EXPECT_EQ(server->connections()[0].userId, 501);
}

TEST_F(StandinLogin, TheDefaultWorldLetsThePlayScriptAccountIn) {
    startServer(json::object(), [](standin::Options& o) { o.worldFile = standin::defaultWorldFile(); });
    RawClient client(server->port());
    auto reply = login(client, 1001, "standin-1001");
    EXPECT_EQ(reply.result, 0u);
    EXPECT_NE(reply.uid, 0u);
    EXPECT_EQ(login(client, 1001, "standin-1002").result, standin::result::kLoginRefused);
}

TEST_F(StandinLogin, FieldsTheSchemaLacksAreLeftOutAndLoggedOnce) {
    json world = smallWorld();
    world["players"]["501"]["no_such_field"] = 1;
    world["players"]["501"]["user"]["nor_this"] = 2;
    startServer(world);
    RawClient client(server->port());
    EXPECT_EQ(login(client).result, 0u);
    EXPECT_EQ(login(client).result, 0u);
    auto lines = log();
    auto mentions = [&](const std::string& what) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const auto& l) { return l.find(what) != l.npos; });
    };
    EXPECT_EQ(mentions("no field no_such_field"), 1);
    if (codec->hasField("ProtoGame.RspUserLogin", "user")) {
        EXPECT_EQ(mentions("no field user.nor_this"), 1);
    }
}

TEST_F(StandinLogin, KeepAliveCarriesTheIntervalAndTheServerClock) {
    startServer();
    RawClient client(server->port());
    ASSERT_EQ(login(client).result, 0u);
    server->freezeClock(true);
    server->setClock(1800000000);
    server->setKeepAliveInterval(35);
    auto first = keepAlive(client, 2, 0);
    ASSERT_EQ(first.result, 0u);
    EXPECT_EQ(first.seq, 2u);
    json body = decodeKeepAlive(first);
    EXPECT_EQ(asInt(body["keep_avlie"]), 35);
    EXPECT_EQ(asInt(body["server_time"]["now"]), 1800000000);

    server->moveClock(3600);
    json later = decodeKeepAlive(keepAlive(client, 3));
    EXPECT_EQ(asInt(later["server_time"]["now"]), 1800003600);

    server->freezeClock(false);
    server->setClock(1900000000);
    std::int64_t running = asInt(decodeKeepAlive(keepAlive(client, 4))["server_time"]["now"]);
    EXPECT_GE(running, 1900000000);
    EXPECT_LE(running, 1900000002) << "a set clock runs on from the time set";
    ASSERT_EQ(server->requests("ReqClientKeepAlive").size(), 3u);
    EXPECT_EQ(server->requests("ReqClientKeepAlive")[0].fields.value("action", -1), 0);
}

TEST_F(StandinLogin, CrashReportsAreAnsweredAndLoggedByTheirFirstLine) {
    startServer();
    RawClient client(server->port());
    ASSERT_EQ(login(client).result, 0u);
    // The id as the shared message-id table gives it.
    constexpr std::uint32_t kClientLogId = 0x00000028;
    client.send(packet(5, kClientLogId,
                       codec->encode("ProtoGame.ReqClientLog",
                                     {{"log", "attempt to index a nil value\nstack traceback:\n\tline 1"},
                                      {"script_version", "1.4"}})));
    auto reply = client.read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, 0u);
    EXPECT_EQ(reply->type, kClientLogId + kReply);
    const auto lines = log();
    const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("crash report") != std::string::npos && l.find("attempt to index a nil value") != std::string::npos &&
               l.find("stack traceback") == std::string::npos;
    });
    EXPECT_TRUE(logged) << "one line naming the error, without its traceback";
}

}  // namespace
}  // namespace standin_test
