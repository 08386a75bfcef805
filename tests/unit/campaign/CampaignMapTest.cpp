// The campaign page's rules over a small campaign: the big node of a position, the players at a big node,
// a tap on a district, the gains after a won node, the chest's bands, the button's text and hand, and the
// weather.

#include <gtest/gtest.h>

#include "game/campaign/CampaignMap.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// District 101: nodes 1 to 9 (3 and 6 big, 8 a resource building); 102: one small node and a big one; 103:
// one node that needs level 20.
struct Map : ::testing::Test {
    // Holds the tables, the player's store and the pushed data that the rules read through its
    // ctx.
    RuleWorld w;

    Map() {
        w.rows("t_kd_cfg_stage", {{{"Id", 101}, {"Order", 1}, {"Level", 1}},
                                  {{"Id", 102}, {"Order", 2}, {"Level", 1}},
                                  {{"Id", 103}, {"Order", 3}, {"Level", 1}}});
        // Name and Stage follow from the id: 1010321 / 10000 is 101, the district, and 101 - 100
        // gives the name 1. The rewards default to 0 and the needed level to 1, so a row spells
        // out what differs.
        auto node = [](int64_t id, int64_t order, int64_t type, int64_t r1 = 0, int64_t r2 = 0,
                       int64_t r3 = 0, int64_t unlockLv = 1) {
            return nlohmann::json{
                {"Id", id},     {"Name", id / 10000 - 100}, {"Stage", id / 10000}, {"Order", order},
                {"Type", type}, {"UnlockLv", unlockLv},     {"Reward1", r1},       {"Reward2", r2},
                {"Reward3", r3}};
        };
        // The types carry the map's layout: 21 and 23 are big nodes, 22 small ones and 12 the
        // building. The rewards change at two places that the gains test relies on: Reward1 goes
        // from 1 to 2 at the third node, and Reward3 from 1 to 3 at the sixth.
        w.rows("t_kd_cfg_stage_point",
               {node(1010111, 1, 22, 1, 1, 1), node(1010211, 2, 22, 1, 1, 1), node(1010321, 3, 21, 2, 1, 1),
                node(1010411, 4, 22, 2, 1, 1), node(1010511, 5, 22, 2, 1, 1), node(1010623, 6, 23, 2, 1, 3),
                node(1010711, 7, 22, 2, 1, 3), node(1010812, 8, 12, 2, 1, 3), node(1010911, 9, 22, 2, 1, 3),
                node(1020111, 1, 22, 2, 1, 3), node(1020221, 2, 21, 2, 1, 3),
                node(1030111, 1, 22, 2, 1, 3, 20)});
        w.rows("t_kd_cfg_point_build", {{{"Id", 1010812}, {"Type", 12}, {"Produce", 40}, {"Battle", 1}}});
        // Comes after all rows are in, since lookups by district and order need the filled tables.
        w.index();
        // Id 7 is the player himself, whom the friend list has to leave out. Level 10 is enough
        // for districts 101 and 102 but below the 20 that 103 asks for.
        w.store.set("user", "user_id", Value(7));
        w.store.set("user", "usr_level", Value(10));
    }
    void progress(int64_t clr, int64_t cur) {
        w.store.set("block", "clr_node", Value(clr));
        w.store.set("block", "cur_node", Value(cur));
    }
    // Builds one member or friend as the server would describe them. Without a position the
    // cur_node key is left out altogether instead of being set to 0, which is how a player with no
    // position is told apart.
    static Value player(int64_t id, int64_t level, std::optional<int64_t> cur, int64_t avatar = 3) {
        Value r = Value::record(
            {{"user", Value::record(
                          {{"user_id", Value(id)}, {"usr_lvl", Value(level)}, {"avatar", Value(avatar)}})}});
        if (cur) r.set("cur_node", Value(*cur));
        return r;
    }
};

// The search starts at the position itself and runs forward through the campaign, across
// districts, and falls back to the first big node when none is left ahead.
TEST_F(Map, TheBigNodeOfAPosition) {
    const std::vector<std::pair<int64_t, int64_t>> cases = {
        {1010111, 1010321},  // before the first big node: the next one ahead
        {1010321, 1010321},  // on a big node: that node
        {1010411, 1010623},  // one past it: the next big node
        {1020221, 1020221},  // the last big node
        {1030111, 1010321},  // past the last big node: the first, as the map has always drawn it
    };
    for (auto [pos, big] : cases) EXPECT_EQ(getBigBlockNodeIdByBlockNodeId(w.ctx, pos), big) << pos;
}

// Players are gathered by the big node their position leads to, so those on node 2 appear at node
// 3. The order is: furthest position, then higher level, then larger id. That puts 16 first in
// spite of level 5, then 12 with level 25, then 15 before 11, who tie on place and level.
TEST_F(Map, TheFriendListDedupesLeavesOutSelfAndSorts) {
    w.push.myAlly.members = Value::list({
        player(7, 30, 1010321),        // the player himself
        player(11, 20, 1010211),       // at big node 3
        player(12, 25, 1010211),       // same place, higher level: first
        player(13, 20, std::nullopt),  // no position
        player(14, 40, 1010411),       // at big node 6
    });
    const std::vector<Value> friends = {
        player(12, 25, 1010211),  // also a member: listed once, as a member
        player(15, 20, 1010211),  // same place and level as 11, larger id: before 11
        player(16, 5, 1010321),   // on the big node itself: furthest along
    };
    const auto list = getFriendListByBlockNodeId(w.ctx, 1010321, friends);
    // Reduced to id and source, so that a failure prints a readable order; the source shows that
    // player 12, present in both lists, was kept as a union member.
    std::vector<std::pair<int64_t, int64_t>> got;
    for (const auto& f : list) got.emplace_back(f.user_id, f.friendSourceType);
    EXPECT_EQ(got, (std::vector<std::pair<int64_t, int64_t>>{{16, FriendSourceTypeSocial},
                                                             {12, FriendSourceTypeUnion},
                                                             {15, FriendSourceTypeSocial},
                                                             {11, FriendSourceTypeUnion}}));
    // Stops the test here if the list is empty, since the next check reads its first entry.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], (FriendAtNode{.user_id = 16,
                                     .usr_level = 5,
                                     .cur_node = 1010321,
                                     .avatar = 3,
                                     .friendSourceType = FriendSourceTypeSocial}));
    EXPECT_TRUE(getFriendListByBlockNodeId(w.ctx, 1010211, friends).empty())
        << "a small node lists nobody, even with players standing there";
    // Only player 14, on node 4, has node 6 as the next big node.
    EXPECT_EQ(getFriendListByBlockNodeId(w.ctx, 1010623, friends).size(), 1u);
}

// A marker compares a node with the player's cleared and current nodes, and the furthest order is
// the highest Order in the list that has been reached, the current node included: 3 here, although
// only node 2 is cleared.
TEST_F(Map, MarkerStatesAndTheFurthestOrder) {
    progress(1010211, 1010321);
    EXPECT_EQ(nodeStateOf(w.ctx, 1010211), NodeMarkState::Cleared);
    EXPECT_EQ(nodeStateOf(w.ctx, 1010321), NodeMarkState::Current);
    EXPECT_EQ(nodeStateOf(w.ctx, 1010411), NodeMarkState::NotReached);
    const std::vector<int64_t> district = {1010111, 1010211, 1010321, 1010411};
    EXPECT_EQ(furthestOrderOf(w.ctx, district), 3);
    // After a district's last win both values name the same node, so it matches cleared and
    // current at once.
    progress(1010911, 1010911);
    EXPECT_EQ(nodeStateOf(w.ctx, 1010911), NodeMarkState::Cleared) << "cleared wins over current";
    // With no node reached the result is the first order, 1, and not 0.
    EXPECT_EQ(furthestOrderOf(w.ctx, {1030111}), 1) << "nothing reached in that district";
}

TEST_F(Map, DistrictTaps) {
    using K = DistrictTap::Kind;
    struct Case {
        const char* name;
        int64_t clr, cur, level, tapped;
        K kind;
        std::string text;
    };
    // A case is fighting when the cleared node lies behind the current one, and an unlock is due
    // when both are equal. Unlocking is offered for the directly following district alone: from
    // 1010911 a tap on 102 unlocks, while 103 gives a toast. At 1020221 district 103 is the next
    // one, but its node needs level 20 and the player has 10, so it is a toast again.
    const std::vector<Case> cases = {
        {"the current district, fighting", 1010111, 1010211, 10, 101, K::Enter, ""},
        {"the current district, unlock due", 1010911, 1010911, 10, 101, K::Enter, ""},
        {"the next district, unlock due", 1010911, 1010911, 10, 102, K::Unlock, ""},
        {"a later district, unlock due", 1010911, 1010911, 10, 103, K::Toast, "关卡未解锁"},
        {"the next district while fighting", 1010111, 1010211, 10, 102, K::Toast, "关卡未解锁"},
        {"a district before the current one", 1020111, 1020221, 10, 101, K::Toast, "该街区已被攻占"},
        {"level too low for the next district", 1020221, 1020221, 10, 103, K::Toast, "关卡未解锁"},
        {"campaign complete: an earlier district", 1030111, 1030111, 30, 101, K::Toast, "该街区已被攻占"},
    };
    for (const Case& c : cases) {
        progress(c.clr, c.cur);
        // Written for every case, since the last one raises the level to 30.
        w.store.set("user", "usr_level", Value(c.level));
        const DistrictTap tap = districtTapAction(w.ctx, c.tapped);
        EXPECT_EQ(tap.kind, c.kind) << c.name;
        EXPECT_EQ(tap.text, c.text) << c.name;
    }
}

// A tip pairs a kind with its text, and a rise is the difference between the rewards of the won
// node and the new current one. From 1010211 to 1010321 Reward1 goes from 1 to 2, giving +1/M;
// from 1010511 to 1010623 Reward3 goes from 1 to 3, giving +2/M. The building adds its Produce of
// 40, and since the node after it has equal rewards no rise follows.
TEST_F(Map, GainsAfterAWin) {
    struct Case {
        const char* name;
        int64_t won, curAfter;
        std::vector<GainTip> tips;
    };
    const std::vector<Case> cases = {
        {"a building: its output, then the rises", 1010812, 1010911, {{2, "+40/次"}}},
        {"player exp rises", 1010211, 1010321, {{4, "+1/M"}}},
        {"only glory rises", 1010511, 1010623, {{5, "+2/M"}}},
        {"the node unchanged: no rise", 1010911, 1010911, {}},
    };
    for (const Case& c : cases) {
        progress(c.won, c.curAfter);
        EXPECT_EQ(postBattleGains(w.ctx, c.won), c.tips) << c.name;
    }
}

// Each bound belongs to the band it opens: 59.9 is still band 1 and 60 is band 2. The last band
// has no upper end.
TEST_F(Map, ChestBands) {
    const std::vector<std::pair<double, int>> cases = {{0, 1},     {59.9, 1}, {60, 2},   {299, 2},
                                                       {300, 3},   {3599, 3}, {3600, 4}, {21599, 4},
                                                       {21600, 5}, {99999, 5}};
    for (auto [t, band] : cases) EXPECT_EQ(chestBand(t), band) << t;
    // A look describes three skeletons, each with an intro, a loop and whether it is shown; the
    // checks pick the fields that change from band to band.
    EXPECT_EQ(chestLook(1).first.loop, "10");
    EXPECT_FALSE(chestLook(2).second.shown);
    EXPECT_EQ(chestLook(3).second.intro, "4");
    EXPECT_EQ(chestLook(3).third.loop, "") << "band 3 leaves the third skeleton as it is";
    EXPECT_EQ(chestLook(5).third.intro, "8");
    EXPECT_EQ(chestLook(5).third.loop, "9");
}

TEST_F(Map, ButtonTextAndHand) {
    EXPECT_EQ(attackButtonText(w.ctx, BlockState::CanFight), "攻击");
    EXPECT_EQ(attackButtonText(w.ctx, BlockState::LevelTooLow), "解锁");
    // No text at all, as opposed to an empty one: a caller has to handle the missing value when
    // every stage is cleared.
    EXPECT_EQ(attackButtonText(w.ctx, BlockState::AllCleared), std::nullopt);

    struct Case {
        const char* name;
        int64_t clr, cur, district;
        HandInputs in;
        bool shown;
    };
    // The step comes first and the guide line second.
    const std::pair<int64_t, int64_t> hero10{10, GUIDE_LINE_HERO_1};
    // An empty HandInputs counts node 8's story as played, as the two node 8 cases show: the same
    // progress loses the hand once that flag is false. In state 2 the hand depends on the
    // district, off in 101 and on in 102.
    const std::vector<Case> cases = {
        {"node 2 cleared", 1010211, 1010321, 101, {}, true},
        {"node 3 cleared, tutorial elsewhere", 1010321, 1010411, 101, {}, false},
        {"node 3 cleared, hero line step 10", 1010321, 1010411, 101, {.lastGuide = hero10}, true},
        {"node 8 cleared, story not played", 1010812, 1010911, 101, {.node8StoryPlayed = false}, false},
        {"node 8 cleared, story played", 1010812, 1010911, 101, {}, true},
        {"state 2 in district 101", 1010911, 1010911, 101, {}, false},
        {"state 2 in district 102", 1020221, 1020221, 102, {}, true},
        {"fighting elsewhere", 1010411, 1010511, 101, {}, false},
    };
    // High enough for district 103's level 20; at the fixture's level 10 the case in district 102
    // would not be in state 2.
    w.store.set("user", "usr_level", Value(30));
    // The case is taken by copy because its district is written into the inputs before the call.
    for (Case c : cases) {
        progress(c.clr, c.cur);
        c.in.district = c.district;
        EXPECT_EQ(spineHandShown(w.ctx, c.in), c.shown) << c.name;
    }
}

// The seed reads the last six digits backwards: 1700001234 ends in 001234, which gives 432100. A
// shorter number is not padded, so 42 becomes 24 and not 240000.
TEST_F(Map, WeatherAndSun) {
    EXPECT_EQ(weatherSeed(1700001234), 432100u) << "the last six digits reversed";
    EXPECT_EQ(weatherSeed(42), 24u);
    // The pairs sit on both sides of each limit: up to 79 is sun, 80 to 89 rain, and from 90 snow.
    const std::vector<std::pair<int, Weather>> cases = {{1, Weather::Sun},   {79, Weather::Sun},
                                                        {80, Weather::Rain}, {89, Weather::Rain},
                                                        {90, Weather::Snow}, {100, Weather::Snow}};
    for (auto [draw, weather] : cases) EXPECT_EQ(weatherOf(draw), weather) << draw;
    EXPECT_EQ(drawWeather(1700001234), drawWeather(1700001234)) << "the same second, the same weather";
    // With no offset the rotation is -15, and an offset of minus half the width brings it to -45.
    // A width of 0 also gives -15, so the function must not divide by it.
    EXPECT_DOUBLE_EQ(sunRotation(0, 2880), -15);
    EXPECT_DOUBLE_EQ(sunRotation(-1440, 2880), -45);
    EXPECT_DOUBLE_EQ(sunRotation(0, 0), -15);
}

}  // namespace
}  // namespace zq
