#pragma once
// The shops' answers (shops, the wheel) and the payment other features share.

#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerShopHandlers(HandlerTable& table);
Reply onStoreAction(HandlerContext& ctx, const nlohmann::json& request);

void registerShopWheelHandlers(HandlerTable& table);
Reply onRouletteNewAction(HandlerContext& ctx, const nlohmann::json& request);

// Pays a shop good's price (into `paid`) and gives its bonus (items, diamonds, pieces of equipment),
// appending the bonus's drop details; the payment's refusal, 0 when done.
std::uint32_t payAndGive(nlohmann::json& player, const nlohmann::json& good, nlohmann::json& details,
                         Paid& paid);

}  // namespace standin
