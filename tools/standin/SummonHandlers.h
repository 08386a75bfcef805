#pragma once
// The summon's answers (draws, wishes) and the camps other features draw from.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerSummonHandlers(HandlerTable& table);
Reply onHeroWishAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroRecruit(HandlerContext& ctx, const nlohmann::json& request);

// The four summonable camps of heroes, by code (the ones recruiting and dispatch missions draw).
inline constexpr std::array<std::int64_t, 4> kSummonableCamps = {1, 2, 4, 8};
// The heroes a player may hold before it buys capacity packs (recruit.hero_capacity grows from it).
inline constexpr std::int64_t kHeroBaseCapacity = 80;
// ReqHeroRecruit: the draws, the camp pool, action 7 buys hero capacity, 8 and 9 the automatic dismissal.
inline constexpr std::int64_t kRecruitBuyCapacity = 7;

}  // namespace standin
