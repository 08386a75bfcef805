// Buying in the mall, and buying the rest of a points track.
//
// Rules of this server:
// - "ReqMallBuy" {item_gid, amount}: the price is the item's ori_price in the world's "mall" list (the list
//   the login sends); an item not in it, or priced below 0, is refused (5). The amount runs from 1 to 99
//   (else 1) and the diamonds must cover price x amount (else 4). The diamonds go, the items come, the
//   world is saved and the new counts reach the client by an "NtfDrop" (reason 0) before the empty reply.
// - "ReqTakeMedalBonus" {type 0, slot 0, event 4 medal track, 5 conqueror track}: buys every tier of
//   t_kd_cfg_medal_reward whose Score the player's points of that track (medal {medal, conqueror}) still
//   lack, one unit price each (rows 52057 and 52058; refused with 5 when the row cannot be read), in
//   diamonds (4 when short). The points become the top tier's Score. Other events and types: 1.

#include "game/config/PriceCfg.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kRefused = 1;
constexpr std::uint32_t kShortOfDiamonds = 4;
constexpr std::int64_t kMostAtOnce = 99;
constexpr std::int64_t kMedalEvent = 4;
constexpr std::int64_t kConquerorEvent = 5;

std::optional<std::int64_t> mallPrice(const json& world, std::int64_t gid) {
    const json mall = world.value("mall", json::array());
    if (!mall.is_array()) return std::nullopt;
    for (const json& row : mall)
        if (row.is_object() && jsonInt(row.value("item_gid", json()), 0) == gid)
            return jsonInt(row.value("ori_price", json()), -1);
    return std::nullopt;
}

}  // namespace

Reply onMallBuy(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    const std::int64_t gid = jsonInt(request.value("item_gid", json()), 0);
    const std::int64_t amount = jsonInt(request.value("amount", json()), 0);
    const std::optional<std::int64_t> price = mallPrice(ctx.world.root(), gid);
    if (!price || *price < 0) return {.result = result::kNoPurchase};
    if (amount < 1 || amount > kMostAtOnce) return {.result = kRefused};
    const Payment paid = payPrice(*player, 2, 0, *price * amount);
    if (paid.refusal) return {.result = paid.refusal};
    json details = json::array();
    if (paid.detail) details.push_back(*paid.detail);
    details.push_back(changeItem(*player, gid, amount));
    ctx.world.markDirty();
    Reply reply;
    reply.pushes.emplace_back("NtfDrop", json{{"drops", {{"reason", 0}, {"details", std::move(details)}}}});
    return reply;
}

Reply onTakeMedalBonus(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t event = jsonInt(request.value("event", json()), 0);
    if (jsonInt(request.value("type", json()), 0) != 0 || (event != kMedalEvent && event != kConquerorEvent))
        return {.result = kRefused};
    const zq::PriceCfg prices(*ctx.catalogue);
    const std::optional<std::int64_t> unit =
        event == kMedalEvent ? prices.published().Medal_Unit_Price : prices.published().Conqueror_Unit_Price;
    if (!unit || *unit < 0) return {.result = result::kNoPurchase};
    json& medal = (*player)["medal"];
    if (!medal.is_object()) medal = json::object();
    const char* track = event == kMedalEvent ? "medal" : "conqueror";
    const std::int64_t points = jsonInt(medal.value(track, json()), 0);
    std::int64_t lacking = 0;
    std::int64_t top = points;
    for (const auto& row : ctx.catalogue->t_kd_cfg_medal_reward()) {
        if (row.Score > points) ++lacking;
        top = std::max(top, row.Score);
    }
    const Payment paid = payPrice(*player, 2, 0, lacking * *unit);
    if (paid.refusal) return {.result = paid.refusal};
    medal[track] = top;
    ctx.world.markDirty();
    json details = json::array();
    if (paid.detail) details.push_back(*paid.detail);
    return {.fields = {{"drops", {{"reason", 0}, {"details", std::move(details)}}}}};
}

}  // namespace standin
