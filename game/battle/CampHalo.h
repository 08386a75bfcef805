#pragma once
// The camp halo a line-up lights, the five-slot pattern the halo widget shows for it, whether an own hero
// meets a campaign node's hero requirement, and whether a team type fights or saves a standing team.
// The halo is for display: fights are computed by the server.

#include <cstdint>
#include <map>
#include <vector>

#include "game/battle/HaloPattern.h"
#include "game/data/RuleContext.h"

namespace zq {

// Halos 1 to 4 (at most one lit) and 11 to 15, each lit or not.
using HaloState = std::map<int64_t, bool>;
// Camp -> members of that camp, every camp of ForceTypeTable present; empty for an empty line-up.
using CampCounts = std::map<int64_t, int64_t>;

struct HaloTable {
    HaloState state;
    CampCounts counts;
};

// One side's members by hero configuration id. The shadow camp never joins halos 1 to 4 and lights 11 to
// 15 by its count; the mercenary camp joins the strongest main camp. An id without a hero row is in no
// camp (logged once).
HaloTable getHaloStateTable(const RuleContext& ctx, const std::vector<int64_t>& heroGidTable);

// Five slots (0 off, 1 silver, 2 bronze, 3 gold), or an empty pattern when nothing is lit. A null state
// counts as all unlit.
std::vector<int64_t> getHaloFormatData(const HaloState* haloState, const CampCounts& counts);

// 1 when the own hero of that number meets need {min level, max level, camp mask, class mask, power}
// (0 = no limit there; empty = no requirement), else 0. Borrowed heroes and recruits never do. A need of
// fewer than five numbers is malformed: 0, logged once.
int getNumEnoughGoToBattle(const RuleContext& ctx, int64_t seqno, const std::vector<int64_t>& need);

// 2 for the standing teams (the formation screen saves them), 1 for the fight types.
int isAttackBattleByType(int64_t teamType);

}  // namespace zq
