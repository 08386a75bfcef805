#include "game/hero/HeroRedDots.h"

#include <string>

#include "game/data/DataViews.h"
#include "game/data/NewHeroMarks.h"
#include "game/hero/HeroCounts.h"
#include "game/hero/HeroTrain.h"
#include "game/popups/GiftOps.h"

namespace zq {

bool isShowRedPointLvMore15(const RuleContext& ctx) {
    int64_t count = 0;
    forEachHero(ctx.store, [&](const HeroView& hero) {
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
        if (row && row->Star < 3) ++count;
    });
    return count >= kSpareHeroCount;
}

bool isShowRecruPoint(const RuleContext& ctx, bool alreadyShown) {
    if (alreadyShown) return false;
    if (!isCanGetNewHero(ctx.store, Recruit_Num1)) return false;
    if (getItemNum(ctx.store, num(ItemId::ItemId_HeroRecruit2)) >= 1) return true;
    const auto pointCost = ctx.prices.published().RecruitTypeFriendPoint_Num1_PointCost;
    if (pointCost && *pointCost > 0 && ctx.friendPoint && ctx.friendPoint() >= *pointCost) return true;
    return getItemNum(ctx.store, num(ItemId::ItemId_HeroRecruit1)) >= 1;
}

bool isShowHeroTrainRed(const RuleContext& ctx, UserSettings& settings) {
    const int64_t slots = ctx.store.get("heroTrain", "slots").asInt(0);
    const Value trainees = ctx.store.get("heroTrainee");
    for (int64_t slot = 1; slot <= slots; ++slot) {
        if (settings.getStringForKey("heroTrain_slot_" + std::to_string(slot), "") != "1") continue;
        const Value record = trainees.isTable() ? trainees.get(slot) : Value();
        if (!record.isTable()) return true;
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

}  // namespace zq
