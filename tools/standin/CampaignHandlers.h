#pragma once
// The campaign's answers (stage fights, idle rewards); other features read the cleared stage through
// clearedNodeOf (WorldViews.h).

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerCampaignHandlers(HandlerTable& table);
Reply onBlockAction(HandlerContext& ctx, const nlohmann::json& request);
// The login's campaign record: the stored one with today's quick idle uses, none once the day they were
// counted on has ended, and without that day, this server's to keep. The player must hold one.
nlohmann::json loginBlock(HandlerContext& ctx, nlohmann::json& player);

}  // namespace standin
