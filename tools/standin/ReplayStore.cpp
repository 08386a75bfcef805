/*
 * Stores fights in the world's JSON and hands them back. keepClear appends an entry with its full
 * report, listClears returns the entries stripped of their reports, and clearReport fetches one
 * report by the idx a listing gave. seedClears fills the same lists by simulating the fights the
 * world names and passing each result through keepClear. All state lives in the World, so the
 * functions that change it call markDirty.
 */
#include "tools/standin/ReplayStore.h"

#include "game/config/CfgMgr.h"
#include "game/config/NpcGroupCfg.h"
#include "game/core/Gift.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

const char* shelfName(Shelf shelf) {
    return shelf == Shelf::Block ? "block" : "tower";
}

// Walks replays, shelf name and key without creating anything, which lets readers work on a const
// World. A missing or wrongly typed level gives null. Object keys are text, so key 12 on the tower
// shelf is looked up as "12".
const json* shelfOf(const World& world, Shelf shelf, std::int64_t key) {
    const json& root = world.root();
    auto all = root.find("replays");
    if (all == root.end() || !all->is_object()) return nullptr;
    auto byKind = all->find(shelfName(shelf));
    if (byKind == all->end() || !byKind->is_object()) return nullptr;
    auto it = byKind->find(std::to_string(key));
    return it != byKind->end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

// Gifts with a count of zero or less are left out; with none remaining the result is an empty
// array, not null.
json bootyOf(const std::vector<zq::Gift>& gifts) {
    json out = json::array();
    for (const zq::Gift& g : gifts)
        if (g.count > 0) out.push_back({{"cat", g.category}, {"gid", g.id}, {"num", g.count}});
    return out;
}

json gameUserOf(const json& player) {
    const UserView user = userOf(player);
    return {{"user_id", user.userId()},
            {"name", user.name()},
            {"avatar", user.avatar()},
            {"usr_lvl", user.level()}};
}

// The new idx is one above the largest kept, not the list's length, because trimming shortens the
// list. With 4, 5 and 6 kept, the new entry gets 7 and then 4 is erased. New entries go to the
// back and erasing starts at the front, so the largest idx survives for the next call to build on.
void keepClear(World& world, Shelf shelf, std::int64_t key, const json& player,
               const std::vector<SimHero>& team, std::int64_t teamPower, json report) {
    // The [] operators create missing levels on a first clear; the last one then starts as null
    // and becomes an array below.
    json& kept = world.root()["replays"][shelfName(shelf)][std::to_string(key)];
    if (!kept.is_array()) kept = json::array();
    std::int64_t idx = 0;
    for (const json& c : kept) idx = std::max(idx, jsonInt(c.value("idx", json()), 0));
    json heroes = json::array();
    for (const SimHero& h : team) heroes.push_back({{"gid", h.gid}, {"lvl", h.level}});
    kept.push_back({{"idx", idx + 1},
                    {"user", gameUserOf(player)},
                    {"team_power", teamPower},
                    {"team", {{"hero", std::move(heroes)}}},
                    {"report", std::move(report)}});
    while (kept.size() > kClearsKept) kept.erase(kept.begin());
    world.markDirty();
}

json listClears(const World& world, Shelf shelf, std::int64_t key) {
    json video = json::array();
    if (const json* kept = shelfOf(world, shelf, key))
        for (const json& c : *kept) {
            // Erasing from a copy leaves the stored report in place for clearReport.
            json entry = c;
            entry.erase("report");
            video.push_back(std::move(entry));
        }
    return video;
}

// The pointer leads into the world's own list, and a later keepClear on the same key can
// invalidate it. Entries without an idx read as 0, so an idx below 1 is turned away before it
// could match one.
const json* clearReport(const World& world, Shelf shelf, std::int64_t key, std::int64_t idx) {
    const json* kept = shelfOf(world, shelf, key);
    if (!kept || idx < 1) return nullptr;
    for (const json& c : *kept)
        if (jsonInt(c.value("idx", json()), 0) == idx && c.contains("report")) return &c["report"];
    return nullptr;
}

// A seed that fails a check is passed over without its done mark, so a later call tries it again
// and the remaining seeds still run.
void seedClears(World& world, const zq::CfgMgr& cfg, Logger& log) {
    auto found = world.root().find("replay_seeds");
    if (found == world.root().end() || !found->is_array()) return;
    json& seeds = *found;
    for (json& seed : seeds) {
        if (!seed.is_object() || seed.value("done", false)) continue;
        // Any shelf text other than "tower" is handled as a stage node.
        const bool tower = seed.value("shelf", std::string()) == "tower";
        const std::int64_t key = jsonInt(seed.value("key", json()), 0);
        const std::int64_t userId = jsonInt(seed.value("player", json()), 0);
        json* player = world.findPlayer(userId);
        std::int64_t group = 0;
        std::vector<zq::Gift> reward;
        if (tower) {
            // Tower rows are numbered from 89000, so floor 12 reads row 89012.
            if (const auto* row = cfg.get_t_kd_cfg_tower_by(89000 + key)) {
                group = row->Npc;
                reward = row->Reward;
            }
        } else {
            const zq::NodeRecord node = zq::NpcGroupCfg(cfg).nodeRecord(key);
            group = node.groupId();
            if (const zq::GiftList* gifts = node.reward()) reward = *gifts;
        }
        // A group still at 0 means the lookup found none, and the seed is then skipped below.
        auto enemy = group ? npcGroupSide(cfg, group) : std::nullopt;
        if (!player || !enemy) {
            log.warn("replay seed {} {} of player {}: no such player or enemy group, skipped",
                     tower ? "floor" : "node", key, userId);
            continue;
        }
        // Must come before the team loop, which sums the hero_power values stored in the player's
        // records.
        refreshHeroPowers(*player, cfg, log);
        std::vector<SimHero> team;
        std::int64_t power = 0;
        for (const json& e : seed.value("team", json::array())) {
            const std::int64_t seqno = e.is_object() ? jsonInt(e.value("seqno", json()), 0) : 0;
            const json* hero = seqno ? findHero(*player, seqno) : nullptr;
            // A hero the player no longer holds is dropped and the fight goes ahead with the
            // others.
            if (!hero) continue;
            power += jsonInt(hero->value("hero_power", json()), 0);
            team.push_back({.gid = jsonInt(hero->value("gid", json()), 0),
                            .position = jsonInt(e.value("position", json()), 0),
                            .level = jsonInt(hero->value("level", json()), 1),
                            .hp = std::nullopt,
                            .fury = 0});
        }
        if (team.empty()) {
            log.warn("replay seed {} {} of player {}: no hero of the team is held, skipped",
                     tower ? "floor" : "node", key, userId);
            continue;
        }
        SimFight sim;
        sim.attacker.user = fightUserOf(userId, *player);
        sim.attacker.heroes = team;
        sim.defender = std::move(*enemy);
        sim.field = tower ? FightField::Tower : FightField::Stage;
        sim.para = {key};
        // The seed depends on player and key alone, so repeating a seed starts from the same
        // number: player 7 on floor 12 gives 7 * 31 + 12 = 229.
        sim.seed = static_cast<std::uint64_t>(userId) * 31 + static_cast<std::uint64_t>(key);
        // The reward is only listed in the fight's data; nothing is added to the player here.
        sim.bonuses = bootyOf(reward);
        keepClear(world, tower ? Shelf::Tower : Shelf::Block, key, *player, team, power,
                  simulateFight(cfg, sim));
        seed["done"] = true;
        world.markDirty();
    }
}

}  // namespace standin
