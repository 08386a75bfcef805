/*
 * Checks the pure functions behind the victory screen by feeding them small hand-made inputs and
 * comparing whole results. One group turns a battle report into boss damage and that damage into
 * reward tiers: how far the bar stands, what its label reads and which animation steps lead there.
 * A second group lays reward cells out in a grid, and a third decides whether the next-stage
 * button is refused and for what reason. The tier tests share one constant table; the refusal test
 * passes callbacks that log each question, so the order of the questions is checked along with the
 * answer.
 */
#include "game/battle/VictoryRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// The third number is a running total, not a width: the tiers end at 1000, 3000 and 6000 damage,
// so their widths are 1000, 2000 and 3000. The expected percentages below depend on that
// difference.
const std::vector<BossRewardStep> kTiers = {{1, 1, 1000, 11}, {2, 2, 3000, 12}, {3, 3, 6000, 13}};

// Every hero that must not count has its own hp_loss, so a wrong sum shows where it came from: 999
// belongs to the other party and 5 to the defender's second user, leaving 700 + 50 = 750.
TEST(VictoryRules, BossHurtSumsTheDefendersFirstUser) {
    BattleReport r;
    r.party.resize(2);
    r.party[0].party = 1;
    r.party[0].user.resize(1);
    r.party[0].user[0].hero.resize(1);
    r.party[0].user[0].hero[0].hp_loss = 999;
    r.party[1].party = 2;
    r.party[1].user.resize(2);
    r.party[1].user[0].hero.resize(2);
    r.party[1].user[0].hero[0].hp_loss = 700;
    r.party[1].user[0].hero[1].hp_loss = 50;
    r.party[1].user[1].hero.resize(1);
    r.party[1].user[1].hero[0].hp_loss = 5;
    EXPECT_EQ(fightBossHurt(r), 750);
    // A report without parties has no defender to look up and yields 0.
    EXPECT_EQ(fightBossHurt(BattleReport{}), 0);
}

// The expected values read: tiers completed, tier in progress, percent of that tier, and the
// damage total at which it ends. The percentage is measured inside the tier and cut down, not
// rounded: 2999 is 1999 of tier 2's 2000, or 99.95, and shows 99, so a bar is not full before its
// tier is reached. After the last tier the progress stays on tier 3 at 100.
TEST(VictoryRules, TierProgress) {
    struct Case {
        const char* name;
        int64_t hurt;
        TierProgress want;
    } cases[] = {
        {"below T(1)", 455, {0, 1, 45, 1000}},       {"nothing", 0, {0, 1, 0, 1000}},
        {"exactly T(1)", 1000, {1, 2, 0, 3000}},     {"between T(1) and T(2)", 2999, {1, 2, 99, 3000}},
        {"exactly T(2)", 3000, {2, 3, 0, 6000}},     {"exactly the last", 6000, {3, 3, 100, 6000}},
        {"past the last", 90000, {3, 3, 100, 6000}},
    };
    for (const Case& c : cases) EXPECT_EQ(tierProgress(kTiers, c.hurt), c.want) << c.name;

    // Without tiers the result is the default value, whatever the damage.
    EXPECT_EQ(tierProgress({}, 500), (TierProgress{}));
    // A tier of zero width is full as soon as it is reached.
    const std::vector<BossRewardStep> flat = {{1, 1, 0, 1}, {2, 2, 100, 2}};
    // Zero damage already meets a bound of 0, so tier 1 counts as completed and no percentage has
    // to be taken of its zero width.
    EXPECT_EQ(tierProgress(flat, 0), (TierProgress{1, 2, 0, 100}));
}

// The reverse of the progress: a tier and its bar's percentage give back a damage total. Tier 2 at
// 50 percent is 1000 + half of 2000 = 2000, and at 0 it starts from tier 1's bound.
TEST(VictoryRules, TierLabelFollowsTheBar) {
    EXPECT_EQ(tierLabelValue(kTiers, 1, 45.5), 455);
    EXPECT_EQ(tierLabelValue(kTiers, 2, 0), 1000);
    EXPECT_EQ(tierLabelValue(kTiers, 2, 50), 2000);
    EXPECT_EQ(tierLabelValue(kTiers, 3, 100), 6000);
    EXPECT_EQ(tierLabelValue(kTiers, 9, 100), 6000);  // past the end: the last tier
    EXPECT_EQ(tierLabelValue({}, 1, 100), 0);
}

// Each step holds the tier, the zero-based index of the reward that pops in, the percentage to
// fill to and a time: 0.3 for a completed tier, 0.15 for the one still in progress.
TEST(VictoryRules, TierAnimationSteps) {
    // Below T(1): one short fill, no pop-in.
    EXPECT_EQ(tierSteps(kTiers, 455, 2), (std::vector<TierStep>{{1, std::nullopt, 45, 0.15}}));
    // Exactly T(2) with two equipment rewards: each completed tier pops its reward, then tier 3 stays at 0.
    EXPECT_EQ(tierSteps(kTiers, 3000, 2),
              (std::vector<TierStep>{{1, 0u, 100, 0.3}, {2, 1u, 100, 0.3}, {3, std::nullopt, 0, 0.15}}));
    // Fewer rewards than tiers: the rest fill without a pop-in.
    EXPECT_EQ(
        tierSteps(kTiers, 3000, 1),
        (std::vector<TierStep>{{1, 0u, 100, 0.3}, {2, std::nullopt, 100, 0.3}, {3, std::nullopt, 0, 0.15}}));
    // Past the last tier: every tier fills, nothing in progress after them.
    EXPECT_EQ(tierSteps(kTiers, 7000, 3).size(), 3u);
    EXPECT_TRUE(tierSteps({}, 7000, 3).empty());
}

// A row takes five cells. Cells and rewards count from 1, so reward 6 opens row 2, and reward 0
// gets the default place.
TEST(VictoryRules, RewardCells) {
    EXPECT_EQ(rewardRows(0), 0u);
    EXPECT_EQ(rewardRows(5), 1u);
    EXPECT_EQ(rewardRows(6), 2u);
    EXPECT_EQ(rewardCell(1), (CellPlace{1, 1}));
    EXPECT_EQ(rewardCell(5), (CellPlace{1, 5}));
    EXPECT_EQ(rewardCell(6), (CellPlace{2, 1}));
    EXPECT_EQ(rewardCell(0), (CellPlace{}));
    EXPECT_EQ(rewardListHeight(5), 120.f);
    EXPECT_EQ(rewardListHeight(6), 180.f);
    const auto equip = static_cast<int64_t>(GiftType::GiftTypeEquip);
    // The result is a zero-based index of the first match, and equals the list's size when nothing
    // matches; a caller has to compare it with the size before using it.
    EXPECT_EQ(firstEquipReward({1, 5, equip, equip}), 2u);
    EXPECT_EQ(firstEquipReward({1, 5}), 2u);
}

TEST(VictoryRules, NextStageDecisionAsksInOrder) {
    std::vector<std::string> asked;
    // The answers are captured by value because the callbacks run after this lambda has returned,
    // while the log is shared by reference. The comma operator logs the question first and then
    // returns its answer.
    auto query = [&](bool story, bool guide, int64_t state) {
        NextStageQuery q;
        q.blockNodeId = 1010101;
        q.hasNewEndStory = [&asked, story](int64_t) { return asked.push_back("story"), story; };
        q.guideApplies = [&asked, guide] { return asked.push_back("guide"), guide; };
        q.blockState = [&asked, state] { return asked.push_back("state"), state; };
        return q;
    };
    // The battle type is judged before any callback runs, which the empty log proves.
    EXPECT_EQ(nextStageRefusal(BattleType::BattleTypeTower, query(false, false, 1)),
              NextStageRefusal::NotStageFight);
    EXPECT_TRUE(asked.empty());

    // Here all three questions would refuse, yet the first refusal ends the questioning, so the
    // log holds just the story.
    EXPECT_EQ(nextStageRefusal(BattleType::BattleTypeBlock, query(true, true, 3)),
              NextStageRefusal::NewEndStory);
    EXPECT_EQ(asked, (std::vector<std::string>{"story"}));
    asked.clear();
    EXPECT_EQ(nextStageRefusal(BattleType::BattleTypeBlock, query(false, true, 3)),
              NextStageRefusal::GuideStep);
    EXPECT_EQ(asked, (std::vector<std::string>{"story", "guide"}));
    asked.clear();
    EXPECT_EQ(nextStageRefusal(BattleType::BattleTypeBlock, query(false, false, 3)),
              NextStageRefusal::BlockState);
    EXPECT_EQ(nextStageRefusal(BattleType::BattleTypeBlock, query(false, false, 1)), std::nullopt);

    // The rating refusal needs both the special node and showPingfen still unset; setting it to 1
    // lets the same query through.
    NextStageQuery rating = query(false, false, 1);
    rating.blockNodeId = kRatingNode;
    EXPECT_EQ(nextStageRefusal(BattleType::BattleTypeBlock, rating), NextStageRefusal::Rating);
    rating.showPingfen = 1;
    EXPECT_EQ(nextStageRefusal(BattleType::BattleTypeBlock, rating), std::nullopt);

    // Node 0 never asks for its story; absent questions let the button through.
    asked.clear();
    NextStageQuery none = query(true, false, 1);
    none.blockNodeId = 0;
    EXPECT_EQ(nextStageRefusal(BattleType::BattleTypeBlock, none), std::nullopt);
    EXPECT_EQ(asked, (std::vector<std::string>{"guide", "state"}));
    EXPECT_EQ(nextStageRefusal(BattleType::BattleTypeBlock, NextStageQuery{}), std::nullopt);
}

// Starting from the one combination that asks for a rating, each further line changes a single
// argument and the answer turns to false.
TEST(VictoryRules, RatingAndExecType) {
    EXPECT_TRUE(asksRating(kRatingNode, false, 0));
    EXPECT_FALSE(asksRating(kRatingNode, true, 0));
    EXPECT_FALSE(asksRating(kRatingNode, false, 1));
    EXPECT_FALSE(asksRating(1051513, false, 0));
    EXPECT_EQ(closeExecType(true), 2);
    EXPECT_EQ(closeExecType(false), 1);
}

}  // namespace
}  // namespace zq
