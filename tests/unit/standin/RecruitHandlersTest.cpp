// The stand-in's summon rules over raw frames: what each draw takes and gives, its refusals, the
// automatic dismissal and the event coupons, the camp pool's renewal, unlock and switch, and the wish
// lists kept across a restart.

#include "game/config/CfgMgr.h"
#include "game/config/FactionCfg.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

// Sends summon and wish requests over a loopback connection and compares each reply with the
// player's record in the server's world. A test edits the world first, then starts the server on
// it and logs in, because the later requests act for the logged-in player 501. Which heroes a draw
// gives is left open, so the checks count them or look up their catalogue rows. Requests within a
// test build on one another: balances carry over from draw to draw.
constexpr std::uint32_t kWish = 0x39;

// Stocks player 501 so that prices can be followed by subtraction. The 9 of item 1005 are one
// short of a draw of ten, and the camp pool's expiry lies far ahead so that it does not renew
// during a test.
json summonWorld() {
    json w = smallWorld();
    // A reference into w, so the edits below land in the world that is returned.
    json& me = w["players"]["501"];
    me["diamond"] = 3000;
    me["items"] = json::array({{{"gid", 1004}, {"cur", 12}}, {{"gid", 1005}, {"cur", 9}}});
    me["recruit"] = {{"recruit_point", 100},
                     {"kingdom", {{"kingdom", 2}, {"tdy_kingdom", json::array()}, {"expired", 4102444800}}}};
    me["friend_point"] = {{"point", 15}};
    return w;
}

class StandinRecruit : public StandinServer {
protected:
    Answer recruit(RawClient& client, const json& fields) {
        return ask(client, kRecruit, "ProtoGame.ReqHeroRecruit", "ProtoGame.RspHeroRecruit", fields);
    }
    Answer wish(RawClient& client, const json& fields) {
        return ask(client, kWish, "ProtoGame.ReqHeroWishAction", "ProtoGame.RspHeroWishAction", fields);
    }
    // Returns a copy taken at the time of the call; call it again after a request to see what
    // changed.
    json me() { return server->world()["players"]["501"]; }
    std::int64_t item(std::int64_t gid) {
        // The copy needs a name: looping straight over me()["items"] would leave the loop with a
        // reference into a temporary that is already gone.
        const json held = me();
        for (const json& i : held["items"])
            if (i["gid"] == gid) return i["cur"];
        // An item missing from the list counts as 0, the same as one used up.
        return 0;
    }
};

// The codec answers 64-bit fields as text.
std::vector<std::int64_t> heroGids(const json& drops) {
    std::vector<std::int64_t> out;
    // A reply without details gives an empty list. Category 5 marks the hero drops; other kinds
    // are passed over.
    for (const json& d : drops.value("details", json::array()))
        if (d.value("cat", 0) == 5) out.push_back(d["gid"]);
    return out;
}

TEST_F(StandinRecruit, DrawsTakeTheirPriceAndRefuseWithTheirOwnCodes) {
    startServer(summonWorld());
    RawClient client(server->port());
    login(client);
    struct Case {
        const char* name;
        json fields;
        std::uint32_t result;
    };
    // These run before any paid draw, while the stock is still as seeded. 4601 answers a price the
    // player cannot meet, 4603 a combination of action, method and count that is not offered.
    const std::vector<Case> refusals = {
        {"nine camp cards for ten", {{"action", 2}, {"method", 2}, {"counts", 10}}, 4601},
        {"the camp pool takes no diamonds", {{"action", 2}, {"method", 1}, {"counts", 1}}, 4603},
        {"a count of 3", {{"action", 1}, {"method", 2}, {"counts", 3}}, 4603},
        {"a point draw of camp 16", {{"action", 3}, {"method", 16}, {"counts", 1}}, 4603},
        {"friend points for ten", {{"action", 4}, {"method", 0}, {"counts", 10}}, 4601},
    };
    for (const Case& c : refusals) EXPECT_EQ(recruit(client, c.fields).result, c.result) << c.name;
    EXPECT_EQ(item(1005), 9) << "a refusal takes nothing";

    // Paid from the 12 of item 1004, which leaves 2. The ten heroes also raise the points from 100
    // to 110, which the next draw spends.
    const Answer ten = recruit(client, {{"action", 1}, {"method", 2}, {"counts", 10}});
    ASSERT_EQ(ten.result, 0u);
    EXPECT_EQ(heroGids(ten.body["drops"]).size(), 10u);
    EXPECT_EQ(item(1004), 2);
    EXPECT_EQ(me()["my_hero"].size(), 10u);
    EXPECT_EQ(ten.body["recruit"]["recruit_point"], 110) << "a point per hero of the normal pool";
    EXPECT_EQ(ten.body["recruit"]["kingdom"]["kingdom"], 2) << "the whole summon record";

    // For this action the method names the wanted camp, here 8. The draw costs 100 points and adds
    // none: 110 - 100 = 10.
    const Answer point = recruit(client, {{"action", 3}, {"method", 8}, {"counts", 1}});
    ASSERT_EQ(point.result, 0u);
    EXPECT_EQ(point.body["recruit"]["recruit_point"], 10);
    const auto gids = heroGids(point.body["drops"]);
    ASSERT_EQ(gids.size(), 1u);
    EXPECT_EQ(server->catalogue()->get_t_kd_cfg_hero_by(gids[0])->Force, 8) << "the picked camp";

    // Ten draws cost 2700 diamonds: 3000 - 2700 = 300.
    const Answer diamonds = recruit(client, {{"action", 1}, {"method", 1}, {"counts", 10}});
    ASSERT_EQ(diamonds.result, 0u);
    EXPECT_EQ(me()["diamond"], 300);
    // One draw takes 10 of the 15 friend points.
    const Answer friends = recruit(client, {{"action", 4}, {"method", 0}, {"counts", 1}});
    ASSERT_EQ(friends.result, 0u);
    EXPECT_EQ(friends.body["friend_point"], 5) << "the friend points left, 0 included";
}

TEST_F(StandinRecruit, FullCapacityRefusesAndTheDismissalListsWhatItTook) {
    json w = summonWorld();
    json heroes = json::array();
    // Eighty heroes fill the player's places, so even a single draw is refused until action 7 adds
    // five.
    for (int i = 1; i <= 80; ++i)
        heroes.push_back({{"seqno", i}, {"uuid", i}, {"gid", 1010202}, {"level", 1}});
    w["players"]["501"]["my_hero"] = heroes;
    startServer(w);
    RawClient client(server->port());
    login(client);
    EXPECT_EQ(recruit(client, {{"action", 1}, {"method", 2}, {"counts", 1}}).result, 4602u);
    ASSERT_EQ(recruit(client, {{"action", 7}}).result, 0u) << "five places for diamonds";
    ASSERT_EQ(recruit(client, {{"action", 8}}).body["recruit"]["auto_decompose"], true);
    // At most five places are free, yet the draw of ten is expected to pass with automatic
    // dismissal switched on by action 8.
    const Answer ten = recruit(client, {{"action", 1}, {"method", 2}, {"counts", 10}});
    ASSERT_EQ(ten.result, 0u);
    // The split depends on what was drawn, so only the sum is fixed. With 7 kept and 3 dismissed,
    // the player would hold 87.
    const std::size_t kept = heroGids(ten.body["drops"]).size();
    const std::size_t gone = ten.body.value("gid_auto_decomposed", json::array()).size();
    EXPECT_EQ(kept + gone, 10u);
    EXPECT_EQ(me()["my_hero"].size(), 80 + kept);
    for (const json& gid : ten.body.value("gid_auto_decomposed", json::array()))
        EXPECT_LE(server->catalogue()->get_t_kd_cfg_hero_by(gid.get<std::int64_t>())->MaxStarNow, 2);
    // A draw may hold nothing to dismiss, so the dismissal's proceeds are expected only when
    // something went.
    if (gone > 0) {
        EXPECT_TRUE(ten.body.contains("drops_auto_decomposed"));
    }
}

TEST_F(StandinRecruit, EventCouponsStopAtTheirCap) {
    json w = summonWorld();
    w["recruit_event"] = {{"bgn_time", 0}, {"end_time", 4102444800}, {"cnt_max", 12}, {"item", 1118}};
    startServer(w);
    RawClient client(server->port());
    login(client);
    // The event gives one coupon per hero drawn: 10 here and 1 below make 11. The seeded 12 of
    // item 1004 pay for both draws.
    const Answer first = recruit(client, {{"action", 1}, {"method", 2}, {"counts", 10}});
    EXPECT_EQ(number(first.body["drops_evt"]["details"][0]["num"]), 10);
    const Answer second = recruit(client, {{"action", 1}, {"method", 2}, {"counts", 1}});
    EXPECT_EQ(number(second.body["drops_evt"]["details"][0]["num"]), 1);
    EXPECT_EQ(item(1118), 11);
}

TEST_F(StandinRecruit, CampPoolRenewsUnlocksAndSwitches) {
    json w = summonWorld();
    // An expiry of 0 is already past, so the pool has to renew.
    w["players"]["501"]["recruit"]["kingdom"]["expired"] = 0;
    startServer(w);
    RawClient client(server->port());
    login(client);
    const Answer renewed = recruit(client, {{"action", 0}, {"method", 0}, {"counts", 0}});
    ASSERT_EQ(renewed.result, 0u);
    EXPECT_GT(number(renewed.body["recruit"]["kingdom"]["expired"]), 0);
    // The server picks the day's camp, so the test takes whichever it gets and chooses a different
    // one to unlock: 8 if the day's is 4, otherwise 4.
    const std::int64_t day = renewed.body["recruit"]["kingdom"]["kingdom"];
    const std::int64_t other = day == 4 ? 8 : 4;
    EXPECT_EQ(recruit(client, {{"action", 6}, {"kingdom", other}}).result, 4606u) << "not owned";
    EXPECT_EQ(recruit(client, {{"action", 5}, {"kingdom", 16}}).result, 4604u);
    EXPECT_EQ(recruit(client, {{"action", 5}, {"kingdom", day}}).result, 4605u) << "the day's camp is owned";
    const Answer unlocked = recruit(client, {{"action", 5}, {"kingdom", other}});
    ASSERT_EQ(unlocked.result, 0u);
    // The unlock costs 300 of the 3000 diamonds and also makes the new camp the current one.
    EXPECT_EQ(me()["diamond"], 2700);
    EXPECT_EQ(unlocked.body["recruit"]["kingdom"]["cur_kingdom"], other);
    EXPECT_EQ(recruit(client, {{"action", 6}, {"kingdom", day}}).body["recruit"]["kingdom"]["cur_kingdom"],
              day);
    EXPECT_EQ(recruit(client, {{"action", 9}}).body["recruit"]["auto_decompose"], false);
}

TEST_F(StandinRecruit, WishesAreCheckedAndKeptAcrossARestart) {
    startServer(summonWorld());
    // Takes the heroes from the server's own catalogue, so the test does not depend on particular
    // ids. Two of the first camp are needed to set a list with a gap.
    std::vector<std::int64_t> campOne;
    for (const auto* row : zq::galleryWishList(*server->catalogue(), 1)) campOne.push_back(row->List);
    ASSERT_GE(campOne.size(), 2u);
    const std::int64_t campTwo = zq::galleryWishList(*server->catalogue(), 2).front()->List;
    {
        RawClient client(server->port());
        login(client);
        // idx_kingdom counts from 0 while galleryWishList counts camps from 1, so index 0 takes
        // heroes of campOne and refuses campTwo.
        const auto set = [&](json gids, std::int64_t idx = 0) {
            return wish(client, {{"action", 1}, {"hero_wish", {{{"idx_kingdom", idx}, {"hero_gid", gids}}}}})
                .result;
        };
        // A list has exactly five entries, with 0 for an empty place. Zeros may repeat, heroes may
        // not.
        EXPECT_EQ(set({campOne[0], 0, 0, 0}), 4607u) << "four entries";
        EXPECT_EQ(set({campOne[0], campOne[0], 0, 0, 0}), 4607u) << "a repeat";
        EXPECT_EQ(set({campTwo, 0, 0, 0, 0}), 4607u) << "a hero of another camp";
        EXPECT_EQ(set({0, 0, 0, 0, 0}, 4), 4607u);
        // The empty place between the two heroes must come back where it was, not closed up.
        EXPECT_EQ(set({campOne[0], 0, campOne[1], 0, 0}), 0u);
    }
    ASSERT_TRUE(restartServer());
    RawClient client(server->port());
    login(client);
    const Answer lists = wish(client, {{"action", 0}});
    // All four lists are returned although one was set; an untouched list reads as five zeros.
    ASSERT_EQ(lists.body["hero_wish"].size(), 4u);
    EXPECT_EQ(lists.body["hero_wish"][0]["hero_gid"], json({campOne[0], 0, campOne[1], 0, 0}));
    EXPECT_EQ(lists.body["hero_wish"][3]["hero_gid"], json({0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace standin_test
