// The stand-in's fight line-ups over raw frames: the refusals every fight shares (no hero, same code, a
// second or spent loan) change nothing; a stage win moves the node on and a tower fight takes a bullet,
// refused without one, and climbs on a win; each fight gets the next seed of the player's counter.

#include "game/core/Define.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/FightTeam.h"

namespace standin_test {
namespace {

constexpr std::uint32_t kBlockAction = 0x27;
constexpr std::uint32_t kTowerAction = 0x1f;
constexpr std::int64_t kLoan = zq::MercenaryHeroMinSeqno + 5;

class StandinFights : public StandinServer {
protected:
    json me() { return server->world()["players"]["501"]; }
    void start(int heroLevel, std::int64_t bullets) {
        json w = smallWorld();
        json& p = w["players"]["501"];
        p["user"]["usr_lvl"] = 10;
        p["my_hero"] = json::array({
            {{"uuid", 1}, {"seqno", 1}, {"gid", 1000100}, {"level", heroLevel}},
            {{"uuid", 2}, {"seqno", 2}, {"gid", 1000200}, {"level", heroLevel}},
            {{"uuid", 3}, {"seqno", 3}, {"gid", 1010100}, {"level", heroLevel}},
            {{"uuid", 4}, {"seqno", 4}, {"gid", 1010101}, {"level", heroLevel}},
        });
        p["mercenary_lend_me"] = json::array({{{"seqno", kLoan},
                                               {"status", 1},
                                               {"op_time", 1},
                                               {"lender", {{"user_id", 9}}},
                                               {"hero", {{"hero_gid", 1000300}, {"hero_lvl", heroLevel}}}},
                                              {{"seqno", kLoan + 1},
                                               {"status", 1},
                                               {"op_time", 2},
                                               {"lender", {{"user_id", 9}}},
                                               {"hero", {{"hero_gid", 1000400}, {"hero_lvl", heroLevel}}}}});
        p["block"] = {{"cur_node", 1010111}, {"clr_node", 0}};
        p["tower"] = {{"level", 0}, {"bullet", bullets}};
        startServer(w);
    }
    static json team(std::initializer_list<std::pair<int, std::int64_t>> members) {
        json out = json::array();
        for (auto [position, seqno] : members) out.push_back({{"position", position}, {"seqno", seqno}});
        return out;
    }
    Answer block(RawClient& c, const json& heros) {
        return ask(c, kBlockAction, "ProtoGame.ReqBlockAction", "ProtoGame.RspBlockAction",
                   {{"action", 1}, {"team_heros", heros}});
    }
    Answer tower(RawClient& c, const json& heros) {
        return ask(c, kTowerAction, "ProtoGame.ReqTowerAction", "ProtoGame.RspTowerAction",
                   {{"action", 11}, {"team_heros", heros}});
    }
};

TEST_F(StandinFights, RefusedLineupsChangeNothing) {
    start(1, 1);
    RawClient c(server->port());
    login(c);
    const json before = server->world();
    EXPECT_EQ(block(c, team({})).result, standin::kFightEmptyTeam);
    EXPECT_EQ(block(c, team({{1, 3}, {2, 4}})).result, standin::kFightSameCode) << "two tiers of one code";
    EXPECT_EQ(block(c, team({{1, 1}, {1, 2}})).result, standin::kFightBadHero) << "one position twice";
    EXPECT_EQ(block(c, team({{1, 1}, {2, 99}})).result, standin::kFightBadHero) << "a hero not held";
    EXPECT_EQ(block(c, team({{1, kLoan}, {2, kLoan + 1}})).result, standin::kFightLoanRefused);
    EXPECT_EQ(server->world(), before);
}

TEST_F(StandinFights, StageWinMovesOnAndCountsTheLoan) {
    start(100, 0);
    RawClient c(server->port());
    login(c);
    const Answer won = block(c, team({{1, 1}, {2, 2}, {3, kLoan}}));
    ASSERT_EQ(won.result, 0u) << ::testing::PrintToString(log());
    ASSERT_EQ(asInt(won.body["report"]["result"]), 1) << "level 100 heroes win the first node";
    EXPECT_TRUE(won.body.contains("drops"));
    EXPECT_EQ(asInt(won.body["block"]["clr_node"]), 1010111);
    EXPECT_EQ(asInt(won.body["block"]["cur_node"]), 1010212);
    EXPECT_EQ(me()["block"]["cur_node"], 1010212) << "saved in the world";
    EXPECT_EQ(me()["cnt_mercenary_block"], 1);
    EXPECT_EQ(me()["fight_count"], 1);
    EXPECT_EQ(block(c, team({{1, 1}, {2, kLoan}})).result, standin::kFightLoanRefused)
        << "the week's use is spent";
}

TEST_F(StandinFights, TowerTakesABulletAndClimbsOnAWin) {
    start(100, 0);
    RawClient c(server->port());
    login(c);
    const json before = server->world();
    EXPECT_EQ(tower(c, team({{1, 1}})).result, 4601u) << "no golden bullet";
    EXPECT_EQ(server->world(), before);

    server->editWorld([](json& w) { w["players"]["501"]["tower"]["bullet"] = 2; });
    const Answer won = tower(c, team({{1, 1}, {2, 2}}));
    ASSERT_EQ(won.result, 0u);
    EXPECT_EQ(won.body["is_win"], true);
    EXPECT_EQ(asInt(won.body["tower"]["level"]), 1);
    EXPECT_EQ(asInt(won.body["tower"]["bullet"]), 1);
    EXPECT_EQ(me()["tower"]["level"], 1);
    EXPECT_EQ(me()["fight_count"], 1);
}

}  // namespace
}  // namespace standin_test
