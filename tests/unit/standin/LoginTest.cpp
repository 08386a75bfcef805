// Logging in and keeping alive: keys checked, the player answered from the world, the clock and the
// interval as the test sets them.

#include "tests/unit/standin/ServerFixture.h"

#include <algorithm>
#include <functional>

#include "game/config/CfgMgr.h"
#include "tools/standin/HeroPower.h"

namespace standin_test {
namespace {

using StandinLogin = StandinServer;

TEST_F(StandinLogin, RefusesWrongMissingAndUnknownKeysWithoutLoggingThem) {
    startServer();
    struct Case {
        const char* name;
        std::int64_t account;
        // No value leaves the key out of the request, which is a different case from sending an
        // empty one.
        std::optional<std::string> key;
    };
    // Every case gets the same refusal, so the answer does not tell an unknown account from a
    // wrong key. "key-10011" begins with account 1001's whole key and would pass a comparison that
    // stopped at the stored key's length.
    const Case cases[] = {
        {"WrongKey", 1001, "key-1002"},
        {"MissingKey", 1001, std::nullopt},
        {"EmptyKey", 1001, ""},
        {"KeyWithTheRightPrefix", 1001, "key-10011"},
        {"UnknownAccount", 4242, "key-1001"},
    };
    for (const auto& c : cases) {
        // A new connection for each case, so that no case depends on what an earlier one left in
        // its session.
        RawClient client(server->port());
        auto reply = login(client, c.account, c.key, 9);
        EXPECT_EQ(reply.result, standin::result::kLoginRefused) << c.name;
        EXPECT_EQ(reply.seq, 9u) << c.name;
        EXPECT_EQ(reply.len, 48u) << c.name << ": a refusal carries no player";
        // The result code alone would not show that the session stayed closed; a request that
        // needs a login does.
        EXPECT_EQ(keepAlive(client, 10).result, standin::result::kNeedLogin)
            << c.name << ": still not logged in";
    }
    // "key-100" is the common start of every non-empty key tried above, so one search covers them
    // all, the valid key of 1001 included.
    for (const auto& line : log()) EXPECT_EQ(line.find("key-100"), std::string::npos) << line;
    // The recorded requests must hide the key too. The case without a key has no such field, hence
    // the check before reading it.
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
    // The body's fields are compared only where the loaded schema has them; the header's user id
    // above is checked in any case.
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
    // The key belongs to another account number, and the refusal comes even though this connection
    // has already logged in.
    EXPECT_EQ(login(client, 1001, "standin-1002").result, standin::result::kLoginRefused);
}

// The login's power is what the player's heroes give as they stand, the sum of the hero_power the same reply
// gives them one by one (the top bar against the hero pages); only a player without heroes keeps the power
// the world recorded.
TEST_F(StandinLogin, ThePowerIsTheSumOfTheHeroesAsTheyStand) {
    startServer();
    const zq::CfgMgr& cfg = *server->catalogue();
    // The expected numbers come from the same heroPower the tables feed, so a change of the tables
    // does not break the test. The results are dereferenced unchecked: each hero and level used
    // here must exist in the shipped tables.
    const std::int64_t a = *standin::heroPower(cfg, 1010202, 15, {{.gid = 2021101, .level = 3}});
    const std::int64_t aBare = *standin::heroPower(cfg, 1010202, 15, {});
    const std::int64_t b = *standin::heroPower(cfg, 1010402, 9, {});
    const std::int64_t bUp = *standin::heroPower(cfg, 1010402, 30, {});
    const std::int64_t c = *standin::heroPower(cfg, 1011002, 4, {});
    struct Case {
        const char* name;
        std::function<void(json& me)> edit;
        std::int64_t power;
    };
    // Each edit starts from the same base: hero a at level 15 wearing a piece, hero b at level 9
    // wearing none. The recorded figures (5120, its three parts and a hero_power of 1) are there
    // to be ignored while there are heroes, so a reply that copied them would show.
    const Case cases[] = {
        {"numbers the world recorded are not the heroes'", [](json&) {}, a + b},
        {"a hero levelled up", [](json& me) { me["my_hero"][1]["level"] = 30; }, a + bUp},
        {"a new hero",
         [](json& me) {
             me["my_hero"].push_back({{"uuid", 3}, {"seqno", 3}, {"gid", 1011002}, {"level", 4}});
         },
         a + b + c},
        {"a piece taken off", [](json& me) { me["my_hero"][0]["equip_2"] = 0; }, aBare + b},
        {"no heroes: the recorded total", [](json& me) { me["my_hero"] = json::array(); }, 5120},
        {"no heroes, only the recorded list",
         [](json& me) {
             // With neither heroes nor a total, the recorded list is added up: 2210 + 1630 + 1280
             // = 5120, the same figure as the recorded total.
             me["my_hero"] = json::array();
             me.erase("powers");
         },
         2210 + 1630 + 1280},
    };
    for (const Case& c : cases) {
        // The player's fields are written anew before each edit, so a case never builds on the one
        // before; this also puts back the powers entry that the last case erases.
        ASSERT_TRUE(server->editWorld([&](json& w) {
            json& me = w["players"]["501"];
            me["powers"] = 5120;
            me["power"] = {2210, 1630, 1280};
            // The hero's equip_2 of 4 refers to this piece by its seqno, not by its gid. Setting
            // equip_2 to 0 takes it off while the piece stays in my_equip.
            me["my_equip"] = json::array({{{"seqno", 4}, {"gid", 2021101}, {"level", 3}}});
            me["my_hero"] = {{{"uuid", 1},
                              {"seqno", 1},
                              {"gid", 1010202},
                              {"level", 15},
                              {"equip_2", 4},
                              {"hero_power", 1}},
                             {{"uuid", 2}, {"seqno", 2}, {"gid", 1010402}, {"level", 9}}};
            c.edit(me);
        }));
        RawClient client(server->port());
        const json reply = decodeLogin(login(client));
        // The world holds three parts, but the reply gives a single entry equal to the total.
        ASSERT_EQ(reply["power"].size(), 1u) << c.name;
        EXPECT_EQ(asInt(reply["power"][0]), c.power) << c.name;
        EXPECT_EQ(asInt(reply["powers"]), c.power) << c.name;
        const json heroes = reply.value("my_hero", json::array());
        // Without heroes there are no pages to add up: the sum would be 0 against the recorded
        // 5120.
        if (heroes.empty()) continue;
        std::int64_t pages = 0;
        for (const json& h : heroes) pages += asInt(h["hero_power"]);
        EXPECT_EQ(pages, c.power) << c.name << ": the hero pages";
    }
}

// What the world keeps beside the login's fields stays in the world; a field a message lacks, in a reply
// or a push, is left out, warned of once with the message and the field, and listed for the tests.
TEST_F(StandinLogin, FieldsTheSchemaLacksAreLeftOutWarnedOfAndListed) {
    json world = smallWorld();
    // The two unknown fields differ in place: this one lies beside the login's fields and is
    // expected to go unreported, the next one lies inside the user record that is sent and is
    // expected to be listed.
    world["players"]["501"]["no_such_field"] = 1;
    world["players"]["501"]["user"]["nor_this"] = 2;
    startServer(world);
    RawClient client(server->port());
    EXPECT_EQ(login(client).result, 0u);
    // The second login meets the same unknown field again, which is what puts the "once" of the
    // warning to the test.
    const Frame again = login(client);
    EXPECT_EQ(again.result, 0u);
    EXPECT_EQ(asInt(decodeLogin(again)["user"]["user_id"]), 501) << "the rest of the record is sent";
    ASSERT_TRUE(
        server->push("NtfDrop", {{"drops", {{"reason", 0}, {"details", json::array()}}}, {"nope", 1}}));
    ASSERT_TRUE(client.read()) << "the push goes out without the field";

    const std::vector<std::string> unknown = server->unknownFields();
    unknownFieldsMeant = {unknown.begin(), unknown.end()};
    // The push came after the logins, yet its entry is first: the list is compared in alphabetical
    // order, not in order of discovery. Each entry is the message's name followed by the path to
    // the field.
    EXPECT_EQ(unknown, (std::vector<std::string>{"NtfDrop.nope", "RspUserLogin.user.nor_this"}))
        << "the player's own entry beside the login's fields is not the login's";
    const auto lines = warnings();
    // Exactly one line for each field, although the login reply left its field out twice.
    for (const std::string warning : {"RspUserLogin has no field user.nor_this", "NtfDrop has no field nope"})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const auto& l) { return l.find(warning) != l.npos; }),
                  1)
            << warning;
}

TEST_F(StandinLogin, KeepAliveCarriesTheIntervalAndTheServerClock) {
    startServer();
    RawClient client(server->port());
    ASSERT_EQ(login(client).result, 0u);
    // With the clock frozen the times below can be compared exactly, however long the calls take.
    server->freezeClock(true);
    server->setClock(1800000000);
    server->setKeepAliveInterval(35);
    auto first = keepAlive(client, 2, 0);
    ASSERT_EQ(first.result, 0u);
    EXPECT_EQ(first.seq, 2u);
    json body = decodeKeepAlive(first);
    // The field is spelled as the schema has it; a corrected spelling would not be found.
    EXPECT_EQ(asInt(body["keep_avlie"]), 35);
    EXPECT_EQ(asInt(body["server_time"]["now"]), 1800000000);

    // A frozen clock can still be moved by hand: 1800000000 + 3600 = 1800003600.
    server->moveClock(3600);
    json later = decodeKeepAlive(keepAlive(client, 3));
    EXPECT_EQ(asInt(later["server_time"]["now"]), 1800003600);

    server->freezeClock(false);
    server->setClock(1900000000);
    std::int64_t running = asInt(decodeKeepAlive(keepAlive(client, 4))["server_time"]["now"]);
    EXPECT_GE(running, 1900000000);
    // The clock runs again, so the time read may be a little past the one set; two seconds are
    // allowed for the round trip.
    EXPECT_LE(running, 1900000002) << "a set clock runs on from the time set";
    ASSERT_EQ(server->requests("ReqClientKeepAlive").size(), 3u);
    // The default of -1 tells an action of 0 that was sent from one that is missing.
    EXPECT_EQ(server->requests("ReqClientKeepAlive")[0].fields.value("action", -1), 0);
}

TEST_F(StandinLogin, CrashReportsAreAnsweredAndLoggedByTheirFirstLine) {
    startServer();
    RawClient client(server->port());
    ASSERT_EQ(login(client).result, 0u);
    // The id as the shared message-id table gives it.
    constexpr std::uint32_t kClientLogId = 0x00000028;
    // The log has three lines: the error itself, the traceback's heading and one entry. Only the
    // first should reach the server's log.
    client.send(packet(5, kClientLogId,
                       codec->encode("ProtoGame.ReqClientLog",
                                     {{"log", "attempt to index a nil value\nstack traceback:\n\tline 1"},
                                      {"script_version", "1.4"}})));
    auto reply = client.read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, 0u);
    EXPECT_EQ(reply->type, kClientLogId + kReply);
    const auto lines = log();
    // A single line has to meet all three conditions: it carries the label and the error, and the
    // traceback's heading is not on it.
    const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("crash report") != std::string::npos &&
               l.find("attempt to index a nil value") != std::string::npos &&
               l.find("stack traceback") == std::string::npos;
    });
    EXPECT_TRUE(logged) << "one line naming the error, without its traceback";
}

}  // namespace
}  // namespace standin_test
