#pragma once
// The battle's answers (team line-ups, hero trials).

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerBattleHandlers(HandlerTable& table);
Reply onHeroTrial(HandlerContext& ctx, const nlohmann::json& request);

Reply onTeamSet(HandlerContext& ctx, const nlohmann::json& request);

}  // namespace standin
