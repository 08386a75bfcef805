#pragma once
// Which pieces the equipment list offers a hero for one slot.

#include <array>
#include <cstdint>
#include <vector>

#include "game/data/RuleContext.h"

namespace zq {

// The seqnos of the held pieces of part `equipType` for the hero's class that no hero wears, best first
// (score, then quality, then the higher tier id). Nothing for a seqno without an own hero.
std::vector<int64_t> equipmentChoices(const RuleContext& ctx, int64_t heroSeqno, int64_t equipType);

// The seqno of the own hero that wears piece `equipSeqno`, 0 for none.
int64_t wearerOf(const RuleContext& ctx, int64_t equipSeqno);

}  // namespace zq
