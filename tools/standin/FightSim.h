// The fight simulator every fight mode of this server uses. Two sides of up to five heroes, their user
// records, treasures, the overview and a seed give one battle report (JSON keyed by the message's field
// names); one seed always gives the same report, byte for byte.
//
// Rules of this server's fights:
//   Stats        HP, ATK, DEF, SPD from the hero row at the hero's level (base plus growth, the level row's
//                HPUp / ATKUp); CRI, CRIDmg, DEX and AGL from the row as per mille rates.
//   Turns        every round, the living fighters by SPD (higher first; ties: attacker, then position).
//   Normal       action 1 on one enemy, the front row (positions 1 to 3) first; +25 fury, +10 to a struck
//                target.
//   Active skill action 4 at fury 100: up to three enemies (front row first) at 1.5 x damage, each struck
//                target takes the burn buff (2 rounds); then the most hurt living ally is healed by half
//                the actor's ATK. Fury back to 0.
//   Damage       max(1, ATK - DEF / 2) x (0.9 to 1.1); a miss at 5% + (AGL - DEX) per mille, a critical at
//                10% + CRI per mille for 1.5 + CRIDmg per mille; x 1.25 when the attacker's camp counters
//                the target's (4 > 1, 8 > 4, 1 > 2, 2 > 8, 16 <> 32).
//   Round end    a burning fighter loses 5% of its maximum HP (hp_change), the buff's piles count down.
//   End          when a side has no living fighter: result 1 or 2. After kMaxRounds rounds: a draw (3)
//                between players (fields 3 and 7), a defender win (2) otherwise.
//   Totals       outputs: damage dealt by the hero's actions; recover: healing done; hp_loss: damage taken
//                (round-end burns included).
//   Heroes       a start hp of 0 or less takes no part (ini_hp -1).
//   Treasures    carried as the party's laby_buff; they do not change the fight.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq {
class CfgMgr;
}

namespace standin {

// overview.field of each mode.
enum class FightField : int {
    Stage = 1,
    Tower = 2,
    Arena = 3,      // both players shown
    UnionBoss = 4,  // boss fight
    Labyrinth = 5,
    HeroTrial = 6,
    Championship = 7,  // both players shown
    FactionBoss = 8,   // boss fight
};
bool isPlayerFight(FightField field);

inline constexpr int kMaxRounds = 15;
// A hero's fury when full: the active skill's threshold and every hero record's max_fury.
inline constexpr std::int64_t kFullFury = 100;
// Effect ids the simulator writes (all rows of t_kd_cfg_effect).
inline constexpr std::int64_t kEffectAttack = 9004;
inline constexpr std::int64_t kEffectSkill = 9012;
inline constexpr std::int64_t kEffectHeal = 9015;
inline constexpr std::int64_t kEffectBurn = 9001;

struct SimHero {
    std::int64_t gid = 0;
    std::int64_t position = 0;  // 1 to 5
    std::int64_t level = 1;
    std::optional<std::int64_t> hp;  // none: full
    std::int64_t fury = 0;
};

struct SimUser {
    std::int64_t user_id = 0;
    std::string user_name;
    std::int64_t usr_level = 0;
    std::int64_t avatar = 0;
    std::optional<std::string> ally_name;
    std::int64_t type = 0;  // 2: an enemy group, user_id its id
};

struct SimSide {
    SimUser user;
    std::vector<SimHero> heroes;
    std::vector<std::int64_t> treasures;
};

struct SimFight {
    SimSide attacker, defender;
    FightField field = FightField::Stage;
    std::vector<std::int64_t> para;
    std::uint64_t seed = 1;
    nlohmann::json bonuses = nlohmann::json::array();  // the attacker's booty: [{cat, gid, num}]
};

// Where each fighter stands when the fight ends (modes whose hp and fury carry on to the next fight).
struct SimEndHero {
    int side = 0;  // 0 attacker, 1 defender
    std::int64_t position = 0;
    std::int64_t hp = 0, maxHp = 0, fury = 0;
};

// The report; heroes without a hero row (logged by the caller's catalogue) take no part. end, when
// given, receives the end state of every fighter that took part.
nlohmann::json simulateFight(const zq::CfgMgr& cfg, const SimFight& fight,
                             std::vector<SimEndHero>* end = nullptr);
// Whether the attacking side won the fight a report tells (its result 1).
bool attackerWon(const nlohmann::json& report);

// An enemy group as a side: its heroes at their positions and levels, the group as the user (type 2).
std::optional<SimSide> npcGroupSide(const zq::CfgMgr& cfg, std::int64_t groupId);

}  // namespace standin
