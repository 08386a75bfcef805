// Buying in the mall (the mall's products, first top-up and reward tracks are MallTopupHandlers.cpp).
//
// Rules of this server:
// - "ReqMallBuy" {item_gid, amount}: the price is the item's ori_price in the world's "mall" list (the list
//   the login sends); an item not in it, or priced below 0, is refused (5). The amount runs from 1 to 99
//   (else 1) and the diamonds must cover price x amount (else 4). The diamonds go, the items come, the
//   world is saved and the new counts reach the client by an "NtfDrop" (reason 0) before the empty reply.

#include "tools/standin/MallHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kMostAtOnce = 99;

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
    if (amount < 1 || amount > kMostAtOnce) return {.result = result::kRefused};
    const Payment payment = payPrice(*player, 2, 0, *price * amount);
    if (payment.refusal) return {.result = payment.refusal};
    json details = json::array({changeItem(*player, gid, amount)});
    ctx.world.markDirty();
    Reply reply;
    reply.pushes.emplace_back("NtfDrop", json{{"drops", {{"reason", 0}, {"details", std::move(details)}}}});
    Paid paid;
    paid.add(payment.detail);
    paid.into(*player, reply.fields);
    return reply;
}

void registerMallHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqMallBuy", .needsLogin = true, .handler = &onMallBuy});
}

}  // namespace standin
