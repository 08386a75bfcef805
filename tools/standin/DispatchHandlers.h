#pragma once
// The dispatch board's answers, its part of the login reply and the lenders other features read.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerDispatchHandlers(HandlerTable& table);
Reply onTaskDispatchAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onTaskDispatchHeroAction(HandlerContext& ctx, const nlohmann::json& request);

// The players who may lend to `player` (DispatchHandlers.cpp): friends and union members online within 7
// days, by user id, never the asker; and the heroes a lender offers as DispatchHero records.
std::set<std::int64_t> dispatchLenders(HandlerContext& ctx, const nlohmann::json& player);
nlohmann::json dispatchOffered(HandlerContext& ctx, std::int64_t lender);

// The login reply's head of the dispatch board, which the client's dispatch dot reads before it queries the
// board: the board's info, when the world holds one and the reply has the field.
void addDispatchLoginFields(HandlerContext& ctx, const nlohmann::json& player, Reply& reply);

}  // namespace standin
