#pragma once
// Typed reads of what the world keeps for a player, so handlers name what they read (a hero's level, the
// pieces it wears, the player's union) instead of looking up field names. A view reads the JSON it was made
// over, which must outlive it; a field absent or of another kind reads its fallback.
//
//   player: { "user": {user_id, name, avatar, usr_lvl, vip_lvl, born_srvr, ...}, "my_hero": [hero],
//             "my_equip": [piece], "items": [{gid, cur}], "diamond", "friends": [{user_id}],
//             "my_ally": {ally_id, ally_rank, op_time, activity, ally_point}, "mails": [mail],
//             "block": {cur_node, clr_node}, "teams": [{team, team_heros: [{seqno, position}]}], ... }
//   hero:   { seqno, uuid (another player's copy keeps the original's), gid, level, hero_power,
//             equip_1 ... equip_4 (seqnos of my_equip; 0 for a free slot) }
//   mail:   { folder, brief: {seqno, flag, time, expired, category}, content }
//   union (the world's "unions"): { ally: {ally_id, level, name, ...}, declaration, activity, ... }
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

// A kept mail.
class MailView {
public:
    explicit MailView(const nlohmann::json& mail) : mail_(&mail) {}
    std::int64_t folder() const;  // 1 when absent
    std::int64_t seqno() const;
    std::int64_t flag() const;
    std::int64_t expired() const;  // 0 when absent: expired already
    const nlohmann::json& record() const { return *mail_; }

private:
    std::int64_t briefInt(const char* key) const;
    const nlohmann::json* mail_;
};

struct PieceView {
    std::int64_t seqno = 0;
    std::int64_t gid = 0;
    std::int64_t level = 0;
};

// The user record of a player (its "user"); a player without one reads as an empty record.
class UserView {
public:
    explicit UserView(const nlohmann::json& user) : user_(&user) {}
    std::int64_t userId() const;
    std::string name() const;  // "" when absent or not text
    std::int64_t avatar(std::int64_t absent = 0) const;
    std::int64_t level(std::int64_t absent = 0) const;  // usr_lvl
    std::int64_t vipLevel() const;                      // vip_lvl; 0 when absent
    std::int64_t bornServer(std::int64_t absent = 1) const;
    const nlohmann::json& record() const { return *user_; }

private:
    const nlohmann::json* user_;
};

// The player's place in a union (its "my_ally"); all 0 outside a union.
struct MembershipView {
    std::int64_t allyId = 0;
    std::int64_t rank = 0;    // ally_rank
    std::int64_t opTime = 0;  // op_time: when it joined or last changed rank
    std::int64_t activity = 0;
    std::int64_t allyPoint = 0;  // ally_point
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
MembershipView membershipOf(const nlohmann::json& player);
// A union record's id, level and name (its "ally" base record); level 1 when absent.
std::int64_t unionIdOf(const nlohmann::json& unionRecord);
std::int64_t unionLevelOf(const nlohmann::json& unionRecord);
std::string unionNameOf(const nlohmann::json& unionRecord);
// The mails the player keeps (the objects of "mails"), in the world's order.
std::vector<MailView> mailsOf(const nlohmann::json& player);
std::int64_t diamondsOf(const nlohmann::json& player);
// The campaign node the player stands on (block.cur_node); none when the world keeps none.
std::optional<std::int64_t> currentNodeOf(const nlohmann::json& player);
// The last campaign node the player cleared (block.clr_node); 0 before the first.
std::int64_t clearedNodeOf(const nlohmann::json& player);
// The user ids of the player's friends, in the world's order.
std::vector<std::int64_t> friendIdsOf(const nlohmann::json& player);
bool hasFriend(const nlohmann::json& player, std::int64_t userId);

}  // namespace standin
