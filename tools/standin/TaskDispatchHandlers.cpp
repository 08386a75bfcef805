// The dispatch board.
//
// Rules of this server ("ReqTaskDispatchAction" {action}): action 3 refreshes the board for the client's
// refresh price (the first price of row 52054, in its cost type; 5 when it cannot be read, 4 when the
// diamonds are short). The world keeps no board yet, so a refresh counts itself in the player's
// task_dispatch {refreshed} and answers the diamonds left. Every other action answers an empty record.

#include "game/config/PriceCfg.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {
using nlohmann::json;

namespace {
constexpr std::int64_t kRefresh = 3;
}

Reply onTaskDispatchAction(HandlerContext& ctx, const json& request) {
    if (jsonInt(request.value("action", json()), 0) != kRefresh) return {.fields = json::object()};
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const zq::PriceCfg prices(*ctx.catalogue);
    const std::optional<std::int64_t> price = prices.firstOfFirst(zq::PriceKind::DispatchRefresh);
    const std::optional<zq::Gift> cost =
        price ? prices.costOf(zq::PriceKind::DispatchRefresh, *price) : std::nullopt;
    if (!cost) return {.result = result::kNoPurchase};
    const Payment paid = payPrice(*player, cost->category, cost->id, cost->count);
    if (paid.refusal) return {.result = paid.refusal};
    json& board = (*player)["task_dispatch"];
    if (!board.is_object()) board = json::object();
    board["refreshed"] = jsonInt(board.value("refreshed", json()), 0) + 1;
    ctx.world.markDirty();
    json details = json::array();
    if (paid.detail) details.push_back(*paid.detail);
    return {.fields = {{"action", kRefresh},
                       {"diamond", jsonInt(player->value("diamond", json()), 0)},
                       {"drops", {{"reason", 0}, {"details", std::move(details)}}}}};
}

}  // namespace standin
