#pragma once
// The hero rules' red dots that the city's buildings ask: spare low heroes, a summon the bag can pay, and
// the training base's free or affordable slots. Each is computed from the store at every call.

#include <cstdint>

#include "game/data/RuleContext.h"

namespace zq {

class UserSettings;

// 15 or more own heroes whose tier is below 3 stars.
bool isShowRedPointLvMore15(const RuleContext& ctx);
inline constexpr int64_t kSpareHeroCount = 15;

// Never while alreadyShown; else one draw paid from the bag fits the hero capacity and is held: a summon
// item of the advanced pool, else the friend points of one friend-point draw, else a basic summon item.
bool isShowRecruPoint(const RuleContext& ctx, bool alreadyShown = false);

// Some open training slot i is marked "1" under the per-user setting "heroTrain_slot_<i>" and holds no
// trainee, or a record without a hero whose cooldown ended before now.
bool isShowHeroTrainRed(const RuleContext& ctx, UserSettings& settings);
// Fewer than kHeroTrainMaxSlots slots are open and the next slot's coin price is held in full.
bool isShowHeroTrainNewRed(const RuleContext& ctx);
inline constexpr int64_t kHeroTrainMaxSlots = 30;

}  // namespace zq
