// The stand-in's equipment exchange, strengthening, advance, item sale and fragment use over raw frames:
// two held heroes swap one slot, strengthening spends items, spare pieces and gold for levels, an advance
// takes its cost, a sale takes the items and pays gold, fragments become heroes within the capacity;
// refusals change nothing, and what changes is saved in the world.

#include <fstream>

#include "engine/core/BuildPaths.h"
#include "game/config/CfgMgr.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

constexpr std::uint32_t kExchangeEquip = 0x34;
constexpr std::uint32_t kSell = 0x3a;
constexpr std::uint32_t kUpgrade = 0x0a;
constexpr std::uint32_t kUse = 0x13;

// Scans the player's item rows for the gid and returns the count of the first match. A gid without
// a row gives 0, so a result of 0 does not tell a spent item from one never held. The player must
// have an "items" key, because a const json cannot add a missing one.
std::int64_t held(const json& me, std::int64_t gid) {
    for (const json& i : me["items"])
        if (i["gid"] == gid) return i["cur"].get<std::int64_t>();
    return 0;
}

// Hero 1 (class 1) wears piece 7, a quality-4 weapon (MaxLev 3) at level 0; hero 2 wears piece 10 at the
// top level. Spare: 8 (quality 1, Recycle 10) and 9 (quality 4 at level 1 with 30 points: 160 + 30).
json upgradeWorld() {
    json w = smallWorld();
    json& me = w["players"]["501"];
    // The counts are picked so that each test fails on the limit it means to reach. Gold 1001
    // stands at 29500, which is 500 short of what three of item 1030 cost (30000) but enough for
    // the 290 points of the accepted request (29000). The 65 of item 1105 hold two lots of 30 with
    // 5 over.
    me["items"] = json::array({{{"gid", 1030}, {"cur", 3}},
                               {{"gid", 1001}, {"cur", 29500}},
                               {{"gid", 1008}, {"cur", 20}},
                               {{"gid", 1105}, {"cur", 65}}});
    // Three heroes against a capacity of 4 leave exactly one free place, which the fragment test
    // relies on.
    me["recruit"] = {{"hero_capacity", 4}};
    me["my_hero"] = json::array({{{"seqno", 1}, {"gid", 1000100}, {"level", 10}, {"equip_1", 7}},
                                 {{"seqno", 2}, {"gid", 1000100}, {"level", 10}, {"equip_2", 10}},
                                 {{"seqno", 3}, {"gid", 1000200}, {"level", 10}}});
    // The order matters as well as the content: the advance test reaches piece 7 as element 0 to
    // change its level before the server starts.
    me["my_equip"] = json::array({{{"seqno", 7}, {"gid", 2041101}, {"level", 0}},
                                  {{"seqno", 8}, {"gid", 2011101}, {"level", 0}},
                                  {{"seqno", 9}, {"gid", 2041201}, {"level", 1}, {"point", 30}},
                                  {{"seqno", 10}, {"gid", 2041201}, {"level", 3}}});
    return w;
}

json equipWorld() {
    json w = smallWorld();
    json& me = w["players"]["501"];
    // The sale test reads these rows by index, so item 1101 has to stay first and the gold second.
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
        return ask(client, kExchangeEquip, "ProtoGame.ReqHeroExchangeEquip", "ProtoGame.RspHeroExchangeEquip",
                   {{"uuid_a", a}, {"uuid_b", b}, {"slot", slot}});
    };
    // These four refusals run on the same world as the accepted exchange below. Had one of them
    // moved a piece, the slots checked afterwards would no longer match.
    EXPECT_EQ(exchange(1, 9, 1).result, 1011u) << "not held";
    EXPECT_EQ(exchange(1, 1, 1).result, 1011u) << "the same hero twice";
    EXPECT_EQ(exchange(1, 2, 5).result, 1019u) << "no such slot";
    EXPECT_EQ(exchange(1, 3, 1).result, 1019u) << "the weapon does not fit a class-2 hero";
    const Answer ok = exchange(1, 2, 1);
    ASSERT_EQ(ok.result, 0u);
    // Each array lists a hero's slots in order, with 0 for an empty one. Hero 1 goes from {7, 0,
    // 0, 0} to all zeros and hero 2 from {0, 8, 0, 0} to {7, 8, 0, 0}: slot 1 changes hands, while
    // the body piece in slot 2 stays where it was.
    EXPECT_EQ(ok.body["equip_a"], json::array({0, 0, 0, 0}));
    EXPECT_EQ(ok.body["equip_b"], json::array({7, 8, 0, 0}));
    EXPECT_EQ(ok.body["hero_power"].size(), 2u);
    const json me = server->world()["players"]["501"];
    // The emptied slot has to be stored as 0 and not dropped, since a const json is read here and
    // the key must exist.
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
    // A shortage is answered with 100000 plus the gid that is short, so 26 asked against 25 held
    // gives 101101. The same scheme reports missing gold or materials in the strengthening test.
    EXPECT_EQ(sell(1101, 26).result, 100000u + 1101) << "more than held";
    EXPECT_EQ(sell(1101, 0).result, 3005u);
    EXPECT_EQ(sell(424242, 1).result, 3005u) << "no row";
    const Answer ok = sell(1101, 5);
    ASSERT_EQ(ok.result, 0u);
    EXPECT_EQ(ok.body["res"][0]["gid"], 1001);
    const json chg = ok.body["res"][0]["chg"];  // a 64-bit field comes as text
    const std::int64_t gold = chg.is_string() ? std::stoll(chg.get<std::string>()) : chg.get<std::int64_t>();
    // The unit price is not fixed here. The gold is taken from the reply, must be positive, and is
    // then compared with what the world gained, so a changed price in the tables does not break
    // the test.
    EXPECT_GT(gold, 0);
    const json me = server->world()["players"]["501"];
    // 25 held less 5 sold leaves 20. The refused sales before it must have taken nothing for this
    // to hold.
    EXPECT_EQ(me["items"][0]["cur"], 20);
    EXPECT_EQ(me["items"][1]["cur"], 50 + gold);
}

TEST_F(StandinEquip, StrengtheningSpendsItemsPiecesAndGoldForLevels) {
    startServer(upgradeWorld());
    RawClient client(server->port());
    login(client);
    // Sends one strengthening request: the worn piece, the items to spend as gid and count, and
    // the seqnos of the spare pieces to consume. The lists are taken by value and moved into the
    // request, so the shared "one" can be passed again and again.
    auto upgrade = [&](std::int64_t seqno, json items, json pieces) {
        return ask(
            client, kUpgrade, "ProtoGame.ReqEquipUpgrade", "ProtoGame.RspEquipUpgrade",
            {{"seqno", seqno}, {"material_item", std::move(items)}, {"material_equip", std::move(pieces)}});
    };
    const json one = json::array({{{"gid", 1030}, {"cur", 1}}});
    // One row of the refusal table; "why" is printed when the result differs, which tells the rows
    // apart in a failed run.
    struct Refusal {
        const char* why;
        std::int64_t seqno;
        json items;
        json pieces;
        std::uint32_t result;
    };
    // All rows run in order against one server without a reset between them, so each must leave
    // the world as it found it. The last two differ in what runs short: 4 of item 1030 exceed the
    // 3 held, while 3 are held but give 300 points at 100 gold each, more than the 29500 in hand.
    const Refusal refusals[] = {
        {"a spare piece is not worn", 8, one, json::array(), 1019},
        {"at the top level", 10, one, json::array(), 1020},
        {"nothing chosen", 7, json::array(), json::array(), 1021},
        {"gold is no strengthen material", 7, json::array({{{"gid", 1001}, {"cur", 1}}}), json::array(),
         1021},
        {"the piece itself", 7, json::array(), json::array({7}), 1021},
        {"a worn piece", 7, json::array(), json::array({10}), 1021},
        {"a piece twice", 7, json::array(), json::array({8, 8}), 1021},
        {"more items than held", 7, json::array({{{"gid", 1030}, {"cur", 4}}}), json::array(),
         100000u + 1030},
        {"300 points cost 30000 gold", 7, json::array({{{"gid", 1030}, {"cur", 3}}}), json::array(),
         100000u + 1001},
    };
    // The counts checked after the accepted request also cover this loop: an item, piece or coin
    // taken by a refusal would show up there.
    for (const Refusal& r : refusals)
        EXPECT_EQ(upgrade(r.seqno, r.items, r.pieces).result, r.result) << r.why;
    // 100 + 190 points: level 0 takes 60, level 1 120, and 110 stay toward level 3 (180).
    const Answer ok = upgrade(7, one, json::array({9}));
    ASSERT_EQ(ok.result, 0u);
    EXPECT_EQ(ok.body["my_equip"]["level"], 2);
    EXPECT_EQ(number(ok.body["my_equip"]["point"]), 110);
    // The consumed spare piece is reported by seqno, so a client can drop it from its list.
    EXPECT_EQ(ok.body["del_equip"], json::array({9}));
    EXPECT_EQ(ok.body["items"].size(), 2u) << "the item and the gold";
    const json me = server->world()["players"]["501"];
    EXPECT_EQ(held(me, 1030), 2);
    // 290 points at 100 gold each cost 29000, and 29500 less 29000 leaves 500.
    EXPECT_EQ(held(me, 1001), 500);
    // Four pieces less the consumed piece 9. Piece 8 is still there and serves as material for the
    // next request.
    EXPECT_EQ(me["my_equip"].size(), 3u);
    // Piece 8 is worth 10 points, which cost 1000 gold at the same rate, so the request fails on
    // gold although the material itself is acceptable.
    EXPECT_EQ(upgrade(7, json::array(), json::array({8})).result, 100000u + 1001)
        << "10 points, 500 gold held";
}

TEST_F(StandinEquip, AdvanceTakesTheCostAndKeepsTheLevel) {
    json w = upgradeWorld();
    // The level is raised before the start so that keeping it can be told from a reset: at level 0
    // both would look the same.
    w["players"]["501"]["my_equip"][0]["level"] = 2;
    startServer(w);
    RawClient client(server->port());
    login(client);
    // Action 1 selects the advance in the same message that strengthens when the action is left
    // out. No material is named; the server works out the cost itself.
    const Answer ok = ask(client, kUpgrade, "ProtoGame.ReqEquipUpgrade", "ProtoGame.RspEquipUpgrade",
                          {{"seqno", 7}, {"action", 1}});
    ASSERT_EQ(ok.result, 0u);
    EXPECT_EQ(ok.body["action"], 1);
    // The piece keeps its row under seqno 7 in the request but now carries another gid, 2051101 in
    // place of 2041101.
    EXPECT_EQ(ok.body["my_equip"]["gid"], 2051101);
    EXPECT_EQ(ok.body["my_equip"]["level"], 2);
    const json me = server->world()["players"]["501"];
    EXPECT_EQ(held(me, 1008), 5) << "15 taken";
    EXPECT_EQ(ask(client, kUpgrade, "ProtoGame.ReqEquipUpgrade", "ProtoGame.RspEquipUpgrade",
                  {{"seqno", 8}, {"action", 1}})
                  .result,
              1019u)
        << "a piece without Next";
}

TEST_F(StandinEquip, FragmentsBecomeHeroesWithinTheCapacity) {
    startServer(upgradeWorld());
    RawClient client(server->port());
    login(client);
    auto use = [&](std::int64_t gid, std::int64_t amount) {
        return ask(client, kUse, "ProtoGame.ReqItemUse", "ProtoGame.RspItemUse",
                   {{"item_gid", gid}, {"amount", amount}});
    };
    // 45 is less than the 65 held, so the refusal comes from the lot size of 30 and not from a
    // shortage.
    EXPECT_EQ(use(1105, 45).result, 3005u) << "not a multiple of 30";
    // 60 fragments are held and make two heroes, but three of four places are taken, so the whole
    // request is refused instead of being filled in part.
    EXPECT_EQ(use(1105, 60).result, 1009u) << "three heroes held, a place for one";
    const Answer ok = use(1105, 30);
    ASSERT_EQ(ok.result, 0u);
    const json me = server->world()["players"]["501"];
    EXPECT_EQ(held(me, 1105), 35);
    // The size is asserted before element 3 is read, because the new hero is expected at the end
    // of the list and indexing past the end of a const array is undefined.
    ASSERT_EQ(me["my_hero"].size(), 4u);
    EXPECT_EQ(me["my_hero"][3]["gid"], 1020204);
    EXPECT_EQ(ok.body["items"][0]["gid"], 1105);
}

// The worlds the server ships with and the end-to-end scripts play hold only pieces the server's own rule
// could have made: a strengthen level within the piece's MaxLev (0 for a piece that cannot be strengthened).
TEST_F(StandinEquip, ShippedWorldsHoldNoPieceAboveItsTopLevel) {
    startServer();
    // The catalogue is taken from the running server, so the worlds are judged by the same tables
    // the server uses; this needs startServer first.
    const zq::CfgMgr* cfg = server->catalogue();
    ASSERT_TRUE(cfg);
    for (const char* file : {"tools/standin/world/default.json", "tools/standin/world/monkey.json",
                             "tests/e2e/scripts/dispatchWorld.json"}) {
        SCOPED_TRACE(file);
        // The path is built from the source directory, so the test does not depend on the
        // directory it is run from.
        std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/" + file);
        // With exceptions turned off, a missing or malformed file gives a discarded value, which
        // the is_object check below turns into a plain failure naming the file.
        const json world = json::parse(in, nullptr, false);
        ASSERT_TRUE(world.is_object());
        const json players = world.value("players", json::object());
        for (const auto& [id, player] : players.items()) {
            const json pieces = player.value("my_equip", json::array());
            for (const json& piece : pieces) {
                const auto* row = cfg->get_t_kd_cfg_equip_by(piece.value("gid", std::int64_t{0}));
                // The row is dereferenced in the next check, so an unknown gid has to end the test
                // here. A piece without a gid is looked up as 0.
                ASSERT_TRUE(row) << "player " << id << " piece " << piece.dump();
                // A piece without a level counts as level 0 and passes even where MaxLev is 0.
                EXPECT_LE(piece.value("level", std::int64_t{0}), row->MaxLev)
                    << "player " << id << " piece " << piece.dump();
            }
        }
    }
}

}  // namespace
}  // namespace standin_test
