// The stand-in's leaderboards over a world and the shipped tables: the population and its first
// achievements, the ranking with the player's place, a stage win's faction points, a first achiever's push
// to every player, and the claim with each refusal's code and what it leaves in the world.

#include "game/config/CfgMgr.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

using standin::HandlerContext;
using standin::Reply;

// The tests call the board functions directly on the fixture's world and read replies as JSON
// fields, with no frame in between. The server is started all the same, because the tests take the
// shipped tables from its catalogue.
class StandinBoards : public StandinDirect {
protected:
    void SetUp() override {
        startServer();
        // Both players matter: 501 earns and claims, 502 shows that pushes and claims reach others
        // too. The heroes' gid of 0 is filled in by the stage win test from the tables.
        world.root() = json::parse(R"({"players": {
            "501": {"user": {"name": "Ann", "avatar": 2, "usr_lvl": 7}, "diamond": 100,
                    "my_hero": [{"seqno": 1, "gid": 0}, {"seqno": 2, "gid": 0}]},
            "502": {"user": {"name": "Bob"}, "diamond": 0}}})");
        clock.set(kWednesdayNoon);
        session.userId = 501;
    }
    // The request acts for the player in session.userId, so a test changes player by setting that
    // before the call.
    Reply call(const json& request) {
        HandlerContext ctx = context();
        return standin::onLeaderBoardAction(ctx, request);
    }
    // The reference is into the live world, so writing through it sets up a case. An id the world
    // lacks would be added as an empty entry, not reported.
    json& player(int id = 501) { return world.root()["players"][std::to_string(id)]; }
};

TEST_F(StandinBoards, TheRankingAndTheLeaders) {
    // One total for each of categories 1 to 4, in order: index 0 is category 1, index 3 is
    // category 4.
    player()["board_points"] = {100000, 0, 0, 0};
    Reply r = call({{"action", 2}, {"category", 1}});
    ASSERT_EQ(r.result, 0u);
    EXPECT_EQ(r.fields["my_rank"], 1);
    EXPECT_EQ(r.fields["list"][0]["user"]["user_id"], 501);
    EXPECT_LE(r.fields["list"].size(), 50u);
    // Comparing neighbours from the second row on proves the whole order; equal scores are
    // allowed. The row at index i carries place i + 1.
    for (std::size_t i = 1; i < r.fields["list"].size(); ++i) {
        EXPECT_GE(r.fields["list"][i - 1]["score"], r.fields["list"][i]["score"]) << "ordered by score";
        EXPECT_EQ(r.fields["list"][i]["idx"], i + 1);
    }
    // Category 5 ranks by floors, not by board_points, so the points set above give no place here.
    EXPECT_EQ(call({{"action", 2}, {"category", 5}}).fields["my_rank"], -1) << "no floor climbed";

    Reply overview = call({{"action", 1}});
    ASSERT_EQ(overview.result, 0u);
    EXPECT_LE(overview.fields["list"].size(), 6u);
    EXPECT_EQ(overview.fields["list"][0]["idx"], 1);
    EXPECT_EQ(overview.fields["list"][0]["user"]["user_id"], 501);

    EXPECT_EQ(call({{"action", 2}, {"category", 7}}).result, standin::result::kNotFound);
    EXPECT_EQ(call({{"action", 9}, {"category", 1}}).result, standin::result::kNotFound);
}

TEST_F(StandinBoards, AFirstAchieverIsPushedToEveryPlayerAndTheStepsClaimedOnce) {
    player()["board_points"] = {0, 0, 0, 30000};
    // This call records the achievement in the world as well as returning the pushes, so it has to
    // come before the step list and the claims below.
    const auto pushes = standin::boardsReached(world, server->catalogue(), 501, kWednesdayNoon);
    ASSERT_EQ(pushes.size(), 2u) << "one per real player";
    for (const Reply::Routed& p : pushes) {
        EXPECT_EQ(p.name, "NtfLeaderBoard");
        const json& board = p.fields["leader_board"][0];
        EXPECT_EQ(board["category"], 4);
        // 30000 points lie between two steps: 29950 is reached, 33950 is not. The push names the
        // step, not the score.
        EXPECT_EQ(board["top_target"], 29950);
    }
    EXPECT_TRUE(standin::boardsReached(world, server->catalogue(), 501, kWednesdayNoon).empty())
        << "nothing new";

    Reply steps = call({{"action", 3}, {"category", 4}});
    ASSERT_FALSE(steps.fields["list"].empty());
    EXPECT_EQ(steps.fields["list"].back()["idx"], 29950) << "the last step reached";
    EXPECT_EQ(steps.fields["list"].back()["user"]["user_id"], 501);
    Reply five = call({{"action", 4}, {"category", 4}, {"target", 29950}});
    ASSERT_EQ(five.fields["list"].size(), 1u);
    // The time is the one passed to boardsReached.
    EXPECT_EQ(five.fields["list"][0]["op_time"], kWednesdayNoon);

    struct Case {
        std::int64_t target;
        std::uint32_t result;
    };
    // The order matters: 12345 is no step of the board, the first claim of 29950 is paid, and the
    // second is refused because the first was recorded.
    const Case cases[] = {{12345, 6501}, {29950, 0}, {29950, 6503}};
    for (const Case& c : cases)
        EXPECT_EQ(call({{"action", 5}, {"category", 4}, {"target", c.target}}).result, c.result) << c.target;
    // 100 from SetUp plus 50, once; the two refused claims paid nothing.
    EXPECT_EQ(player()["diamond"], 150) << "one step's 50 diamonds";
    EXPECT_EQ(player()["board_bonused"]["4"], json::array({29950}));

    // The other player claims the same step; a step nobody reached is refused.
    session.userId = 502;
    Reply claim = call({{"action", 5}, {"category", 4}, {"target", 29950}});
    ASSERT_EQ(claim.result, 0u);
    EXPECT_EQ(claim.fields["target"], 29950);
    // The list of claimed steps is kept for each player, so 501's claim does not use up 502's.
    EXPECT_EQ(claim.fields["bonused"], json::array({29950}));
    EXPECT_EQ(claim.fields["drops"]["details"][0]["num"], 50);
    EXPECT_EQ(call({{"action", 5}, {"category", 4}, {"target", 33950}}).result, 6502);
}

TEST_F(StandinBoards, AStageWinRaisesItsHeroesFactionPoints) {
    const zq::CfgMgr& cfg = *server->catalogue();
    std::int64_t syndicate = 0, street = 0;
    // The first hero of each of the two factions is taken from the tables, so no hero id is fixed
    // here. A 0 means none found yet, which the assertion after the loop relies on.
    for (const auto& row : cfg.t_kd_cfg_hero()) {
        if (row.Force == 1 && !syndicate) syndicate = row.Id;
        if (row.Force == 8 && !street) street = row.Id;
    }
    ASSERT_TRUE(syndicate && street);
    player()["my_hero"][0]["gid"] = syndicate;
    player()["my_hero"][1]["gid"] = street;
    HandlerContext ctx = context();
    Reply reply;
    // The line-up names heroes by seqno, which leads to the gid in my_hero and from there to the
    // faction.
    standin::boardsAfterStageWin(
        ctx, player(), json::array({{{"position", 1}, {"seqno", 1}}, {{"position", 2}, {"seqno", 2}}}),
        reply);
    // Each hero adds 500 to its own faction: Force 1 counts in the first place, Force 8 in the
    // fourth. The player had no board_points before, so the win also creates the array with its
    // zeros.
    EXPECT_EQ(player()["board_points"], json::array({500, 0, 0, 500}));
}

}  // namespace
}  // namespace standin_test
