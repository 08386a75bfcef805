// The stand-in's shops and lucky wheels: goods drawn the same way again, priced in the shop's currency, a
// renewal at the expiry, purchases to sold out and the refusals with their codes, the paid refresh; spins
// by chips and by diamonds, their refusals, the featured hero, and the wish on the advanced wheel only.

#include "game/config/CfgMgr.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

constexpr std::uint32_t kStore = 0x15;
constexpr std::uint32_t kRoulette = 0x42;
// Shop periods are three hours long and aligned to multiples of this value, not to the time a
// player first looks in.
constexpr std::int64_t kRenew = 3 * 3600;

// The amounts are picked for the refusals below. None of item 1009 makes an advanced spin by chips
// fail with 100000 + 1009, and five of 1010 are less than the hero shop asks. Ten of 1008 pay for
// exactly one ten-chip spin.
json shopWorld() {
    json w = smallWorld();
    json& me = w["players"]["501"];
    me["block"] = {{"clr_node", 1060111}, {"cur_node", 1060212}};
    me["diamond"] = 20000;
    me["items"] = json::array({{{"gid", 1001}, {"cur", 500000}},
                               {{"gid", 1010}, {"cur", 5}},
                               {{"gid", 1008}, {"cur", 10}},
                               {{"gid", 1009}, {"cur", 0}}});
    return w;
}

// Each test calls start() first, then talks through store() or wheel(), which both go through
// ask(). Results are checked twice where it matters: in the decoded reply and in the server's
// world, read by me() and item().
class StandinShops : public StandinServer {
protected:
    // The clock is set and frozen before the login, so draws and expiries are computed from
    // kWednesdayNoon however long the test runs. Until this has run, client is null and ask() has
    // nothing to send on.
    void start(const json& world) {
        startServer(world);
        server->setClock(kWednesdayNoon);
        server->freezeClock(true);
        client = std::make_unique<RawClient>(server->port());
        login(*client);
    }
    struct Answer {
        std::uint32_t result = 0;
        json fields;
    };
    // Sends one request under a fresh sequence number and reads until the frame that carries the
    // same number. A read without a frame records a failure and leaves the loop, which has no
    // other way out when the connection ends.
    Answer ask(std::uint32_t id, const char* type, const char* reply, const json& fields) {
        client->send(packet(++seq_, id, codec->encode(std::string("ProtoGame.") + type, fields)));
        for (;;) {
            auto frame = client->read();
            EXPECT_TRUE(frame);
            if (!frame) return {};
            // Pushes can arrive between a request and its reply; their number differs from the
            // request's, so they are dropped here.
            if (frame->seq != seq_) continue;
            Answer a;
            a.result = frame->result;
            // A refusal leaves fields null, so tests that expect a code look at result alone.
            if (frame->result == 0) a.fields = codec->decode(std::string("ProtoGame.") + reply, frame->body);
            return a;
        }
    }
    Answer store(std::int64_t action, std::int64_t category, std::int64_t idx = 0) {
        return ask(kStore, "ReqStoreAction", "RspStoreAction",
                   {{"action", action}, {"category", category}, {"idx", idx}});
    }
    // Zero stands for "not given": wheel(0) sends the action alone, with neither category nor hero
    // in the message.
    Answer wheel(std::int64_t action, std::int64_t category = 0, std::int64_t hero = 0) {
        json f = {{"action", action}};
        if (category) f["category"] = category;
        if (hero) f["my_hero_gid"] = hero;
        return ask(kRoulette, "ReqRouletteNewAction", "RspRouletteNewAction", f);
    }
    // Returns a copy, so a value read before a request still holds the old state after it. Call it
    // again to see the change.
    json me() { return server->world()["players"]["501"]; }
    // An item the player lacks counts as 0, the same as a stack of 0. The named copy keeps the
    // array alive during the loop; iterating over me()["items"] directly would leave the loop on a
    // destroyed temporary.
    std::int64_t item(std::int64_t gid) {
        const json player = me();
        for (const json& i : player["items"])
            if (asInt(i["gid"]) == gid) return asInt(i["cur"]);
        return 0;
    }

    std::unique_ptr<RawClient> client;
    std::uint32_t seq_ = 10;
};

TEST_F(StandinShops, GoodsAreDrawnAgainAlikeInTheShopsCurrencyAndRenewAtTheExpiry) {
    start(shopWorld());
    const Answer black = store(0, 3);
    ASSERT_EQ(black.result, 0u);
    // This refers into black, which stays untouched to the end of the test, so the later
    // comparisons are against the first draw.
    const json& market = black.fields["store_market"];
    // The expiry is the next multiple of kRenew strictly after now. A clock on a boundary gets the
    // one after it: at 10800 the result is (1 + 1) * 10800 = 21600.
    EXPECT_EQ(asInt(market["expired"]), (kWednesdayNoon / kRenew + 1) * kRenew);
    EXPECT_EQ(asInt(market["key_node"]), 1070111) << "the next node that raises the grade";
    EXPECT_EQ(market["store_item"].size(), 8u);
    bool discounted = false;
    for (const json& g : market["store_item"]) {
        EXPECT_EQ(asInt(g["price"]["gid"]), 1001) << "the black market sells for gold";
        discounted = discounted || g.contains("discount");
    }
    EXPECT_TRUE(discounted);
    // The clock has not moved, so a draw that differed per request would fail here.
    EXPECT_EQ(store(0, 3).fields["store_market"]["store_item"], market["store_item"])
        << "the same draw again";
    EXPECT_EQ(asInt(store(0, 1).fields["store_hero"]["store_item"][0]["price"]["gid"]), 1010);

    // moveClock() takes a distance, and this one lands the clock exactly on the expiry. That
    // instant already belongs to the next period, hence an expiry one kRenew later and other
    // goods.
    server->moveClock(asInt(market["expired"]) - kWednesdayNoon);
    const Answer renewed = store(0, 3);
    EXPECT_EQ(asInt(renewed.fields["store_market"]["expired"]), asInt(market["expired"]) + kRenew);
    EXPECT_NE(renewed.fields["store_market"]["store_item"], market["store_item"]);
}

// Asking about a locked shop is no error: the reply has result 0, an expiry of 0 and no goods.
// Buying from it is refused with code 3.
TEST_F(StandinShops, LockedShopsAnswerExpiredZero) {
    json w = shopWorld();
    w["players"]["501"]["block"]["clr_node"] = 1010111;
    start(w);
    const Answer black = store(0, 3);
    ASSERT_EQ(black.result, 0u);
    EXPECT_EQ(asInt(black.fields["store_market"]["expired"]), 0);
    EXPECT_FALSE(black.fields["store_market"].contains("store_item")) << black.fields.dump();
    EXPECT_EQ(asInt(store(0, 2).fields["store_equip"]["expired"]), 0) << "no union";
    EXPECT_EQ(store(1, 3, 1).result, 3u);
    EXPECT_NE(asInt(store(0, 1).fields["store_hero"]["expired"]), 0) << "the hero shop opens at the start";
}

TEST_F(StandinShops, BuyingUntilSoldOutAndTheRefusals) {
    start(shopWorld());
    // Copied before the first purchase, so price and can_buy are those of the untouched record.
    const json goods = store(0, 3).fields["store_market"]["store_item"];
    const json& first = goods[0];
    const std::int64_t price = asInt(first["price"]["num"]);
    // Each purchase takes one unit, and has_buy climbs from 1 to can_buy. The record at position 0
    // is bought as idx 1, since idx counts from 1.
    for (std::int64_t n = 1; n <= asInt(first["can_buy"]); ++n) {
        const Answer bought = store(1, 3, 1);
        ASSERT_EQ(bought.result, 0u);
        ASSERT_EQ(bought.fields["store_market"]["store_item"].size(), 1u) << "only that goods record";
        EXPECT_EQ(asInt(bought.fields["store_market"]["store_item"][0]["has_buy"]), n);
        EXPECT_FALSE(bought.fields["drops"]["details"].empty());
    }
    // With a price of 3000 and a can_buy of 2, say, 494000 would remain. The exact match also
    // requires that the bought goods give back none of item 1001.
    EXPECT_EQ(item(1001), 500000 - asInt(first["can_buy"]) * price);
    EXPECT_EQ(store(1, 3, 1).result, 2u) << "sold out";
    EXPECT_EQ(store(1, 3, 99).result, 1u) << "unknown idx";
    EXPECT_EQ(store(9, 3).result, 1u) << "unknown action";
    EXPECT_EQ(store(0, 7).result, 1u) << "unknown shop";
    // The hero shop's contract coins fall short.
    const json hero = store(0, 1).fields["store_hero"]["store_item"][0];
    // A shortage of an item is answered with 100000 plus its gid, here 101010, so the client can
    // tell what is missing. Diamonds have a code of their own, 4.
    EXPECT_EQ(store(1, 1, asInt(hero["idx"])).result, 100000u + 1010);
}

TEST_F(StandinShops, ThePaidRefreshAtTheClientsPrice) {
    start(shopWorld());
    const json before = store(0, 3).fields["store_market"]["store_item"];
    // Action 2 redraws the shop at once for diamonds. As the clock is frozen, the changed goods
    // below can come from the refresh alone, not from a renewal.
    const Answer r = store(2, 3);
    ASSERT_EQ(r.result, 0u);
    EXPECT_EQ(asInt(me()["diamond"]), 20000 - 100);
    EXPECT_EQ(asInt(r.fields["store_market"]["refreshed"]), 1);
    EXPECT_NE(r.fields["store_market"]["store_item"], before);
    EXPECT_EQ(asInt(store(2, 1).fields["action"]), 2);
    EXPECT_EQ(asInt(me()["diamond"]), 20000 - 100 - 1000) << "the hero shop's fixed price";
    json w = shopWorld();
    w["players"]["501"]["diamond"] = 50;
    // Changes the running server's world, after the login. 50 is below the 100 that the first
    // refresh cost.
    server->editWorld([&](json& world) { world["players"]["501"]["diamond"] = 50; });
    EXPECT_EQ(store(2, 3).result, 4u) << "diamonds short";
}

TEST_F(StandinShops, WheelsQuerySpinAndWish) {
    start(shopWorld());
    const Answer q = wheel(0);
    ASSERT_EQ(q.result, 0u);
    // The query lists both wheels, the normal one at index 0 and the advanced one at index 1,
    // while requests name them by category 1 and 2.
    ASSERT_EQ(q.fields["roulette_hero"].size(), 2u);
    EXPECT_NE(asInt(q.fields["roulette_hero"][0]["hero_gid"]), 0) << "the normal wheel's batch";
    EXPECT_GT(asInt(q.fields["roulette_hero"][1]["expired"]), kWednesdayNoon);

    const Answer chips = wheel(12, 1);
    ASSERT_EQ(chips.result, 0u);
    EXPECT_EQ(chips.fields["result"].size(), 10u);
    // Prizes may hand chips back, so this is an upper bound: 10 held, less 10 paid, plus at most 5
    // for each of the ten results, makes 50.
    EXPECT_LE(item(1008), 10 + 10 * 5 - 10) << "ten chips paid";
    EXPECT_EQ(wheel(11, 2).result, 100000u + 1009) << "no advanced chips";
    const std::int64_t diamonds = asInt(me()["diamond"]);
    const Answer paid = wheel(21, 2);
    ASSERT_EQ(paid.result, 0u);
    EXPECT_EQ(asInt(paid.fields["diamond"]), asInt(me()["diamond"]));
    // The spin costs 500 and a prize may return as much, so the balance is only required not to
    // grow.
    EXPECT_LE(asInt(me()["diamond"]), diamonds - 500 + 500);
    EXPECT_EQ(wheel(21, 3).result, 1u);
    EXPECT_EQ(wheel(7, 1).result, 1u);

    EXPECT_EQ(wheel(31, 1, 1011004).result, 1u) << "the normal wheel takes no wish";
    EXPECT_EQ(wheel(31, 2, 1017704).result, 1u) << "not selectable";
    const Answer wish = wheel(31, 2, 1011004);
    ASSERT_EQ(wish.result, 0u);
    // The reply to a wish has the advanced wheel at index 0, unlike the query, which has it at
    // index 1. The world files it under the category as a string key, "2".
    EXPECT_EQ(asInt(wish.fields["roulette_hero"][0]["my_hero_gid"]), 1011004);
    EXPECT_EQ(asInt(me()["roulette"]["2"]["my_hero_gid"]), 1011004);

    server->editWorld([](json& world) { world["players"]["501"]["diamond"] = 100; });
    EXPECT_EQ(wheel(22, 2).result, 4u) << "diamonds short";
}

TEST_F(StandinShops, TheFeaturedRowGivesTheCurrentHero) {
    json w = shopWorld();
    // Enough for all 40 spins of the loop, which would otherwise stop at code 4 before the
    // featured row comes up.
    w["players"]["501"]["diamond"] = 2000000;
    start(w);
    // The wish comes first because it decides which hero the featured row gives.
    ASSERT_EQ(wheel(31, 2, 1011004).result, 0u);
    bool featured = false;
    // Spins until the featured row 542001 turns up, at most 40 times. The hero is looked for
    // afterwards in the saved world, not in the spin's reply.
    for (int i = 0; i < 40 && !featured; ++i) {
        const Answer a = wheel(22, 2);
        ASSERT_EQ(a.result, 0u);
        for (const json& id : a.fields["result"]) featured = featured || asInt(id) == 542001;
    }
    ASSERT_TRUE(featured);
    bool held = false;
    const json player = me();
    for (const json& h : player["my_hero"]) held = held || asInt(h["gid"]) == 1011004;
    EXPECT_TRUE(held);
}

}  // namespace
}  // namespace standin_test
