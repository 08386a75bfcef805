// The stand-in's faction district rules over raw frames: who may fill a fetter slot (own, offered by an
// online friend, of the slot's code, at most three slots from one lender with the replaced slot not
// counted), the level the stars give, and a tech step's refusals and costs; every change kept over a
// restart.

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

// The id goes to ask() beside the request's name, as two separate arguments, so a change to one
// has to be matched in the other.
constexpr std::uint32_t kPlusAction = 0x17;
constexpr std::uint32_t kTechAction = 0x16;

// The numbers here are chosen so that each refusal in the tests has one cause. Player 501 owns a
// hero for each slot of fetter 3102, friend 502 offers one for each slot as well, and friend 503
// offers a hero of the right code but counts as offline.
json districtWorld() {
    json w = smallWorld();
    json& me = w["players"]["501"];
    me["block"] = {{"clr_node", 1010000}};
    // Code 110 (fetter 3102, slot 1) at 3 stars; code 102 (slot 2).
    me["my_hero"] = json::array(
        {{{"seqno", 1}, {"gid", 1011002}, {"level", 10}}, {{"seqno", 2}, {"gid", 1010202}, {"level", 10}}});
    // An online_time of 0 stands for a friend online now; 503's 1 is read as a moment long past.
    me["friends"] =
        json::array({{{"user_id", 502}, {"online_time", 0}}, {{"user_id", 503}, {"online_time", 1}}});
    // The tech test reaches these by position: index 0 is item 1001, index 1 is item 1034. Keep
    // the order.
    me["items"] = json::array({{{"gid", 1001}, {"cur", 10000}}, {{"gid", 1034}, {"cur", 5}}});
    w["players"]["502"] = {{"user", {{"user_id", 502}}},
                           {"my_hero", json::array({{{"seqno", 1}, {"gid", 1010202}, {"level", 50}},
                                                    {{"seqno", 4}, {"gid", 1011002}, {"level", 50}}})},
                           {"dispatch_offer", json::array({1, 4})}};
    w["players"]["503"] = {{"user", {{"user_id", 503}}},
                           {"my_hero", json::array({{{"seqno", 1}, {"gid", 1010202}, {"level", 50}}})},
                           {"dispatch_offer", json::array({1})}};
    return w;
}

class StandinKingdom : public StandinServer {
protected:
    // Slots count from 1, while the stored hero array counts from 0, so slot 2 is read back as
    // hero[1]. A user of 0 or the player's own id means an own hero.
    Frame put(RawClient& client, int plus, int slot, std::int64_t user, std::int64_t hero) {
        return ask(client, kPlusAction, "ProtoGame.ReqKingdomPlusAction",
                   {{"action", 1},
                    {"plus_id", plus},
                    {"slot", slot},
                    {"hero", {{"user_id", user}, {"hero_id", hero}}}});
    }
};

TEST_F(StandinKingdom, FetterSlotsTakeOwnAndOfferedHeroesWithinTheLenderLimit) {
    startServer(districtWorld());
    RawClient client(server->port());
    login(client);
    EXPECT_EQ(put(client, 3102, 3, 0, 1).result, standin::result::kNotFound) << "fetter 3102 has two slots";
    // Own hero 2 is of code 102, which slot 2 takes; slot 1 wants code 110.
    EXPECT_EQ(put(client, 3102, 1, 0, 2).result, 4605u) << "a hero of another code";
    EXPECT_EQ(put(client, 3102, 2, 503, 1).result, 4604u) << "a friend offline for weeks";
    EXPECT_EQ(put(client, 3102, 2, 502, 9).result, 4604u) << "a hero not offered";

    Frame own = put(client, 3102, 1, 501, 1);
    ASSERT_EQ(own.result, 0u);
    json record = codec->decode("ProtoGame.RspKingdomPlusAction", own.body)["kingdom_plus"];
    EXPECT_EQ(record.value("level", 0), 0) << "slot 2 is empty";
    EXPECT_EQ(standin::jsonInt(record["hero"][0].value("user_id", json()), -1), 0)
        << "the player's own id is stored as 0";
    Frame lent = put(client, 3102, 2, 502, 1);
    ASSERT_EQ(lent.result, 0u);
    record = codec->decode("ProtoGame.RspKingdomPlusAction", lent.body)["kingdom_plus"];
    EXPECT_EQ(record.value("level", 0), 1) << "both heroes reach 3 stars";

    // The friend already fills 3101's slots 1 and 2 and 3102's slot 2.
    ASSERT_TRUE(server->editWorld([](json& world) {
        // With these two, 502 fills three slots: two in fetter 3101 and slot 2 of 3102. The entry
        // is written straight into the world, since heroes 7 and 8 are not on offer and could not
        // be placed by a request.
        world["players"]["501"]["kingdom_plus"].push_back(
            {{"plus_id", 3101},
             {"level", 0},
             {"hero", json::array({{{"user_id", 502}, {"hero_id", 7}},
                                   {{"user_id", 502}, {"hero_id", 8}},
                                   {{"user_id", 0}, {"hero_id", 0}}})}});
    }));
    EXPECT_EQ(put(client, 3102, 2, 502, 1).result, 0u) << "the replaced slot is not counted";
    // Hero 4 is offered and of slot 1's code, so only the limit can refuse it. Slot 1 holds an own
    // hero, so replacing it frees nothing: 3 + 1 = 4. In the call before, slot 2 was 502's
    // already, giving 3 - 1 + 1 = 3.
    EXPECT_EQ(put(client, 3102, 1, 502, 4).result, 4603u) << "a fourth slot from one lender";

    ASSERT_TRUE(restartServer());
    const json kept = server->world()["players"]["501"]["kingdom_plus"];
    ASSERT_EQ(kept.size(), 2u);
    // Fetter 3102 comes first because its record was made by the first accepted request, before
    // 3101 was appended. Slot 1 still holds the own hero, so the refused fourth loan changed
    // nothing.
    EXPECT_EQ(kept[0]["hero"][0], (json{{"user_id", 0}, {"hero_id", 1}}));
    EXPECT_EQ(kept[0]["hero"][1], (json{{"user_id", 502}, {"hero_id", 1}}));
    EXPECT_EQ(kept[0]["level"], 1);
}

TEST_F(StandinKingdom, ATechStepNeedsItsStageAndItsItems) {
    json w = districtWorld();
    startServer(w);
    RawClient client(server->port());
    login(client);
    auto up = [&] {
        return ask(client, kTechAction, "ProtoGame.ReqKingdomTechAction",
                   {{"action", 1}, {"tech_id", 5010101}});
    };
    // The code names the item that is short: 100000 plus its gid. Item 1001 is held in full, so it
    // cannot be the cause.
    EXPECT_EQ(up().result, 100000u + 1034) << "20 of item 1034 needed, 5 held";
    EXPECT_EQ(
        ask(client, kTechAction, "ProtoGame.ReqKingdomTechAction", {{"action", 1}, {"tech_id", 42}}).result,
        standin::result::kNotFound);
    ASSERT_TRUE(server->editWorld([](json& world) { world["players"]["501"]["items"][1]["cur"] = 30; }));
    const Frame done = up();
    ASSERT_EQ(done.result, 0u);
    EXPECT_EQ(codec->decode("ProtoGame.RspKingdomTechAction", done.body)["tech"].value("level", 0), 1);
    const json me = server->world()["players"]["501"];
    EXPECT_EQ(me["tech"]["5010101"]["level"], 1);
    // The step takes all 10000 of item 1001 and 20 of item 1034 (30 - 20 = 10). The stock of item
    // 1001 was never topped up, so the refused tries before cannot have spent it.
    EXPECT_EQ(me["items"][0]["cur"], 0);
    EXPECT_EQ(me["items"][1]["cur"], 10);
}

}  // namespace
}  // namespace standin_test
