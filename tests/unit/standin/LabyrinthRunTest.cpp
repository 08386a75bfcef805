// The stand-in's labyrinth run over raw frames: a run drawn for the season with the map's shape, steps onto
// reachable nodes only, the heal and revive acting with the step, a fight making its node done, the chest's
// drops, the next map (the hard one only once open), the reload answer for a replaced run and the expiry,
// and a run the world seeds with a map.

#include "tests/unit/standin/ServerFixture.h"

namespace standin_test {
namespace {

class StandinLabyrinth : public StandinServer {
protected:
    Answer act(RawClient& client, json fields) {
        return ask(client, kLabyrinthAction, "ProtoGame.ReqLabyrinthAction", "ProtoGame.RspLabyrinthAction",
                   fields);
    }
    json run() { return server->world()["players"]["501"]["labyrinth"]; }
    void start(const std::function<void(json&)>& more = {}) {
        json w = smallWorld();
        json& p = w["players"]["501"];
        p["user"]["usr_lvl"] = 60;
        p["my_hero"] = json::array(
            {{{"uuid", 1}, {"seqno", 1}, {"gid", 1000100}, {"level", 200}, {"hero_power", 9000}},
             {{"uuid", 2}, {"seqno", 2}, {"gid", 1000200}, {"level", 200}, {"hero_power", 8000}}});
        if (more) more(w);
        startServer(w);
        server->setClock(kMondayNoon);
        server->freezeClock(true);
    }
    void edit(const std::function<void(json& run)>& fn) {
        ASSERT_TRUE(server->editWorld([&](json& w) { fn(w["players"]["501"]["labyrinth"]); }));
    }
};

TEST_F(StandinLabyrinth, ASeasonsRunItsStepsAndItsChest) {
    start();
    RawClient client(server->port());
    login(client);
    const Answer load = act(client, {{"action", 0}});
    ASSERT_EQ(load.result, 0u);
    const json map = load.body["map"];
    EXPECT_EQ(map["cur_map"], 1);
    EXPECT_EQ(map["status"], 9);
    ASSERT_EQ(map["level"].size(), 10u);
    for (size_t l = 0; l < 10; ++l)
        EXPECT_EQ(map["level"][l]["nodes"].size(), l == 9 ? 1u : (l % 2 == 0 ? 2u : 3u)) << "level " << l + 1;
    EXPECT_EQ(map["level"][0]["nodes"][0], 17);
    EXPECT_EQ(map["level"][1]["nodes"][0], 18);
    EXPECT_EQ(asInt(load.body["expired"]), kMondayNoon - 12 * 3600 + 5 * 86400) << "Friday's end";
    ASSERT_EQ(load.body["lab_hero"].size(), 2u);
    EXPECT_EQ(load.body["lab_hero"][0]["slot"], 1);
    // Every drawn enemy stands at full health with its power: the map shows it alive and counts it.
    ASSERT_FALSE(load.body["lab_npc"].empty());
    for (const json& npc : load.body["lab_npc"])
        for (const json& h : npc["team_hero"]) {
            EXPECT_GT(asInt(h["max_hp"]), 1) << npc.dump();
            EXPECT_EQ(h["cur_hp"], h["max_hp"]) << npc.dump();
            EXPECT_GT(asInt(h["hero_power"]), 0) << npc.dump();
        }

    // A wounded roster, then the heal on level 1 and the revive on level 2.
    edit([](json& r) {
        r["lab_hero"][0]["cur_hp"] = 100;
        r["lab_hero"][1]["cur_hp"] = 0;
    });
    const std::int64_t max = run()["lab_hero"][0]["max_hp"];
    const Answer healed = act(client, {{"action", 1}, {"path", 1}});
    ASSERT_EQ(healed.result, 0u);
    EXPECT_EQ(healed.body["map"]["status"], 9) << "a heal is done by the step";
    EXPECT_EQ(asInt(healed.body["lab_hero"][0]["cur_hp"]), std::min(max, 100 + max / 2));
    EXPECT_EQ(asInt(healed.body["lab_hero"][1]["cur_hp"]), 0) << "the fallen stay down";
    EXPECT_EQ(act(client, {{"action", 1}, {"path", 3}}).result, 4701u) << "from node 1 only nodes 1 and 2";
    const Answer revived = act(client, {{"action", 1}, {"path", 1}});
    ASSERT_EQ(revived.result, 0u);
    EXPECT_GT(asInt(revived.body["lab_hero"][1]["cur_hp"]), 0);
    EXPECT_EQ(asInt(revived.body["lab_hero"][1]["cur_fury"]), 50);
    EXPECT_EQ(run()["map"]["cur_level"], 2) << "persisted";

    // Standing on a thief of level 3, the fight makes the node done.
    edit([](json& r) {
        r["map"]["level"][2]["nodes"] = json::array({13, 13});
        for (json& n : r["lab_npc"])
            if (n["level"] == 3) n["team_hero"] = json::array({{{"gid", 1000100}, {"cur_hp", 1}}});
        if (std::none_of(r["lab_npc"].begin(), r["lab_npc"].end(),
                         [](const json& n) { return n["level"] == 3 && n["node"] == 1; }))
            r["lab_npc"].push_back({{"level", 3},
                                    {"node", 1},
                                    {"hero_level", 1},
                                    {"team_hero", json::array({{{"gid", 1000100}, {"cur_hp", 1}}})}});
    });
    ASSERT_EQ(act(client, {{"action", 1}, {"path", 1}}).body["map"]["status"], 0);
    const Answer fight = act(
        client, {{"action", 2}, {"team_hero", json::array({{{"position", 1}, {"owner", 0}, {"seqno", 1}}})}});
    ASSERT_EQ(fight.result, 0u);
    ASSERT_EQ(asInt(fight.body["report"]["result"]), 1);
    EXPECT_EQ(fight.body["map"]["status"], 9);

    // The chest of level 10, then map 2, then the hard map refused while it is shut.
    edit([](json& r) {
        r["map"]["cur_level"] = 10;
        r["map"]["cur_node"] = 1;
        r["map"]["status"] = 2;
    });
    const Answer chest = act(client, {{"action", 10}});
    ASSERT_EQ(chest.result, 0u);
    EXPECT_EQ(chest.body["map"]["status"], 9);
    EXPECT_FALSE(chest.body["drops"]["details"].empty());
    EXPECT_EQ(act(client, {{"action", 10}}).result, 1u) << "opened once";
    const Answer second = act(client, {{"action", 1}, {"path", 2}});
    ASSERT_EQ(second.result, 0u);
    EXPECT_EQ(second.body["map"]["cur_map"], 2);
    EXPECT_EQ(second.body["map"]["cur_level"], 0);
    EXPECT_EQ(second.body["lab_hero"].size(), 2u) << "the roster carries over";
    edit([](json& r) {
        r["map"]["cur_level"] = 10;
        r["map"]["status"] = 9;
    });
    EXPECT_EQ(act(client, {{"action", 1}, {"path", 4}}).result, 1u) << "the hard map is shut";
    EXPECT_EQ(act(client, {{"action", 1}, {"path", 3}}).body["map"]["cur_map"], 3);
}

TEST_F(StandinLabyrinth, AReplacedRunAndAnExpiredOne) {
    start();
    RawClient client(server->port());
    login(client);
    ASSERT_EQ(act(client, {{"action", 0}}).result, 0u);
    // Next week's season replaces the run: a step asks for a reload, the load gives the new run.
    server->freezeClock(false);
    server->setClock(kMondayNoon + 7 * 86400);
    server->freezeClock(true);
    const Answer step = act(client, {{"action", 1}, {"path", 1}});
    ASSERT_EQ(step.result, 0u);
    EXPECT_EQ(step.body["action"], -2);
    EXPECT_EQ(run()["map"]["cur_level"], 0) << "the new run was drawn, not stepped on";
    const Answer reload = act(client, {{"action", 0}});
    EXPECT_EQ(asInt(reload.body["expired"]), kMondayNoon + 7 * 86400 - 12 * 3600 + 5 * 86400);
    EXPECT_EQ(act(client, {{"action", 1}, {"path", 1}}).result, 0u);

    // Saturday: the run has expired; only loads are answered.
    server->freezeClock(false);
    server->setClock(kMondayNoon + 12 * 86400);
    server->freezeClock(true);
    EXPECT_EQ(act(client, {{"action", 1}, {"path", 1}}).result, 4702u);
    EXPECT_EQ(act(client, {{"action", 0}}).result, 0u);
}

TEST_F(StandinLabyrinth, NodeRulesHireShopTreasureAndReviveAll) {
    start([](json& w) {
        json& p = w["players"]["501"];
        p["my_hero"].push_back(
            {{"uuid", 3}, {"seqno", 3}, {"gid", 1000300}, {"level", 1}, {"hero_power", 10}});
        p["diamond"] = 1000;
    });
    RawClient client(server->port());
    login(client);
    ASSERT_EQ(act(client, {{"action", 0}}).result, 0u);
    auto standOn = [&](std::int64_t level, std::int64_t kind, std::int64_t status = 0) {
        edit([=](json& r) {
            r["map"]["cur_level"] = level;
            r["map"]["cur_node"] = 1;
            r["map"]["status"] = status;
            r["map"]["level"][static_cast<size_t>(level - 1)]["nodes"][0] = kind;
        });
    };

    // A hire: refused off a hire node and outside the offer, then the hero joins in the next slot.
    EXPECT_EQ(act(client, {{"action", 3}, {"pos", 1}}).result, 4703u) << "standing on nothing to hire";
    standOn(3, 14);
    edit([](json& r) {
        r["lab_pending_hero"] = json::array(
            {{{"level", 3}, {"hero_gid", {1000100, 1000200, 1000300, 1000400}}, {"hero_pwr", {1, 2, 3, 4}}}});
    });
    EXPECT_EQ(act(client, {{"action", 3}, {"pos", 5}}).result, 4704u);
    const Answer hired = act(client, {{"action", 3}, {"pos", 2}});
    ASSERT_EQ(hired.result, 0u);
    EXPECT_EQ(hired.body["map"]["status"], 9);
    const json joined = hired.body["lab_hero"].back();
    EXPECT_EQ(joined["slot"], 3);
    EXPECT_EQ(asInt(joined["owner"]), 1);
    EXPECT_EQ(asInt(joined["hero_id"]), 1000200);
    EXPECT_EQ(joined["cur_hp"], joined["max_hp"]);
    EXPECT_EQ(run()["lab_hero"].size(), 3u) << "persisted";

    // A shop: a good bought up to its limit, this shop first in the reply, then the leave.
    standOn(4, 16);
    edit([](json& r) {
        r["lab_shop"] =
            json::array({{{"level", 2}, {"node", 1}, {"store_item", json::array()}},
                         {{"level", 4},
                          {"node", 1},
                          {"store_item", json::array({{{"bonus", {{"cat", 1}, {"gid", 1013}, {"num", 1}}},
                                                       {"price", {{"cat", 2}, {"gid", 0}, {"num", 30}}},
                                                       {"has_buy", 0},
                                                       {"can_buy", 1}}})}}});
    });
    const Answer bought = act(client, {{"action", 7}, {"pos", 1}});
    ASSERT_EQ(bought.result, 0u);
    EXPECT_EQ(bought.body["lab_shop"][0]["level"], 4);
    EXPECT_EQ(bought.body["lab_shop"][0]["store_item"][0]["has_buy"], 1);
    EXPECT_EQ(bought.body["lab_shop"].size(), 2u);
    ASSERT_EQ(bought.body["drops"]["details"].size(), 1u) << "the good alone: the price is no drop";
    EXPECT_EQ(bought.body["drops"]["details"][0]["gid"], 1013);
    EXPECT_EQ(asInt(bought.body["diamond"]), 970) << "the diamonds left";
    EXPECT_EQ(act(client, {{"action", 7}, {"pos", 1}}).result, 4705u) << "sold out";
    EXPECT_EQ(act(client, {{"action", 7}, {"pos", 4}}).result, 4704u);
    const Answer left = act(client, {{"action", 8}});
    ASSERT_EQ(left.result, 0u);
    EXPECT_EQ(left.body["map"]["status"], 9);
    EXPECT_EQ(act(client, {{"action", 8}}).result, 4703u) << "left already";

    // An enemy won: three treasures offered; the choice takes one into lab_buff, first in the reply.
    standOn(5, 11);
    edit([](json& r) {
        r["lab_npc"] = json::array({{{"level", 5},
                                     {"node", 1},
                                     {"hero_level", 1},
                                     {"team_hero", json::array({{{"gid", 1000100}, {"cur_hp", 1}}})},
                                     {"bonus", json::array({{{"cat", 1}, {"gid", 1001}, {"num", 7}}})}}});
    });
    EXPECT_EQ(act(client, {{"action", 2},
                           {"team_hero", json::array({{{"position", 1}, {"owner", 0}, {"seqno", 3}}})}})
                  .result,
              12u)
        << "a level-1 hero does not fight";
    const Answer won = act(
        client, {{"action", 2}, {"team_hero", json::array({{{"position", 1}, {"owner", 0}, {"seqno", 1}}})}});
    ASSERT_EQ(won.result, 0u);
    ASSERT_EQ(asInt(won.body["report"]["result"]), 1);
    EXPECT_EQ(won.body["map"]["status"], 1);
    ASSERT_EQ(won.body["lab_pending_buff"].size(), 3u);
    EXPECT_FALSE(won.body["drops"]["details"].empty());
    EXPECT_EQ(act(client, {{"action", 9}, {"pos", 4}}).result, 4704u);
    const Answer chosen = act(client, {{"action", 9}, {"pos", 2}});
    ASSERT_EQ(chosen.result, 0u);
    EXPECT_EQ(chosen.body["lab_buff"][0], won.body["lab_pending_buff"][1]);
    EXPECT_EQ(chosen.body["map"]["status"], 9);
    EXPECT_EQ(run()["lab_buff"].size(), 1u);
    EXPECT_EQ(act(client, {{"action", 9}, {"pos", 1}}).result, 4703u) << "nothing pending";

    // Revive all: refused without the item or with nobody fallen; else one item for every fallen hero.
    edit([](json& r) { r["lab_hero"][1]["cur_hp"] = 0; });
    ASSERT_TRUE(server->editWorld([](json& w) { w["players"]["501"]["items"] = json::array(); }));
    EXPECT_EQ(act(client, {{"action", 6}}).result, 4706u);
    ASSERT_TRUE(server->editWorld([](json& w) {
        w["players"]["501"]["items"] = json::array({{{"gid", 1013}, {"cur", 2}}});
    }));
    const Answer revived = act(client, {{"action", 6}});
    ASSERT_EQ(revived.result, 0u);
    EXPECT_EQ(revived.body["lab_hero"][1]["cur_hp"], revived.body["lab_hero"][1]["max_hp"]);
    EXPECT_FALSE(revived.body.contains("drops")) << "the item spent is no drop";
    ASSERT_EQ(revived.body["items"].size(), 1u);
    EXPECT_EQ(asInt(revived.body["items"][0]["cur"]), 1) << "its record, one left";
    EXPECT_EQ(act(client, {{"action", 6}}).result, 4707u) << "nobody fallen";
}

// A run the world seeds with a map but no season is taken up by the running season where the world left it
// (not drawn afresh), and plays on from there: here the last level's treasure offer, then its chest.
TEST_F(StandinLabyrinth, ASeededRunWithAMapBecomesTheSeasonsRunWhereTheWorldLeftIt) {
    json levels = json::array();
    for (int l = 1; l <= 10; ++l)
        levels.push_back(
            {{"level", l}, {"path", 1}, {"nodes", l == 10 ? json::array({10}) : json::array({11, 12})}});
    start([&](json& w) {
        w["players"]["501"]["labyrinth"] = {
            {"map",
             {{"cur_map", 3},
              {"cur_level", 10},
              {"cur_node", 1},
              {"status", 1},
              {"hero_lvl", 30},
              {"level", levels}}},
            {"lab_hero",
             json::array({{{"slot", 1}, {"owner", 0}, {"hero_id", 1}, {"cur_hp", 500}, {"max_hp", 500}}})},
            {"lab_buff", json::array({50401})},
            {"lab_pending_buff", json::array({50403, 50705, 51101})}};
    });
    RawClient client(server->port());
    login(client);
    const Answer load = act(client, {{"action", 0}});
    ASSERT_EQ(load.result, 0u);
    EXPECT_EQ(load.body["map"]["cur_map"], 3);
    EXPECT_EQ(load.body["map"]["cur_level"], 10);
    EXPECT_EQ(load.body["map"]["status"], 1);
    EXPECT_EQ(load.body["lab_pending_buff"].size(), 3u);
    EXPECT_EQ(load.body["lab_hero"].size(), 1u) << "the seeded roster, not the player's strongest";
    EXPECT_EQ(asInt(load.body["expired"]), kMondayNoon - 12 * 3600 + 5 * 86400) << "the season's end";
    EXPECT_EQ(asInt(run()["season"]), kMondayNoon - 12 * 3600) << "persisted as the season's run";

    const Answer chosen = act(client, {{"action", 9}, {"pos", 3}});
    ASSERT_EQ(chosen.result, 0u);
    EXPECT_EQ(chosen.body["lab_buff"][0], 51101);
    EXPECT_EQ(chosen.body["map"]["status"], 2) << "the last level's chest is next";
    const Answer chest = act(client, {{"action", 10}});
    ASSERT_EQ(chest.result, 0u);
    EXPECT_EQ(chest.body["map"]["status"], 9);
    EXPECT_FALSE(chest.body["drops"]["details"].empty());
    EXPECT_EQ(act(client, {{"action", 0}}).body["map"]["cur_map"], 3) << "still the seeded run";
}

}  // namespace
}  // namespace standin_test
