// The stand-in's equipment exchange and item sale over raw frames: two held heroes swap one slot, a sale
// takes the items and pays gold, refusals change nothing, and what changes is saved in the world.

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

constexpr std::uint32_t kExchange = 0x34;
constexpr std::uint32_t kSell = 0x3a;

json equipWorld() {
    json w = smallWorld();
    json& me = w["players"]["501"];
    me["items"] = json::array({{{"gid", 1101}, {"cur", 25}}, {{"gid", 1001}, {"cur", 50}}});
    // Heroes 1 and 2 are class 1, hero 3 class 2; pieces 7 (weapon) and 8 (body) are for class 1.
    me["my_hero"] = json::array({{{"seqno", 1}, {"gid", 1000100}, {"level", 10}, {"equip_1", 7}},
                                 {{"seqno", 2}, {"gid", 1000100}, {"level", 10}, {"equip_2", 8}},
                                 {{"seqno", 3}, {"gid", 1000200}, {"level", 10}}});
    me["my_equip"] = json::array(
        {{{"seqno", 7}, {"gid", 2011101}, {"level", 0}}, {{"seqno", 8}, {"gid", 2011201}, {"level", 0}}});
    return w;
}

class StandinEquip : public StandinServer {};

TEST_F(StandinEquip, ExchangeSwapsOneSlotOfTwoHeldHeroes) {
    startServer(equipWorld());
    RawClient client(server->port());
    login(client);
    auto exchange = [&](std::int64_t a, std::int64_t b, std::int64_t slot) {
        return ask(client, kExchange, "ProtoGame.ReqHeroExchangeEquip", "ProtoGame.RspHeroExchangeEquip",
                   {{"uuid_a", a}, {"uuid_b", b}, {"slot", slot}});
    };
    EXPECT_EQ(exchange(1, 9, 1).result, 1011u) << "not held";
    EXPECT_EQ(exchange(1, 1, 1).result, 1011u) << "the same hero twice";
    EXPECT_EQ(exchange(1, 2, 5).result, 1019u) << "no such slot";
    EXPECT_EQ(exchange(1, 3, 1).result, 1019u) << "the weapon does not fit a class-2 hero";
    const Answer ok = exchange(1, 2, 1);
    ASSERT_EQ(ok.result, 0u);
    EXPECT_EQ(ok.body["equip_a"], json::array({0, 0, 0, 0}));
    EXPECT_EQ(ok.body["equip_b"], json::array({7, 8, 0, 0}));
    EXPECT_EQ(ok.body["hero_power"].size(), 2u);
    const json me = server->world()["players"]["501"];
    EXPECT_EQ(me["my_hero"][0]["equip_1"], 0);
    EXPECT_EQ(me["my_hero"][1]["equip_1"], 7);
    EXPECT_EQ(me["my_hero"][1]["equip_2"], 8);
}

TEST_F(StandinEquip, SaleTakesTheCountAndPaysGold) {
    startServer(equipWorld());
    RawClient client(server->port());
    login(client);
    auto sell = [&](std::int64_t gid, std::int64_t count) {
        return ask(client, kSell, "ProtoGame.ReqItemSell", "ProtoGame.RspItemSell",
                   {{"item_gid", gid}, {"item_cnt", count}});
    };
    EXPECT_EQ(sell(1101, 26).result, 100000u + 1101) << "more than held";
    EXPECT_EQ(sell(1101, 0).result, 3005u);
    EXPECT_EQ(sell(424242, 1).result, 3005u) << "no row";
    const Answer ok = sell(1101, 5);
    ASSERT_EQ(ok.result, 0u);
    EXPECT_EQ(ok.body["res"][0]["gid"], 1001);
    const json chg = ok.body["res"][0]["chg"];  // a 64-bit field comes as text
    const std::int64_t gold = chg.is_string() ? std::stoll(chg.get<std::string>()) : chg.get<std::int64_t>();
    EXPECT_GT(gold, 0);
    const json me = server->world()["players"]["501"];
    EXPECT_EQ(me["items"][0]["cur"], 20);
    EXPECT_EQ(me["items"][1]["cur"], 50 + gold);
}

}  // namespace
}  // namespace standin_test
