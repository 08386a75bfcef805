/*
 * Decides which speeds and skip a battle playback offers and runs the boss damage bar. The free
 * functions keep no state: the caller holds the current speed, the nextSpeed flag and the
 * countdown, and passes them back in on each tap. BossBar does keep state. Its reset binds nodes
 * and tiers, setPro adds damage and starts the climb in step, and refreshShow follows the slow
 * bar's moving percent to write the label. Until reset supplies tiers, setPro only sums damage and
 * no bar moves.
 */
#include "game/battle/BattleControls.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/config/VipCfg.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/FuncUnlock.h"
#include "game/rules/UserPlus.h"

namespace zq {

BattleRights battleRights(const RuleContext& ctx) {
    return BattleRights{
        .x2 = isCanRpgBattleSpeed2(ctx) || isUnlock_FuncType(ctx, FuncType::FuncType_Speed2),
        .x4 = isCanRpgBattleSpeed4(ctx) || isUnlock_FuncType(ctx, FuncType::FuncType_Speed4),
        .skip = isCanRpgBattleSkip(ctx) || isUnlock_FuncType(ctx, FuncType::FuncType_skip),
    };
}

// Unlike isFreeSkipGroup, this includes the union and force boss videos: they open with the plain
// bar, but skipEnds still asks for a right before a tap ends them.
bool isReplayGroup(BattleType type) {
    using enum BattleType;
    return type == BattleTypeTowerVideo || type == BattleTypeBlockVideo || type == BattleTypeArenaVideo ||
           type == BattleTypeVideoForAll || type == BattleTypeUnionBossVideo ||
           type == BattleTypeForceBossVideo || type == BattleTypeForShow;
}

bool isFreeSkipGroup(BattleType type) {
    using enum BattleType;
    return type == BattleTypeTowerVideo || type == BattleTypeBlockVideo || type == BattleTypeArenaVideo ||
           type == BattleTypeVideoForAll || type == BattleTypeForShow;
}

// The order of the tests decides. Replays ignore rights altogether, and restrictsSkip is tested
// before rights.skip, so a restricted report shows the countdown with x4 or hides the skip without
// it, even for a player who holds the skip right.
BottomBar bottomBarFor(BattleType type, bool restrictsSkip, const BattleRights& rights) {
    if (isReplayGroup(type)) return BottomBar{};
    if (restrictsSkip) {
        if (rights.x4) return BottomBar{.skipShown = true, .skipBright = true, .countdown = true};
        return BottomBar{.skipShown = false, .skipBright = true, .countdown = false};
    }
    if (rights.skip) return BottomBar{};
    if (rights.x4) return BottomBar{.skipShown = true, .skipBright = true, .countdown = true};
    return BottomBar{.skipShown = true, .skipBright = false, .countdown = false};
}

// With only the x4 right the tap waits for the countdown: tick 12 answers false, tick 0 answers
// true. Without x4 the tick is not considered.
bool skipEnds(BattleType type, const BattleRights& rights, int64_t tick) {
    if (isFreeSkipGroup(type) || rights.skip) return true;
    return rights.x4 && tick <= 0;
}

SpeedStep speedTap(int64_t current, const BattleRights& rights, bool nextSpeed) {
    if (current == 100) {
        if (rights.x2) return SpeedStep{.speed = 50, .nextSpeed = nextSpeed};
        return SpeedStep{.speed = 100, .toast = SpeedToast::X2, .nextSpeed = nextSpeed};
    }
    if (current == 50) {
        if (rights.x4) return SpeedStep{.speed = 25, .nextSpeed = nextSpeed};
        // With x4 locked, the first tap at x2 keeps 50, shows the toast and sets nextSpeed; the
        // second finds the flag set, goes to 100 and clears it. Without the flag the button would
        // stay stuck at x2.
        if (!nextSpeed) return SpeedStep{.speed = 50, .toast = SpeedToast::X4, .nextSpeed = true};
        return SpeedStep{.speed = 100, .nextSpeed = false};
    }
    return SpeedStep{.speed = 100, .nextSpeed = nextSpeed};
}

// A locked choice returns the current speed with its toast. An unlocked one jumps straight to the
// tag, and a tag other than 50 or 25 counts as 100. The nextSpeed flag passes through unchanged.
SpeedStep boxTap(int64_t tag, int64_t current, const BattleRights& rights, bool nextSpeed) {
    if (tag == 50 && !rights.x2)
        return SpeedStep{.speed = current, .toast = SpeedToast::X2, .nextSpeed = nextSpeed};
    if (tag == 25 && !rights.x4)
        return SpeedStep{.speed = current, .toast = SpeedToast::X4, .nextSpeed = nextSpeed};
    if (tag != 50 && tag != 25) tag = 100;
    return SpeedStep{.speed = tag, .nextSpeed = nextSpeed};
}

std::string speedToastText(const RuleContext& ctx, const TextLookup& text, SpeedToast toast) {
    if (toast == SpeedToast::None) return "";
    const bool x2 = toast == SpeedToast::X2;
    const auto* row = ctx.cfg.get_t_kd_cfg_button_unlock_by(
        num(x2 ? FuncType::FuncType_Speed2 : FuncType::FuncType_Speed4));
    // A missing config row leaves the stage blank in the toast instead of failing.
    const std::string stage = row ? getBlockNodeSeqno(ctx, row->Unlock) : "";
    const int64_t vip = getUserPlusOpenLevel(
        ctx,
        num(x2 ? UserPlusVip::USER_PLUS_VIP_RPG_BATTLE_SPEED2 : UserPlusVip::USER_PLUS_VIP_RPG_BATTLE_SPEED4),
        1);
    return text.lan("通关关卡{1}或vip达到{2}后解锁", {Value(stage), Value(vip)});
}

std::string skipToastText(const RuleContext& ctx, const TextLookup& text) {
    return text.lan("vip达到{1}后解锁",
                    {Value(getUserPlusOpenLevel(ctx, num(UserPlusVip::USER_PLUS_VIP_RPG_BATTLE_SKIP), 1))});
}

// ---------------------------------------------------------------------------------------------------------
// BossBar
// ---------------------------------------------------------------------------------------------------------

namespace {
constexpr int kBarTag = 617;
constexpr int64_t kChestPicBase = 310119;
}  // namespace

void BossBar::reset(Nodes nodes, BossRewardSteps tiers) {
    // Stops the climb on the previous nodes before they are replaced, as its callback would
    // otherwise advance the new tiers. Nodes given to an earlier reset must therefore still exist
    // here.
    if (n_.fast) n_.fast->stopAllActionsByTag(kBarTag);
    if (n_.slow) n_.slow->stopAllActionsByTag(kBarTag);
    n_ = nodes;
    tiers_ = std::move(tiers);
    hurt_ = 0;
    hurtLevel_ = 0;
    hurtLevelShow_ = 1;
    hurtproShow_ = 0;
    chestPic_.reset();
    if (n_.level) n_.level->setString("0");
    if (n_.label) n_.label->setString("0/0");
    if (n_.fast) n_.fast->setPercent(0);
    if (n_.slow) n_.slow->setPercent(0);
}

// Tiers count from 1 and are clamped to the list, so thr(0) gives the first threshold, not 0.
// Callers that need the floor below tier 1 must supply the 0 themselves.
int64_t BossBar::thr(int64_t tier) const {
    if (tiers_.empty()) return 0;
    tier = std::clamp<int64_t>(tier, 1, static_cast<int64_t>(tiers_.size()));
    return tiers_[tier - 1].maxHurt;
}

// Finds the tier the total damage has reached; meeting a threshold exactly counts as passing it.
// With thresholds 100 and 300, a total of 99 gives tier 1, 100 gives 2 and 300 gives 3, one past
// the last.
void BossBar::setPro(int64_t hurt) {
    hurt_ += hurt;
    if (tiers_.empty()) return;
    for (size_t i = 0; i < tiers_.size(); ++i) {
        if (hurt_ >= tiers_[i].maxHurt) {
            hurtLevel_ = static_cast<int64_t>(i) + 2;
        } else {
            hurtLevel_ = static_cast<int64_t>(i) + 1;
            break;
        }
    }
    // A hit during a climb cancels the pending callback, then step resumes from hurtLevelShow_.
    // Left running, the old callback would advance the shown tier a second time.
    if (n_.fast) n_.fast->stopAllActionsByTag(kBarTag);
    if (n_.slow) n_.slow->stopAllActionsByTag(kBarTag);
    step();
}

// The continuation hangs on the slow bar, which finishes last. Without a slow bar it runs at once,
// so step climbs through the remaining tiers within the same call.
void BossBar::runBars(float percent, std::function<void()> then) {
    if (n_.fast) {
        auto a = eng::ProgressTo::create(0.1f, percent);
        a->setTag(kBarTag);
        n_.fast->runAction(a);
    }
    if (n_.slow) {
        std::vector<eng::FiniteTimeActionPtr> seq{eng::Delay::create(0.05f),
                                                  eng::ProgressTo::create(0.5f, percent)};
        if (then) seq.push_back(eng::CallFunc::create(std::move(then)));
        auto a = eng::Sequence::create(std::move(seq));
        a->setTag(kBarTag);
        n_.slow->runAction(a);
    } else if (then) {
        then();
    }
}

// Each round either fills the shown tier and calls itself for the next one, or settles on the
// final percent. The test against last keeps hurtLevelShow_ within the list even when hurtLevel_
// is one past it.
void BossBar::step() {
    const int64_t last = static_cast<int64_t>(tiers_.size());
    if (n_.level) n_.level->setString(std::to_string(std::max<int64_t>(0, hurtLevelShow_ - 1)));
    if (hurtLevel_ > hurtLevelShow_ && hurtLevelShow_ < last) {
        hurtproShow_ = 100;
        // The callback captures this, so the BossBar has to outlive the action running on the slow
        // bar.
        runBars(100, [this] {
            ++hurtLevelShow_;
            if (n_.fast) n_.fast->setPercent(0);
            if (n_.slow) n_.slow->setPercent(0);
            hurtproShow_ = 0;
            changeChest();
            step();
        });
        return;
    }
    // The percent is measured within the tier, not from zero. With thresholds 100 and 300 and 150
    // damage, tier 2 shows floor(50 / 200 * 100) = 25. Testing cur <= from first also avoids
    // dividing by zero.
    const int64_t cur = thr(hurtLevelShow_);
    const int64_t from = hurtLevelShow_ >= 2 ? thr(hurtLevelShow_ - 1) : 0;
    // Past the last threshold, and on a repeated one, the tier is full.
    if (hurt_ >= cur || cur <= from)
        hurtproShow_ = 100;
    else
        hurtproShow_ = static_cast<int64_t>(
            std::floor(static_cast<double>(hurt_ - from) / static_cast<double>(cur - from) * 100.0));
    runBars(static_cast<float>(hurtproShow_), {});
}

// Runs only when a climb enters a new tier. One animation plays once, then p loops: for picId
// 310121, p is 2 and the first is 102, or 101 when a different chest was shown before.
void BossBar::changeChest() {
    if (!n_.chest || hurtLevelShow_ < 1 || hurtLevelShow_ > static_cast<int64_t>(tiers_.size())) return;
    const int64_t p = tiers_[hurtLevelShow_ - 1].picId - kChestPicBase;
    const int64_t first = chestPic_ && *chestPic_ != p ? p + 99 : p + 100;
    n_.chest->setAnimation(0, std::to_string(first), false);
    n_.chest->addAnimation(0, std::to_string(p), true);
    chestPic_ = p;
}

// While the bar moves, the label shows the damage its percent stands for, and the exact total once
// it settles. With thresholds 100 and 300 and 150 damage, a slow bar at 10 in tier 2 reads
// 120/300, and at 25 reads 150/300. The hurtLevel_ test keeps a tier still being climbed from
// showing the total too early.
void BossBar::refreshShow() {
    if (tiers_.empty() || !n_.label) return;
    const double per = n_.slow ? n_.slow->getPercent() : static_cast<double>(hurtproShow_);
    const int64_t t = hurtLevelShow_;
    const int64_t last = static_cast<int64_t>(tiers_.size());
    // At the last tier the damage past its threshold still counts as settled there.
    const bool settled = static_cast<int64_t>(std::floor(per)) == hurtproShow_ &&
                         (hurtLevel_ == t || (t == last && hurtLevel_ > last));
    int64_t n = hurt_;
    if (!settled) {
        n = t <= 1 ? static_cast<int64_t>(std::floor(per / 100.0 * static_cast<double>(thr(1))))
                   : static_cast<int64_t>(std::floor(per / 100.0 * static_cast<double>(thr(t) - thr(t - 1)) +
                                                     static_cast<double>(thr(t - 1))));
    }
    n_.label->setString(std::to_string(n) + "/" + std::to_string(thr(t)));
}

}  // namespace zq
