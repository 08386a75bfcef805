#pragma once
// Which heroes an equipment material serves: the heroes whose worn pieces advance next with it.

#include <cstdint>
#include <vector>

#include "game/data/RuleContext.h"

namespace zq {

// The seqnos of the own heroes (in the store's order) wearing a piece with a next tier whose first
// advance cost is item `itemId`, each hero once. Pieces or rows that cannot be read are skipped.
std::vector<int64_t> isShowItemRedForEquip(const RuleContext& ctx, int64_t itemId);

}  // namespace zq
