// The labyrinth run's shop ("ReqLabyrinthAction" action 7).
//
// "ReqLabyrinthAction" answers action 7 only (a good of the run's shop, pos 1 to 4): the player's lab_shop
// list {pos, bonus, price, has_buy} holds the goods; a good not yet bought is paid and given by the shops'
// rule (ShopHandlers.cpp). Action 2 is the run's fight (LabyrinthHandlers.cpp); the season, the maps, the
// steps and the chest (0, 1, 10, and the answers for a replaced or expired run) LabyrinthRunHandlers.cpp.
// With no run, or any other action, it refuses with 1.

#include "tools/standin/HandlerTypes.h"
#include "tools/standin/LabyrinthHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/ShopHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kBuyGood = 7;

}  // namespace

Reply onLabyrinthAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    if (std::optional<Reply> run = labyrinthRunAction(ctx, *player, request)) return std::move(*run);
    const LabyrinthActionRequest asked = labyrinthActionOf(request);
    if (asked.action == kLabyrinthFight) return labyrinthFight(ctx, *player, request);
    if (asked.action != kBuyGood) return {.result = result::kRefused};
    json& goods = (*player)["lab_shop"];
    if (!goods.is_array()) return {.result = result::kRefused};
    for (json& good : goods) {
        if (!good.is_object()) continue;
        const LabyrinthGood stock = labyrinthGoodOf(good);
        if (stock.pos != asked.pos) continue;
        if (stock.bought != 0) return {.result = result::kRefused};
        json details = json::array();
        Paid paid;
        if (const std::uint32_t refusal = payAndGive(*player, good, details, paid))
            return {.result = refusal};
        good["has_buy"] = 1;
        ctx.world.markDirty();
        json fields = {{"action", kBuyGood},
                       {"lab_shop", json::array({good})},
                       {"drops", {{"reason", 0}, {"details", std::move(details)}}}};
        paid.into(*player, fields);
        return {.fields = std::move(fields)};
    }
    return {.result = result::kRefused};
}

void registerLabyrinthShopHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqLabyrinthAction", .needsLogin = true, .handler = &onLabyrinthAction});
}

}  // namespace standin
