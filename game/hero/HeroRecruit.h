#pragma once
// Whether a summon can be paid with the chosen means and whether its heroes fit, for the summon screens,
// the choose-one card's popup and the city's summon dot. Pure over the store, the published prices and
// the friend-point count.

#include <cstdint>

#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"
#include "game/rules/HeroCounts.h"

namespace zq {

// The capacity first when testCapacity (a ten-draw gets 9 extra places, so it needs one free place), then
// the price of the type: basic tickets or diamonds, faction cards, summon points (one draw only), friend
// points, the choose-one card. A diamond or friend-point shortfall names the price in `costs`. A price
// that could not be read refuses that means with KD_ERROR_DEFAULT: it is never free.
RecruitCheck isCanRecruit(const RuleContext& ctx, RecruitType type, int64_t method,
                          int64_t counts = Recruit_Num1, bool testCapacity = true);

// recruit.recruit_point, 0 without that record.
int64_t getRecruitPoint(dataMgr& store);

}  // namespace zq
