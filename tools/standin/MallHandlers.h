#pragma once
// The mall's answers (purchases, top-ups, passes, VIP) and what the login and the campaign take from it.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerMallHandlers(HandlerTable& table);
Reply onMallBuy(HandlerContext& ctx, const nlohmann::json& request);

void registerMallTopupHandlers(HandlerTable& table);
Reply onTakeMedalBonus(HandlerContext& ctx, const nlohmann::json& request);
Reply onTakeFreeTopupBonus(HandlerContext& ctx, const nlohmann::json& request);
Reply onTakeEventBonus(HandlerContext& ctx, const nlohmann::json& request);
Reply onTakeVIPBonus(HandlerContext& ctx, const nlohmann::json& request);

// The login reply's mall fields (catalogue, first top-up, fund, user_plus) and its after-pushes (the
// catalogue, the two pass records).
void addMallLoginFields(HandlerContext& ctx, nlohmann::json& player, Reply& reply);
// The payment provider confirming a paid top-up: the player changed, and the "NtfTopup" body; an error
// text (the player unchanged) when the product cannot be bought now.
struct TopupOutcome {
    std::string error = {};
    nlohmann::json push = nullptr;
};
TopupOutcome confirmTopup(const zq::CfgMgr* catalogue, nlohmann::json& player, std::int64_t topupGid,
                          std::int64_t now);
// Puts the triggered offer on sale for the player; the "NtfTopupLists" body (reason 2, the offer first).
nlohmann::json triggerOffer(nlohmann::json& player, std::int64_t now, std::int64_t chapter = 0);
// After a stage win on `node`: the offer's "NtfTopupLists" body when the win cleared a chapter's last node
// for the first time and no offer is on sale.
std::optional<nlohmann::json> offerAfterVictory(const zq::CfgMgr& catalogue, nlohmann::json& player,
                                                std::int64_t node, std::int64_t now);
// Adds medal pass points to this period's pass: the detail carrying the pass record, or none for no points.
std::optional<nlohmann::json> addMedalPoints(HandlerContext& ctx, nlohmann::json& player,
                                             std::int64_t points);

}  // namespace standin
