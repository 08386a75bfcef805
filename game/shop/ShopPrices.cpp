/*
 * Reads prices through ctx.prices and hands them on as gifts, passing an empty optional through
 * whenever a lookup gives none. The black market and union shop choose their price by the
 * refreshed count in the store, while the hero and maze shops take one fixed price.
 * shopRefreshCost picks among these four, so a caller need not know which shop is tiered.
 */
#include "game/shop/ShopPrices.h"

namespace zq {

namespace {

// A missing amount stays none here. Turning it into 0 would make an unreadable price look free.
std::optional<Gift> priced(const RuleContext& ctx, PriceKind kind, std::optional<int64_t> amount) {
    if (!amount) return std::nullopt;
    return ctx.prices.costOf(kind, *amount);
}

std::optional<Gift> tiered(const RuleContext& ctx, PriceKind kind, std::string_view field) {
    const Value* refreshed = ctx.store.peek(field, "refreshed");
    return priced(ctx, kind, ctx.prices.refreshPrice(kind, refreshed ? refreshed->asInt(0) : 0));
}

}  // namespace

Value getPriceByGoldPriceTableType(const RuleContext& ctx, int64_t priceType) {
    const auto* row = ctx.cfg.get_t_kd_cfg_gold_price_by(priceRowId(priceType));
    return row ? row->Param : Value();
}

std::optional<Gift> getPriceGift(const RuleContext& ctx, int64_t priceType) {
    if (priceType == num(PriceKind::TowerBullet)) return ctx.prices.cost(PriceKind::TowerBullet);
    if (priceType == num(PriceKind::ArenaTicket)) return ctx.prices.cost(PriceKind::ArenaTicket);
    return std::nullopt;
}

std::optional<Gift> getShopBlackRefreshCost(const RuleContext& ctx) {
    return tiered(ctx, PriceKind::BlackMarketRefresh, "shopBlackOther");
}
std::optional<Gift> getShopUnionRefreshCost(const RuleContext& ctx) {
    return tiered(ctx, PriceKind::UnionShopRefresh, "shopUnionOther");
}
std::optional<Gift> getShopHeroRefreshCost(const RuleContext& ctx) {
    return priced(ctx, PriceKind::HeroShopRefresh, ctx.prices.firstOfFirst(PriceKind::HeroShopRefresh));
}
std::optional<Gift> getShopLabyrinthRefreshCost(const RuleContext& ctx) {
    return priced(ctx, PriceKind::LabyrinthShopRefresh,
                  ctx.prices.firstOfFirst(PriceKind::LabyrinthShopRefresh));
}

std::optional<Gift> shopRefreshCost(const RuleContext& ctx, ShopType shopType) {
    switch (shopType) {
        case ShopType::ShopTypeBlack:
            return getShopBlackRefreshCost(ctx);
        case ShopType::ShopTypeUnion:
            return getShopUnionRefreshCost(ctx);
        case ShopType::ShopTypeHero:
            return getShopHeroRefreshCost(ctx);
        case ShopType::ShopTypeMaze:
            return getShopLabyrinthRefreshCost(ctx);
        default:
            return std::nullopt;
    }
}

std::optional<int64_t> getHeroSlotCost(const RuleContext& ctx, int64_t n) {
    // Pack n reads index n - 1, so pack 1 asks for index 0. The row is read before n is tested: n
    // = 0 gives 0 when the row can be read, and none when it cannot.
    const std::optional<int64_t> price = ctx.prices.heroCapacityPrice(n - 1);
    if (price && n < 1) return 0;
    return price;
}

}  // namespace zq
