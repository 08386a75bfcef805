// The stand-in's tower over raw frames: a new record's full bullets and their refill on the server's clock,
// a fight's spent bullet and won floor, the first clearer kept once, the finished tower refused, a bullet
// bought past the maximum, and the two boards (top places with -1 beyond, first clearers highest first).

#include <set>

#include "game/config/CfgMgr.h"
#include "tests/unit/standin/ServerFixture.h"

namespace standin_test {
namespace {

// Each test seeds its world through start(), which also freezes the server's clock at
// kNewYearNoon, so refill times can be compared as exact numbers. Time then passes only through
// move().
class StandinTower : public StandinServer {
protected:
    Answer tower(RawClient& client, json fields) {
        return ask(client, kTowerAction, "ProtoGame.ReqTowerAction", "ProtoGame.RspTowerAction", fields);
    }
    // The two seqno values are those of the heroes start() gives the player, so the two places
    // have to change together.
    Answer fight(RawClient& client) {
        return tower(client, {{"action", 11},
                              {"team_heros", json::array({{{"position", 1}, {"seqno", 1}},
                                                          {{"position", 2}, {"seqno", 2}}})}});
    }
    // Returned by value: a snapshot of the player, to be fetched again after each request.
    json me() { return server->world()["players"]["501"]; }
    // A player strong enough for the first floors, with a tower at `level` (none when negative).
    void start(std::int64_t level, const std::function<void(json&)>& more = {}) {
        json w = smallWorld();
        json& p = w["players"]["501"];
        p["diamond"] = 1000;
        p["user"]["usr_lvl"] = 60;
        p["my_hero"] = json::array({{{"uuid", 1}, {"seqno", 1}, {"gid", 1000100}, {"level", 200}},
                                    {{"uuid", 2}, {"seqno", 2}, {"gid", 1000200}, {"level", 200}}});
        // A negative level leaves the record out altogether, which differs from a record at level
        // 0.
        if (level >= 0) p["tower"] = {{"level", level}};
        // Runs after the defaults are in place, so a test can overwrite them, the tower record
        // included.
        if (more) more(w);
        startServer(w);
        server->setClock(kNewYearNoon);
        // Frozen so that the real time a test takes cannot shift a refill.
        server->freezeClock(true);
    }
    // The offset counts from kNewYearNoon and not from the clock's present value, so successive
    // moves do not add up.
    void move(std::int64_t seconds) {
        server->freezeClock(false);
        server->setClock(kNewYearNoon + seconds);
        server->freezeClock(true);
    }
};

TEST_F(StandinTower, BulletsStartFullAndRefillOnTheClock) {
    start(-1);
    RawClient client(server->port());
    login(client);
    // Action 0 asks for the tower's state without fighting; here it is asked for a player who has
    // no tower record yet.
    const json fresh = tower(client, {{"action", 0}}).body["tower"];
    EXPECT_EQ(fresh["level"], 0);
    EXPECT_EQ(fresh["bullet"], 10);
    EXPECT_EQ(fresh["bullet_max"], 10);
    EXPECT_EQ(fresh["cycle_supply"], 1800);
    EXPECT_EQ(asInt(fresh["next_supply"]), 0) << "full: nothing due";

    const Answer won = fight(client);
    ASSERT_EQ(won.result, 0u);
    ASSERT_TRUE(won.body.value("is_win", false)) << "the fixture's team should pass floor 1";
    EXPECT_EQ(won.body["tower"]["level"], 1);
    EXPECT_EQ(won.body["tower"]["bullet"], 9);
    // The spend happens at the frozen noon, so the first refill is due one cycle of 1800 seconds
    // later.
    EXPECT_EQ(asInt(won.body["tower"]["next_supply"]), kNewYearNoon + 1800)
        << "the refill starts at the spend";
    EXPECT_EQ(me()["tower"]["bullet"], 9) << "persisted";

    ASSERT_TRUE(fight(client).body.value("is_win", false));
    // The second win leaves 8 of 10. Five seconds past the first cycle one bullet is back, which
    // makes 9.
    move(1800 + 5);
    const json one = tower(client, {{"action", 0}}).body["tower"];
    EXPECT_EQ(one["bullet"], 9) << "one refill due of two spent";
    // The answer counts the refill in, but asking does not write it back to the stored record.
    EXPECT_EQ(me()["tower"]["bullet"], 8) << "the world keeps what the fight left";
    // The second refill is timed from the spend (2 x 1800) and not from this request, which came
    // at 1805.
    EXPECT_EQ(asInt(one["next_supply"]), kNewYearNoon + 3600);
    // Four hours hold eight cycles while two bullets are missing, so this checks the cap.
    move(4 * 3600);
    const json full = tower(client, {{"action", 0}}).body["tower"];
    EXPECT_EQ(full["bullet"], 10) << "the refill stops at the maximum";
    EXPECT_EQ(asInt(full["next_supply"]), 0);

    // Bought past the maximum: the count rises, the refill waits.
    const std::int64_t diamonds = me()["diamond"];
    // Buying starts from a full 10, so 11 is above the maximum and no refill is due.
    const Answer bought = tower(client, {{"action", 51}});
    ASSERT_EQ(bought.result, 0u);
    EXPECT_EQ(bought.body["tower"]["bullet"], 11);
    EXPECT_EQ(asInt(bought.body["tower"]["next_supply"]), 0);
    // Compares without naming a price, so the test does not depend on what the catalogue asks.
    EXPECT_LT(me()["diamond"].get<std::int64_t>(), diamonds);
}

TEST_F(StandinTower, NoBulletAndAFinishedTowerAreRefused) {
    start(0, [](json& w) {
        // The next refill lies 60 seconds ahead of the frozen clock, so none can arrive before the
        // fight.
        w["players"]["501"]["tower"] = {{"level", 0}, {"bullet", 0}, {"next_supply", kNewYearNoon + 60}};
    });
    RawClient client(server->port());
    login(client);
    EXPECT_EQ(fight(client).result, 4601u);
    EXPECT_EQ(me()["tower"]["level"], 0);
    std::int64_t top = 0;
    // The last floor is taken from the catalogue, so the test holds when the table gets more
    // floors.
    for (const auto& row : server->catalogue()->t_kd_cfg_tower()) top = std::max(top, row.Level);
    ASSERT_GT(top, 0);
    server->stop();
    // The first server is gone before start() brings up the second. The old client belongs to the
    // first, which is why a new one connects below.
    server.reset();
    start(top);
    RawClient again(server->port());
    login(again);
    const Answer finished = fight(again);
    EXPECT_EQ(finished.result, 4602u);
    const json after = tower(again, {{"action", 0}}).body["tower"];
    // This world's record names a level but no bullets, so the count starts at 10; still 10 means
    // the refusal came before the spend.
    EXPECT_EQ(after["bullet"], 10) << "no bullet taken";
    EXPECT_TRUE(after.value("has_passed", false));
}

TEST_F(StandinTower, BoardsAndTheFirstClearer) {
    start(0, [](json& w) {
        // Levels fall from 60 for player 1000 to 6 for player 1054. That is 55 candidates, more
        // than the board shows, with a known order.
        for (int i = 0; i < 55; ++i) {
            const std::string id = std::to_string(1000 + i);
            w["players"][id] = {{"user", {{"user_id", 1000 + i}, {"name", "p" + id}}},
                                {"tower", {{"level", 60 - i}}}};
        }
        w["tower_monument"] = {
            {"7", {{"user", {{"user_id", 1000}, {"name", "p1000"}}}, {"team_power", 900}}}};
        w["leader_boards"]["population"] = json::array();  // no generated climbers before the player
    });
    RawClient client(server->port());
    login(client);
    const Answer before = tower(client, {{"action", 21}});
    ASSERT_EQ(before.result, 0u);
    EXPECT_EQ(before.body["rank"].size(), 50u) << "the top fifty";
    EXPECT_EQ(before.body["rank"][0]["user"]["name"], "p1000");
    EXPECT_EQ(before.body["rank"][0]["tower_level"], 60);
    // Places count from 1 while the array counts from 0.
    EXPECT_EQ(before.body["rank"][49]["idx"], 50);
    EXPECT_EQ(before.body["my_rank"], -1) << "a player who never passed a floor is no place";

    ASSERT_TRUE(fight(client).body.value("is_win", false));
    const json first = tower(client, {{"action", 22}}).body["monument"];
    // One record was seeded for floor 7, the other comes from the win on floor 1 just above.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["idx"], 7) << "highest floor first";
    EXPECT_EQ(first[1]["idx"], 1);
    EXPECT_EQ(asInt(first[1]["user"]["user_id"]), 501);
    EXPECT_EQ(first[1]["user"]["name"], "Tester");

    // A second clearer of floor 1 does not replace the first.
    server->stop();
    // The stopped server's world, with the monument it recorded, becomes the seed of the next one.
    json w = server->world();
    // Back at level 0 the same player can clear floor 1 again; the new name would show up if the
    // record were replaced.
    w["players"]["501"]["tower"]["level"] = 0;
    w["players"]["501"]["user"]["name"] = "Renamed";
    startServer(w);
    RawClient later(server->port());
    login(later);
    ASSERT_TRUE(fight(later).body.value("is_win", false));
    EXPECT_EQ(tower(later, {{"action", 22}}).body["monument"][1]["user"]["name"], "Tester");
}

// The leaderboards' generated players stand on their floors before anyone plays: each floor the highest of
// them reached has its first clearer, named as the tower ranking names them, and a later clear by the
// player does not replace one.
TEST_F(StandinTower, TheGeneratedClimbersAreTheFirstClearersOfTheirFloors) {
    // Unlike the test before, this one leaves the generated population in place.
    start(0);
    RawClient client(server->port());
    login(client);
    const json board = tower(client, {{"action", 22}}).body["monument"];
    std::int64_t top = 0;
    std::set<std::int64_t> climbers;
    const json world = server->world();
    // Collects the highest floor reached and the ids of the generated players, the two facts the
    // board is checked against.
    for (const json& p : world["leader_boards"]["population"]) {
        top = std::max<std::int64_t>(top, p["floor"].get<std::int64_t>());
        climbers.insert(asInt(p["user"]["user_id"]));
    }
    ASSERT_GT(top, 1) << "the generated climbers stand above the first floor";
    ASSERT_EQ(board.size(), static_cast<std::size_t>(top)) << "one row a floor from the top one down";
    for (std::size_t i = 0; i < board.size(); ++i) {
        // With a top floor of 40, row 0 would be floor 40 and row 39 floor 1, so a gap or a
        // repeated floor fails here.
        EXPECT_EQ(board[i]["idx"], top - static_cast<std::int64_t>(i));
        EXPECT_TRUE(climbers.count(asInt(board[i]["user"]["user_id"]))) << board[i].dump();
        EXPECT_FALSE(board[i]["user"].value("name", std::string()).empty());
        EXPECT_GT(asInt(board[i]["team_power"]), 0);
    }
    ASSERT_TRUE(fight(client).body.value("is_win", false));
    const json after = tower(client, {{"action", 22}}).body["monument"];
    // The last row is floor 1. The whole row is compared, so a change of name or team power would
    // fail as well.
    EXPECT_EQ(after.back(), board.back()) << "floor 1 keeps its first clearer";
}

}  // namespace
}  // namespace standin_test
