#pragma once
// The paid refresh of the dispatch board: {cost type, 0, the row's first price}; none when the row cannot
// be read, which never makes the refresh free.

#include <optional>

#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

std::optional<Gift> getTaskDispatchRefreshCost(const RuleContext& ctx);

}  // namespace zq
