// Giving heroes back: dismissing, resetting and rolling back.
//
// Rules of this server (the client's design tables decide every amount):
// - ReqHeroDecompose {uuid: seqnos}: every seqno an own hero, named once, in no team and no training slot
//   (else 1010, that hero is in use). The heroes leave my_hero; each gives back its dismissal returns
//   (the Recycle of its level row and of its hero row, items only); the pieces they wore stay in my_equip,
//   worn by nobody, and are answered in equips.
// - ReqHeroReset {uuid: seqnos}: every seqno an own hero named once; the published reset price per hero
//   in diamonds (4 when short); each goes back to level 1 and gives back what its levels cost (gold 1001,
//   experience 1002, dust 1003). The worn pieces stay on. Answers the changed my_hero records.
// - ReqHeroRollback {uuid: one seqno}: an own hero in no team and no training slot, whose faction and
//   star have a revert row (else 1); the rollback price in diamonds (4 when short). The hero leaves
//   my_hero, and its revert gives: each lower-tier hero as a new level-1 hero (answered in my_hero) and
//   the row's items; the pieces it wore stay in my_equip, worn by nobody.
// An unknown seqno, an empty or repeated list, or a price that cannot be read: 1, changing nothing. Every
// change is saved; drops carry each change with its new count.

#include <algorithm>
#include <set>

#include "game/config/HeroCfg.h"
#include "game/config/HeroTrainCfg.h"
#include "game/config/PriceCfg.h"
#include "game/core/Define.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kRefused = 1;  // operation failed
constexpr std::uint32_t kShortOfDiamonds = 4;
constexpr std::uint32_t kHeroInUse = 1010;

zq::LogHook ruleLog(Logger& log) {
    return zq::LogHook{
        [&log](zq::LogHook::Level, std::string_view line) { log.warn("hero rule: {}", line); }};
}

// The seqnos of the request: each an own hero, named once; empty when any is not.
std::vector<std::int64_t> ownSeqnos(json& player, const json& uuid) {
    std::vector<std::int64_t> out;
    std::set<std::int64_t> seen;
    const json list = uuid.is_array() ? uuid : json::array({uuid});
    for (const json& v : list) {
        const std::int64_t seqno = jsonInt(v, 0);
        if (seqno == 0 || !seen.insert(seqno).second || !findHero(player, seqno)) return {};
        out.push_back(seqno);
    }
    return out;
}

std::vector<std::int64_t> wornBy(const json& hero) {
    std::vector<std::int64_t> out;
    for (int slot = 1; slot <= 4; ++slot) {
        const std::int64_t seqno = jsonInt(hero.value("equip_" + std::to_string(slot), json()), 0);
        if (seqno != 0) out.push_back(seqno);
    }
    return out;
}

void removeHeroes(json& player, const std::vector<std::int64_t>& seqnos) {
    json& heroes = player["my_hero"];
    json kept = json::array();
    for (json& hero : heroes)
        if (std::find(seqnos.begin(), seqnos.end(), jsonInt(hero.value("seqno", json()), 0)) == seqnos.end())
            kept.push_back(std::move(hero));
    heroes = std::move(kept);
}

json dropOf(json details) {
    return {{"reason", 0}, {"details", std::move(details)}};
}

// Adds the item gifts (others logged and skipped) to the player, one detail each.
void giveItems(json& player, const zq::GiftList& gifts, json& details, Logger& log) {
    for (const zq::Gift& g : gifts) {
        if (g.category != zq::num(zq::GiftType::GiftTypeItem)) {
            log.warn("hero returns: gift category {} is not given", g.category);
            continue;
        }
        if (g.count > 0) details.push_back(changeItem(player, g.id, g.count));
    }
}

}  // namespace

Reply onHeroDecompose(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::vector<std::int64_t> seqnos = ownSeqnos(*player, request.value("uuid", json::array()));
    if (seqnos.empty()) return {.result = kRefused};
    zq::GiftList returns;
    std::vector<std::int64_t> pieces;
    for (std::int64_t seqno : seqnos) {
        if (heroInUse(*player, seqno)) return {.result = kHeroInUse};
        const json& hero = *findHero(*player, seqno);
        const auto got =
            zq::heroDismissReturns(*ctx.catalogue, ruleLog(ctx.log), jsonInt(hero.value("gid", json()), 0),
                                   jsonInt(hero.value("level", json()), 1));
        if (!got) return {.result = kRefused};
        returns.insert(returns.end(), got->begin(), got->end());
        for (std::int64_t piece : wornBy(hero)) pieces.push_back(piece);
    }
    json details = json::array();
    giveItems(*player, zq::mergeGifts(returns), details, ctx.log);
    removeHeroes(*player, seqnos);
    ctx.world.markDirty();
    return {.fields = {{"drops", dropOf(std::move(details))}, {"equips", pieces}}};
}

Reply onHeroReset(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::vector<std::int64_t> seqnos = ownSeqnos(*player, request.value("uuid", json::array()));
    if (seqnos.empty()) return {.result = kRefused};
    const std::optional<std::int64_t> each = zq::PriceCfg(*ctx.catalogue).published().Rset_Hero_Cost;
    if (!each || *each < 0) return {.result = kRefused};
    const std::int64_t price = *each * static_cast<std::int64_t>(seqnos.size());
    if (jsonInt(player->value("diamond", json()), 0) < price) return {.result = kShortOfDiamonds};
    zq::GiftList returns;
    for (std::int64_t seqno : seqnos) {
        const json& hero = *findHero(*player, seqno);
        const auto cost =
            zq::heroLevelUpCost(*ctx.catalogue, ruleLog(ctx.log), 1, jsonInt(hero.value("level", json()), 1));
        if (!cost) return {.result = kRefused};
        returns.push_back(
            {.category = 1, .id = zq::num(zq::ItemId::ItemId_Gold), .count = cost->gold, .extra = {}});
        returns.push_back(
            {.category = 1, .id = zq::num(zq::ItemId::ItemId_Exp), .count = cost->exp, .extra = {}});
        returns.push_back(
            {.category = 1, .id = zq::num(zq::ItemId::ItemId_1003), .count = cost->dust, .extra = {}});
    }
    json details = json::array();
    if (price > 0) details.push_back(changeDiamond(*player, -price));
    giveItems(*player, zq::mergeGifts(returns), details, ctx.log);
    json heroes = json::array();
    for (std::int64_t seqno : seqnos) {
        json& hero = *findHero(*player, seqno);
        hero["level"] = 1;
        heroes.push_back(hero);
    }
    refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
    for (json& h : heroes)
        h["hero_power"] = findHero(*player, jsonInt(h["seqno"], 0))->value("hero_power", json(0));
    ctx.world.markDirty();
    return {
        .fields = {{"drops", dropOf(std::move(details))}, {"my_hero", heroes}, {"equips", json::array()}}};
}

Reply onHeroRollback(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::vector<std::int64_t> seqnos = ownSeqnos(*player, request.value("uuid", json()));
    if (seqnos.size() != 1) return {.result = kRefused};
    const std::int64_t seqno = seqnos.front();
    if (heroInUse(*player, seqno)) return {.result = kHeroInUse};
    const json hero = *findHero(*player, seqno);
    const zq::GiftList revert =
        zq::heroRevertPreview(*ctx.catalogue, ruleLog(ctx.log), jsonInt(hero.value("gid", json()), 0));
    if (revert.empty()) return {.result = kRefused};
    const std::optional<std::int64_t> price = zq::PriceCfg(*ctx.catalogue).published().Return_Hero_Cost;
    if (!price || *price < 0) return {.result = kRefused};
    if (jsonInt(player->value("diamond", json()), 0) < *price) return {.result = kShortOfDiamonds};
    json details = json::array();
    if (*price > 0) details.push_back(changeDiamond(*player, -*price));
    removeHeroes(*player, {seqno});
    std::int64_t next = 0;
    for (const json& h : (*player)["my_hero"]) next = std::max(next, jsonInt(h.value("seqno", json()), 0));
    next = std::max(next, seqno);
    json heroes = json::array();
    zq::GiftList items;
    for (const zq::Gift& g : revert) {
        if (g.category != zq::num(zq::GiftType::GiftTypeHero)) {
            items.push_back(g);
            continue;
        }
        for (std::int64_t i = 0; i < std::max<std::int64_t>(1, g.count); ++i) {
            ++next;
            json made = {{"uuid", next}, {"seqno", next}, {"gid", g.id}, {"level", 1}, {"point", 0}};
            (*player)["my_hero"].push_back(made);
            heroes.push_back(made);
        }
    }
    giveItems(*player, items, details, ctx.log);
    refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
    for (json& h : heroes)
        h["hero_power"] = findHero(*player, jsonInt(h["seqno"], 0))->value("hero_power", json(0));
    ctx.world.markDirty();
    return {.fields = {{"drops", dropOf(std::move(details))}, {"my_hero", heroes}}};
}

}  // namespace standin
