#pragma once
// Typed reads of what the world keeps for a player, so handlers name what they read (a hero's level, the
// pieces it wears, the player's union) instead of looking up field names. A view reads the JSON it was made
// over, which must outlive it; a field absent or of another kind reads its fallback.
//
//   player: { "user": {user_id, name, avatar, usr_lvl, ...}, "my_hero": [hero], "my_equip": [piece],
//             "items": [{gid, cur}], "diamond", "my_ally": {ally_id, ally_rank}, "friends": [{user_id}],
//             "block": {cur_node, clr_node}, "teams": [{team, team_heros: [{seqno, position}]}], ... }
//   hero:   { seqno, uuid (another player's copy keeps the original's), gid, level, hero_power,
//             equip_1 ... equip_4 (seqnos of my_equip; 0 for a free slot) }
//   piece:  { seqno, gid, level (strengthen level) }

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

inline constexpr int kEquipSlots = 4;

class HeroView {
public:
    explicit HeroView(const nlohmann::json& hero) : hero_(&hero) {}
    std::int64_t seqno() const;
    std::int64_t uuid() const;  // the seqno when the record has no uuid
    std::int64_t gid() const;
    std::int64_t level(std::int64_t absent = 1) const;
    std::int64_t power() const;            // hero_power; 0 when absent
    std::int64_t pieceIn(int slot) const;  // the seqno worn in slot 1 to 4; 0 for none
    const nlohmann::json& record() const { return *hero_; }

private:
    const nlohmann::json* hero_;
};

struct PieceView {
    std::int64_t seqno = 0;
    std::int64_t gid = 0;
    std::int64_t level = 0;
};

// The user record's fields.
struct UserView {
    std::int64_t userId = 0;
    std::string name;
    std::int64_t avatar = 0;
    std::int64_t level = 0;  // usr_lvl
};

// The player's heroes (the objects of my_hero), in the world's order.
std::vector<HeroView> playerHeroes(const nlohmann::json& player);
// The held hero of that seqno, or of that uuid; none when the player holds none.
std::optional<HeroView> heroBySeqno(const nlohmann::json& player, std::int64_t seqno);
std::optional<HeroView> heroByUuid(const nlohmann::json& player, std::int64_t uuid);
// The held piece of equipment of that seqno (my_equip).
std::optional<PieceView> pieceOf(const nlohmann::json& player, std::int64_t seqno);
// The pieces the hero wears, in slot order; a slot naming a piece not held is left out.
std::vector<PieceView> piecesWornBy(const nlohmann::json& player, const HeroView& hero);
// The seqnos of the heroes of a team type, in position order; empty without such a team.
std::vector<std::int64_t> teamSeqnos(const nlohmann::json& player, std::int64_t teamType);

UserView userOf(const nlohmann::json& player);
std::int64_t diamondsOf(const nlohmann::json& player);
// The campaign node the player stands on (block.cur_node); none when the world keeps none.
std::optional<std::int64_t> currentNodeOf(const nlohmann::json& player);
// The user ids of the player's friends, in the world's order.
std::vector<std::int64_t> friendIdsOf(const nlohmann::json& player);

}  // namespace standin
