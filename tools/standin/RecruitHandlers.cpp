// Hero summoning: only the hero-capacity purchase (action 7) is answered.
//
// Rules of this server: the purchase costs element ext_slot + 1 of the gold-price row of hero capacity,
// read through the client's design tables; it takes the diamonds, raises recruit.ext_slot by one and the
// player's hero capacity (recruit.hero_capacity, from the base 80) by five, saves the world and answers
// the summon record with a drop carrying the new diamond count. Refusals change nothing: kNotFound when the
// diamonds fall short, kNoPurchase when no further purchase exists (a price of 0) or the price cannot be
// read. Other actions are not answered yet.

#include "game/config/PriceCfg.h"
#include "game/mall/UserPlus.h"
#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

Reply onHeroRecruit(HandlerContext& ctx, const json& request) {
    if (jsonInt(request.value("action", json()), 0) != kRecruitBuyCapacity)
        return {.result = result::kNotHandled};
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    json& recruit = (*player)["recruit"];
    if (!recruit.is_object()) recruit = json::object();
    const std::int64_t extSlot = std::max<std::int64_t>(0, jsonInt(recruit.value("ext_slot", json()), 0));
    std::optional<std::int64_t> price;
    if (ctx.catalogue) price = zq::PriceCfg(*ctx.catalogue).heroCapacityPrice(extSlot);
    if (!price || *price <= 0) {
        ctx.log.info("hero capacity purchase {} refused: {}", extSlot + 1,
                     price ? "no further purchase" : "its price cannot be read");
        return {.result = result::kNoPurchase};
    }
    const std::int64_t diamond = jsonInt(player->value("diamond", json()), 0);
    if (diamond < *price) {
        ctx.log.info("hero capacity purchase {} refused: {} diamonds, {} needed", extSlot + 1, diamond,
                     *price);
        return {.result = result::kNotFound};
    }
    (*player)["diamond"] = diamond - *price;
    recruit["ext_slot"] = extSlot + 1;
    recruit["hero_capacity"] =
        jsonInt(recruit.value("hero_capacity", json()), zq::kHeroBaseCapacity) + zq::kHeroCapacityStep;
    ctx.world.markDirty();
    const json detail = {
        {"cat", 2}, {"gid", 0}, {"num", -*price}, {"cur", diamond - *price}, {"chg", -*price}};
    return {.fields = {{"recruit", {{"ext_slot", extSlot + 1}}},
                       {"drops", {{"reason", 0}, {"details", json::array({detail})}}}}};
}

}  // namespace standin
