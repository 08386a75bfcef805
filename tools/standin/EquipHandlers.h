#pragma once
// The equipment's and the bag's answers.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerEquipHandlers(HandlerTable& table);
Reply onHeroExchangeEquip(HandlerContext& ctx, const nlohmann::json& request);
Reply onItemSell(HandlerContext& ctx, const nlohmann::json& request);
Reply onEquipUpgrade(HandlerContext& ctx, const nlohmann::json& request);

void registerEquipItemHandlers(HandlerTable& table);
Reply onItemUse(HandlerContext& ctx, const nlohmann::json& request);

}  // namespace standin
