#pragma once
// The login's answers (login, keep-alive, accounts, profile, the client's log lines).

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerLoginHandlers(HandlerTable& table);
Reply onUserLogin(HandlerContext& ctx, const nlohmann::json& request);
Reply onClientKeepAlive(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetAccountRoles(HandlerContext& ctx, const nlohmann::json& request);

void registerLoginProfileHandlers(HandlerTable& table);
Reply onUserRename(HandlerContext& ctx, const nlohmann::json& request);
Reply onGiftCode(HandlerContext& ctx, const nlohmann::json& request);
Reply onSetUserOption(HandlerContext& ctx, const nlohmann::json& request);

void registerLoginReportHandlers(HandlerTable& table);
Reply onClientLog(HandlerContext& ctx, const nlohmann::json& request);

}  // namespace standin
