#pragma once
// The campaign's answers (stage fights, idle rewards) and the cleared stage other features read.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerCampaignHandlers(HandlerTable& table);
Reply onBlockAction(HandlerContext& ctx, const nlohmann::json& request);

// The last stage node the player cleared (block.clr_node), 0 for none.
inline std::int64_t clearedNode(const nlohmann::json& player) {
    return jsonInt(player.value("block", nlohmann::json::object()).value("clr_node", nlohmann::json()), 0);
}

}  // namespace standin
