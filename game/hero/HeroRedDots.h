#pragma once
// The hero rules' red dots that the city's buildings ask: spare low heroes, a summon the bag can pay, and
// the training base's free or affordable slots. Each is computed from the store at every call.

#include <cstdint>
#include <vector>

#include "game/data/RuleContext.h"
#include "game/hero/HeroStarUp.h"

namespace zq {

class UserSettings;

// 15 or more own heroes whose tier is below 3 stars.
bool isShowRedPointLvMore15(const RuleContext& ctx);
inline constexpr int64_t kSpareHeroCount = 15;

// Never while alreadyShown (the summon screen was opened since the last drop); else one draw payable
// without diamonds, capacity not tested: a faction card, else friend points, else a basic ticket.
bool isShowRecruPoint(const RuleContext& ctx, bool alreadyShown = false);

// The recipe coverage of isHaveHeroByTable, as a dot.
bool isShowRedPointComposeByNeedTable(const RuleContext& ctx, std::vector<HeroNeed>& needTable);

// The held hero of that seqno can be raised now: its tier has a recipe that the other held heroes cover
// (the star-up screen's own readiness test). A top tier, having no recipe, never lights it.
bool isShowRedPointStarUp_hero(const RuleContext& ctx, int64_t seqno);
// Some held hero of that hero code (any tier) lights isShowRedPointStarUp_hero.
bool isShowRedPointCompose_hero(const RuleContext& ctx, int64_t code);

// Some open training slot i is marked "1" under the per-user setting "heroTrain_slot_<i>" and holds no
// trainee, or a record without a hero whose cooldown ended before now.
bool isShowHeroTrainRed(const RuleContext& ctx, UserSettings& settings);
// Fewer than kHeroTrainMaxSlots slots are open and the next slot's coin price is held in full.
bool isShowHeroTrainNewRed(const RuleContext& ctx);
inline constexpr int64_t kHeroTrainMaxSlots = 30;

// The hero tab's dots: of `seqnos`, those whose hero-list dot shows, in their order, from one walk of the
// spare pieces; and the gallery's, a gained hero other than a one-star one whose story reward is untaken.
std::vector<int64_t> heroListHeroesWithDot(const RuleContext& ctx, const std::vector<int64_t>& seqnos);
bool isShowRedPoint_hero_gain_bonused(const RuleContext& ctx);

}  // namespace zq
