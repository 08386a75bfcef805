#pragma once
// The five-slot halo pattern a side's heroes light, for screens that show it on the halo bar without the
// halo rules' own types (CampHalo.h).

#include <cstdint>
#include <vector>

#include "game/data/RuleContext.h"

namespace zq {

// getHaloStateTable, then getHaloFormatData (CampHalo.h).
std::vector<int64_t> haloPatternOf(const RuleContext& ctx, const std::vector<int64_t>& heroGidTable);

}  // namespace zq
