// Labyrinth fights.
//
// Rules of this server: a player's run is its "labyrinth" {cur_node, lab_npc, lab_hero}, seeded in the
// world (this server does not draw runs). lab_npc lists the run's enemies, each {node, hero_level,
// team_hero [{gid, cur_hp, max_hp, cur_fury}] (positions 1 to 5 in list order; no cur_hp: full), bonus
// [{cat, gid, num}]}; lab_hero the run's state of the player's heroes, each {slot, owner, hero_id,
// cur_hp, max_hp, cur_fury, max_fury, hero_level}: owner 0 an own hero (hero_id its seqno, slot 0),
// any other owner a recruit of the run (slot its number, hero_id its hero gid).
// "ReqLabyrinthAction" action 2 {team_hero [{position, seqno, owner}]} fights the enemy at cur_node:
// refused with kRefused without a run or an enemy there. A run with a drawn map (LabyrinthRunHandlers.cpp)
// fights the enemy of the map's cur_level and cur_node while the node is unresolved (status 0); a win makes
// the node done (status 9, or 2 on level 10 for the chest) and the reply carries the map and expired too. The
// own heroes (owner 0) are checked as FightTeam.h says (no loans); a recruit (owner 1) names its slot
// (kFightBadHero for none); a hero whose run state has cur_hp 0 has fallen and is refused with kFightBadHero;
// no hero at all: kFightEmptyTeam. Each hero starts with its run state (none yet: full hp, no fury), the
// enemy with its own. After the fight both sides' hp and fury carry back into the run (own heroes get a state
// on their first fight); a win removes the enemy and gives its bonus, as drops and as the report's booty.
// Reply {action, drops, report, lab_hero, lab_npc}. On a drawn map an own hero must be above level 1
// (kFightBadHero) and joins the roster in the next free slot at its first fight; a win on a boss, enemy or
// strong enemy offers three treasures (status 1, lab_pending_buff in the reply), an abyss mercenary's hero
// joins the roster as hired (owner 1) at full health, and any other win makes the node done. Persisted.

#include <algorithm>
#include <set>

#include "game/config/CfgMgr.h"
#include "tools/standin/FightSim.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/LabyrinthHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kLastLevel = 10;
constexpr std::int64_t kNodeDone = 9;
constexpr std::int64_t kAbyss = 15;

bool offersTreasure(std::int64_t kind) {
    return kind == 10 || kind == 11 || kind == 12;
}

json* heroStateOf(json& heroes, bool recruit, std::int64_t id) {
    for (json& h : heroes) {
        if (!h.is_object()) continue;
        const LabyrinthRosterHero state = rosterHeroOf(h);
        if ((state.owner != 0) == recruit && (recruit ? state.slot : state.heroId) == id) return &h;
    }
    return nullptr;
}

}  // namespace

LabyrinthActionRequest labyrinthActionOf(const json& request) {
    auto field = [&request](const char* key) {
        return request.is_object() ? jsonInt(request.value(key, json()), 0) : 0;
    };
    return {.action = field("action"), .path = field("path"), .pos = field("pos")};
}

Reply labyrinthFight(HandlerContext& ctx, json& player, const json& request) {
    if (!ctx.catalogue) return {.result = result::kServerError};
    const zq::CfgMgr& cfg = *ctx.catalogue;
    const auto found = player.find("labyrinth");
    if (found == player.end() || !found->is_object()) return {.result = result::kRefused};
    json& run = *found;
    const auto npcList = run.find("lab_npc");
    if (npcList == run.end() || !npcList->is_array()) return {.result = result::kRefused};
    json& npcs = *npcList;
    // A drawn map fights the node the player stands on, by level and node; a seeded run by node alone.
    const auto mapEntry = run.find("map");
    json* map = mapEntry != run.end() && mapEntry->is_object() ? &*mapEntry : nullptr;
    const LabyrinthRunView runView(run);
    const LabyrinthMapView mapView = runView.map();
    const std::int64_t node = map ? mapView.node() : runView.seededNode();
    const std::optional<std::int64_t> level =
        map ? std::optional<std::int64_t>(mapView.level()) : std::nullopt;
    if (map && mapView.status() != 0) return {.result = result::kRefused};
    auto npc = std::find_if(npcs.begin(), npcs.end(), [node, level](const json& n) {
        if (!n.is_object()) return false;
        const LabyrinthEnemyView enemy(n);
        return enemy.node() == node && (!level || enemy.level() == *level);
    });
    if (npc == npcs.end()) return {.result = result::kRefused};
    json heroes = listField(run, "lab_hero");

    // The places that name a hero; an own hero (owner 0) by its seqno, a hire by its roster slot.
    std::vector<LineUpEntry> entries = lineUpOf(request.value("team_hero", json::array()));
    std::erase_if(entries, [](const LineUpEntry& e) { return e.seqno == 0; });
    json own = json::array();
    std::vector<SimHero> recruits;
    std::set<std::int64_t> positions;
    for (const LineUpEntry& e : entries) {
        if (!positions.insert(e.position).second) return {.result = kFightBadHero};
        if (e.owner == 0) {
            const json* held = map ? findHero(player, e.seqno) : nullptr;
            if (map && (!held || HeroView(*held).level() <= 1)) return {.result = kFightBadHero};
            own.push_back({{"position", e.position}, {"seqno", e.seqno}});
            continue;
        }
        const json* state = heroStateOf(heroes, true, e.seqno);
        if (!state || e.position < 1 || e.position > 5) return {.result = kFightBadHero};
        const LabyrinthRosterHero hire = rosterHeroOf(*state);
        recruits.push_back({.gid = hire.heroId,
                            .position = e.position,
                            .level = hire.heroLevel,
                            .hp = std::nullopt,
                            .fury = 0});
    }
    FightTeam team;
    if (!own.empty()) {
        team = checkFightTeam(cfg, player, own, {}, std::nullopt);
        if (team.refusal != 0) return {.result = team.refusal};
    }
    if (team.heroes.empty() && recruits.empty()) return {.result = kFightEmptyTeam};
    // Which run state each fighter reads and writes: own heroes by seqno, recruits by slot.
    std::vector<std::pair<bool, std::int64_t>> keys;
    for (const LineUpEntry& e : entries)
        if (e.owner == 0) keys.emplace_back(false, e.seqno);
    for (const LineUpEntry& e : entries)
        if (e.owner != 0) keys.emplace_back(true, e.seqno);
    std::vector<SimHero> side = team.heroes;
    side.insert(side.end(), recruits.begin(), recruits.end());
    for (size_t i = 0; i < side.size(); ++i) {
        if (const json* state = heroStateOf(heroes, keys[i].first, keys[i].second)) {
            const LabyrinthRosterHero kept = rosterHeroOf(*state);
            if (kept.hasHp) side[i].hp = kept.curHp;
            side[i].fury = kept.fury;
        }
        if (side[i].hp && *side[i].hp <= 0) return {.result = kFightBadHero};
    }

    SimFight sim;
    sim.attacker.user = fightUserOf(*ctx.session.userId, player);
    sim.attacker.heroes = side;
    sim.defender.user = {
        .user_id = node, .user_name = "", .usr_level = 0, .avatar = 0, .ally_name = std::nullopt, .type = 2};
    const LabyrinthEnemyView enemy(*npc);
    const std::vector<LabyrinthEnemyHero> enemyTeam = enemy.team();
    for (const LabyrinthEnemyHero& h : enemyTeam)
        if (h.place <= 5)
            sim.defender.heroes.push_back(
                {.gid = h.gid,
                 .position = h.place,
                 .level = enemy.heroLevel(),
                 .hp = h.hasHp ? std::optional<std::int64_t>(h.curHp) : std::nullopt,
                 .fury = h.fury});
    sim.field = FightField::Labyrinth;
    sim.para = {node};
    sim.seed = nextFightSeed(player);
    SimFight won = sim;
    won.bonuses = enemy.bonus();
    std::vector<SimEndHero> end;
    json report = simulateFight(cfg, won, &end);
    const bool isWin = attackerWon(report);
    if (!isWin) {
        end.clear();
        report = simulateFight(cfg, sim, &end);
    }

    // Carry back: a fighter left out of the end state (no hero row) keeps its state.
    for (size_t i = 0; i < side.size(); ++i)
        for (const SimEndHero& x : end) {
            if (x.side != 0 || x.position != side[i].position) continue;
            json* state = heroStateOf(heroes, keys[i].first, keys[i].second);
            if (!state && map) {
                run["lab_hero"] = heroes;
                labyrinthJoin(run,
                              {{"owner", 0}, {"hero_id", keys[i].second}, {"hero_level", side[i].level}});
                heroes = run["lab_hero"];
                state = heroStateOf(heroes, false, keys[i].second);
            } else if (!state) {
                heroes.push_back(
                    {{"slot", 0}, {"owner", 0}, {"hero_id", keys[i].second}, {"hero_level", side[i].level}});
                state = &heroes.back();
            }
            (*state)["cur_hp"] = x.hp;
            (*state)["max_hp"] = x.maxHp;
            (*state)["cur_fury"] = x.fury;
            (*state)["max_fury"] = kFullFury;
        }
    json details = json::array();
    json offer;
    if (isWin) {
        details = giveFightBonuses(ctx, player, won.bonuses, "LabyrinthAction");
        // An abyss mercenary hires the hero that led its team.
        const LabyrinthEnemyHero* first =
            !enemyTeam.empty() && enemyTeam.front().place == 1 ? &enemyTeam.front() : nullptr;
        npcs.erase(npc);
        const std::int64_t kind = map ? labyrinthNodeKind(*map) : 0;
        if (map && offersTreasure(kind)) {
            offer = labyrinthOfferTreasures(cfg, run);
            (*map)["status"] = kLabyrinthTreasureOffer;
        } else if (map) {
            (*map)["status"] = *level == kLastLevel ? kLabyrinthChestReady : kNodeDone;
        }
        if (map && kind == kAbyss && first) {
            run["lab_hero"] = heroes;
            const std::int64_t hireLevel = LabyrinthMapView(*map).heroLevel();
            const std::int64_t hp = 1000 + 20 * hireLevel;
            labyrinthJoin(run, {{"owner", 1},
                                {"hero_id", first->gid},
                                {"cur_hp", hp},
                                {"max_hp", hp},
                                {"cur_fury", 0},
                                {"max_fury", kFullFury},
                                {"hero_power", first->power},
                                {"hero_level", hireLevel}});
            heroes = run["lab_hero"];
        }
    } else {
        json& team = (*npc)["team_hero"];
        for (const SimEndHero& x : end)
            if (x.side == 1 && x.position >= 1 && static_cast<size_t>(x.position) <= team.size() &&
                team[x.position - 1].is_object()) {
                team[x.position - 1]["cur_hp"] = x.hp;
                team[x.position - 1]["max_hp"] = x.maxHp;
                team[x.position - 1]["cur_fury"] = x.fury;
            }
    }
    run["lab_hero"] = heroes;
    ctx.world.markDirty();
    json fields = {{"action", kLabyrinthFight},
                   {"drops", {{"reason", 0}, {"details", std::move(details)}}},
                   {"report", std::move(report)},
                   {"lab_hero", run["lab_hero"]},
                   {"lab_npc", run["lab_npc"]}};
    if (map) {
        fields["map"] = *map;
        fields["expired"] = runView.expired();
    }
    if (offer.is_array()) fields["lab_pending_buff"] = std::move(offer);
    return {.fields = std::move(fields)};
}

}  // namespace standin
