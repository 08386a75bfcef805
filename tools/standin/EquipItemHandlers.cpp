// Using items from the bag.
//
// Rules of this server ("ReqItemUse" {item_gid, amount, param}): the amount runs from 1 to the held count
// (else 100000 + the item, that item is short) and, for items used by quantity, up to the item's Use
// (else 3005; an item without a row is refused the same way); a card is used one at a time. What a use
// gives:
// - an idle-time item (Type 14): its idle output from the player's block.cur_node, times the amount;
// - a free-select card (Type 20): param[0] must be a hero the card offers (non-zero Select in the gallery;
//   else 1) and a hero place must be free (1009); the hero joins at level 1;
// - a camp card (Type 19, item 1006): param[0] must be a faction 1, 2, 4 or 8 (else 1) and a place free
//   (1009); the hero is the faction's offered tier (non-zero List, by Order) numbered (user id + heroes
//   held) mod their count, so a replay of the same world draws the same hero;
// - hero fragments (Type 3): the amount is a multiple of Param3 (else 3005) and gives amount / Param3
//   heroes of Param4's first id at level 1, all within the hero capacity (else 1009);
// - any other item used by quantity (Use above 0): 1000 gold x the row's Quality (at least 1) each;
// - anything else: 3005.
// The item is taken, the world saved; the reply carries drops (what the use gave, with the new counts, a
// hero as a detail of category 5 holding its my_hero record) and items (the changed item records, the used
// one among them).

#include "game/config/FactionCfg.h"
#include "game/config/ItemCfg.h"
#include "game/core/Define.h"
#include "tools/standin/EquipHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/SummonHandlers.h"
#include "tools/standin/TutorialHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kNoHeroPlace = 1009;
constexpr std::uint32_t kCannotUse = 3005;
constexpr std::int64_t kIdleTimeItem = 14;
constexpr std::int64_t kFreeSelectCard = 20;
constexpr std::int64_t kCampCard = 19;
constexpr std::int64_t kGoldPerQuality = 1000;

bool heroPlaceFree(const json& player, std::int64_t wanted = 1) {
    const json recruit = player.value("recruit", json::object());
    const std::int64_t capacity = recruit.is_object()
                                      ? jsonInt(recruit.value("hero_capacity", json()), kHeroBaseCapacity)
                                      : kHeroBaseCapacity;
    const json heroes = player.value("my_hero", json::array());
    return static_cast<std::int64_t>(heroes.is_array() ? heroes.size() : 0) + wanted <= capacity;
}

json addHero(json& player, std::int64_t gid, const zq::CfgMgr& catalogue) {
    return {{"cat", 5},
            {"gid", gid},
            {"num", 1},
            {"my_hero", json::array({addNewHero(player, gid, &catalogue)})}};
}

std::int64_t firstParam(const json& request) {
    const json param = request.value("param", json::array());
    if (param.is_array()) return param.empty() ? 0 : jsonInt(param.front(), 0);
    return jsonInt(param, 0);
}

}  // namespace

Reply onItemUse(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t gid = jsonInt(request.value("item_gid", json()), 0);
    const std::int64_t amount = jsonInt(request.value("amount", json()), 0);
    const std::int64_t held = itemCount(*player, gid);
    if (gid <= 0) return {.result = result::kRefused};
    if (amount < 1 || amount > held)
        return {.result = static_cast<std::uint32_t>(result::kItemShortBase + gid)};
    const zq::ItemCfg items(*ctx.catalogue);
    const auto* row = ctx.catalogue->get_t_kd_cfg_props_by(gid);
    if (!row) return {.result = kCannotUse};
    const bool card = row->Type == kFreeSelectCard || row->Type == kCampCard ||
                      gid == zq::num(zq::ItemId::ItemId_4Choose1Recruit);
    if (!card && amount > row->Use) return {.result = kCannotUse};

    json details = json::array();
    Paid paid;
    if (row->Type == kIdleTimeItem) {
        const std::int64_t node = currentNodeOf(*player).value_or(0);
        const zq::GiftList per = items.idleItemGifts(*row, node);
        if (per.empty()) return {.result = kCannotUse};
        paid.add(changeItem(*player, gid, -amount));
        for (const zq::Gift& g : per)
            if (g.count > 0) details.push_back(changeItem(*player, g.id, g.count * amount));
    } else if (card) {
        if (amount != 1) return {.result = kCannotUse};
        const std::int64_t param = firstParam(request);
        std::int64_t hero = 0;
        if (row->Type == kFreeSelectCard) {
            for (const auto* pick : zq::freeHeroPick(*ctx.catalogue, 0))
                if (pick->List == param) hero = param;
        } else if (param == 1 || param == 2 || param == 4 || param == 8) {
            std::vector<std::int64_t> offered;
            for (const auto* entry : zq::galleryOfFaction(*ctx.catalogue, param))
                if (entry->List != 0) offered.push_back(entry->List);
            const json heroes = player->value("my_hero", json::array());
            if (!offered.empty())
                hero = offered[static_cast<std::size_t>(
                    (*ctx.session.userId + static_cast<std::int64_t>(heroes.size())) %
                    static_cast<std::int64_t>(offered.size()))];
        }
        if (hero == 0) return {.result = result::kRefused};
        if (!heroPlaceFree(*player)) return {.result = kNoHeroPlace};
        paid.add(changeItem(*player, gid, -1));
        details.push_back(addHero(*player, hero, *ctx.catalogue));
    } else if (row->Type == zq::num(zq::ItemType::ItemTypeHeroFragment)) {
        const std::int64_t hero = row->Param4.empty() ? 0 : row->Param4.front();
        if (row->Param3 <= 0 || amount % row->Param3 != 0 || !ctx.catalogue->get_t_kd_cfg_hero_by(hero))
            return {.result = kCannotUse};
        const std::int64_t heroes = amount / row->Param3;
        if (!heroPlaceFree(*player, heroes)) return {.result = kNoHeroPlace};
        paid.add(changeItem(*player, gid, -amount));
        for (std::int64_t i = 0; i < heroes; ++i) details.push_back(addHero(*player, hero, *ctx.catalogue));
    } else if (row->Use > 0) {
        paid.add(changeItem(*player, gid, -amount));
        details.push_back(changeItem(*player, zq::num(zq::ItemId::ItemId_Gold),
                                     amount * kGoldPerQuality * std::max<std::int64_t>(1, row->Quality)));
    } else {
        return {.result = kCannotUse};
    }
    ctx.world.markDirty();
    json fields = {{"items", json::array()}};
    for (const json& d : details)
        if (jsonInt(d.value("cat", json()), 0) == 1)
            fields["items"].push_back({{"gid", d["gid"]}, {"cur", d["cur"]}, {"chg", d["chg"]}});
    paid.into(*player, fields);
    fields["drops"] = {{"reason", 0}, {"details", std::move(details)}};
    return {.fields = std::move(fields)};
}

void registerEquipItemHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqItemUse", .needsLogin = true, .handler = &withKeyValues<&onItemUse>});
}

}  // namespace standin
