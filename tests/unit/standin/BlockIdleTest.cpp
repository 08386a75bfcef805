// The stand-in's idle income, quick idle, replays and the heroes' story reward over raw frames: what each
// gives and takes, the cap, the day's uses and their reset past the server's midnight, and the refusals
// that change nothing.

#include <map>

#include "game/config/CfgMgr.h"
#include "game/config/NpcGroupCfg.h"
#include "game/core/Define.h"
#include "tests/unit/standin/ServerFixture.h"

namespace standin_test {
namespace {

constexpr std::uint32_t kTakeHeroGainBonus = 0x41;

class StandinIdle : public StandinServer {
protected:
    // Sends the action number alone, so requests that can name a node or a replay leave it to the
    // server's default here.
    Answer block(RawClient& client, int action) {
        return ask(client, kBlockAction, "ProtoGame.ReqBlockAction", "ProtoGame.RspBlockAction",
                   {{"action", action}});
    }
    // Returns a copy taken at the moment of the call. Call it again after each action; a kept
    // value doesn't follow the server.
    json me() { return server->world()["players"]["501"]; }
    std::int64_t item(std::int64_t gid) {
        // value() hands back its own copy of the list, which the loop keeps alive after the
        // temporary from me() is gone. A player without items, or without this gid, counts as 0.
        for (const json& i : me().value("items", json::array()))
            if (i["gid"] == gid) return i["cur"];
        return 0;
    }
    // A node that yields everything idle income can give.
    const zq::conf::t_kd_cfg_stage_point_row* richNode() {
        // The pointer leads into the running server's catalogue and is valid only as long as that
        // server lives; it is null when no row has all four rewards.
        for (const auto& row : server->catalogue()->t_kd_cfg_stage_point())
            if (row.Reward1 > 0 && row.Reward2 > 0 && row.Reward3 > 0 && row.Reward4 > 0) return &row;
        return nullptr;
    }
    // Starts the server twice. The first run only serves to read the catalogue and pick a node;
    // the second has the player standing on that node with accrual begun bgnAgo seconds before New
    // Year's noon.
    void start(std::int64_t bgnAgo) {
        startServer(smallWorld());
        const auto* node = richNode();
        ASSERT_TRUE(node);
        // Copied by value because the reset below destroys the server that owns the row, while the
        // tests need the rewards afterwards.
        node_ = *node;
        server->stop();
        server.reset();
        json w = smallWorld();
        json& p = w["players"]["501"];
        p["diamond"] = 100000;
        p["block"] = {
            {"cur_node", node_.Id}, {"clr_node", 0}, {"block_drops", {{"bgn_time", kNewYearNoon - bgnAgo}}}};
        startServer(w);
        server->setClock(kNewYearNoon);
        server->freezeClock(true);
    }
    zq::conf::t_kd_cfg_stage_point_row node_{};
};

TEST_F(StandinIdle, StateCollectAndTheCap) {
    // 7259 seconds make two full hours or 120 full minutes. The 59 seconds over must yield
    // nothing: Reward4 counts by the hour, Reward2 and Reward3 by the minute.
    start(2 * 3600 + 59);
    RawClient client(server->port());
    login(client);
    const Answer state = block(client, 4);
    ASSERT_EQ(state.result, 0u);
    const json bonus = state.body["block"]["block_drops"]["bonus"];
    // The state lists only the hourly item. Experience and gold aren't shown in it, though
    // collecting pays them as well.
    ASSERT_EQ(bonus.size(), 1u);
    EXPECT_EQ(bonus[0]["gid"], zq::num(zq::ItemId::ItemId_1003));
    EXPECT_EQ(number(bonus[0]["num"]), node_.Reward4 * 2);
    // Looking at the state leaves the start of accrual where it was; only collecting moves it.
    EXPECT_EQ(number(state.body["block"]["block_drops"]["bgn_time"]), kNewYearNoon - 2 * 3600 - 59);

    const Answer got = block(client, 5);
    ASSERT_EQ(got.result, 0u);
    EXPECT_EQ(item(zq::num(zq::ItemId::ItemId_1003)), node_.Reward4 * 2);
    EXPECT_EQ(item(zq::num(zq::ItemId::ItemId_Exp)), node_.Reward2 * 120);
    EXPECT_EQ(item(zq::num(zq::ItemId::ItemId_Gold)), node_.Reward3 * 120);
    // The start moves to the present moment and not to the last full minute, so the 59 seconds
    // over are dropped, not carried on.
    EXPECT_EQ(me()["block"]["block_drops"]["bgn_time"], kNewYearNoon) << "accrual starts again";
    EXPECT_TRUE(got.body["block"]["block_drops"].value("bonus", json::array()).empty());

    server->freezeClock(false);
    // Thirty hours after the collection, of which only twelve may count.
    server->setClock(kNewYearNoon + 30 * 3600);
    server->freezeClock(true);
    const Answer capped = block(client, 4);
    EXPECT_EQ(number(capped.body["block"]["block_drops"]["bonus"][0]["num"]), node_.Reward4 * 12)
        << "twelve hours at most";
}

TEST_F(StandinIdle, QuickIdleUsesResetPastMidnight) {
    start(0);
    RawClient client(server->port());
    login(client);
    // The balance before the use, so that the check below measures only what quick idle gives: 120
    // minutes of Reward2, the same as two hours of waiting.
    const std::int64_t heroExp = item(zq::num(zq::ItemId::ItemId_Exp));
    ASSERT_EQ(block(client, 6).result, 0u);
    EXPECT_EQ(me()["block"]["instant_drops"], 1);
    EXPECT_EQ(item(zq::num(zq::ItemId::ItemId_Exp)) - heroExp, node_.Reward2 * 120);
    // Taken after the first use, so the comparison below covers the refused second one alone.
    const std::int64_t diamonds = me()["diamond"];
    EXPECT_EQ(block(client, 6).result, 14u) << "one use a day without VIP";
    EXPECT_EQ(me()["diamond"], diamonds);
    EXPECT_EQ(me()["block"]["instant_drops"], 1);
    {
        RawClient again(server->port());
        EXPECT_EQ(asInt(decodeLogin(login(again))["block"]["instant_drops"]), 1) << "the day's use at login";
    }

    // Noon plus twelve hours and one second is 00:00:01 of the next server day.
    server->setClock(kNewYearNoon + 12 * 3600 + 1);
    {
        RawClient nextDay(server->port());
        // The local variable hides the fixture's method of the same name, hence this->login.
        const json login = decodeLogin(this->login(nextDay));
        EXPECT_EQ(asInt(login["block"].value("instant_drops", json(0))), 0)
            << "the login of a new server day counts none of yesterday's";
    }
    // Sent on the connection opened the day before, so the reset doesn't depend on a fresh login.
    // The count then reads 1 and not 2, since the old use was dropped first.
    ASSERT_EQ(block(client, 6).result, 0u) << "a new server day";
    EXPECT_EQ(me()["block"]["instant_drops"], 1);
}

// A node that nobody has cleared gives an empty list with result 0; asking for one particular
// replay that isn't there is a refusal, as the next test shows.
TEST_F(StandinIdle, ReplaysOfTheNode) {
    start(0);
    RawClient client(server->port());
    login(client);
    const Answer none = block(client, 7);
    EXPECT_EQ(none.result, 0u);
    EXPECT_TRUE(none.body.value("video", json::array()).empty());
}

TEST_F(StandinIdle, ReplaysOfNodesAndFloorsByIndex) {
    json w = smallWorld();
    const std::int64_t node = 1010101;
    w["players"]["501"]["block"]["cur_node"] = node;
    // Level 4 is the last floor cleared, so the floor on offer is 5, the key under which the tower
    // replay is stored below.
    w["players"]["501"]["tower"] = {{"level", 4}};
    // Builds one stored clear. The version inside the report serves as a marker that tells which
    // clear an answer came from.
    auto clear = [](std::int64_t idx, int version) {
        return json{{"idx", idx},
                    {"user", {{"user_id", 7}, {"name", "Other"}}},
                    {"team_power", 900},
                    {"team", {{"hero", json::array({{{"gid", 10101}, {"lvl", 3}}})}}},
                    {"report", {{"version", version}, {"result", 1}}}};
    };
    // Indexes 4 and 6 leave a gap and don't match the places in the array, so a lookup by position
    // instead of by idx would fail the checks below. Keys are strings because they are JSON object
    // names.
    w["replays"]["block"][std::to_string(node)] = json::array({clear(4, 1), clear(6, 2)});
    w["replays"]["tower"]["5"] = json::array({clear(1, 3)});
    startServer(w);
    RawClient client(server->port());
    login(client);
    const json before = server->world();
    auto blockAsk = [&](json fields) {
        return ask(client, kBlockAction, "ProtoGame.ReqBlockAction", "ProtoGame.RspBlockAction", fields);
    };
    auto towerAsk = [&](json fields) {
        return ask(client, kTowerAction, "ProtoGame.ReqTowerAction", "ProtoGame.RspTowerAction", fields);
    };
    const json video = block(client, 7).body.value("video", json::array());
    ASSERT_EQ(video.size(), 2u) << "the current node by default";
    EXPECT_EQ(video[1]["idx"], 6);
    EXPECT_EQ(video[1]["user"]["name"], "Other");
    EXPECT_EQ(number(video[1]["team_power"]), 900);
    EXPECT_EQ(video[1]["team"]["hero"][0]["gid"], 10101);
    EXPECT_FALSE(video[1].contains("report")) << "the list carries no reports";
    EXPECT_TRUE(blockAsk({{"action", 7}, {"node_gid", node + 1}}).body.value("video", json::array()).empty());

    // Index 6 must lead to the report with version 2, the second one stored.
    const Answer second = blockAsk({{"action", 8}, {"node_gid", node}, {"video_idx", 6}});
    ASSERT_EQ(second.result, 0u);
    EXPECT_EQ(second.body["report"]["version"], 2);
    // An index in the gap, an index of zero, and index 4, which exists but belongs to the
    // neighbouring node: a replay is found only by node and index together.
    for (const json& refused :
         {json{{"node_gid", node}, {"video_idx", 5}}, json{{"node_gid", node}, {"video_idx", 0}},
          json{{"node_gid", node + 1}, {"video_idx", 4}}}) {
        json fields = refused;
        fields["action"] = 8;
        EXPECT_EQ(blockAsk(fields).result, standin::result::kNotFound) << refused.dump();
    }

    const json floor = towerAsk({{"action", 31}}).body.value("video", json::array());
    ASSERT_EQ(floor.size(), 1u) << "the floor the player is offered";
    // Names no floor, so the server takes floor 5 again, whose clear 1 carries version 3.
    const Answer floorReport = towerAsk({{"action", 41}, {"video_idx", 1}});
    ASSERT_EQ(floorReport.result, 0u);
    EXPECT_EQ(floorReport.body["report"]["version"], 3);
    EXPECT_EQ(towerAsk({{"action", 41}, {"video_idx", 2}}).result, standin::result::kNotFound);
    EXPECT_EQ(server->world(), before) << "replays change nothing";
}

TEST_F(StandinIdle, SeededClearsAreFoughtOnceAtLoad) {
    // This first run is only for the catalogue. Node and hero id are copied out as plain numbers,
    // because cfg refers into the server and must not be used after the reset below.
    startServer(smallWorld());
    const zq::CfgMgr& cfg = *server->catalogue();
    std::int64_t node = 0;
    // Takes the first node that has an enemy group, as a seeded fight needs opponents.
    for (const auto& row : cfg.t_kd_cfg_stage_point())
        if (zq::NpcGroupCfg(cfg).nodeRecord(row.Id).groupId() != 0) {
            node = row.Id;
            break;
        }
    ASSERT_NE(node, 0);
    std::int64_t gid = 0;
    for (const auto& row : cfg.t_kd_cfg_hero())
        if (row.Id > 1) {
            gid = row.Id;
            break;
        }
    server->stop();
    server.reset();
    json w = smallWorld();
    w["players"]["501"]["user"]["usr_lvl"] = 12;
    w["players"]["501"]["my_hero"] = json::array({{{"uuid", 1}, {"seqno", 1}, {"gid", gid}, {"level", 80}}});
    // Three seeds: a block node, tower floor 1, and the same block node for player 999, who
    // doesn't exist. The last one shares its key with the first, so if it were fought, the shelf
    // would hold two clears.
    w["replay_seeds"] =
        json::array({{{"shelf", "block"},
                      {"key", node},
                      {"player", 501},
                      {"team", json::array({{{"position", 1}, {"seqno", 1}}})}},
                     {{"shelf", "tower"},
                      {"key", 1},
                      {"player", 501},
                      {"team", json::array({{{"position", 2}, {"seqno", 1}}})}},
                     {{"shelf", "block"}, {"key", node}, {"player", 999}, {"team", json::array()}}});
    startServer(w);
    const json world = server->world();
    const json kept = world["replays"]["block"][std::to_string(node)];
    ASSERT_EQ(kept.size(), 1u) << "a seed of an unknown player is skipped";
    EXPECT_EQ(kept[0]["idx"], 1);
    EXPECT_EQ(kept[0]["user"]["name"], "Tester");
    EXPECT_EQ(kept[0]["user"]["usr_lvl"], 12);
    // A seeded hero carries no power of its own: the team's power is the one the server gives the hero.
    EXPECT_GT(asInt(kept[0]["team_power"]), 0);
    EXPECT_EQ(kept[0]["team_power"], world["players"]["501"]["my_hero"][0]["hero_power"]);
    EXPECT_EQ(kept[0]["team"]["hero"], json::array({{{"gid", gid}, {"lvl", 80}}}));
    EXPECT_EQ(kept[0]["report"]["party"][0]["user"][0]["user_id"], 501);
    EXPECT_EQ(world["replays"]["tower"]["1"].size(), 1u);
    // A fought seed is marked done in the world itself, while the skipped one stays unmarked.
    EXPECT_TRUE(world["replay_seeds"][0].value("done", false));
    EXPECT_FALSE(world["replay_seeds"][2].value("done", false));
}

TEST_F(StandinIdle, StoryRewardOncePerGainedCode) {
    startServer(smallWorld());
    std::int64_t code = 0, oneStarOnly = 0;
    // The highest star reached by each code. One code can have several hero rows, so a single row
    // wouldn't tell whether a tier above 1 star exists.
    std::map<std::int64_t, std::int64_t> topStar;
    for (const auto& row : server->catalogue()->t_kd_cfg_hero())
        topStar[row.Code] = std::max(topStar[row.Code], row.Star);
    // The map runs in ascending order, so each variable ends up with the lowest code of its kind.
    // oneStarOnly stays 0 when the tables have no such hero, and its checks are then left out.
    for (auto [c, star] : topStar) {
        if (star > 1 && code == 0) code = c;
        if (star <= 1 && oneStarOnly == 0) oneStarOnly = c;
    }
    ASSERT_NE(code, 0);
    json w = smallWorld();
    w["players"]["501"]["hero_gain"] = json::array({code});
    if (oneStarOnly != 0) w["players"]["501"]["hero_gain"].push_back(oneStarOnly);
    startServer(w);
    RawClient client(server->port());
    login(client);
    auto take = [&](std::int64_t c) {
        return ask(client, kTakeHeroGainBonus, "ProtoGame.ReqTakeHeroGainBonus",
                   "ProtoGame.RspTakeHeroGainBonus", {{"hero_gain", c}});
    };
    EXPECT_EQ(take(code + 100000).result, 15u) << "not gained";
    if (oneStarOnly != 0) {
        EXPECT_EQ(take(oneStarOnly).result, 15u) << "no tier above 1 star";
    }
    const Answer got = take(code);
    ASSERT_EQ(got.result, 0u);
    // The small world starts the player with 77 diamonds, and the reward adds 100.
    EXPECT_EQ(me()["diamond"], 177);
    // Holds the rewarded code alone: the refused one-star code wasn't recorded as taken.
    EXPECT_EQ(me()["hero_gain_bonused"], json::array({code}));
    const json detail = got.body["drops"]["details"][0];
    EXPECT_EQ(number(detail["num"]), 100);
    EXPECT_EQ(detail["hero_gain_bonused"], json::array({code}));
    // A repeat gets the same code 15 as a hero never gained, and the diamonds stay at 177.
    EXPECT_EQ(take(code).result, 15u) << "once";
    EXPECT_EQ(me()["diamond"], 177);
}

}  // namespace
}  // namespace standin_test
