// Giving heroes back: dismissing, resetting and rolling back.
//
// Rules of this server (the client's design tables decide every amount):
// - ReqHeroDecompose {uuid: seqnos}: every seqno an own hero, named once, of a line whose MaxStarNow is 2
//   or less (else 1). The heroes leave my_hero (answered in material_hero), every team and every training
//   slot; each gives back its dismissal returns (the Recycle of its level row and of its hero row, items
//   only); the pieces they wore stay in my_equip, worn by nobody, and are answered in equips.
// - ReqHeroReset {uuid: seqnos}: every seqno an own hero named once whose own level (a trainee's level
//   before training) is above 1 (else 1); the published reset price per hero in diamonds (4 when short;
//   the new total in diamond); each goes back to level 1, gives back the Recycle of its level row and
//   takes off its pieces (answered in equips). Answers the changed my_hero records.
// - ReqHeroRollback {uuid: one seqno}: an own hero that does not train (else 1010), wears nothing and is
//   at level 1, of a line whose MaxStarNow is 9 or more at star 7 or more, held twice or more at or above
//   star 7 and at the lowest such star, whose faction and star have a revert row (else 1); the rollback
//   price in diamonds (4 when short; the new total in diamond). The hero leaves my_hero (material_hero)
//   and every team; its revert gives each lower-tier hero as a new level-1 hero (answered in my_hero) and
//   the row's items.
// An unknown seqno, an empty or repeated list, or a price that cannot be read: 1, changing nothing. Every
// change is saved; drops carry each item given with its new count.

#include <algorithm>
#include <set>

#include "game/config/HeroCfg.h"
#include "game/config/HeroTrainCfg.h"
#include "game/config/PriceCfg.h"
#include "game/core/Define.h"
#include "tools/standin/GrowthHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kMostDismissedStar = 2;
constexpr std::int64_t kRollbackLeastTop = 9;
constexpr std::int64_t kRollbackLeastStar = 7;

zq::LogHook ruleWarnLog(Logger& log) {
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

json* traineeSlotOf(json& player, std::int64_t seqno) {
    if (!player.contains("hero_train") || !player["hero_train"].is_object()) return nullptr;
    json& slots = player["hero_train"]["trainee"];
    if (!slots.is_array()) return nullptr;
    for (json& s : slots)
        if (s.is_object() && jsonInt(s.value("uuid", json()), 0) == seqno) return &s;
    return nullptr;
}

// A hero's own level: a trainee's level before training.
std::int64_t ownLevel(json& player, const json& hero) {
    if (const json* slot = traineeSlotOf(player, jsonInt(hero.value("seqno", json()), 0)))
        return jsonInt(slot->value("ori_level", json()), 1);
    return jsonInt(hero.value("level", json()), 1);
}

// Held twice or more among the line's tiers at star 7 and above, and at the lowest such star.
bool isRollbackCandidate(const json& player, const zq::CfgMgr& cfg, const zq::LogHook& log,
                         const json& hero) {
    auto rowOf = [&](const json& h) { return zq::heroRow(cfg, log, jsonInt(h.value("gid", json()), 0)); };
    auto qualifies = [](const zq::conf::t_kd_cfg_hero_row* r) {
        return r && r->MaxStarNow >= kRollbackLeastTop && r->Star >= kRollbackLeastStar;
    };
    const zq::conf::t_kd_cfg_hero_row* own = rowOf(hero);
    if (!qualifies(own)) return false;
    int count = 0;
    std::int64_t lowest = own->Star;
    for (const json& h : player.value("my_hero", json::array())) {
        const zq::conf::t_kd_cfg_hero_row* r = h.is_object() ? rowOf(h) : nullptr;
        if (!qualifies(r) || r->Code != own->Code) continue;
        ++count;
        lowest = std::min(lowest, r->Star);
    }
    return count >= 2 && own->Star == lowest;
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
    if (seqnos.empty()) return {.result = result::kRefused};
    zq::GiftList returns;
    std::vector<std::int64_t> pieces;
    for (std::int64_t seqno : seqnos) {
        const json& hero = *findHero(*player, seqno);
        const zq::conf::t_kd_cfg_hero_row* row =
            zq::heroRow(*ctx.catalogue, ruleWarnLog(ctx.log), jsonInt(hero.value("gid", json()), 0));
        if (!row || row->MaxStarNow > kMostDismissedStar) return {.result = result::kRefused};
        const auto got = zq::heroDismissReturns(*ctx.catalogue, ruleWarnLog(ctx.log),
                                                jsonInt(hero.value("gid", json()), 0),
                                                jsonInt(hero.value("level", json()), 1));
        if (!got) return {.result = result::kRefused};
        returns.insert(returns.end(), got->begin(), got->end());
        for (std::int64_t piece : wornBy(hero)) pieces.push_back(piece);
    }
    json details = json::array();
    giveItems(*player, zq::mergeGifts(returns), details, ctx.log);
    releaseHeroes(*player, seqnos);
    removeHeroes(*player, seqnos);
    Reply reply{
        .fields = {{"drops", dropOf(std::move(details))}, {"equips", pieces}, {"material_hero", seqnos}}};
    afterHeroesChanged(ctx, *player, reply);
    ctx.world.markDirty();
    return reply;
}

Reply onHeroReset(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::vector<std::int64_t> seqnos = ownSeqnos(*player, request.value("uuid", json::array()));
    if (seqnos.empty()) return {.result = result::kRefused};
    const std::optional<std::int64_t> each = zq::PriceCfg(*ctx.catalogue).published().Rset_Hero_Cost;
    if (!each || *each < 0) return {.result = result::kRefused};
    const std::int64_t price = *each * static_cast<std::int64_t>(seqnos.size());
    if (diamondsOf(*player) < price) return {.result = result::kShortOfDiamonds};
    zq::GiftList returns;
    for (std::int64_t seqno : seqnos) {
        const std::int64_t level = ownLevel(*player, *findHero(*player, seqno));
        if (level <= 1) return {.result = result::kRefused};
        const zq::conf::t_kd_cfg_hero_level_row* row =
            zq::heroLevelRow(*ctx.catalogue, ruleWarnLog(ctx.log), level);
        if (!row) return {.result = result::kRefused};
        zq::addRecycledItems(returns, row->Recycle, ruleWarnLog(ctx.log), "reset");
    }
    json details = json::array();
    if (price > 0) changeDiamond(*player, -price);
    giveItems(*player, zq::mergeGifts(returns), details, ctx.log);
    json heroes = json::array();
    std::vector<std::int64_t> pieces;
    for (std::int64_t seqno : seqnos) {
        json& hero = *findHero(*player, seqno);
        for (std::int64_t piece : wornBy(hero)) pieces.push_back(piece);
        for (int slot = 1; slot <= 4; ++slot) hero["equip_" + std::to_string(slot)] = 0;
        // A trainee keeps the level it trains at; its own level, kept in its slot, is what goes back.
        if (json* slot = traineeSlotOf(*player, seqno))
            (*slot)["ori_level"] = 1;
        else
            hero["level"] = 1;
        heroes.push_back(hero);
    }
    refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
    for (json& h : heroes)
        h["hero_power"] = findHero(*player, jsonInt(h["seqno"], 0))->value("hero_power", json(0));
    Reply reply{.fields = {{"drops", dropOf(std::move(details))},
                           {"my_hero", heroes},
                           {"equips", pieces},
                           {"diamond", player->value("diamond", json(0))}}};
    afterHeroesChanged(ctx, *player, reply);
    ctx.world.markDirty();
    return reply;
}

Reply onHeroRollback(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::vector<std::int64_t> seqnos = ownSeqnos(*player, request.value("uuid", json()));
    if (seqnos.size() != 1) return {.result = result::kRefused};
    const std::int64_t seqno = seqnos.front();
    if (traineeSlotOf(*player, seqno)) return {.result = result::kHeroInUse};
    const json hero = *findHero(*player, seqno);
    if (!wornBy(hero).empty() || jsonInt(hero.value("level", json()), 1) > 1)
        return {.result = result::kRefused};
    if (!isRollbackCandidate(*player, *ctx.catalogue, ruleWarnLog(ctx.log), hero))
        return {.result = result::kRefused};
    const zq::GiftList revert =
        zq::heroRevertPreview(*ctx.catalogue, ruleWarnLog(ctx.log), jsonInt(hero.value("gid", json()), 0));
    if (revert.empty()) return {.result = result::kRefused};
    const std::optional<std::int64_t> price = zq::PriceCfg(*ctx.catalogue).published().Return_Hero_Cost;
    if (!price || *price < 0) return {.result = result::kRefused};
    if (diamondsOf(*player) < *price) return {.result = result::kShortOfDiamonds};
    json details = json::array();
    if (*price > 0) changeDiamond(*player, -*price);
    releaseHeroes(*player, {seqno});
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
    Reply reply{.fields = {{"drops", dropOf(std::move(details))},
                           {"my_hero", heroes},
                           {"material_hero", json::array({seqno})},
                           {"diamond", player->value("diamond", json(0))}}};
    afterHeroesChanged(ctx, *player, reply);
    ctx.world.markDirty();
    return reply;
}

void registerGrowthRecycleHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqHeroDecompose", .needsLogin = true, .handler = &onHeroDecompose});
    table.push_back({.request = "ReqHeroReset", .needsLogin = true, .handler = &onHeroReset});
    table.push_back({.request = "ReqHeroRollback", .needsLogin = true, .handler = &onHeroRollback});
}

}  // namespace standin
