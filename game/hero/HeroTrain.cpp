/*
 * Looks for a hero among the trainee records and prices the next slot or a cooldown reset, both
 * slot prices starting from the same openSlots count.
 */
#include "game/hero/HeroTrain.h"

#include <algorithm>

#include "game/config/HeroTrainCfg.h"
#include "game/config/PriceCfg.h"

namespace zq {

namespace {

// A negative stored count is raised to 0, so pricing never starts before the first slot.
int64_t openSlots(const RuleContext& ctx) {
    return std::max<int64_t>(ctx.store.get("heroTrain", "slots").asInt(0), 0);
}

}  // namespace

bool isHeroTrainStudent(const RuleContext& ctx, int64_t seqno) {
    // A trainee record without a uuid reads as 0 below and would otherwise match.
    if (seqno == 0) return false;
    const Value trainees = ctx.store.get("heroTrainee");
    for (auto [slot, trainee] : *trainees.table())
        if (trainee.isTable() && trainee.getInt("uuid", 0) == seqno) return true;
    return false;
}

std::optional<Gift> getHeroTrainUnLockNextSlotCost(const RuleContext& ctx) {
    return nextTrainSlotCost(ctx.cfg, ctx.log, openSlots(ctx));
}

std::optional<Gift> getHeroTrainUnLockNextSlotCostGold(const RuleContext& ctx) {
    const PriceCfg& prices = ctx.prices;
    const auto price = prices.trainSlotPrice(openSlots(ctx));
    if (!price) return std::nullopt;
    return prices.costOf(PriceKind::TrainSlotUnlock, *price);
}

std::optional<Gift> getResetHeroTrainSlotTimeCost(const RuleContext& ctx) {
    const PriceCfg& prices = ctx.prices;
    const auto price = prices.firstOfFirst(PriceKind::TrainSlotTimerReset);
    if (!price) return std::nullopt;
    return prices.costOf(PriceKind::TrainSlotTimerReset, *price);
}

}  // namespace zq
