// The profile handlers over an in-memory world: the rename rules, the gift-code table and the option
// record, each answer checked with what it left in the world.

#include <gtest/gtest.h>

#include "tools/standin/Handlers.h"
#include "unit/standin/InMemoryWorld.h"

namespace standin {
namespace {

using nlohmann::json;

// Calls the profile handlers straight on an in-memory world, with no server or socket, and checks
// both the reply and what the call left in the player's record. SetUp lays out the same players,
// gift codes, clock and session before every test, so tests do not affect one another. Within a
// test the calls share that world, so later expectations build on what earlier calls spent or
// granted. A test acts as another player by changing session.userId.
struct ProfileWorld : InMemoryWorld {
    void SetUp() override {
        // Player 1 can pay for exactly two renames, one with the card (gid 1017) and one with the
        // 500 diamonds. Player 3 differs from the others in born_srvr, which the name test relies
        // on.
        world.root() = json::parse(R"({
          "players": {
            "1": { "user": { "name": "Ann", "avatar": 1, "born_srvr": 1 }, "diamond": 500,
                   "items": [ { "gid": 1017, "cur": 1 } ], "hero_gain": [102] },
            "2": { "user": { "name": "Bob", "avatar": 1, "born_srvr": 1 }, "diamond": 0 },
            "3": { "user": { "name": "Cat", "avatar": 1, "born_srvr": 2 } }
          },
          "gift_codes": [
            { "code": "ALL", "drops": [[2, 0, 100]], "heroes": [1020200], "equips": [2021101] },
            { "code": "OLD", "drops": [[2, 0, 1]], "expires": 500 },
            { "code": "NOTYOU", "drops": [[2, 0, 1]], "blacklist": [1] }
          ]
        })");
        // Time 1000 lies past the 500 at which OLD expires; the other two codes carry no expiry.
        clock.set(1000);
        session.userId = 1;
    }
};

TEST_F(ProfileWorld, NamesAreThreeToFifteenPlainCharactersHeldByNoOneElseOnTheServer) {
    struct Case {
        std::string name;
        bool ok;
    };
    // The lengths sit on both sides of each limit: 2 and 3, 15 and 16. Length counts characters,
    // not bytes: "北京人" is nine UTF-8 bytes but three characters, while "名" is three bytes but one
    // character. The byte 0xff cannot occur in UTF-8, and c0 af is an overlong form, which UTF-8
    // forbids.
    const Case cases[] = {{"ab", false},
                          {"abc", true},
                          {std::string(15, 'x'), true},
                          {std::string(16, 'x'), false},
                          {"北京人", true},
                          {"名", false},
                          {"ab\ncd", false},
                          {"ab\xff", false},
                          {"\xc0\xafxx", false},
                          {"Bob", false},
                          {"Cat", true}};  // on another server
    for (const Case& c : cases) {
        // An accepted rename uses up the card, so it is put back for each case. Without this "abc"
        // would take the card, the fifteen x's the 500 diamonds, and "北京人" would be refused for
        // its price instead of being judged as a name.
        player()["items"] = json::array({{{"gid", 1017}, {"cur", 1}}});
        const Reply r = call(&onUserRename, {{"user_name", c.name}});
        EXPECT_EQ(r.result == result::kOk, c.ok) << c.name << " got " << r.result;
        // Compares two booleans, so a refusal that still stored the name fails as well.
        EXPECT_EQ(player()["user"]["name"] == c.name, c.ok) << c.name;
    }
}

TEST_F(ProfileWorld, ARenameCostsTheCardThenFiveHundredDiamondsThenIsRefused) {
    Reply r = call(&onUserRename, {{"user_name", "First"}});
    ASSERT_EQ(r.result, result::kOk);
    EXPECT_TRUE(r.pushes.empty()) << "a price is no drop";
    EXPECT_EQ(r.fields["items"], json::parse(R"([{"gid":1017,"cur":0,"chg":-1}])")) << "the card";
    EXPECT_FALSE(r.fields.contains("diamond"));
    EXPECT_EQ(player()["diamond"], 500);

    // The card's count is now 0, so the price falls to diamonds: 500 - 500 = 0. The reply lists
    // what this rename changed and leaves out the items.
    r = call(&onUserRename, {{"user_name", "Second"}});
    ASSERT_EQ(r.result, result::kOk);
    EXPECT_EQ(r.fields["diamond"], 0);
    EXPECT_FALSE(r.fields.contains("items"));
    EXPECT_EQ(player()["diamond"], 0);

    r = call(&onUserRename, {{"user_name", "Third"}});
    EXPECT_NE(r.result, result::kOk);
    EXPECT_EQ(player()["user"]["name"], "Second");
}

TEST_F(ProfileWorld, AnAvatarMustBeAGainedHeroOr202AndIsFree) {
    // Player 1's hero_gain holds 102 alone, so 104 is refused, while 202 below passes without
    // being in it.
    EXPECT_NE(call(&onUserRename, {{"avatar", 104}}).result, result::kOk);
    const Reply r = call(&onUserRename, {{"avatar", 102}});
    ASSERT_EQ(r.result, result::kOk);
    EXPECT_EQ(r.fields["avatar"], 102);
    EXPECT_TRUE(r.pushes.empty());
    EXPECT_EQ(call(&onUserRename, {{"avatar", 202}}).fields["avatar"], 202);
    EXPECT_EQ(player()["diamond"], 500);
}

TEST_F(ProfileWorld, GiftCodesAreSingleUseAndRefusedByTheirRules) {
    const Reply r = call(&onGiftCode, {{"gift_code", "ALL"}});
    ASSERT_EQ(r.fields["ret_code"], 0);
    // The balance after the gift, 500 + 100, not the amount given.
    EXPECT_EQ(r.fields["drops"]["details"][0]["cur"], 600);
    ASSERT_EQ(r.pushes.size(), 1u);
    EXPECT_EQ(r.pushes[0].first, "NtfEquip");
    // The reply refers to the new equipment by the seqno that the push gave it, so the two must
    // agree.
    EXPECT_EQ(r.fields["equips"][0], r.pushes[0].second["my_equip"][0]["seqno"]);
    EXPECT_EQ(r.fields["my_hero"][0]["gid"], 1020200);
    EXPECT_EQ(player()["my_hero"].size(), 1u);
    EXPECT_EQ(call(&onGiftCode, {{"gift_code", "ALL"}}).fields["ret_code"], 409);
    EXPECT_EQ(call(&onGiftCode, {{"gift_code", "NOPE"}}).fields["ret_code"], 400);
    EXPECT_EQ(call(&onGiftCode, {{"gift_code", "OLD"}}).fields["ret_code"], 401);
    EXPECT_EQ(call(&onGiftCode, {{"gift_code", "NOTYOU"}}).fields["ret_code"], 404);
    EXPECT_EQ(player()["diamond"], 600) << "refusals change nothing";
    // The world is unchanged, so ALL is still marked as used by player 1, yet player 2 may redeem
    // it.
    session.userId = 2;
    EXPECT_EQ(call(&onGiftCode, {{"gift_code", "ALL"}}).fields["ret_code"], 0) << "once per player";
}

TEST_F(ProfileWorld, OptionsStoreOnlyTheFieldSent) {
    call(&onSetUserOption, {{"user_option", {{"bit_flag", 19}}}});
    // Sends country alone; bit_flag from the call before must survive, so the handler has to merge
    // into the record and not replace it.
    call(&onSetUserOption, {{"user_option", {{"country", "US"}}}});
    EXPECT_EQ(player()["user_option"], (json{{"bit_flag", 19}, {"country", "US"}}));
    session.userId = 1;
    // A user_id of 0 stands for the session's own player.
    EXPECT_EQ(call(&onGetUserProfile, {{"user_id", 0}}).fields["user"]["name"], "Ann") << "the own card";
    EXPECT_EQ(call(&onGetUserProfile, {{"user_id", 2}}).fields["user"]["name"], "Bob");
    EXPECT_EQ(call(&onGetUserProfile, {{"user_id", 99}}).result, result::kNotFound);
}

}  // namespace
}  // namespace standin
