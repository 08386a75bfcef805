// Changes to what a player holds, each answering the drop detail the client stores: {cat, gid, num, cur,
// chg}. Items live in the player's "items" list ({gid, cur}), diamonds in "diamond".
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace standin {

// Adds num (negative: takes) of item gid; the record is made when missing.
nlohmann::json changeItem(nlohmann::json& player, std::int64_t gid, std::int64_t num);
nlohmann::json changeDiamond(nlohmann::json& player, std::int64_t num);
std::int64_t itemCount(const nlohmann::json& player, std::int64_t gid);

// The player's hero record of that seqno, or null.
nlohmann::json* findHero(nlohmann::json& player, std::int64_t seqno);
// Whether a team or a training slot (hero_train's trainer or trainee) holds the hero.
bool heroInUse(const nlohmann::json& player, std::int64_t seqno);

}  // namespace standin
