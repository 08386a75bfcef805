// The equipment screens' requests beyond wearing a hero's four slots.
//
// Rules of this server (every change saved):
// - "ReqHeroExchangeEquip" {uuid_a, uuid_b, slot}: two distinct heroes the player holds swap what they wear
//   in slot 1 to 4 (kHeroNotHeld for a hero not held or the same hero twice, kBadPiece for another slot or
//   when a swapped piece does not fit the receiving hero's class). The reply is {uuid_a, equip_a, uuid_b,
//   equip_b, cur_power, hero_power [{uuid, hero_power}]}; "NtfDrop" reason 0 first carries both heroes.
// - "ReqItemSell" {item_gid, item_cnt}: a count from 1 to the held count (else 100000 + the item) and, when
//   the item's SellNo is above 0, up to it (else 3005; an item without a row is refused the same way). The
//   items go for the row's Sell in gold each, or 100 where the row names no price. The reply is {items (the
//   changed item records), res [{gid, chg}] (the gold gained)}.

#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kHeroNotHeld = 1011;
constexpr std::uint32_t kBadPiece = 1019;
constexpr std::uint32_t kCannotSell = 3005;
constexpr std::uint32_t kItemShortBase = 100000;
constexpr std::int64_t kUnpricedSell = 100;

std::vector<std::int64_t> slotsOf(const json& hero) {
    std::vector<std::int64_t> slots;
    for (int s = 1; s <= 4; ++s)
        slots.push_back(jsonInt(hero.value("equip_" + std::to_string(s), json()), 0));
    return slots;
}

// Whether piece `seqno` (0: nothing) may go on a hero of class `heroClass`.
bool fits(const json& player, const zq::CfgMgr& catalogue, std::int64_t seqno, std::int64_t heroClass) {
    if (seqno == 0) return true;
    for (const json& e : player.value("my_equip", json::array())) {
        if (!e.is_object() || jsonInt(e.value("seqno", json()), -1) != seqno) continue;
        const auto* row = catalogue.get_t_kd_cfg_equip_by(jsonInt(e.value("gid", json()), 0));
        return row && row->HeroTpye == heroClass;
    }
    return false;
}

}  // namespace

Reply onHeroExchangeEquip(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t seqnoA = jsonInt(request.value("uuid_a", json()), 0);
    const std::int64_t seqnoB = jsonInt(request.value("uuid_b", json()), 0);
    const std::int64_t slot = jsonInt(request.value("slot", json()), 0);
    json* a = findHero(*player, seqnoA);
    json* b = findHero(*player, seqnoB);
    if (!a || !b || seqnoA == seqnoB) return {.result = kHeroNotHeld};
    if (slot < 1 || slot > 4) return {.result = kBadPiece};
    const auto* rowA = ctx.catalogue->get_t_kd_cfg_hero_by(jsonInt(a->value("gid", json()), 0));
    const auto* rowB = ctx.catalogue->get_t_kd_cfg_hero_by(jsonInt(b->value("gid", json()), 0));
    if (!rowA || !rowB) return {.result = kHeroNotHeld};
    const std::string field = "equip_" + std::to_string(slot);
    const std::int64_t pieceA = jsonInt(a->value(field, json()), 0);
    const std::int64_t pieceB = jsonInt(b->value(field, json()), 0);
    if (!fits(*player, *ctx.catalogue, pieceA, rowB->Type) ||
        !fits(*player, *ctx.catalogue, pieceB, rowA->Type))
        return {.result = kBadPiece};
    (*a)[field] = pieceB;
    (*b)[field] = pieceA;
    refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
    ctx.world.markDirty();
    Reply reply;
    json details = json::array();
    for (const json* h : {a, b})
        details.push_back({{"cat", 5}, {"gid", h->value("gid", json())}, {"my_hero", json::array({*h})}});
    reply.pushes.emplace_back("NtfDrop", json{{"drops", {{"reason", 0}, {"details", std::move(details)}}}});
    reply.fields = {
        {"uuid_a", seqnoA},
        {"equip_a", slotsOf(*a)},
        {"uuid_b", seqnoB},
        {"equip_b", slotsOf(*b)},
        {"cur_power", totalPower(*player)},
        {"hero_power",
         json::array({{{"uuid", seqnoA}, {"hero_power", jsonInt(a->value("hero_power", json()), 0)}},
                      {{"uuid", seqnoB}, {"hero_power", jsonInt(b->value("hero_power", json()), 0)}}})}};
    return reply;
}

Reply onItemSell(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t gid = jsonInt(request.value("item_gid", json()), 0);
    const std::int64_t count = jsonInt(request.value("item_cnt", json()), 0);
    const auto* row = ctx.catalogue->get_t_kd_cfg_props_by(gid);
    if (!row || count < 1 || (row->SellNo > 0 && count > row->SellNo)) return {.result = kCannotSell};
    if (itemCount(*player, gid) < count) return {.result = kItemShortBase + static_cast<std::uint32_t>(gid)};
    const std::int64_t gold = count * (row->Sell > 0 ? row->Sell : kUnpricedSell);
    const std::int64_t goldId = zq::num(zq::ItemId::ItemId_Gold);
    json items = json::array();
    for (const json& d : {changeItem(*player, gid, -count), changeItem(*player, goldId, gold)})
        items.push_back({{"gid", d["gid"]}, {"cur", d["cur"]}, {"chg", d["chg"]}});
    ctx.world.markDirty();
    Reply reply;
    reply.fields = {{"items", std::move(items)}, {"res", json::array({{{"gid", goldId}, {"chg", gold}}})}};
    return reply;
}

}  // namespace standin
