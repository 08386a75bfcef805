#pragma once
// The fight every battle benchmark plays: five heroes a side, each at level 50 with a million HP.

#include <cstdint>
#include <utility>

#include "game/battle/BattleReport.h"

namespace bench {

inline constexpr int64_t kFightGids[] = {1010105, 1010205, 1010305, 1010405, 1010505,
                                         1010605, 1010705, 1010805, 1011005, 1011205};

// A won report with both parties and no rounds yet; every hero starts with `iniFury`.
inline zq::BattleReport fullTeamsReport(int64_t iniFury) {
    using namespace zq;
    BattleReport r;
    r.result = kReportAttackerWon;
    r.overview.field = 1;
    for (int side = 1; side <= 2; ++side) {
        ReportUser u;
        u.user_id = side == 1 ? 10010001 : 7;
        for (int pos = 1; pos <= 5; ++pos)
            u.hero.push_back(ReportHero{.gid = kFightGids[(side - 1) * 5 + pos - 1],
                                        .position = pos,
                                        .level = 50,
                                        .ini_hp = 1'000'000,
                                        .max_hp = 1'000'000,
                                        .ini_fury = iniFury});
        ReportParty party;
        party.party = side;
        party.user.push_back(std::move(u));
        r.party.push_back(std::move(party));
    }
    return r;
}

}  // namespace bench
