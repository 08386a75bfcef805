#pragma once
// The shop prices other screens confirm: the golden bullet and arena ticket by price type, and the paid
// refresh of each currency shop. Each is {cost type, 0, price}; none when its row cannot be read, which
// never makes a purchase free.

#include <optional>

#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

// The Param of row 52000 + type as the row holds it (a number, a list or a list of lists); nil without
// the row.
Value getPriceByGoldPriceTableType(const RuleContext& ctx, int64_t priceType);
// Types 36 (golden bullet) and 38 (arena ticket); none for any other type.
std::optional<Gift> getPriceGift(const RuleContext& ctx, int64_t priceType);
// Price number refreshed + 1 of the shop's list (the shop's "refreshed" count, 0 when missing), the last
// beyond the list.
std::optional<Gift> getShopBlackRefreshCost(const RuleContext& ctx);
std::optional<Gift> getShopUnionRefreshCost(const RuleContext& ctx);
// The first price of the row.
std::optional<Gift> getShopHeroRefreshCost(const RuleContext& ctx);
std::optional<Gift> getShopLabyrinthRefreshCost(const RuleContext& ctx);
// The refresh price of one of the four currency shops; none for another type.
std::optional<Gift> shopRefreshCost(const RuleContext& ctx, ShopType shopType);
// The diamond price of the n-th hero capacity pack (from 1); 0 past the list's end, none when the price
// row cannot be read.
std::optional<int64_t> getHeroSlotCost(const RuleContext& ctx, int64_t n);

}  // namespace zq
