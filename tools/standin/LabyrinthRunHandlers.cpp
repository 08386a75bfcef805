// The labyrinth run: its season, its maps and the steps over them ("ReqLabyrinthAction" 0, 1 and 10).
//
// Rules of this server: a player has one run per labyrinth season, the season the new-day push announces
// (Monday 00:00 to Friday 24:00 UTC, labyrinthSeason); the run is the player's "labyrinth" record and
// `expired` is its season's end. A request in a running season that finds a run of an earlier season (or
// none) starts a new one on map 1; outside a season the last run stays, expired. A run the world holds
// without a season (seeded by hand) is kept: with lab_npc by node alone and no map it answers its fight and
// shop only; with a map it becomes the running season's run, where the world left it.
// Maps are drawn from a seed (player, season, map number): ten levels, two nodes on odd levels, three on
// levels 2 to 8 and the boss alone on level 10. The other nodes are enemies (11), strong enemies (12),
// thieves (13), hires (14), abyss mercenaries (15), shops (16), heals (17) and revives (18); every map opens
// with a heal as node 1 of level 1 and a revive as node 1 of level 2. Each fight node has an enemy in
// lab_npc {level, node, hero_level, team_hero, bonus} (heroes of the hero table, stronger level by level
// and map by map). A map starts at level 0 with status 9 (cur_node 0, so either level-1 node is open).
// The roster lab_hero starts with the player's five strongest heroes above level 1 (slots 1 to 5) at full
// health, 0 fury.
// Action 0 answers the run {action, expired, map, lab_npc, lab_shop, lab_pending_hero, lab_hero, lab_buff}.
// Action 1 with status 9: below level 10, path names a node of the next level, refused (kNotReachable)
// unless the map's reachability allows it from cur_node; the player stands on it with status 0, except on
// a heal (every living roster hero +50% of its max health, capped) or a revive (one fallen hero, the first
// in roster order, back at half health with +50 fury, capped at 100; none fallen: the hero with the lowest
// health gets the same), which are done at once (status 9). At level 10 with status 9, path starts the
// next map: 2 after map 1, 3 or 4 after map 2 (4 only while FuncType_pillage_hard is open), anything else
// refused; the roster and the treasures carry over. Reply {action, expired, map, lab_hero} (a new map also
// its lists).
// Action 10 with level 10 and status 2 opens the chest: 50 diamonds and 5000 gold x the map number as
// drops; status 9. Refused (kRefused) in any other state.
// A request other than a load for a run the player has not loaded since it was replaced answers
// {action -2} and changes nothing; after `expired` only loads are answered (kRunExpired).
// Shops (16) sell four goods each (lab_shop {level, node, store_item}: the revive item for diamonds, gold
// at a discount, a piece of equipment, two revive items for gold); hires (14) offer four heroes of the
// enemy pool at the map's hero level (lab_pending_hero {level, hero_gid, hero_pwr}, one per level).
// The fight (action 2, LabyrinthHandlers.cpp) fights the enemy of the node the player stands on; a win on
// a boss, enemy or strong enemy offers three treasures (status 1, lab_pending_buff), an abyss mercenary
// joins the roster, any other win makes the node done (status 9; 2 on level 10); a loss keeps status 0.
// Standing on a node (status 0), refused with kNotHere elsewhere, kBadPos for a position outside the
// offer:
// Action 3 hires offer pos 1 to 4 of a hire node into the next free roster slot (owner 1) at full health
// and the map's hero level; status 9. Reply {action, expired, map, lab_hero}.
// Action 7 buys good pos 1 to 4 of a shop node while has_buy is below can_buy (kShopNodeSoldOut), paid and
// given by the shops' rule; reply {action, expired, map, lab_shop (this shop first), drops}. Action 8 leaves
// a shop node: status 9. Reply {action, expired, map}. With a treasure offer pending (status 1): action 9
// takes offer pos 1 to 3 into lab_buff (status 9, or 2 on level 10); reply {action, expired, map, lab_buff
// (the treasure taken first)}. At any status, action 6 takes one revive item (kNoReviveItem without) and
// brings every fallen roster hero back at full health (kNobodyFell when none has fallen); reply {action,
// expired, map, lab_hero, drops}. Persisted.

#include <algorithm>
#include <random>

#include "game/config/CfgMgr.h"
#include "game/config/HeroCfg.h"
#include "game/config/LevelCfg.h"
#include "game/core/Define.h"
#include "tools/standin/Clock.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/LabyrinthHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/ShopHandlers.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kNotReachable = 4701;
constexpr std::uint32_t kRunExpired = 4702;
constexpr std::int64_t kLevels = 10;
constexpr std::int64_t kDone = 9;
constexpr std::int64_t kSeasonSeconds = 5 * 86400;
constexpr std::int64_t kMaxFury = 100;
constexpr std::int64_t kHeal = 17, kRevive = 18, kBoss = 10;
constexpr std::int64_t kRoster = 5;
constexpr std::uint32_t kNotHere = 4703;
constexpr std::uint32_t kBadPos = 4704;
constexpr std::uint32_t kShopNodeSoldOut = 4705;
constexpr std::uint32_t kNoReviveItem = 4706;
constexpr std::uint32_t kNobodyFell = 4707;
constexpr std::int64_t kHire = 14, kShop = 16;

bool isFight(std::int64_t kind) {
    return kind == 10 || kind == 11 || kind == 12 || kind == 13 || kind == 15;
}

// The enemies' heroes: the first table rows with a Force, in table order.
std::vector<std::int64_t> enemyHeroes(const zq::CfgMgr& cfg) {
    std::vector<std::int64_t> out;
    for (const auto& row : cfg.t_kd_cfg_hero())
        if (row.Force != 0 && row.Star == 1 && out.size() < 12) out.push_back(row.Id);
    return out;
}

// The first equipment piece of the lowest quality that a shop can sell; 0 when the table has none.
std::int64_t shopEquipment(const zq::CfgMgr& cfg) {
    for (const auto& e : cfg.t_kd_cfg_equip())
        if (e.PropAdd.empty() && e.Quality > 0) return e.Id;
    return 0;
}

json shopGoods(const zq::CfgMgr& cfg, std::int64_t mapNo) {
    const std::int64_t revive = zq::num(zq::ItemId::ItemId_Pillage), gold = zq::num(zq::ItemId::ItemId_Gold);
    auto good = [](json bonus, json price, std::int64_t canBuy) {
        return json{
            {"bonus", std::move(bonus)}, {"price", std::move(price)}, {"has_buy", 0}, {"can_buy", canBuy}};
    };
    json goods = json::array();
    goods.push_back(
        good({{"cat", 1}, {"gid", revive}, {"num", 1}}, {{"cat", 2}, {"gid", 0}, {"num", 30}}, 2));
    json discounted =
        good({{"cat", 1}, {"gid", gold}, {"num", 5000 * mapNo}}, {{"cat", 2}, {"gid", 0}, {"num", 20}}, 1);
    discounted["discount"] = 80;
    goods.push_back(std::move(discounted));
    if (const std::int64_t equip = shopEquipment(cfg))
        goods.push_back(good({{"cat", zq::num(zq::GiftType::GiftTypeEquip)}, {"gid", equip}, {"num", 1}},
                             {{"cat", 2}, {"gid", 0}, {"num", 100}}, 1));
    goods.push_back(
        good({{"cat", 1}, {"gid", revive}, {"num", 2}}, {{"cat", 1}, {"gid", gold}, {"num", 10000}}, 1));
    return goods;
}

json drawMap(const zq::CfgMgr& cfg, std::int64_t seed, std::int64_t mapNo, json& npcs, json& shops,
             json& hires) {
    std::mt19937_64 rng(static_cast<std::uint64_t>(seed * 31 + mapNo));
    static constexpr std::int64_t kinds[] = {11, 11, 12, 11, 14, 16, 17, 18, 13, 15, 12, 11};
    const std::vector<std::int64_t> heroes = enemyHeroes(cfg);
    json levels = json::array();
    for (std::int64_t l = 1; l <= kLevels; ++l) {
        const std::int64_t n = l == kLevels ? 1 : (l % 2 ? 2 : 3);
        json nodes = json::array();
        bool hireOffered = false;  // one offer a level, however many hire nodes it draws
        for (std::int64_t j = 1; j <= n; ++j) {
            std::int64_t kind = kinds[rng() % std::size(kinds)];
            if (l == kLevels) kind = kBoss;
            if (j == 1 && l == 1) kind = kHeal;
            if (j == 1 && l == 2) kind = kRevive;
            nodes.push_back(kind);
            if (kind == kShop)
                shops.push_back({{"level", l}, {"node", j}, {"store_item", shopGoods(cfg, mapNo)}});
            if (kind == kHire && !heroes.empty() && !hireOffered) {
                hireOffered = true;
                json gids = json::array(), pwrs = json::array();
                for (std::int64_t k = 0; k < 4; ++k) {
                    gids.push_back(heroes[rng() % heroes.size()]);
                    pwrs.push_back(1500 * mapNo * 10 + 37 * k);
                }
                hires.push_back({{"level", l}, {"hero_gid", gids}, {"hero_pwr", pwrs}});
            }
            if (!isFight(kind) || heroes.empty()) continue;
            const size_t count = kind == 13 || kind == 15 ? 1 : (kind == 11 ? 2 : 3);
            const std::int64_t level = 5 * (mapNo - 1) * kLevels + 5 * l;
            json team = json::array();
            for (size_t k = 0; k < count; ++k) {
                const std::int64_t gid = heroes[rng() % heroes.size()];
                // Full health as the fight counts it, so that the map shows the enemy alive with its power.
                const auto attrs = zq::heroLevelledAttrs(cfg, zq::LogHook{}, gid, level);
                const auto* row = cfg.get_t_kd_cfg_hero_by(gid);
                const std::int64_t hp = std::max<std::int64_t>(1, attrs ? static_cast<std::int64_t>(attrs->HP)
                                                                  : row ? static_cast<std::int64_t>(row->HP)
                                                                        : 1);
                team.push_back({{"gid", gid},
                                {"hero_power", 150 * level},
                                {"cur_hp", hp},
                                {"max_hp", hp},
                                {"cur_fury", 0}});
            }
            npcs.push_back(
                {{"level", l},
                 {"node", j},
                 {"hero_level", level},
                 {"team_hero", team},
                 {"bonus",
                  json::array({{{"cat", 1}, {"gid", zq::num(zq::ItemId::ItemId_Gold)}, {"num", 100 * l}}})}});
        }
        levels.push_back({{"level", l}, {"path", 0}, {"nodes", nodes}});
    }
    return levels;
}

void startMap(const zq::CfgMgr& cfg, json& run, std::int64_t mapNo) {
    json npcs = json::array(), shops = json::array(), hires = json::array();
    json levels = drawMap(cfg, LabyrinthRunView(run).seed(), mapNo, npcs, shops, hires);
    run["map"] = {{"cur_map", mapNo},
                  {"cur_level", 0},
                  {"cur_node", 0},
                  {"status", kDone},
                  {"hero_lvl", 10 * mapNo},
                  {"sum_equip_color", 2 * mapNo},
                  {"sum_equip_level", 10 * mapNo},
                  {"level", std::move(levels)}};
    run["lab_npc"] = std::move(npcs);
    run["lab_shop"] = std::move(shops);
    run["lab_pending_hero"] = std::move(hires);
}

json startingRoster(const json& player) {
    std::vector<HeroView> heroes;
    for (const HeroView& h : playerHeroes(player))
        if (h.level() > 1) heroes.push_back(h);
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const HeroView& a, const HeroView& b) { return a.power() > b.power(); });
    json roster = json::array();
    for (size_t i = 0; i < heroes.size() && i < kRoster; ++i) {
        const std::int64_t hp = 1000 + 20 * heroes[i].level();
        roster.push_back({{"slot", static_cast<std::int64_t>(i + 1)},
                          {"owner", 0},
                          {"hero_id", heroes[i].seqno()},
                          {"cur_hp", hp},
                          {"max_hp", hp},
                          {"cur_fury", 0},
                          {"max_fury", kMaxFury},
                          {"hero_power", heroes[i].power()},
                          {"hero_level", heroes[i].level()}});
    }
    return roster;
}

// The player's run of the running season, started when missing; the last run outside a season.
json& runOf(HandlerContext& ctx, json& player) {
    json& run = player["labyrinth"];
    if (!run.is_object()) run = json::object();
    const json season = labyrinthSeason(ctx.clock.now());
    if (season.is_null() || !ctx.catalogue) return run;
    const std::int64_t begin = jsonInt(season["labyrinth_bgn"], 0);
    // A run the world names without a season is a seeded one: without a map it answers its fight and shop
    // only, kept as it is; with a map it becomes the running season's run where the world left it.
    const LabyrinthRunView kept(run);
    if (!run.empty() && !kept.hasSeason()) {
        if (!kept.hasMap()) return run;
        run["season"] = begin;
        run["expired"] = begin + kSeasonSeconds;
        if (!run.contains("seed")) run["seed"] = (*ctx.session.userId % 100000) * 7919 + begin / 86400;
        ctx.world.markDirty();
        return run;
    }
    if (kept.season() == begin && kept.hasMap()) return run;
    const std::optional<std::int64_t> loaded = kept.loaded();
    run = {{"season", begin},
           {"expired", begin + kSeasonSeconds},
           {"seed", (*ctx.session.userId % 100000) * 7919 + begin / 86400},
           {"lab_hero", startingRoster(player)},
           {"lab_buff", json::array()}};
    if (loaded) run["loaded"] = *loaded;
    startMap(*ctx.catalogue, run, 1);
    ctx.world.markDirty();
    return run;
}

json whole(const json& run, std::int64_t action) {
    const LabyrinthRunView view(run);
    return {{"action", action},
            {"expired", view.expired()},
            {"map", view.mapRecord()},
            {"lab_npc", view.enemies()},
            {"lab_shop", view.shops()},
            {"lab_pending_hero", view.hireOffers()},
            {"lab_hero", view.roster()},
            {"lab_buff", view.treasures()},
            {"lab_pending_buff", view.treasureOffer()}};
}

bool reachable(std::int64_t level, std::int64_t index, std::int64_t from) {
    if (level == kLevels) return true;
    if (level % 2 == 0) return from == 1 ? index <= 2 : index >= 2;
    if (from == 1) return index == 1;
    if (from == 3) return index == 2;
    return true;
}

void heal(json& roster) {
    for (json& h : roster)
        if (const LabyrinthRosterHero r = rosterHeroOf(h); r.curHp > 0)
            h["cur_hp"] = std::min(r.maxHp, r.curHp + r.maxHp / 2);
}

void revive(json& roster) {
    json* pick = nullptr;
    for (json& h : roster)
        if (rosterHeroOf(h).curHp <= 0) {
            pick = &h;
            break;
        }
    if (!pick)
        for (json& h : roster)
            if (!pick || rosterHeroOf(h).curHp < rosterHeroOf(*pick).curHp) pick = &h;
    if (!pick) return;
    const LabyrinthRosterHero r = rosterHeroOf(*pick);
    (*pick)["cur_hp"] = std::min(r.maxHp, std::max<std::int64_t>(r.curHp, 0) + r.maxHp / 2);
    (*pick)["cur_fury"] = std::min(kMaxFury, r.fury + 50);
}

Reply step(HandlerContext& ctx, json& player, json& run, std::int64_t path) {
    const LabyrinthMapView view = LabyrinthRunView(run).map();
    const std::int64_t L = view.level(), S = view.status();
    if (S != kDone) return {.result = result::kRefused};
    if (L == kLevels) {
        const std::int64_t cur = view.mapNo();
        const bool hardOpen =
            ctx.catalogue && zq::isFuncUnlocked(*ctx.catalogue, zq::num(zq::FuncType::FuncType_pillage_hard),
                                                clearedNodeOf(player));
        const bool ok = (cur == 1 && path == 2) || (cur == 2 && (path == 3 || (path == 4 && hardOpen)));
        if (!ok || !ctx.catalogue) return {.result = result::kRefused};
        startMap(*ctx.catalogue, run, path);
        ctx.world.markDirty();
        return {.fields = whole(run, 1)};
    }
    if (path < 1 || static_cast<size_t>(path) > view.nodeCount(L + 1) || !reachable(L + 1, path, view.node()))
        return {.result = kNotReachable};
    const std::int64_t kind = view.nodeKind(L + 1, path);
    json& map = run["map"];
    map["level"][static_cast<size_t>(L)]["path"] = path;
    map["cur_level"] = L + 1;
    map["cur_node"] = path;
    map["status"] = 0;
    if (kind == kHeal || kind == kRevive) {
        json& roster = run["lab_hero"];
        if (!roster.is_array()) roster = json::array();
        kind == kHeal ? heal(roster) : revive(roster);
        map["status"] = kDone;
    }
    ctx.world.markDirty();
    const LabyrinthRunView after(run);
    return {
        .fields = {{"action", 1}, {"expired", after.expired()}, {"map", map}, {"lab_hero", after.roster()}}};
}

Reply chest(HandlerContext& ctx, json& player, json& run) {
    const LabyrinthMapView view = LabyrinthRunView(run).map();
    if (view.level() != kLevels || view.status() != kLabyrinthChestReady) return {.result = result::kRefused};
    const std::int64_t mapNo = view.mapNo();
    const json gifts =
        json::array({{{"cat", 2}, {"gid", 0}, {"num", 50 * mapNo}},
                     {{"cat", 1}, {"gid", zq::num(zq::ItemId::ItemId_Gold)}, {"num", 5000 * mapNo}}});
    json details = giveFightBonuses(ctx, player, gifts, "LabyrinthAction");
    json& map = run["map"];
    map["status"] = kDone;
    ctx.world.markDirty();
    return {.fields = {{"action", 10},
                       {"expired", LabyrinthRunView(run).expired()},
                       {"map", map},
                       {"drops", {{"reason", 0}, {"details", std::move(details)}}}}};
}

json onNode(const json& run, std::int64_t action) {
    const LabyrinthRunView view(run);
    return {{"action", action}, {"expired", view.expired()}, {"map", view.mapRecord()}};
}

bool standingOn(const json& run, std::int64_t kind) {
    const LabyrinthMapView map = LabyrinthRunView(run).map();
    return map.status(-1) == 0 && map.nodeKind(map.level(), map.node()) == kind;
}

Reply hire(HandlerContext& ctx, json& run, std::int64_t pos) {
    if (!standingOn(run, kHire)) return {.result = kNotHere};
    const LabyrinthMapView map = LabyrinthRunView(run).map();
    const auto offer = labyrinthHireOf(run, map.level());
    if (!offer || pos < 1 || static_cast<size_t>(pos) > offer->heroGids.size()) return {.result = kBadPos};
    const auto at = static_cast<size_t>(pos - 1);
    const std::int64_t hp = 1000 + 20 * map.heroLevel();
    labyrinthJoin(run, {{"owner", 1},
                        {"hero_id", offer->heroGids[at]},
                        {"cur_hp", hp},
                        {"max_hp", hp},
                        {"cur_fury", 0},
                        {"max_fury", kMaxFury},
                        {"hero_power", at < offer->heroPowers.size() ? offer->heroPowers[at] : 0},
                        {"hero_level", map.heroLevel()}});
    run["map"]["status"] = kDone;
    ctx.world.markDirty();
    json out = onNode(run, 3);
    out["lab_hero"] = LabyrinthRunView(run).roster();
    return {.fields = std::move(out)};
}

json* shopHere(json& run) {
    const LabyrinthMapView map = LabyrinthRunView(run).map();
    for (json& shop : listField(run, "lab_shop"))
        if (const LabyrinthShopView view(shop); view.level() == map.level() && view.node() == map.node())
            return &shop;
    return nullptr;
}

Reply buy(HandlerContext& ctx, json& player, json& run, std::int64_t pos) {
    json* shop = standingOn(run, kShop) ? shopHere(run) : nullptr;
    if (!shop) return {.result = kNotHere};
    json& goods = (*shop)["store_item"];
    if (pos < 1 || static_cast<size_t>(pos) > goods.size()) return {.result = kBadPos};
    json& good = goods[static_cast<size_t>(pos - 1)];
    const LabyrinthGood stock = labyrinthGoodOf(good);
    if (stock.bought >= stock.limit) return {.result = kShopNodeSoldOut};
    json details = json::array();
    Paid paid;
    if (const std::uint32_t refusal = payAndGive(player, good, details, paid)) return {.result = refusal};
    good["has_buy"] = stock.bought + 1;
    ctx.world.markDirty();
    json shops = json::array({*shop});
    for (const json& other : LabyrinthRunView(run).shops())
        if (&other != shop) shops.push_back(other);
    json out = onNode(run, 7);
    out["lab_shop"] = std::move(shops);
    out["drops"] = {{"reason", 0}, {"details", std::move(details)}};
    paid.into(player, out);
    return {.fields = std::move(out)};
}

Reply leave(HandlerContext& ctx, json& run) {
    if (!standingOn(run, kShop)) return {.result = kNotHere};
    run["map"]["status"] = kDone;
    ctx.world.markDirty();
    return {.fields = onNode(run, 8)};
}

Reply choose(HandlerContext& ctx, json& run, std::int64_t pos) {
    const json offer = LabyrinthRunView(run).treasureOffer();
    const LabyrinthMapView view = LabyrinthRunView(run).map();
    if (view.status() != kLabyrinthTreasureOffer) return {.result = kNotHere};
    if (pos < 1 || static_cast<size_t>(pos) > offer.size()) return {.result = kBadPos};
    json& owned = run["lab_buff"];
    if (!owned.is_array()) owned = json::array();
    owned.push_back(offer[static_cast<size_t>(pos - 1)]);
    run["lab_pending_buff"] = json::array();
    run["map"]["status"] = view.level() == kLevels ? kLabyrinthChestReady : kDone;
    ctx.world.markDirty();
    json taken = json::array({offer[static_cast<size_t>(pos - 1)]});
    for (size_t i = 0; i + 1 < owned.size(); ++i) taken.push_back(owned[i]);
    json out = onNode(run, 9);
    out["lab_buff"] = std::move(taken);
    return {.fields = std::move(out)};
}

Reply reviveAll(HandlerContext& ctx, json& player, json& run) {
    const std::int64_t item = zq::num(zq::ItemId::ItemId_Pillage);
    json& roster = run["lab_hero"];
    if (!roster.is_array()) roster = json::array();
    if (itemCount(player, item) < 1) return {.result = kNoReviveItem};
    bool anyFallen = false;
    for (json& h : roster)
        if (const LabyrinthRosterHero r = rosterHeroOf(h); r.hasHp && r.curHp <= 0) {
            h["cur_hp"] = r.maxHp;
            anyFallen = true;
        }
    if (!anyFallen) return {.result = kNobodyFell};
    Paid paid;
    paid.add(changeItem(player, item, -1));
    ctx.world.markDirty();
    json out = onNode(run, 6);
    out["lab_hero"] = roster;
    paid.into(player, out);
    return {.fields = std::move(out)};
}

}  // namespace

std::int64_t labyrinthNodeKind(const json& map) {
    const LabyrinthMapView view(map);
    return view.nodeKind(view.level(), view.node());
}

json& labyrinthJoin(json& run, json entry) {
    json& roster = run["lab_hero"];
    if (!roster.is_array()) roster = json::array();
    std::int64_t slot = 0;
    for (const json& h : roster) slot = std::max(slot, rosterHeroOf(h).slot);
    entry["slot"] = slot + 1;
    roster.push_back(std::move(entry));
    return roster.back();
}

json labyrinthOfferTreasures(const zq::CfgMgr& cfg, json& run) {
    std::vector<std::int64_t> ids;
    for (const auto& row : cfg.t_kd_cfg_maze_treasure()) ids.push_back(row.Id);
    const LabyrinthRunView view(run);
    std::mt19937_64 rng(
        static_cast<std::uint64_t>(view.seed() * 131 + view.map().mapNo(0) * 17 + view.map().level()));
    std::shuffle(ids.begin(), ids.end(), rng);
    json offer = json::array();
    for (size_t i = 0; i < ids.size() && i < 3; ++i) offer.push_back(ids[i]);
    run["lab_pending_buff"] = offer;
    return offer;
}

std::optional<Reply> labyrinthRunAction(HandlerContext& ctx, json& player, const json& request) {
    const LabyrinthActionRequest asked = labyrinthActionOf(request);
    const std::int64_t action = asked.action;
    json& run = runOf(ctx, player);
    const LabyrinthRunView view(run);
    if (action == 0) {
        if (!view.hasMap()) return Reply{.result = result::kRefused};
        run["loaded"] = view.season();
        ctx.world.markDirty();
        return Reply{.fields = whole(run, 0)};
    }
    if (!view.hasMap()) return std::nullopt;  // a run seeded without a map: its fight and shop only
    if (view.loaded() != view.season()) return Reply{.fields = {{"action", -2}}};
    if (ctx.clock.now() >= view.expired()) return Reply{.result = kRunExpired};
    if (action == 1) return step(ctx, player, run, asked.path);
    if (action == 10) return chest(ctx, player, run);
    const std::int64_t pos = asked.pos;
    if (action == 3) return hire(ctx, run, pos);
    if (action == 6) return reviveAll(ctx, player, run);
    if (action == 7) return buy(ctx, player, run, pos);
    if (action == 8) return leave(ctx, run);
    if (action == 9) return choose(ctx, run, pos);
    return std::nullopt;
}

}  // namespace standin
