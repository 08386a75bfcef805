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
#include <string_view>
#include <vector>

#include "tools/standin/FightSim.h"

namespace zq {
class CfgMgr;
}

namespace standin {

inline constexpr std::uint32_t kFightEmptyTeam = 11;
inline constexpr std::uint32_t kFightBadHero = 12;
inline constexpr std::uint32_t kFightSameCode = 14;
inline constexpr std::uint32_t kFightLoanRefused = 15;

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

}  // namespace standin
