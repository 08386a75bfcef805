// The line-up every fight request sends, as this server checks it, and the seed of each fight.
//
// Rules of this server's fight line-ups: team_heros [{position, seqno}] (seqno 0 an empty place) holds 1 to
// 5 heroes on distinct positions 1 to 5, each held by the player, no two of one hero code, and at most one
// borrowed hero (a loan of status 1 in the player's mercenary_lend_me, its seqno the loan's), which only
// the stage and the tower take and only while the week's loan count of the mode (cnt_mercenary_block,
// cnt_mercenary_tower) is 0. Refusals, nothing changed: kFightEmptyTeam (no hero), kFightBadHero (a hero not
// held, a bad or repeated position, or one failing the node's need), kFightSameCode, kFightLoanRefused (a
// loan where the mode takes none, a second loan, or the week's use spent). A fight that goes ahead with a
// loan counts the use.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/standin/FightSim.h"

namespace zq {
class CfgMgr;
}

namespace standin {

struct HandlerContext;

inline constexpr std::uint32_t kFightEmptyTeam = 11;
inline constexpr std::uint32_t kFightBadHero = 12;
inline constexpr std::uint32_t kFightSameCode = 14;
inline constexpr std::uint32_t kFightLoanRefused = 15;
// The status of a loan receipt while the hero is lent.
inline constexpr std::int64_t kLoanLent = 1;

struct FightTeam {
    std::uint32_t refusal = 0;
    std::vector<SimHero> heroes = {};
    std::int64_t power = 0;  // the own heroes' summed hero_power
    bool borrowed = false;
};

// loanCountKey: the player's count field of a mode that takes loans; none for the others.
FightTeam checkFightTeam(const zq::CfgMgr& cfg, nlohmann::json& player, const nlohmann::json& entries,
                         const std::vector<std::int64_t>& need, std::optional<std::string_view> loanCountKey);
// Counts the loan use of a fight that went ahead.
void countLoanUse(nlohmann::json& player, const FightTeam& team,
                  std::optional<std::string_view> loanCountKey);

// The player's fight counter, raised: each fight of a player gets its own seed, and a world replayed from
// the same file fights the same fights again.
std::uint64_t nextFightSeed(nlohmann::json& player);

// The player as the attacking side's user record.
SimUser fightUserOf(std::int64_t userId, const nlohmann::json& player);

// The player's user-plus value id: its VIP level's Content entry {id, value}, 0 without one.
std::int64_t userPlusOf(const zq::CfgMgr& cfg, const nlohmann::json& player, std::int64_t id);

// Gives fight rewards [{cat, gid, num}] (items and diamonds) and answers their drop details; a reward of
// another category is logged under mode and skipped.
nlohmann::json giveFightBonuses(HandlerContext& ctx, nlohmann::json& player, const nlohmann::json& bonuses,
                                std::string_view mode);

// A boss fight, the same for every boss of this server: the line-up (checked as above, no loans) fights
// the boss's enemy group; the damage is the summed hp_loss of the defender's heroes. The boss's record
// (player's "boss_records"[recordKey] {best, tiers}) keeps the best damage and the tiers given: every tier
// whose target the damage reaches is given once, its bonuses as drops and as the report's booty.
struct BossTier {
    std::int64_t id = 0;
    std::int64_t target = 0;
    nlohmann::json bonuses = nlohmann::json::array();
};
struct BossFight {
    std::uint32_t refusal = 0;
    nlohmann::json report = nlohmann::json::object();
    std::int64_t damage = 0;
    std::int64_t best = 0;  // the best damage after this fight
    nlohmann::json details = nlohmann::json::array();
};
BossFight fightBoss(HandlerContext& ctx, nlohmann::json& player, const nlohmann::json& entries,
                    std::int64_t npcGroup, FightField field, std::int64_t para,
                    const std::vector<BossTier>& tiers, const std::string& recordKey);
// The summed hp_loss of the defender's first user record of a report.
std::int64_t bossDamageOf(const nlohmann::json& report);

}  // namespace standin
