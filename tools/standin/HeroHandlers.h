#pragma once
// The hero answers (level-up, equipment, stories) and the heroes' power.

#include "tools/standin/HandlerTypes.h"
#include "tools/standin/WorldViews.h"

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
// The power of one of the player's heroes as it stands now: heroPower over its tier, level and worn pieces,
// or its kept hero_power for a tier or level the tables lack (or without tables). Other players' heroes are
// never refreshed, so their kept value may be old or missing.
std::int64_t heroPowerNow(const nlohmann::json& player, const HeroView& hero, const zq::CfgMgr* catalogue);
// The player's total power, the one number every reply that shows it carries (the login's power list and
// powers, hero replies' cur_power, friend, union, invitation and profile records): the sum of heroPowerNow
// over all the player's heroes, which is what the hero pages show one by one. Only a player the world keeps
// no heroes for (a generated one) is given what the world records: its "powers", else the sum of its
// "power" list.
std::int64_t playerPower(const nlohmann::json& player, const zq::CfgMgr* catalogue);

}  // namespace standin
