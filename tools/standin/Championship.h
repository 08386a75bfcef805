#pragma once
// What the championship takes from the arena: the ladder's players (no guards) in ladder order, and the
// seeded fight between two line-ups stored as inputs.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

#include "tools/standin/FightSim.h"
#include "tools/standin/HandlerTypes.h"

namespace standin {

struct LadderPlayer {
    std::int64_t id = 0;
    nlohmann::json user;          // {user_id, name, avatar, usr_lvl, ...}
    std::vector<SimHero> heroes;  // the arena defence line-up
};
std::vector<LadderPlayer> arenaLadderPlayers(HandlerContext& ctx);
// A player's user record as the arena shows it: {user_id, and those of name, avatar, usr_lvl, vip_lvl,
// born_srvr the player keeps}.
nlohmann::json arenaUserRecord(std::int64_t id, const nlohmann::json& player);

// Inputs {atk, def (user records), atk_heroes, def_heroes ([{gid, position, level}]), seed}.
nlohmann::json playerFightReport(const zq::CfgMgr& cfg, const nlohmann::json& inputs, FightField field);
nlohmann::json simHeroesJson(const std::vector<SimHero>& heroes);

// What the login and the round ends take from the championship (ArenaChampionshipHandlers.cpp): the tip's
// params [season start, season end, round, round end, participation], with every due round played first;
// participation is the last round in which the player has a match (0: not entered).
nlohmann::json championshipTipParams(HandlerContext& ctx, std::int64_t userId);
// The next end of a round (or of the season) after now: when the tip changes.
std::int64_t nextChampionshipRoundEnd(std::int64_t now);

}  // namespace standin
