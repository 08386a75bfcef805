#pragma once
// The kept clears of stage nodes and tower floors, shared by every player: the world's "replays"
// {"block": {node: [...]}, "tower": {floor: [...]}}, each list the latest kClearsKept clears
// {idx, user, team_power, team, report}, oldest first. idx rises per node or floor and is never reused, so
// a listed idx names one clear for as long as it is kept.
//
// The world may name clears to start with, "replay_seeds": [{shelf "block" or "tower", key (the node or
// floor), player (user id), team [{position, seqno}]}]: seedClears fights each one not yet fought against
// the node's or floor's enemy group (FightSim, seeded by player and key) once, when the world loads, and
// marks it done.

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/standin/FightSim.h"
#include "tools/standin/Log.h"
#include "tools/standin/World.h"

namespace zq {
class CfgMgr;
struct Gift;
}  // namespace zq

namespace standin {

inline constexpr size_t kClearsKept = 3;

enum class Shelf { Block, Tower };

// The player as an InfoGameUser record {user_id, name, avatar, usr_lvl}, as boards and clears show it.
nlohmann::json gameUserOf(const nlohmann::json& player);

// Keeps a won fight of `player` with `team`: the oldest clear beyond kClearsKept goes.
void keepClear(World& world, Shelf shelf, std::int64_t key, const nlohmann::json& player,
               const std::vector<SimHero>& team, std::int64_t teamPower, nlohmann::json report);
// The Video entries of a node or floor, without their reports; empty when none are kept.
nlohmann::json listClears(const World& world, Shelf shelf, std::int64_t key);
// The report of the clear idx; null when the node or floor keeps no such clear.
const nlohmann::json* clearReport(const World& world, Shelf shelf, std::int64_t key, std::int64_t idx);

// The booty of a report's attacker: [{cat, gid, num}] from gifts.
nlohmann::json bootyOf(const std::vector<zq::Gift>& gifts);

void seedClears(World& world, const zq::CfgMgr& cfg, Logger& log);

}  // namespace standin
