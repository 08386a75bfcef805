#pragma once
// The tower's answers.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerTowerHandlers(HandlerTable& table);
Reply onTowerAction(HandlerContext& ctx, const nlohmann::json& request);

}  // namespace standin
