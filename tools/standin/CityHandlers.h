#pragma once
// The city's answers (faction bonds, tech, faction bosses) and its login pushes.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerCityHandlers(HandlerTable& table);
Reply onKingdomPlusAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onKingdomTechAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onKingdomBossAction(HandlerContext& ctx, const nlohmann::json& request);

// What the login announces after its reply: the fetters and the open functions' season tip events.
// The championship's "NtfTipsEvent" reason 2 for the player, when the championship is open to them.
std::optional<std::pair<std::string, nlohmann::json>> championshipTipPush(HandlerContext& ctx,
                                                                          const nlohmann::json& player);
std::vector<std::pair<std::string, nlohmann::json>> kingdomLoginPushes(HandlerContext& ctx,
                                                                       const nlohmann::json& player);

}  // namespace standin
