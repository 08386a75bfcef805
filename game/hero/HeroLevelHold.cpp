/*
 * Simulates how far a hero's level may run ahead on the client and decides what a single level-up
 * attempt does. The hold simulation pays for levels one at a time from its own copy of the stock,
 * and yields the hold limit and the quick target. The attempt planner puts the shown level to
 * isCanLevelUp_hero and turns the answer into a confirmation, a request or a refusal, whose code
 * levelUpRefusal can then put into words. Sending and showing are left to the caller.
 */
#include "game/hero/HeroLevelHold.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "game/config/HeroCfg.h"
#include "game/data/DataViews.h"
#include "game/hero/HeroLevelUp.h"

namespace zq {

namespace {

bool covers(const LevelStock& have, const HeroLevelCost& need) {
    return have.exp >= need.exp && have.gold >= need.gold && have.dust >= need.dust;
}

void spend(LevelStock& have, const HeroLevelCost& need) {
    have.exp -= need.exp;
    have.gold -= need.gold;
    have.dust -= need.dust;
}

// The levels of the heroes in the trainer slots, highest first.
std::vector<int64_t> trainerLevels(const RuleContext& ctx) {
    std::vector<int64_t> levels;
    const Value trainers = ctx.store.get("heroTrainer");
    if (!trainers.isTable()) return levels;
    for (auto [slot, trainer] : *trainers.table()) {
        // A uuid of 0 is an empty slot. Trainers that findHero does not find are dropped too, so
        // the list can be shorter than the number of slots and its size must be checked before
        // indexing.
        if (!trainer.isTable() || trainer.getInt("uuid", 0) == 0) continue;
        if (const auto hero = findHero(ctx.store, trainer.getInt("uuid"))) levels.push_back(hero->level());
    }
    std::sort(levels.begin(), levels.end(), std::greater<>());
    return levels;
}

}  // namespace

LevelStock heldLevelStock(const RuleContext& ctx) {
    return LevelStock{.exp = getItemNum(ctx.store, num(ItemId::ItemId_Exp)),
                      .gold = getItemNum(ctx.store, num(ItemId::ItemId_Gold)),
                      .dust = getItemNum(ctx.store, num(ItemId::ItemId_1003))};
}

HoldTargets getLevelUpHoldTargets(const RuleContext& ctx, int64_t seqno, int64_t showLevel, LevelStock stock,
                                  bool tutorialCap) {
    HoldTargets out;
    const auto hero = findHero(ctx.store, seqno);
    if (!hero) return out;
    const auto* tier = heroRow(ctx.cfg, ctx.log, hero->gid());
    if (!tier) return out;
    const int64_t maxLev = tier->MaxLev;
    const int64_t holdCap = tutorialCap ? kHeroTutorialHoldCap : maxLev;
    const int64_t trainers = getHeroTrainerMinLevel(ctx);

    // r is the level the hold has reached; quick stays empty until the trainer gate stops r and
    // sends the quick target on alone.
    int64_t r = showLevel;
    std::optional<int64_t> quick;
    bool secondPhase = false;
    bool unpriced = false;
    for (;;) {
        const auto cost = getHeroLevelUpNeed(ctx, r);
        if (!cost) {
            unpriced = true;
            break;
        }
        // A trainer level of -1 means there is no trainer gate to apply, so the second phase never
        // starts.
        if (!secondPhase && trainers != -1) {
            const auto limit = getNeedHeroTrainerMinLevelByLevel(ctx, r);
            if (limit && trainers < *limit) {
                quick = r;
                secondPhase = true;
                // Goes round again with r unchanged and nothing spent, so this level is paid for
                // once, in the second phase.
                continue;
            }
        }
        // With 250 experience, steps of 100 each and a shown level of 10, r rises to 11 and 12,
        // then the remaining 50 fails here and the hold ends at 12.
        if (!covers(stock, *cost)) break;
        spend(stock, *cost);
        if (!secondPhase) {
            // Tested before the rise, so a run that starts at or below the cap ends on it and not
            // above.
            if (r + 1 > holdCap) break;
            ++r;
        } else {
            // r stays, so every further level is priced at the cost of leaving r.
            if (*quick + 1 > maxLev) break;
            ++*quick;
        }
    }
    out.targetMaxLevel = r;
    if (unpriced) return out;
    if (!secondPhase) quick = r;

    const std::vector<int64_t> levels = trainerLevels(ctx);
    // Sorted highest first, so trainers at 90, 80, 70, 60 and 50 lower a quick target of 75 to 60.
    // With fewer than four levels nothing is lowered.
    if (levels.size() >= 4 && levels[3] < *quick) quick = levels[3];
    // Integer division rounds down: 47 becomes 40. From a shown level of 20 that is offered, as 40
    // >= 40; from 21 it is not, as 41 would be needed.
    const int64_t rounded = *quick / kQuickLevelStep * kQuickLevelStep;
    if (rounded >= showLevel + kQuickLevelStep) out.targetLevel = rounded;
    return out;
}

LevelUpPlan planLevelUpAttempt(const RuleContext& ctx, int64_t seqno, LevelUpAttempt mode, int64_t showLevel,
                               int64_t showDust) {
    LevelUpPlan plan;
    const auto hero = findHero(ctx.store, seqno);
    if (!hero) return plan;
    const int64_t stored = hero->level();
    std::optional<int64_t> target;
    // Left empty when the page has not run ahead; isCanLevelUp_hero then checks the stored level +
    // 1.
    if (showLevel > stored) target = showLevel;

    const auto [ok, code] = isCanLevelUp_hero(ctx, seqno, true, target);
    const auto leaving = getHeroLevelUpNeed(ctx, stored);
    const bool dustStep = leaving && leaving->dust > 0;
    // A release asks for confirmation only if the level-up is allowed, while DustLevel asks even
    // when the check failed. Both depend on the step out of the stored level costing dust, not the
    // shown one.
    if (((mode == LevelUpAttempt::Released && ok) || mode == LevelUpAttempt::DustLevel) && dustStep) {
        plan.action = LevelUpPlan::Action::ConfirmDust;
        return plan;
    }
    if (mode == LevelUpAttempt::BeforeDust && ok) target = showLevel + 1;
    if (ok) {
        plan.action = LevelUpPlan::Action::Send;
        plan.target = target;
        // Both forms of a rise to 5 count: an explicit target of 5, or no target with the hero
        // stored at 4. An empty target never equals the cap.
        plan.withProgress = target == kHeroTutorialHoldCap || (!target && stored == kHeroTutorialHoldCap - 1);
        return plan;
    }
    plan.code = code;
    if (code == KdError::KD_ERROR_NOT_ENOUGH_DUST) {
        const auto shown = getHeroLevelUpNeed(ctx, showLevel);
        plan.dustTrigger = shown && shown->dust > 0 && shown->dust > showDust;
    }
    return plan;
}

std::optional<std::string> levelUpRefusal(const RuleContext& rules, KdError code, int64_t seqno) {
    const std::string limit = std::to_string(getNeedHeroTrainerMinLevel(rules, seqno).value_or(0));
    switch (code) {
        case KdError::KD_ERROR_NOT_ENOUGH_GOLD:
            return rules.text.lan("美金不足");
        case KdError::KD_ERROR_NOT_ENOUGH_EXP:
            return rules.text.lan("经验不足");
        case KdError::KD_ERROR_NOT_ENOUGH_DUST:
            return rules.text.lan("威慑值不足");
        case KdError::KD_ERROR_HERO_TRAINER_MIN_LEVEL:
            return rules.text.lan("特训教官需均达到{1}级", {Value(limit)});
        case KdError::KD_ERROR_HERO_IN_TRAIN:
            return rules.text.lan("头目在特训，不能升级");
        case KdError::KD_ERROR_HERO_MIN_LEVEL:
            return rules.text.lan("至少拥有5个等级均达{1}级的头目", {Value(limit)});
        default:
            return std::nullopt;
    }
}

}  // namespace zq
