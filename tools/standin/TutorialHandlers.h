#pragma once
// The tutorial's answer and the progress every action that carries key_value saves.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerTutorialHandlers(HandlerTable& table);
Reply onUserKeyValue(HandlerContext& ctx, const nlohmann::json& request);

// Tutorial progress: the save every action that carries key_value makes once it succeeded.
void saveActionKeyValues(HandlerContext& ctx, const nlohmann::json& request);
// An action whose request may carry the tutorial progress: saved only when the action succeeded.
template <Handler H>
Reply withKeyValues(HandlerContext& ctx, const nlohmann::json& request) {
    Reply reply = H(ctx, request);
    if (reply.result == result::kOk) saveActionKeyValues(ctx, request);
    return reply;
}

}  // namespace standin
