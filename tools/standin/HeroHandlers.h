#pragma once
// The hero answers (level-up, equipment, stories) and the heroes' power.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerHeroInfoHandlers(HandlerTable& table);
Reply onHeroLevelUp(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroSetEquips(HandlerContext& ctx, const nlohmann::json& request);

void registerHeroStoryHandlers(HandlerTable& table);
Reply onTakeHeroGainBonus(HandlerContext& ctx, const nlohmann::json& request);

// Every hero of the player (my_hero) takes hero_power from heroPower over its tier, level and worn pieces
// (my_equip), as the real server keeps it; true when a value changed.
bool refreshHeroPowers(nlohmann::json& player, const zq::CfgMgr& catalogue, Logger& log);
// A new hero of tier gid at level 1, wearing nothing, added to the player's heroes (my_hero) under the next
// seqno with the power heroPower gives it (none without the tables, or for a tier they lack): the record
// as stored, for the reply to carry.
nlohmann::json addNewHero(nlohmann::json& player, std::int64_t gid, const zq::CfgMgr* catalogue);
// The sum of the player's heroes' hero_power.
std::int64_t totalPower(const nlohmann::json& player);

}  // namespace standin
