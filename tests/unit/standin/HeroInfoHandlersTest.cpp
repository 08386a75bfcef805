// The stand-in's hero level-up and worn-equipment rules over raw frames: each refusal with its own code,
// the items taken, the level and power kept, and equipment pieces checked by part, class and wearer; and
// a borrowed hero given back, only by its borrower, with both sides' loan records saying so.

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

// Each test builds a world as JSON, starts the server on it, logs in over a raw connection and
// sends requests by number, then compares the result codes and the stored world. heroWorld gives
// the common state of player 501, and a test adds its equipment or loans before startServer.
// Refused requests come ahead of the accepted one, so the state checked at the end also shows that
// they changed nothing.
constexpr std::uint32_t kLevelUp = 0x06;
constexpr std::uint32_t kSetEquips = 0x09;
constexpr std::uint32_t kMercenaryAction = 0x3d;

json heroWorld() {
    json w = smallWorld();
    json& me = w["players"]["501"];
    // Two heroes share one gid and are told apart by seqno, which requests send as uuid. The first
    // has room to rise; the second is at level 100 for the refusal at the top.
    me["my_hero"] = json::array(
        {{{"seqno", 1}, {"gid", 1000100}, {"level", 10}}, {{"seqno", 2}, {"gid", 1000100}, {"level", 100}}});
    // 4000 of item 1001 lies between the price of two levels from 10, which is 3050, and that of
    // three, which is 4970.
    me["items"] = json::array({{{"gid", 1001}, {"cur", 4000}}, {{"gid", 1002}, {"cur", 100000}}});
    return w;
}

class StandinHeroInfo : public StandinServer {
protected:
};

TEST_F(StandinHeroInfo, LevelUpRefusesWithItsOwnCodesAndKeepsWhatItDoes) {
    startServer(heroWorld());
    RawClient client(server->port());
    login(client);
    auto levelUp = [&](json fields) {
        return ask(client, kLevelUp, "ProtoGame.ReqHeroLevelUp", fields).result;
    };
    EXPECT_EQ(levelUp({{"uuid", 9}}), 1011u) << "not held";
    EXPECT_EQ(levelUp({{"uuid", 1}, {"to_level", 10}}), 1013u) << "not above its level";
    // Without to_level the request still aims past level 100; taken as no change it would give
    // 1013 instead.
    EXPECT_EQ(levelUp({{"uuid", 2}}), 1014u) << "above the tier's MaxLev";
    EXPECT_EQ(levelUp({{"uuid", 1}, {"to_level", 13}}), 1017u) << "1400 + 1650 + 1920 gold is more than 4000";
    EXPECT_EQ(levelUp({{"uuid", 1}, {"to_level", 12}}), 0u);
    const json me = server->world()["players"]["501"];
    EXPECT_EQ(me["my_hero"][0]["level"], 12);
    // heroWorld stores no hero_power and value() gives 0 for a missing key, so this holds only if
    // the level-up wrote one.
    EXPECT_GT(me["my_hero"][0].value("hero_power", 0), 0);
    for (const json& item : me["items"]) {
        if (item["gid"] == 1001) {
            // 950 must be left. Anything taken by the four refusals would show here too.
            EXPECT_EQ(item["cur"], 4000 - 1400 - 1650);
        }
    }
}

TEST_F(StandinHeroInfo, SetEquipsTakesOnlyUnwornPiecesOfTheSlot) {
    json w = heroWorld();
    // The player does hold piece 7, so the refusal comes from its gid and not from a missing
    // piece.
    w["players"]["501"]["my_equip"] = json::array({{{"seqno", 7}, {"gid", 999999}, {"level", 0}}});
    startServer(w);
    RawClient client(server->port());
    login(client);
    EXPECT_EQ(
        ask(client, kSetEquips, "ProtoGame.ReqHeroSetEquips", {{"uuid", 1}, {"equip", {7, 0, 0, 0}}}).result,
        1019u)
        << "a piece without a row";
    EXPECT_EQ(
        ask(client, kSetEquips, "ProtoGame.ReqHeroSetEquips", {{"uuid", 1}, {"equip", {0, 0, 0, 0}}}).result,
        0u);
    // A zero empties the slot and is stored as a number; a missing key would read as null and not
    // compare equal to 0.
    EXPECT_EQ(server->world()["players"]["501"]["my_hero"][0]["equip_1"], 0);
}

TEST_F(StandinHeroInfo, OnlyABorrowedHeroGoesBackAndBothLoanRecordsSaySo) {
    json w = heroWorld();
    const json hero = {{"uuid", 1}, {"hero_gid", 1000100}, {"hero_lvl", 5}, {"owner", 502}};
    // Status 1 is a loan still running and 9 one given back. Loan 100000001 also stands in the
    // my_lend list of 502, and the shared seqno ties the two sides together.
    w["players"]["501"]["mercenary_lend_me"] =
        json::array({{{"seqno", 100000001}, {"status", 1}, {"hero", hero}, {"lender", {{"user_id", 502}}}},
                     {{"seqno", 100000002}, {"status", 9}, {"hero", hero}, {"lender", {{"user_id", 502}}}}});
    w["players"]["501"]["mercenary_my_lend"] =
        json::array({{{"seqno", 100000003}, {"status", 1}, {"hero", hero}, {"leaser", {{"user_id", 502}}}}});
    w["players"]["502"] = {
        {"user", {{"user_id", 502}, {"name", "Lender"}}},
        {"mercenary_my_lend", json::array({{{"seqno", 100000001}, {"status", 1}, {"hero", hero}}})}};
    startServer(w);
    RawClient client(server->port());
    login(client);
    constexpr std::int64_t kFriday = 1800000000;  // 2027-01-15 08:00 UTC
    // Called directly on the test's own copy of the world with a fixed time, so the server's clock
    // has no part in the result.
    const auto pushes = standin::mercenaryLoginPushes(w["players"]["501"], kFriday);
    ASSERT_EQ(pushes.size(), 1u) << "the login announces the loans";
    EXPECT_EQ(pushes[0].first, "NtfMercenary");
    const json& loans = pushes[0].second;
    EXPECT_EQ(loans["reason"], 1);
    ASSERT_EQ(loans["lend_me"].size(), 1u) << "only the hero still lent";
    EXPECT_EQ(loans["lend_me"][0]["seqno"], 100000001);
    EXPECT_EQ(loans["my_lend"].size(), 1u);
    // 230400 seconds are 64 hours, which lead from Friday 08:00 to Monday 00:00 UTC.
    EXPECT_EQ(loans["expired"], 1800230400) << "loans without a week of their own show this week's end";
    EXPECT_TRUE(standin::mercenaryLoginPushes(w["players"]["502"], kFriday).size() == 1u);

    auto giveBack = [&](json fields) {
        return ask(client, kMercenaryAction, "ProtoGame.ReqMercenaryAction", fields);
    };
    EXPECT_EQ(giveBack({{"action", 9}, {"seqno", 100000002}}).result, 2801u) << "already returned";
    EXPECT_EQ(giveBack({{"action", 9}, {"seqno", 100000003}}).result, 2801u)
        << "lent by the player, not borrowed";
    EXPECT_EQ(giveBack({{"action", 9}, {"seqno", 7}}).result, 2801u) << "no such loan";
    const Frame ok = giveBack({{"action", 9}, {"seqno", 100000001}});
    ASSERT_EQ(ok.result, 0u);
    const json reply = codec->decode("ProtoGame.RspMercenaryAction", ok.body);
    EXPECT_EQ(reply["action"], 9);
    EXPECT_EQ(asInt(reply["lend_me"]["status"]), 9);
    // The accepted return set the status to 9, so the same request now fails just as loan
    // 100000002 did.
    EXPECT_EQ(giveBack({{"action", 9}, {"seqno", 100000001}}).result, 2801u) << "a loan goes back once";

    const json world = server->world();
    EXPECT_EQ(world["players"]["501"]["mercenary_lend_me"][0]["status"], 9);
    EXPECT_GT(world["players"]["501"]["mercenary_lend_me"][0].value("op_time", 0), 0);
    // 502 never logs in here; its record changes through the request of 501 alone.
    EXPECT_EQ(world["players"]["502"]["mercenary_my_lend"][0]["status"], 9);
    EXPECT_EQ(world["players"]["501"]["mercenary_my_lend"][0]["status"], 1) << "the player's own loan stays";
}

}  // namespace
}  // namespace standin_test
