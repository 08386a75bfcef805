/*
 * Reduces a battle report to the figures the popups compare: fightMaxima gives the scale for
 * figureBar, fightSums a user's totals, and staticsSides the two users set against each other.
 */
#include "game/battle/FightFigures.h"

#include <algorithm>

namespace zq {

// The search starts from 0, so no maximum is ever negative.
FightFigures fightMaxima(const BattleReport& report) {
    FightFigures m;
    for (const ReportParty& p : report.party)
        for (const ReportUser& u : p.user)
            for (const ReportHero& h : u.hero) {
                m.outputs = std::max(m.outputs, h.outputs);
                m.recover = std::max(m.recover, h.recover);
                m.hp_loss = std::max(m.hp_loss, h.hp_loss);
            }
    return m;
}

FightFigures fightSums(const ReportUser& user) {
    FightFigures s;
    for (const ReportHero& h : user.hero) {
        s.outputs += h.outputs;
        s.recover += h.recover;
        s.hp_loss += h.hp_loss;
    }
    return s;
}

// Dividing as double keeps the fraction: 30 of 40 gives 75, where integer division would give 0.
// The result stays within 0 to 100.
float figureBar(int64_t value, int64_t max) {
    if (max <= 0) return 0;
    return static_cast<float>(
        std::clamp(static_cast<double>(value) / static_cast<double>(max) * 100.0, 0.0, 100.0));
}

// The pointers refer into the report, which must outlive them.
FightSides staticsSides(const BattleReport& report) {
    FightSides s;
    for (const ReportParty& p : report.party) {
        // Skipping a party without users keeps front() valid and lets a later party fill that
        // side.
        if (p.user.empty()) continue;
        if (p.party == 1 && !s.attacker) s.attacker = &p.user.front();
        if (p.party != 1 && !s.defender) s.defender = &p.user.front();
    }
    return s;
}

bool attackerMarkedWinner(const BattleReport& report, std::optional<BattleType> type) {
    using enum BattleType;
    if (!type || *type == BattleTypeUnionBoss || *type == BattleTypeForceBoss ||
        *type == BattleTypeUnionBossVideo || *type == BattleTypeForceBossVideo)
        return true;
    return report.result == kReportAttackerWon;
}

}  // namespace zq
