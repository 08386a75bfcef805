// Scripting the server: pushes, injected results, dropped and delayed replies, closed connections and the
// request log, through the in-process calls and through the control port.

#include <fstream>

#include "tests/unit/standin/ServerFixture.h"

namespace standin_test {
namespace {

using StandinControl = StandinServer;

// The first frame read is taken as the reply without a look at its seq, so a pending push has to
// be read before calling this. No reply gives 0xFFFFFFFF, which none of the tests expects as a
// result.
std::uint32_t probe(RawClient& client, Codec& codec, std::uint32_t seq) {
    client.send(
        packet(seq, kProbeId, codec.encode("ProtoGame.ReqStandinProbe", {{"n", static_cast<int>(seq)}})));
    auto reply = client.read();
    return reply ? reply->result : 0xFFFFFFFFu;
}

TEST_F(StandinControl, PushesGoOutWithSeqZeroToOneConnectionOrAll) {
    startServer();
    RawClient a(server->port()), b(server->port());
    login(a);
    login(b, 1002, "key-1002");
    // The list is in the order the clients connected, so entry 0 belongs to a; the push to
    // conns[0].id below depends on that.
    auto conns = server->connections();
    ASSERT_EQ(conns.size(), 2u);

    ASSERT_TRUE(server->push("NtfStandinProbe", {{"text", "to a"}, {"values", {1, 2}}}, conns[0].id));
    auto got = a.read();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->seq, 0u);
    EXPECT_EQ(got->type, kProbePushId);
    // The header of a push carries the user id of the player who receives it.
    EXPECT_EQ(got->uid, 501u);
    json body = codec->decode("ProtoGame.NtfStandinProbe", got->body);
    EXPECT_EQ(body["text"], "to a");
    EXPECT_EQ(body["values"].size(), 2u);
    EXPECT_FALSE(b.read(100ms)) << "a push to one connection reaches only that one";

    // Without a connection id the push goes to both clients. The earlier silence on b matters here
    // too: a stray first push would be read in place of this one.
    ASSERT_TRUE(server->push("NtfStandinProbe", {{"text", "to all"}}));
    for (RawClient* c : {&a, &b}) {
        auto all = c->read();
        ASSERT_TRUE(all);
        EXPECT_EQ(codec->decode("ProtoGame.NtfStandinProbe", all->body)["text"], "to all");
    }

    // A push that cannot be made returns false. The four calls fail for the name, the kind of
    // message, the type of a field and the connection, in that order.
    EXPECT_FALSE(server->push("NtfNoSuchPush", {}));
    EXPECT_FALSE(server->push("ReqStandinProbe", {})) << "a request id is not a push";
    EXPECT_FALSE(server->push("NtfStandinProbe", {{"text", 5}})) << "fields that do not fit the message";
    EXPECT_FALSE(server->push("NtfStandinProbe", {}, 999)) << "no such connection";
}

TEST_F(StandinControl, InjectedResultsAnswerTheNextMatchingRequestsOnly) {
    startServer();
    RawClient client(server->port());
    ASSERT_EQ(login(client).result, 0u);
    // This script is queued first but waits for its own request: the probe passes it by and uses
    // up one of the two any-request turns instead.
    server->injectResult(3005, "ReqClientKeepAlive");
    server->injectResult(99997, "", 2);
    EXPECT_EQ(probe(client, *codec, 2), 99997u) << "an any-request script takes the probe";
    auto ka = keepAlive(client, 3);
    EXPECT_EQ(ka.result, 3005u) << "the named script goes first for its own request";
    EXPECT_EQ(ka.len, 48u);
    EXPECT_EQ(keepAlive(client, 4).result, 99997u) << "the any-request script had a second use";
    // Three uses were queued, one named and two for any request, and the three requests before
    // this one took them, so the normal result is back.
    EXPECT_EQ(keepAlive(client, 5).result, 0u) << "scripts are used up";
}

TEST_F(StandinControl, DroppedRepliesAreHandledButNeverSent) {
    startServer();
    RawClient client(server->port());
    // The drop holds for one matching request. The handler still runs and only the sending is left
    // out, so the login counts for the keep-alive that follows on the same connection.
    server->dropReply("ReqUserLogin");
    client.send(packet(1, kLoginId, loginBody(1001, "key-1001")));
    EXPECT_FALSE(client.read(300ms)) << "the reply is lost";
    EXPECT_EQ(keepAlive(client, 2).result, 0u) << "the login still took place";
    auto log = server->requests();
    // A dropped request stays in the log, in the order received, and its outcome is the only trace
    // the client never sees.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].outcome, "dropped");
    EXPECT_EQ(log[1].outcome, "sent");
}

TEST_F(StandinControl, DelayedRepliesArriveLate) {
    startServer();
    RawClient client(server->port());
    server->delayReply(400ms, "ReqUserLogin");
    // The time is taken before the request goes out, so the measured span includes the whole delay
    // and cannot come out short.
    auto sent = std::chrono::steady_clock::now();
    client.send(packet(1, kLoginId, loginBody(1001, "key-1001")));
    // The 200 ms wait ends well inside the 400 ms delay; the second read then has ample time for
    // the same reply.
    EXPECT_FALSE(client.read(200ms)) << "not yet";
    auto reply = client.read(2000ms);
    ASSERT_TRUE(reply);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 400ms);
    EXPECT_EQ(reply->seq, 1u);
    EXPECT_EQ(server->requests()[0].outcome, "delayed");
}

TEST_F(StandinControl, ClosingAConnectionIsSeenByThePeerAndSparesTheOthers) {
    startServer();
    RawClient a(server->port()), b(server->port());
    login(a);
    login(b, 1002, "key-1002");
    // a connected first, so entry 0 is its connection; the id is read before closing, while the
    // entry is still there.
    int first = server->connections()[0].id;
    server->closeConnection(first);
    EXPECT_TRUE(a.closedByServer());
    EXPECT_EQ(keepAlive(b, 5).result, 0u);
    // Called without an id, this closes the connection that is left.
    server->closeConnection();
    EXPECT_TRUE(b.closedByServer());
}

TEST_F(StandinControl, RequestLogHoldsEachRequestWithItsFields) {
    startServer();
    RawClient client(server->port());
    login(client, 1001, "key-1001", 7);
    probe(client, *codec, 8);
    // An empty name counts requests of any kind, so this waits for the login and the probe
    // together before the log is read.
    ASSERT_TRUE(server->waitForRequests("", 2, 1000ms));
    auto log = server->requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "ReqUserLogin");
    EXPECT_EQ(log[0].seq, 7u);
    EXPECT_EQ(log[0].fields["account"], 1001) << "64-bit fields stay numbers";
    // The key was sent, yet the log shows only a marker, so the log may be printed without giving
    // the login key away.
    EXPECT_EQ(log[0].fields["login_key"], "<redacted>");
    EXPECT_FALSE(log[0].fields.contains("push_code")) << "only fields the client set";
    EXPECT_EQ(log[1].fields["n"], 8);
    // Nothing handles the probe request, but it is logged with its fields and the result it was
    // answered with.
    EXPECT_EQ(log[1].result, standin::result::kNotHandled);
    EXPECT_EQ(server->requests("ReqStandinProbe").size(), 1u);
    server->clearRequests();
    EXPECT_TRUE(server->requests().empty());
    // Cleared entries no longer count, although a login did happen earlier in this test.
    EXPECT_FALSE(server->waitForRequests("ReqUserLogin", 1, 50ms)) << "a bounded wait gives up";
}

// The same scripting over the control port, one command a line.
TEST_F(StandinControl, ControlPortRunsEachCommand) {
    startServer();
    ControlClient control(server->controlPort());
    RawClient client(server->port());
    login(client);

    EXPECT_EQ(control.call({{"cmd", "ping"}}).value("ok", false), true);
    // The id is kept for the close command near the end, which has to hit exactly this client.
    int conn = control.call({{"cmd", "connections"}})["connections"][0]["conn"];
    EXPECT_EQ(control.call({{"cmd", "connections"}})["connections"][0]["user_id"], 501);

    EXPECT_TRUE(
        control.call({{"cmd", "push"}, {"name", "NtfStandinProbe"}, {"fields", {{"text", "hi"}}}})["ok"]);
    // The push must be read before the probe below, which would otherwise take it for its reply.
    auto pushed = client.read();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->seq, 0u);

    EXPECT_TRUE(control.call({{"cmd", "result"}, {"code", 2001}, {"name", "ReqStandinProbe"}})["ok"]);
    EXPECT_EQ(probe(client, *codec, 2), 2001u);

    EXPECT_TRUE(control.call({{"cmd", "keepalive"}, {"interval", 40}})["ok"]);
    // One command sets, freezes and advances the clock: 1700000000 + 60 = 1700000060. Because it
    // is frozen, the keep-alive reports exactly the same second, however long the test takes to
    // get there.
    json clock = control.call({{"cmd", "clock"}, {"set", 1700000000}, {"freeze", true}, {"advance", 60}});
    EXPECT_EQ(clock["now"], 1700000060);
    json ka = decodeKeepAlive(keepAlive(client, 3));
    EXPECT_EQ(asInt(ka["keep_avlie"]), 40);
    EXPECT_EQ(asInt(ka["server_time"]["now"]), 1700000060);

    EXPECT_TRUE(control.call({{"cmd", "drop"}, {"name", "ReqClientKeepAlive"}})["ok"]);
    // This one is sent by hand because no reply will come; the short read below then confirms the
    // silence.
    client.send(packet(4, kKeepAliveId, codec->encode("ProtoGame.ReqClientKeepAlive", {{"action", 1}})));
    EXPECT_FALSE(client.read(200ms));

    // No name is given, so the delay falls on whichever request comes next, here the keep-alive
    // with seq 5.
    EXPECT_TRUE(control.call({{"cmd", "delay"}, {"ms", 150}})["ok"]);
    EXPECT_EQ(keepAlive(client, 5).result, 0u);

    json log = control.call({{"cmd", "requests"}, {"name", "ReqClientKeepAlive"}});
    // The keep-alives with seq 3, 4 and 5 are entries 0, 1 and 2: answered, dropped and delayed.
    // The name filter leaves out the login and the probe.
    ASSERT_EQ(log["requests"].size(), 3u);
    EXPECT_EQ(log["requests"][1]["outcome"], "dropped");
    EXPECT_EQ(log["requests"][2]["outcome"], "delayed");
    EXPECT_EQ(log["requests"][0]["fields"]["action"], 1);
    EXPECT_TRUE(control.call({{"cmd", "clear_requests"}})["ok"]);
    EXPECT_TRUE(control.call({{"cmd", "requests"}})["requests"].empty());

    EXPECT_TRUE(control.call({{"cmd", "close"}, {"conn", conn}})["ok"]);
    EXPECT_TRUE(client.closedByServer());

    RawClient again(server->port());
    EXPECT_EQ(login(again).result, 0u);
    // The command is answered over the control connection even though it stops the game
    // connections, so a script can go on without connecting again.
    EXPECT_TRUE(control.call({{"cmd", "restart"}})["ok"]);
    EXPECT_TRUE(again.closedByServer()) << "a restart drops the game connections";
    EXPECT_TRUE(control.call({{"cmd", "ping"}})["ok"]) << "but not the control connection";
}

TEST_F(StandinControl, ControlPortRefusesBadCommandsAndStaysUp) {
    startServer();
    ControlClient control(server->controlPort());
    struct Case {
        const char* name;
        std::string line;
    };
    // Each line fails for its own reason. 4294967296 is 2 to the 32nd, one more than a 32-bit code
    // can hold, and the push is well formed but has no receiver, because this test never opens a
    // game connection.
    const Case cases[] = {
        {"NotJson", "{nope"},
        {"NotAnObject", "[1,2]"},
        {"NoCmd", R"({"name":"x"})"},
        {"UnknownCmd", R"({"cmd":"fly"})"},
        {"NegativeCode", R"({"cmd":"result","code":-1})"},
        {"CodeTooLarge", R"({"cmd":"result","code":4294967296})"},
        {"MissingMs", R"({"cmd":"delay"})"},
        {"ZeroCount", R"({"cmd":"drop","count":0})"},
        {"FreezeNotBool", R"({"cmd":"clock","freeze":1})"},
        {"PushWithNoConnection", R"({"cmd":"push","name":"NtfStandinProbe"})"},
    };
    for (const auto& c : cases) {
        // The line is sent as it stands, since some of the cases are not JSON at all. The defaults
        // below make an answer without ok or without error text fail.
        json answer = control.callRaw(c.line);
        EXPECT_EQ(answer.value("ok", true), false) << c.name;
        EXPECT_FALSE(answer.value("error", "").empty()) << c.name;
    }
    EXPECT_TRUE(control.call({{"cmd", "ping"}})["ok"]) << "the control connection survives bad lines";
}

TEST_F(StandinControl, SetDiamondSavesTheNewCountAndRefusesBadArgumentsUnchanged) {
    startServer();
    ControlClient control(server->controlPort());
    // The file is opened and parsed anew on each call, so this shows what is on disk at that
    // moment, while server->world() shows what the running server holds.
    const auto saved = [&] {
        std::ifstream in(fx.dataDir + "/world.json");
        return json::parse(in)["players"]["501"];
    };

    EXPECT_TRUE(control.call({{"cmd", "set_diamond"}, {"user_id", 501}, {"diamond", 42}})["ok"]);
    EXPECT_EQ(server->world()["players"]["501"]["diamond"], 42);
    EXPECT_EQ(saved()["diamond"], 42) << "saved at once";
    // Zero is the lowest count accepted; -1 in the list below is the first one refused.
    EXPECT_TRUE(control.call({{"cmd", "set_diamond"}, {"user_id", 501}, {"diamond", 0}})["ok"]);
    EXPECT_EQ(saved()["diamond"], 0);

    // The rows are a negative count, no count, no player, an unknown player and a number written
    // as text. The last one shows that text is refused, not converted.
    const json bad[] = {
        {{"cmd", "set_diamond"}, {"user_id", 501}, {"diamond", -1}},
        {{"cmd", "set_diamond"}, {"user_id", 501}},
        {{"cmd", "set_diamond"}, {"diamond", 5}},
        {{"cmd", "set_diamond"}, {"user_id", 999}, {"diamond", 5}},
        {{"cmd", "set_diamond"}, {"user_id", 501}, {"diamond", "5"}},
    };
    for (const json& line : bad) {
        const json answer = control.call(line);
        EXPECT_EQ(answer.value("ok", true), false) << line.dump();
        EXPECT_FALSE(answer.value("error", "").empty()) << line.dump();
    }
    // The last accepted value was 0 and most bad lines carry 5, so a refused line that still wrote
    // its value would show here.
    EXPECT_EQ(server->world()["players"]["501"]["diamond"], 0) << "a refusal changes nothing";
    EXPECT_FALSE(server->world()["players"].contains("999")) << "no player is made up";
}

}  // namespace
}  // namespace standin_test
