// The stand-in's chat, friends, blacklist and language channels, the chat control command, the push
// token kept from the keep-alive, and the new-day push with its faction bosses.

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

using standin::jsonInt;

class StandinSocial : public StandinServer {
protected:
    // Sixty lines on channel 1 are followed by one on channel 2, which the player may not read.
    // next_chat_seqno must stay above the highest seqno used, so the next line added gets 62.
    json world() {
        json w = smallWorld();
        json chat = json::array();
        for (int i = 1; i <= 60; ++i)
            chat.push_back({{"seqno", i},
                            {"channel", 1},
                            {"message", "line " + std::to_string(i)},
                            {"sender", {{"user_id", 502}, {"name", "Bea"}}}});
        chat.push_back({{"seqno", 61}, {"channel", 2}, {"message", "union only"}});
        w["chat"] = chat;
        w["next_chat_seqno"] = 62;
        // Player 502 needs a record of its own: friends and blacklist entries hold an id, and the
        // replies are expected to carry the name "Bea".
        w["players"]["502"] = {{"user", {{"user_id", 502}, {"name", "Bea"}}}};
        w["players"]["501"]["friends"] = json::array({{{"user_id", 502}, {"online_time", 1700000000}}});
        return w;
    }

    // The reply's type comes from the request's name by swapping its first three letters, so
    // ReqGetChat is decoded as RspGetChat; a name must therefore start with "Req". Exactly one
    // frame is read, so a test has to read an expected push before it asks again. The body is
    // decoded for refusals too, and the code goes out through result.
    json ask(RawClient& client, const char* request, const std::string& type, const json& fields,
             std::uint32_t* result = nullptr) {
        client.send(packet(++seq_, idOf(request), codec->encode(type + "." + request, fields)));
        auto reply = client.read();
        EXPECT_TRUE(reply) << request;
        if (!reply) return json();
        if (result) *result = reply->result;
        std::string rsp = std::string(request);
        rsp.replace(0, 3, "Rsp");
        return codec->decode(type + "." + rsp, reply->body);
    }

    std::uint32_t seq_ = 10;
};

TEST_F(StandinSocial, ChatAnswersEveryReadableLineAfterTheOneSeen) {
    startServer(world());
    RawClient client(server->port());
    login(client);
    // last_seqno is exclusive: after 5 come 6 to 60, which makes 55 lines.
    json page = ask(client, "ReqGetChat", "ProtoSNS", {{"last_seqno", 5}});
    ASSERT_EQ(page["message"].size(), 55u);
    EXPECT_EQ(jsonInt(page["message"][0]["seqno"]), 6);
    EXPECT_EQ(jsonInt(page["message"][54]["seqno"]), 60) << "the union line is not the player's to read";
    EXPECT_EQ(page["stat"][0]["count"], 55);
    EXPECT_EQ(
        ask(client, "ReqGetChat", "ProtoSNS", {{"last_seqno", 60}}).value("message", json::array()).size(),
        0u);

    // The control command adds a line and pushes it.
    ControlClient control(server->controlPort());
    json added = control.call({{"cmd", "chat"}, {"text", "fresh news"}, {"user_id", 502}, {"name", "Bea"}});
    ASSERT_TRUE(added.value("ok", false)) << added.dump();
    EXPECT_EQ(jsonInt(added["message"]["seqno"]), 62) << added.dump();
    // The push has to be taken off the connection before the next ask(), which would read it as
    // its reply. Sequence number 0 tells a push from an answer.
    auto pushed = client.read();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->seq, 0u);
    EXPECT_EQ(codec->decode("ProtoSNS.NtfChat", pushed->body)["message"]["message"], "fresh news");
    EXPECT_EQ(ask(client, "ReqGetChat", "ProtoSNS", {{"last_seqno", 60}})["message"][0]["message"],
              "fresh news");
    EXPECT_FALSE(control.call({{"cmd", "chat"}})["ok"]) << "a line needs its text";
}

TEST_F(StandinSocial, FriendsAndTheBlacklistAreThePlayersOwnAndPersist) {
    startServer(world());
    RawClient client(server->port());
    login(client);
    json friends = ask(client, "ReqGetFriends", "ProtoSNS", json::object());
    ASSERT_EQ(friends["friend"].size(), 1u);
    EXPECT_EQ(friends["friend"][0]["user"]["name"], "Bea");
    EXPECT_EQ(jsonInt(friends["friend"][0]["online_time"]), 1700000000);

    std::uint32_t result = 0;
    // In this request action 1 adds, 2 removes and 0 lists. Naming oneself and naming an unknown
    // player give the same code.
    ask(client, "ReqBlackListAction", "ProtoSNS", {{"action", 1}, {"target", 501}}, &result);
    EXPECT_EQ(result, standin::result::kNotFound) << "not oneself";
    ask(client, "ReqBlackListAction", "ProtoSNS", {{"action", 1}, {"target", 999}}, &result);
    EXPECT_EQ(result, standin::result::kNotFound) << "no such player";
    json added = ask(client, "ReqBlackListAction", "ProtoSNS", {{"action", 1}, {"target", 502}}, &result);
    EXPECT_EQ(result, standin::result::kOk);
    EXPECT_EQ(added["user"][0]["name"], "Bea");

    // The restarted server knows just what was saved. The old connection ended with the old
    // server, so a new client connects to the port now in use and logs in again.
    ASSERT_TRUE(restartServer());
    RawClient again(server->port());
    login(again);
    json listed = ask(again, "ReqBlackListAction", "ProtoSNS", {{"action", 0}, {"target", 0}});
    ASSERT_EQ(listed["user"].size(), 1u);
    EXPECT_EQ(jsonInt(listed["user"][0]["user_id"]), 502);
    ask(again, "ReqBlackListAction", "ProtoSNS", {{"action", 2}, {"target", 502}});
    EXPECT_EQ(
        ask(again, "ReqBlackListAction", "ProtoSNS", {{"action", 0}}).value("user", json::array()).size(),
        0u);

    ask(again, "ReqChannelSubscribe", "ProtoRpt", {{"channel", {"en"}}}, &result);
    EXPECT_EQ(result, standin::result::kOk);
    // A refused list must leave the earlier one in place, so the world still holds "en" alone at
    // the end.
    ask(again, "ReqChannelSubscribe", "ProtoRpt", {{"channel", {"../x"}}}, &result);
    EXPECT_EQ(result, standin::result::kBadRequest);
    EXPECT_EQ(server->world()["players"]["501"]["channels"], json::array({"en"}));
}

TEST_F(StandinSocial, TheKeepAlivesPushTokenIsKeptButNeverLogged) {
    startServer(world());
    RawClient client(server->port());
    login(client);
    client.send(packet(
        2, kKeepAliveId,
        codec->encode("ProtoGame.ReqClientKeepAlive", {{"action", 1}, {"push_code", "tok-SECRET-42"}})));
    // Waiting for the reply makes sure the request has been handled before the world and the log
    // are looked at.
    ASSERT_TRUE(client.read());
    EXPECT_EQ(server->world()["accounts"][0]["push_code"], "tok-SECRET-42");
    // The lock keeps the log from growing while it is searched. The search is for the middle of
    // the token, so a line with a shortened token fails as well.
    std::lock_guard lock(logMutex);
    for (const std::string& line : logLines) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST(StandinNewDay, FactionBossesFollowTheWeekday) {
    // 2026-12-28 00:00 UTC is a Monday.
    constexpr std::int64_t kMonday = 1798416000;
    // Index 0 is Monday. The two pairs alternate through Saturday, and Sunday, index 6, has all
    // four bosses.
    const json expected[] = {{1, 8}, {2, 4}, {1, 8}, {2, 4}, {1, 8}, {2, 4}, {1, 2, 4, 8}};
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        // One hour past midnight shows that the time is cut down to the day: for day 1, kMonday +
        // 90000 must give today_zero as kMonday + 86400.
        const json fields = standin::newDayFields(kMonday + day * 86400 + 3600);
        EXPECT_EQ(fields["today_zero"], kMonday + day * 86400);
        EXPECT_EQ(fields["today_ends"], kMonday + (day + 1) * 86400);
        EXPECT_EQ(fields["kingdom_boss"], expected[day]);
    }
}

TEST_F(StandinSocial, TheNewDayFollowsTheLoginAndEachDayEnd) {
    // The test asks for the new-day pushes explicitly through the options.
    startServer(world(), [](standin::Options& o) { o.newDayPushes = true; });
    server->freezeClock(true);
    // Two seconds before midnight, so the login still belongs to the old day and moveClock(2)
    // lands exactly on the day end.
    server->setClock(1798416000 + 86400 - 2);
    RawClient client(server->port());
    login(client);
    auto first = client.read();
    ASSERT_TRUE(first) << "the new day after the login";
    EXPECT_EQ(jsonInt(codec->decode("ProtoGame.NtfNewDay", first->body)["today_ends"]), 1798416000 + 86400);
    server->moveClock(2);
    // The login's other pushes (the mall's) may come first.
    auto next = client.read();
    while (next && next->type != 0x1000000e) next = client.read();
    ASSERT_TRUE(next) << "a push at the day end";
    // The midnight just reached counts as the new day, so today_ends is already the one after it.
    EXPECT_EQ(jsonInt(codec->decode("ProtoGame.NtfNewDay", next->body)["today_ends"]),
              1798416000 + 2 * 86400);
}

}  // namespace
}  // namespace standin_test
