/*
 * Works out what the victory screen shows from plain values, without touching a node. The boss
 * damage goes from fightBossHurt into tierProgress, whose result tierSteps turns into the bar's
 * animation, while tierLabelValue gives the number beside the moving bar. The reward functions
 * place cells counted from 1, and nextStageRefusal runs its questions in a fixed order and stops
 * at the first refusal.
 */
#include "game/battle/VictoryRules.h"

#include <algorithm>
#include <cmath>

#include "game/battle/FightFigures.h"
#include "game/config/BossCfg.h"

namespace zq {

namespace {

// Rounds down, so the bar shows 100 only when the tier is really full: 199 of 200 gives 99.
int percentOf(int64_t part, int64_t width) {
    if (width <= 0) return 100;
    const double p = std::floor(static_cast<double>(part) / static_cast<double>(width) * 100.0);
    return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Tiers
// ---------------------------------------------------------------------------------------------------------

bool isBossResult(BattleType type) {
    switch (type) {
        case BattleType::BattleTypeUnionBoss:
        case BattleType::BattleTypeForceBoss:
        case BattleType::BattleTypeUnionBossVideo:
        case BattleType::BattleTypeForceBossVideo:
            return true;
        default:
            return false;
    }
}

int64_t fightBossHurt(const BattleReport& report) {
    const ReportUser* defender = staticsSides(report).defender;
    if (!defender) return 0;
    int64_t sum = 0;
    for (const ReportHero& h : defender->hero) sum += h.hp_loss;
    return sum;
}

// The bar's level is the tier in progress, so one less is completed. With thresholds 100 and 300
// and damage 150, a bar at level 2 running from 100 to 300 gives completed 1, shownTier 2,
// endPercent 25 and labelMax 300.
TierProgress tierProgress(std::span<const BossRewardStep> tiers, int64_t hurt) {
    TierProgress out;
    if (tiers.empty()) return out;
    const BossDamageBar bar = bossDamageBar(tiers, hurt);
    const auto count = static_cast<int64_t>(tiers.size());
    out.completed = bar.level - 1;
    if (out.completed >= count) {
        out.completed = count;
        out.shownTier = count;
        out.endPercent = 100;
        out.labelMax = tiers.back().maxHurt;
        return out;
    }
    out.shownTier = bar.level;
    out.endPercent = percentOf(hurt - bar.from, bar.to - bar.from);
    out.labelMax = bar.to;
    return out;
}

// With thresholds 100 and 300, tier 2 at 25 percent reads 0.25 * 200 + 100 = 150. A k outside the
// tiers is pulled to the nearest one.
int64_t tierLabelValue(std::span<const BossRewardStep> tiers, int64_t k, double percent) {
    if (tiers.empty()) return 0;
    k = std::clamp<int64_t>(k, 1, static_cast<int64_t>(tiers.size()));
    const int64_t to = tiers[static_cast<size_t>(k - 1)].maxHurt;
    const int64_t from = k == 1 ? 0 : tiers[static_cast<size_t>(k - 2)].maxHurt;
    return static_cast<int64_t>(std::floor(percent / 100.0 * static_cast<double>(to - from))) + from;
}

// Thresholds 100 and 300, damage 150 and one equipment reward give two steps: tier 1 to 100 with
// reward 0, then tier 2 to 25 without one. Once every tier is completed there is no partial step,
// and without tiers the list is empty.
std::vector<TierStep> tierSteps(std::span<const BossRewardStep> tiers, int64_t hurt, size_t equipRewards) {
    std::vector<TierStep> steps;
    const TierProgress p = tierProgress(tiers, hurt);
    for (int64_t i = 1; i <= p.completed; ++i) {
        const auto equip = static_cast<size_t>(i - 1);
        steps.push_back({i, equip < equipRewards ? std::optional<size_t>(equip) : std::nullopt, 100, 0.3});
    }
    if (p.completed < static_cast<int64_t>(tiers.size()))
        steps.push_back({p.shownTier, std::nullopt, p.endPercent, 0.15});
    return steps;
}

// ---------------------------------------------------------------------------------------------------------
// Rewards
// ---------------------------------------------------------------------------------------------------------

size_t rewardRows(size_t count) {
    // Division rounded up: 0 rewards need 0 rows, 5 need 1 and 6 need 2.
    return (count + kRewardsPerRow - 1) / kRewardsPerRow;
}

// Tag 7 lies in row 2, column 7 - 5 = 2. Tag 0 gives row and column 0, which is no cell.
CellPlace rewardCell(size_t tag) {
    if (tag == 0) return {};
    const size_t row = rewardRows(tag);
    return {row, tag - (row - 1) * kRewardsPerRow};
}

float rewardListHeight(size_t count) {
    return count > kRewardsPerRow ? 180.f : 120.f;
}

size_t firstEquipReward(const std::vector<int64_t>& categories) {
    const auto it =
        std::find(categories.begin(), categories.end(), static_cast<int64_t>(GiftType::GiftTypeEquip));
    return static_cast<size_t>(it - categories.begin());
}

// ---------------------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------------------

std::optional<NextStageRefusal> nextStageRefusal(BattleType type, const NextStageQuery& q) {
    if (type != BattleType::BattleTypeBlock) return NextStageRefusal::NotStageFight;
    // Node 0 means no node is known, so the story question is not asked for it.
    if (q.blockNodeId != 0 && q.hasNewEndStory && q.hasNewEndStory(q.blockNodeId))
        return NextStageRefusal::NewEndStory;
    if (q.guideApplies && q.guideApplies()) return NextStageRefusal::GuideStep;
    if (q.blockState && q.blockState() != 1) return NextStageRefusal::BlockState;
    if (asksRating(q.blockNodeId, q.isScoreOff, q.showPingfen)) return NextStageRefusal::Rating;
    return std::nullopt;
}

}  // namespace zq
