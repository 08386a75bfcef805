/*
 * Prices hero level-ups and checks whether a hero may reach a target level. Costs come from the
 * level table through heroLevelUpCost, and holdings from the item counts in the store.
 * isCanLevelUp_hero ties the parts together: it reads the gate's required level from the table,
 * compares it with the trainers or with the whole hero bag, and looks at the costs last and only
 * on request. Missing rows and missing heroes end in a refusal or an empty result, not in a
 * level-up.
 */
#include "game/hero/HeroLevelUp.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/data/DataViews.h"
#include "game/hero/HeroTrain.h"
#include "game/rules/FuncUnlock.h"

namespace zq {

namespace {

struct Held {
    int64_t exp = 0, gold = 0, dust = 0;
};

Held heldOf(dataMgr& store) {
    return Held{.exp = getItemNum(store, num(ItemId::ItemId_Exp)),
                .gold = getItemNum(store, num(ItemId::ItemId_Gold)),
                .dust = getItemNum(store, num(ItemId::ItemId_1003))};
}

// The first of experience, gold, dust held below its cost, in that order.
std::optional<KdError> shortfall(const Held& have, const HeroLevelCost& need) {
    if (have.exp < need.exp) return KdError::KD_ERROR_NOT_ENOUGH_EXP;
    if (have.gold < need.gold) return KdError::KD_ERROR_NOT_ENOUGH_GOLD;
    if (have.dust < need.dust) return KdError::KD_ERROR_NOT_ENOUGH_DUST;
    return std::nullopt;
}

}  // namespace

std::optional<HeroLevelCost> getHeroLevelUpNeed(const RuleContext& ctx, int64_t level) {
    return heroLevelUpCost(ctx.cfg, ctx.log, level, level + 1);
}

LevelUpNeed getNeedLevelUp_hero(const RuleContext& ctx, int64_t seqno, std::optional<int64_t> level) {
    LevelUpNeed out;
    // What is held is filled in first, so the early returns below still report it beside a need of
    // 0.
    const Held have = heldOf(ctx.store);
    out.haveExp = have.exp;
    out.haveGold = have.gold;
    out.haveDust = have.dust;
    // The hero is looked up only when no level is given; with an explicit level, seqno is not
    // used.
    if (!level) {
        const auto hero = findHero(ctx.store, seqno);
        if (!hero) return out;
        level = hero->level();
    }
    const auto need = getHeroLevelUpNeed(ctx, *level);
    if (!need) return out;
    out.needExp = need->exp;
    out.needGold = need->gold;
    out.needDust = need->dust;
    const auto missing = shortfall(have, *need);
    out.isHave = !missing;
    out.errorCode = missing.value_or(KdError::KD_ERROR_NONE);
    return out;
}

int64_t getHeroTrainerMinLevel(const RuleContext& ctx) {
    if (!isUnlock_FuncType(ctx, FuncType::FuncType_HeroTrain)) return -1;
    const Value trainers = ctx.store.get("heroTrainer");
    if (!trainers.isTable() || trainers.size() == 0) return -1;
    std::vector<int64_t> seqnos;
    for (auto [slot, trainer] : *trainers.table())
        if (trainer.isTable() && trainer.getInt("uuid", 0) != 0) seqnos.push_back(trainer.getInt("uuid"));
    // Filled slots are counted before the heroes are looked up, so a trainer who is not held still
    // counts towards the five. The answer 1 keeps the gate active, unlike -1, and fails wherever
    // LimitLv is above 1.
    if (static_cast<int64_t>(seqnos.size()) < kHeroLevelGateHeroes) return 1;
    int64_t lowest = -1;
    for (int64_t seqno : seqnos) {
        const auto hero = findHero(ctx.store, seqno);
        if (!hero) {
            ctx.log.debug(fmt::format("heroTrainer: trainer {} is no held hero, passed over", seqno));
            continue;
        }
        // A negative value means no level has been taken yet. If no trainer is found it stays -1,
        // which callers read as no trainer gate.
        lowest = lowest < 0 ? hero->level() : std::min(lowest, hero->level());
    }
    return lowest;
}

std::optional<int64_t> getNeedHeroTrainerMinLevelByLevel(const RuleContext& ctx, int64_t level) {
    const auto* row = ctx.cfg.get_t_kd_cfg_hero_level_by(level);
    if (!row) {
        ctx.log.error(
            fmt::format("config t_kd_cfg_hero_level: no row for level {}; its gate is unknown", level));
        return std::nullopt;
    }
    return row->LimitLv;
}

std::optional<int64_t> getNeedHeroTrainerMinLevel(const RuleContext& ctx, int64_t seqno) {
    const auto hero = findHero(ctx.store, seqno);
    if (!hero) return std::nullopt;
    // For a rise by one level this is the row isCanLevelUp_hero checks, since its target - 1 is
    // then the hero's own level.
    return getNeedHeroTrainerMinLevelByLevel(ctx, hero->level());
}

std::pair<bool, KdError> isCanLevelUp_hero(const RuleContext& ctx, int64_t seqno, bool isConsiderOther,
                                           std::optional<int64_t> to_level) {
    constexpr std::pair<bool, KdError> kRefused{false, KdError::KD_ERROR_DEFAULT};
    const auto hero = findHero(ctx.store, seqno);
    if (!hero) return kRefused;
    const int64_t level = hero->level();
    const int64_t target = to_level.value_or(level + 1);

    // Comes before the tier and gate checks, so a trainee gets this code even when it also stands
    // at its cap.
    if (isHeroTrainStudent(ctx, seqno)) return {false, KdError::KD_ERROR_HERO_IN_TRAIN};

    const auto* tier = heroRow(ctx.cfg, ctx.log, hero->gid());
    if (!tier) return kRefused;
    // The target may equal MaxLev. Beyond it the code depends on the tier and the present level:
    // no next hero means the final cap, and otherwise a level of 240 or more is told apart from a
    // lower tier cap.
    if (target > tier->MaxLev) {
        if (tier->NextHero == 0) return {false, KdError::KD_ERROR_ALREDAY_MAX_LEVEL};
        return {false, level >= kHeroTopLevel ? KdError::KD_ERROR_ALREDAY_STAR_MAX_LEVEL
                                              : KdError::KD_ERROR_ALREDAY_CUR_STAR_MAX_LEVEL};
    }

    // The gate asks for the level of the last step being left.
    const auto need = getNeedHeroTrainerMinLevelByLevel(ctx, target - 1);
    // This row is needed even for targets the gate lets through, so a missing one refuses low
    // levels too.
    if (!need) return kRefused;
    const int64_t trainers = getHeroTrainerMinLevel(ctx);
    if (trainers == -1) {
        // A target of 79 passes here without counting heroes; a target of 80 needs five heroes at
        // the LimitLv of row 79.
        if (target > kHeroLevelGateFrom) {
            std::vector<int64_t> levels;
            forEachHero(ctx.store, [&](const HeroView& h) { levels.push_back(h.level()); });
            std::sort(levels.begin(), levels.end(), std::greater<>());
            // Index 4 in descending order is the fifth-highest level; if it meets the need, so do
            // the four before it. The hero being raised is not left out of the count.
            const auto fifth = static_cast<size_t>(kHeroLevelGateHeroes - 1);
            if (levels.size() <= fifth || levels[fifth] < *need)
                return {false, KdError::KD_ERROR_HERO_MIN_LEVEL};
        }
    } else if (trainers < *need) {
        return {false, KdError::KD_ERROR_HERO_TRAINER_MIN_LEVEL};
    }

    if (isConsiderOther) {
        // Covers the whole rise: from 10 to 13 the three steps are priced together, so stock for
        // the first step alone is not enough.
        const auto cost = heroLevelUpCost(ctx.cfg, ctx.log, level, target);
        if (!cost) return kRefused;
        if (const auto missing = shortfall(heldOf(ctx.store), *cost)) return {false, *missing};
    }
    return {true, KdError::KD_ERROR_NONE};
}

}  // namespace zq
