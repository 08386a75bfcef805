#pragma once
// The training base as other rules ask about it: whether a hero is a trainee, and the three prices (the
// next trainee slot in training coins or in diamonds, ending a slot's cooldown).
//
// A price that cannot be read is none, never 0: a slot beyond the cost table is not for sale.

#include <cstdint>
#include <optional>

#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

// True when some trainee slot holds the hero; never for 0.
bool isHeroTrainStudent(const RuleContext& ctx, int64_t seqno);

// {item, training coin, cost} of slot heroTrain.slots + 1; none (logged) past the cost table.
std::optional<Gift> getHeroTrainUnLockNextSlotCost(const RuleContext& ctx);
// {cost type, 0, price} of slot heroTrain.slots + 1 from the diamond list, 800 past its end; none when the
// price row cannot be read.
std::optional<Gift> getHeroTrainUnLockNextSlotCostGold(const RuleContext& ctx);
// {cost type, 0, price} to end a slot's cooldown; none when the price row cannot be read.
std::optional<Gift> getResetHeroTrainSlotTimeCost(const RuleContext& ctx);

}  // namespace zq
