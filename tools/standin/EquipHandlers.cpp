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

// The held piece to change; pieces are numbered from 1, so a record without a seqno is never one.
json* findEquip(json& player, std::int64_t seqno) {
    json& equips = player["my_equip"];
    if (!equips.is_array() || seqno == 0) return nullptr;
    for (json& e : equips)
        if (e.is_object() && pieceViewOf(e).seqno == seqno) return &e;
    return nullptr;
}

json itemRecord(const json& detail) {
    return {{"gid", detail["gid"]}, {"cur", detail["cur"]}, {"chg", detail["chg"]}};
}

json pieceRecord(const PieceView& piece) {
    return {{"seqno", piece.seqno}, {"gid", piece.gid}, {"level", piece.level}, {"point", piece.point}};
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

struct ExchangeEquipRequest {
    std::int64_t seqnoA = 0;  // uuid_a
    std::int64_t seqnoB = 0;  // uuid_b
    std::int64_t slot = 0;
};
ExchangeEquipRequest exchangeEquipRequestOf(const json& request) {
    return {.seqnoA = fieldInt(request, "uuid_a"),
            .seqnoB = fieldInt(request, "uuid_b"),
            .slot = fieldInt(request, "slot")};
}

struct ItemSellRequest {
    std::int64_t gid = 0;    // item_gid
    std::int64_t count = 0;  // item_cnt
};
ItemSellRequest itemSellRequestOf(const json& request) {
    return {.gid = fieldInt(request, "item_gid"), .count = fieldInt(request, "item_cnt")};
}

struct MaterialItem {
    std::int64_t gid = 0;
    std::int64_t count = 0;  // cur
};
struct EquipUpgradeRequest {
    std::int64_t seqno = 0;
    std::int64_t action = 0;
    std::vector<MaterialItem> items;   // material_item; an entry that is no record reads as nothing
    std::vector<std::int64_t> pieces;  // material_equip
};
EquipUpgradeRequest equipUpgradeRequestOf(const json& request) {
    EquipUpgradeRequest out{.seqno = fieldInt(request, "seqno"),
                            .action = fieldInt(request, "action"),
                            .items = {},
                            .pieces = {}};
    if (!request.is_object()) return out;
    if (const auto items = request.find("material_item"); items != request.end() && items->is_array())
        for (const json& m : *items)
            out.items.push_back({.gid = fieldInt(m, "gid"), .count = fieldInt(m, "cur")});
    if (const auto pieces = request.find("material_equip"); pieces != request.end() && pieces->is_array())
        for (const json& m : *pieces) out.pieces.push_back(jsonInt(m, 0));
    return out;
}

}  // namespace

Reply onHeroExchangeEquip(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const ExchangeEquipRequest asked = exchangeEquipRequestOf(request);
    const std::int64_t seqnoA = asked.seqnoA;
    const std::int64_t seqnoB = asked.seqnoB;
    json* a = findHero(*player, seqnoA);
    json* b = findHero(*player, seqnoB);
    if (!a || !b || seqnoA == seqnoB) return {.result = result::kHeroNotHeld};
    if (asked.slot < 1 || asked.slot > kEquipSlots) return {.result = result::kBadPiece};
    const HeroView heroA(*a);
    const HeroView heroB(*b);
    const auto* rowA = ctx.catalogue->get_t_kd_cfg_hero_by(heroA.gid());
    const auto* rowB = ctx.catalogue->get_t_kd_cfg_hero_by(heroB.gid());
    if (!rowA || !rowB) return {.result = result::kHeroNotHeld};
    const int slot = static_cast<int>(asked.slot);
    const std::string field = "equip_" + std::to_string(slot);
    const std::int64_t pieceA = heroA.pieceIn(slot);
    const std::int64_t pieceB = heroB.pieceIn(slot);
    if (!fits(*player, *ctx.catalogue, pieceA, rowB->Type) ||
        !fits(*player, *ctx.catalogue, pieceB, rowA->Type))
        return {.result = result::kBadPiece};
    (*a)[field] = pieceB;
    (*b)[field] = pieceA;
    refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
    ctx.world.markDirty();
    Reply reply;
    json details = json::array();
    for (const HeroView& h : {heroA, heroB}) details.push_back(heroDrop(h));
    reply.pushes.emplace_back("NtfDrop", json{{"drops", dropOf(std::move(details))}});
    reply.fields = {{"uuid_a", seqnoA},
                    {"equip_a", slotsOf(*a)},
                    {"uuid_b", seqnoB},
                    {"equip_b", slotsOf(*b)},
                    {"cur_power", playerPower(*player, ctx.catalogue)},
                    {"hero_power", json::array({{{"uuid", seqnoA}, {"hero_power", heroA.power()}},
                                                {{"uuid", seqnoB}, {"hero_power", heroB.power()}}})}};
    return reply;
}

Reply onItemSell(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const auto [gid, count] = itemSellRequestOf(request);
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
    const EquipUpgradeRequest asked = equipUpgradeRequestOf(request);
    const std::int64_t seqno = asked.seqno;
    const std::int64_t action = asked.action;
    json* piece = findEquip(*player, seqno);
    const auto* row = piece ? ctx.catalogue->get_t_kd_cfg_equip_by(pieceViewOf(*piece).gid) : nullptr;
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
        if (!heroWearing(*player, seqno)) return {.result = result::kBadPiece};
        std::int64_t level = pieceViewOf(*piece).level;
        if (row->MaxLev <= 0 || level >= row->MaxLev) return {.result = kTopLevel};
        std::int64_t points = 0;
        std::map<std::int64_t, std::int64_t> itemUse;
        for (const auto& [gid, count] : asked.items) {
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
        for (const std::int64_t used : asked.pieces) {
            const std::optional<PieceView> material = pieceOf(*player, used);
            if (!material || used == seqno || heroWearing(*player, used) ||
                std::find(pieces.begin(), pieces.end(), used) != pieces.end())
                return {.result = kBadMaterial};
            const auto* materialRow = equips.equip(material->gid);
            const auto* levelRow =
                materialRow ? equips.levelRow(materialRow->Quality, material->level) : nullptr;
            points += (levelRow ? levelRow->Recycle : 0) + material->point;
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
                if (it->is_object() && pieceViewOf(*it).seqno == used) {
                    list.erase(it);
                    break;
                }
            consumed.push_back(used);
        }
        piece = findEquip(*player, seqno);
        std::int64_t stored = pieceViewOf(*piece).point + points;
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
    if (const std::optional<HeroView> hero = heroWearing(*player, seqno))
        reply.pushes.emplace_back("NtfDrop", json{{"drops", dropOf(json::array({heroDrop(*hero)}))}});
    reply.fields = {{"my_equip", pieceRecord(pieceViewOf(*piece))},
                    {"items", std::move(items)},
                    {"del_equip", std::move(consumed)}};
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
