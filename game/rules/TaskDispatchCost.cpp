/*
 * Prices a refresh by taking the first price of the DispatchRefresh row and wrapping it as a cost.
 */
#include "game/rules/TaskDispatchCost.h"

namespace zq {

std::optional<Gift> getTaskDispatchRefreshCost(const RuleContext& ctx) {
    const std::optional<int64_t> price = ctx.prices.firstOfFirst(PriceKind::DispatchRefresh);
    if (!price) return std::nullopt;
    return ctx.prices.costOf(PriceKind::DispatchRefresh, *price);
}

}  // namespace zq
