#pragma once
// What the victory screen decides without drawing: the boss damage tiers a fight reached and the steps of
// their animation, the reward list's rows and cells, whether the player may go straight on to the next
// stage, and whether closing asks for a rating.
//
// Sections
//   Tiers       the damage, the tier progress over the boss's steps, the bar's steps and labels
//   Rewards     rows, cell places and the first equipment reward
//   Closing     the next-stage decision and the rating popup

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "game/battle/BattleReport.h"
#include "game/config/CfgIndexes.h"
#include "game/core/Define.h"
#include "game/rules/RatingOffer.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Tiers
// ---------------------------------------------------------------------------------------------------------

bool isBossResult(BattleType type);
// The sum of hp_loss over the heroes of the defender's first user; 0 without one.
int64_t fightBossHurt(const BattleReport& report);

// Where a damage leaves the tiers. The tier in progress never passes the last tier: a damage at or past
// the last threshold completes every tier and fills the bar. Without tiers nothing is completed and the
// bar stays empty. A tier of zero width counts as full.
struct TierProgress {
    int64_t completed = 0;  // the count of completed tiers
    int64_t shownTier = 0;  // the tier the bar ends on, from 1; 0 without tiers
    int endPercent = 0;     // the bar's end on that tier
    int64_t labelMax = 0;   // the final label's threshold
    bool operator==(const TierProgress&) const = default;
};
TierProgress tierProgress(std::span<const BossRewardStep> tiers, int64_t hurt);

// The label's value while the bar shows `percent` of tier k (from 1): from the previous threshold towards
// T(k).
int64_t tierLabelValue(std::span<const BossRewardStep> tiers, int64_t k, double percent);

// One step of the tier animation: show tier `tier` at 0 (with its chest and count), pop in equipment
// reward `popEquip` (from 0 in the equipment run) when there is one, then fill the bar to `fillTo` over
// `duration` seconds.
struct TierStep {
    int64_t tier = 0;
    std::optional<size_t> popEquip;
    int fillTo = 0;
    double duration = 0;
    bool operator==(const TierStep&) const = default;
};
// The completed tiers fill in 0.3 s each with equipment reward k popping in on tier k; the tier in
// progress fills to its end in 0.15 s.
std::vector<TierStep> tierSteps(std::span<const BossRewardStep> tiers, int64_t hurt, size_t equipRewards);

// ---------------------------------------------------------------------------------------------------------
// Rewards
// ---------------------------------------------------------------------------------------------------------

inline constexpr int kRewardsPerRow = 5;

size_t rewardRows(size_t count);
// Row and column (both from 1) of the reward of tag t (from 1).
struct CellPlace {
    size_t row = 0, column = 0;
    bool operator==(const CellPlace&) const = default;
};
CellPlace rewardCell(size_t tag);
// The list view's height: a row and a half above five rewards, else one row.
float rewardListHeight(size_t count);
// The index of the first equipment reward in display order; the list's size when none.
size_t firstEquipReward(const std::vector<int64_t>& categories);

// ---------------------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------------------

// Why the next-stage button is not offered, tested in this order; none when it is.
enum class NextStageRefusal { NotStageFight, NewEndStory, GuideStep, BlockState, Rating };
struct NextStageQuery {
    int64_t blockNodeId = 0;
    std::function<bool(int64_t node)> hasNewEndStory;  // the node's end story is due
    std::function<bool()> guideApplies;                // the campaign's tutorial step would run
    std::function<int64_t()> blockState;               // 1 when the current node can be fought
    bool isScoreOff = false;
    int64_t showPingfen = 0;
};
// Each question runs only when the ones before it let the button through; an absent one lets it through
// (an absent block state counts as 1).
std::optional<NextStageRefusal> nextStageRefusal(BattleType type, const NextStageQuery& q);
// 1 plain close, 2 go on to the next stage.
inline int64_t closeExecType(bool nextStageOffered) {
    return nextStageOffered ? 2 : 1;
}

}  // namespace zq
