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
// - "ReqEquipUpgrade" {seqno, material_item [{gid, cur}], material_equip [seqnos]}, strengthening: the piece
//   is held, worn by a hero and below its MaxLev (else kBadPiece / kTopLevel); each item is a
//   strengthen-point item (kind ItemTypeEuipPoint) with Param1 above 0, held in the summed count (else 100000
//   + the item); each piece is held, worn by nobody, named once and not the piece itself (else kBadMaterial).
//   The points are Param1 x count for the items and, for each piece, its level row's Recycle plus its own
//   point; every point costs 100 gold (else 100000 + gold). The levels rise by their Cost up to MaxLev and
//   what is left stays as point (0 at the top). Nothing chosen is refused (kBadMaterial). {seqno, action 1},
//   advance: the piece is held and its row has Next and a first NextCost item that is held (else kBadPiece /
//   100000 + the item); it is taken and the piece's gid becomes Next, its level kept. The reply is {action,
//   my_equip (the piece's record), items (the changed item records), del_equip (the pieces consumed)};
//   "NtfDrop" reason 0 first carries the wearer's new record.

#include "tools/standin/EquipHandlers.h"
#include "game/config/CfgMgr.h"
#include "game/config/EquipCfg.h"
#include "game/core/Define.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/WorldViews.h"

#include <algorithm>
#include <map>

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kCannotSell = 3005;
constexpr std::int64_t kUnpricedSell = 100;
constexpr std::uint32_t kTopLevel = 1020;
constexpr std::uint32_t kBadMaterial = 1021;
constexpr std::uint32_t kGoldShort = result::kItemShortBase + 1001;
constexpr std::int64_t kGoldPerPoint = 100;

json* findEquip(json& player, std::int64_t seqno) {
    json& equips = player["my_equip"];
    if (!equips.is_array()) return nullptr;
    for (json& e : equips)
        if (e.is_object() && jsonInt(e.value("seqno", json()), -1) == seqno) return &e;
    return nullptr;
}

// The hero wearing piece `seqno`, or null.
json* wearerOf(json& player, std::int64_t seqno) {
    json& heroes = player["my_hero"];
    if (!heroes.is_array() || seqno == 0) return nullptr;
    for (json& h : heroes)
        for (int s = 1; s <= 4; ++s)
            if (h.is_object() && jsonInt(h.value("equip_" + std::to_string(s), json()), 0) == seqno)
                return &h;
    return nullptr;
}

json itemRecord(const json& detail) {
    return {{"gid", detail["gid"]}, {"cur", detail["cur"]}, {"chg", detail["chg"]}};
}

json pieceRecord(const json& piece) {
    return {{"seqno", piece.value("seqno", json())},
            {"gid", piece.value("gid", json())},
            {"level", jsonInt(piece.value("level", json()), 0)},
            {"point", jsonInt(piece.value("point", json()), 0)}};
}

std::vector<std::int64_t> slotsOf(const json& hero) {
    std::vector<std::int64_t> slots;
    for (int s = 1; s <= kEquipSlots; ++s) slots.push_back(HeroView(hero).pieceIn(s));
    return slots;
}

// Whether piece `seqno` (0: nothing) may go on a hero of class `heroClass`.
bool fits(const json& player, const zq::CfgMgr& catalogue, std::int64_t seqno, std::int64_t heroClass) {
    if (seqno == 0) return true;
    const std::optional<PieceView> piece = pieceOf(player, seqno);
    if (!piece) return false;
    const auto* row = catalogue.get_t_kd_cfg_equip_by(piece->gid);
    return row && row->HeroTpye == heroClass;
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
    if (!a || !b || seqnoA == seqnoB) return {.result = result::kHeroNotHeld};
    if (slot < 1 || slot > 4) return {.result = result::kBadPiece};
    const auto* rowA = ctx.catalogue->get_t_kd_cfg_hero_by(jsonInt(a->value("gid", json()), 0));
    const auto* rowB = ctx.catalogue->get_t_kd_cfg_hero_by(jsonInt(b->value("gid", json()), 0));
    if (!rowA || !rowB) return {.result = result::kHeroNotHeld};
    const std::string field = "equip_" + std::to_string(slot);
    const std::int64_t pieceA = jsonInt(a->value(field, json()), 0);
    const std::int64_t pieceB = jsonInt(b->value(field, json()), 0);
    if (!fits(*player, *ctx.catalogue, pieceA, rowB->Type) ||
        !fits(*player, *ctx.catalogue, pieceB, rowA->Type))
        return {.result = result::kBadPiece};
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
    if (itemCount(*player, gid) < count)
        return {.result = result::kItemShortBase + static_cast<std::uint32_t>(gid)};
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

static Reply equipUpgradeUncounted(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const zq::EquipCfg equips(*ctx.catalogue);
    const std::int64_t seqno = jsonInt(request.value("seqno", json()), 0);
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    json* piece = findEquip(*player, seqno);
    const auto* row =
        piece ? ctx.catalogue->get_t_kd_cfg_equip_by(jsonInt(piece->value("gid", json()), 0)) : nullptr;
    if (!row) return {.result = result::kBadPiece};
    json items = json::array();
    json consumed = json::array();
    if (action == 1) {
        const std::optional<zq::Gift> cost = zq::EquipCfg::advanceCost(*row);
        if (!cost || !ctx.catalogue->get_t_kd_cfg_equip_by(row->Next)) return {.result = result::kBadPiece};
        if (itemCount(*player, cost->id) < cost->count)
            return {.result = result::kItemShortBase + static_cast<std::uint32_t>(cost->id)};
        items.push_back(itemRecord(changeItem(*player, cost->id, -cost->count)));
        (*piece)["gid"] = row->Next;
    } else {
        if (!wearerOf(*player, seqno)) return {.result = result::kBadPiece};
        std::int64_t level = jsonInt(piece->value("level", json()), 0);
        if (row->MaxLev <= 0 || level >= row->MaxLev) return {.result = kTopLevel};
        std::int64_t points = 0;
        std::map<std::int64_t, std::int64_t> itemUse;
        for (const json& m : request.value("material_item", json::array())) {
            const std::int64_t gid = jsonInt(m.value("gid", json()), 0);
            const std::int64_t count = jsonInt(m.value("cur", json()), 0);
            const auto* props = ctx.catalogue->get_t_kd_cfg_props_by(gid);
            if (!props || props->Type != zq::num(zq::ItemType::ItemTypeEuipPoint) || props->Param1 <= 0 ||
                count < 1)
                return {.result = kBadMaterial};
            itemUse[gid] += count;
            points += props->Param1 * count;
        }
        for (const auto& [gid, count] : itemUse)
            if (itemCount(*player, gid) < count)
                return {.result = result::kItemShortBase + static_cast<std::uint32_t>(gid)};
        std::vector<std::int64_t> pieces;
        for (const json& m : request.value("material_equip", json::array())) {
            const std::int64_t used = jsonInt(m, 0);
            json* material = findEquip(*player, used);
            if (!material || used == seqno || wearerOf(*player, used) ||
                std::find(pieces.begin(), pieces.end(), used) != pieces.end())
                return {.result = kBadMaterial};
            const auto* materialRow = equips.equip(jsonInt(material->value("gid", json()), 0));
            const auto* levelRow = materialRow ? equips.levelRow(materialRow->Quality,
                                                                 jsonInt(material->value("level", json()), 0))
                                               : nullptr;
            points += (levelRow ? levelRow->Recycle : 0) + jsonInt(material->value("point", json()), 0);
            pieces.push_back(used);
        }
        if (itemUse.empty() && pieces.empty()) return {.result = kBadMaterial};
        const std::int64_t gold = points * kGoldPerPoint;
        const std::int64_t goldId = zq::num(zq::ItemId::ItemId_Gold);
        if (itemCount(*player, goldId) < gold) return {.result = kGoldShort};
        for (const auto& [gid, count] : itemUse)
            items.push_back(itemRecord(changeItem(*player, gid, -count)));
        if (gold > 0) items.push_back(itemRecord(changeItem(*player, goldId, -gold)));
        json& list = (*player)["my_equip"];
        for (std::int64_t used : pieces) {
            for (auto it = list.begin(); it != list.end(); ++it)
                if (jsonInt(it->value("seqno", json()), -1) == used) {
                    list.erase(it);
                    break;
                }
            consumed.push_back(used);
        }
        piece = findEquip(*player, seqno);
        std::int64_t stored = jsonInt(piece->value("point", json()), 0) + points;
        while (level < row->MaxLev) {
            const auto* levelRow = equips.levelRow(row->Quality, level);
            if (!levelRow || levelRow->Cost <= 0 || stored < levelRow->Cost) break;
            stored -= levelRow->Cost;
            ++level;
        }
        (*piece)["level"] = level;
        (*piece)["point"] = level >= row->MaxLev ? 0 : stored;
    }
    refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
    ctx.world.markDirty();
    Reply reply;
    if (const json* hero = wearerOf(*player, seqno))
        reply.pushes.emplace_back("NtfDrop",
                                  json{{"drops",
                                        {{"reason", 0},
                                         {"details", json::array({{{"cat", 5},
                                                                   {"gid", hero->value("gid", json())},
                                                                   {"my_hero", json::array({*hero})}}})}}}});
    reply.fields = {
        {"my_equip", pieceRecord(*piece)}, {"items", std::move(items)}, {"del_equip", std::move(consumed)}};
    if (action == 1) reply.fields["action"] = 1;
    return reply;
}

Reply onEquipUpgrade(HandlerContext& ctx, const json& request) {
    Reply reply = equipUpgradeUncounted(ctx, request);
    countTask(ctx, reply, task_kind::kEquipStrengthen);
    return reply;
}

void registerEquipHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqHeroExchangeEquip", .needsLogin = true, .handler = &onHeroExchangeEquip});
    table.push_back({.request = "ReqItemSell", .needsLogin = true, .handler = &onItemSell});
    table.push_back({.request = "ReqEquipUpgrade", .needsLogin = true, .handler = &onEquipUpgrade});
}

}  // namespace standin
