/*
 * Answers each red dot with yes or no, or picks the dotted heroes of a list, from the store and
 * the configuration tables reached through ctx. The star-up dots build on each other: the one for
 * a hero code asks the one for a single hero, which runs the recipe test with that hero left out.
 * The training dots combine slot counts, trainee records and per-slot settings, while the low-star
 * count is kept in ctx.views between writes to my_hero.
 */
#include "game/hero/HeroRedDots.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "game/core/ValueLists.h"
#include "game/data/DataViews.h"
#include "game/data/NewHeroMarks.h"
#include "game/hero/HeroRecruit.h"
#include "game/hero/HeroStarUp.h"
#include "game/hero/HeroTrain.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/HeroSort.h"

namespace zq {

bool isShowRedPointLvMore15(const RuleContext& ctx) {
    // Asked at every decompose opening and city dot check: the count walks every own hero, so it is kept
    // until the heroes are written to.
    const int64_t count = *ctx.views.get<int64_t>("hero.lowStarHeroCount", {"my_hero"}, [&] {
        int64_t n = 0;
        forEachHero(ctx.store, [&](const HeroView& hero) {
            // A hero whose tier has no configuration row is not counted.
            const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
            if (row && row->Star < 3) ++n;
        });
        return n;
    });
    return count >= kSpareHeroCount;
}

bool isShowRecruPoint(const RuleContext& ctx, bool alreadyShown) {
    if (alreadyShown) return false;
    const int64_t item = num(RecruitMethod::RecruitMethodItem);
    // Diamonds never light the dot: only what the bag holds for one draw, capacity aside.
    return isCanRecruit(ctx, RecruitType::RecruitTypeAdv, item, Recruit_Num1, false).allowed ||
           isCanRecruit(ctx, RecruitType::RecruitTypeFriendPoint, item, Recruit_Num1, false).allowed ||
           isCanRecruit(ctx, RecruitType::RecruitTypeBas, item, Recruit_Num1, false).allowed;
}

// needTable is also an output: the fill resets haveNum, isHave and seqnoTable of each entry and
// writes them anew.
bool isShowRedPointComposeByNeedTable(const RuleContext& ctx, std::vector<HeroNeed>& needTable) {
    return isHaveHeroByTable(ctx, needTable);
}

bool isShowRedPointStarUp_hero(const RuleContext& ctx, int64_t seqno) {
    const std::optional<HeroView> hero = findHero(ctx.store, seqno);
    // Asked at every redraw: a tier without a recipe is the top of its line, not a fault worth a log line.
    if (!hero || !ctx.cfg.get_t_kd_cfg_hero_fuse_by(hero->gid())) return false;
    // The hero being raised is ignored so that it can't count as its own material; locked heroes
    // do count, as the lock state is not considered.
    return isCanStarUp_hero(ctx, hero->gid(),
                            HeroNeedOptions{.isConsiderLockState = false, .ignoreList = {seqno}});
}

bool isShowRedPointCompose_hero(const RuleContext& ctx, int64_t code) {
    bool lit = false;
    forEachHero(ctx.store, [&](const HeroView& hero) {
        // The walk is not broken off, so once one hero lights the dot the rest are passed over
        // without a recipe test.
        if (lit) return;
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
        if (row && row->Code == code) lit = isShowRedPointStarUp_hero(ctx, hero.seqno());
    });
    return lit;
}

bool isShowHeroTrainRed(const RuleContext& ctx, UserSettings& settings) {
    // A slot count beyond what the price table sells names no real slot.
    const int64_t sold = static_cast<int64_t>(ctx.cfg.t_kd_cfg_train_slot().size());
    // With 32 slots stored and 30 rows in the price table, slots 1 to 30 are looked at.
    const int64_t slots = std::min(ctx.store.get("heroTrain", "slots").asInt(0), sold);
    const Value trainees = ctx.store.get("heroTrainee");
    for (int64_t slot = 1; slot <= slots; ++slot) {
        // An unset slot reads as 0 and is skipped, so only slots marked 1 can light the dot.
        if (settings.getIntegerForKey("heroTrain_slot_" + std::to_string(slot), 0) != 1) continue;
        const Value record = trainees.isTable() ? trainees.get(slot) : Value();
        if (!record.isTable()) return true;
        // Strictly before now: a cooldown that ends exactly now does not light the dot yet.
        if (record.getInt("uuid", 0) == 0 && record.getNumber("expired", 0) < ctx.now()) return true;
    }
    return false;
}

bool isShowHeroTrainNewRed(const RuleContext& ctx) {
    if (ctx.store.get("heroTrain", "slots").asInt(0) >= kHeroTrainMaxSlots) return false;
    std::optional<Gift> cost = getHeroTrainUnLockNextSlotCost(ctx);
    if (!cost) return false;
    return checkGift(ctx, *cost).isFull;
}

std::vector<int64_t> heroListHeroesWithDot(const RuleContext& ctx, const std::vector<int64_t>& seqnos) {
    std::vector<int64_t> dotted;
    if (seqnos.empty()) return dotted;
    const std::shared_ptr<const SpareEquipView> spares = spareEquipView(ctx);
    for (int64_t seqno : seqnos)
        if (spares->autoEquip(seqno).can) dotted.push_back(seqno);
    return dotted;
}

bool isShowRedPoint_hero_gain_bonused(const RuleContext& ctx) {
    const std::vector<int64_t> gained = gainedHeroCodes(ctx.store);
    std::set<int64_t> taken;
    for (const Value& code : valuesOf(ctx.store.get("hero_gain_bonused"))) taken.insert(code.asInt());
    const std::vector<Value> bonused = valuesOf(ctx.store.get("hero_gain_bonused"));
    if (gained.size() == bonused.size()) return false;
    // Example: two untaken codes, one of them a one-star hero, give 1 != 2 and light the dot; if
    // both are one-star, 2 == 2 leaves it dark. A code without a gallery or hero row raises only
    // untaken, so it lights the dot too.
    int64_t untaken = 0;
    int64_t oneStar = 0;
    for (int64_t code : gained) {
        if (taken.contains(code)) continue;
        ++untaken;
        for (const auto& row : ctx.cfg.t_kd_cfg_gallery()) {
            if (row.Code != code) continue;
            const auto* hero = ctx.cfg.get_t_kd_cfg_hero_by(row.HeroId);
            if (hero && hero->Star == 1) ++oneStar;
            break;
        }
    }
    return oneStar != untaken;
}

}  // namespace zq
