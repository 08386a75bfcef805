#pragma once
// What the statistics and report popups show of one fight: each hero's damage dealt, healing done and
// damage taken against the largest of each over every hero of both sides, and each side's sums; and the
// replay either popup starts.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/battle/BattleReport.h"

namespace zq {

struct FightFigures {
    int64_t outputs = 0, recover = 0, hp_loss = 0;
    bool operator==(const FightFigures&) const = default;
};

// The three largest values over every hero of every user of the report (0 when all are 0).
FightFigures fightMaxima(const BattleReport& report);
// The sums over one user's heroes.
FightFigures fightSums(const ReportUser& user);
// value / max x 100, 0 when the largest is 0.
float figureBar(int64_t value, int64_t max);

// The user records the statistics screen compares: the first user of the party numbered 1, and the first
// of any other party; null when a side has none.
struct FightSides {
    const ReportUser* attacker = nullptr;
    const ReportUser* defender = nullptr;
};
FightSides staticsSides(const BattleReport& report);

// The result marks: the attacker marked winner unless a fight with a result screen's type was not won by
// the attacker (the boss fights, their replays and an absent type always mark it winner).
bool attackerMarkedWinner(const BattleReport& report, std::optional<BattleType> type);

}  // namespace zq
