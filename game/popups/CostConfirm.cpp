/*
 * Turns a mode of the buy popup into the gift it costs, and tells when a training slot has to be
 * paid in diamonds instead of coins. Both work from the rule context alone and change nothing in
 * it themselves; an empty result means there is no price to show.
 */
#include "game/popups/CostConfirm.h"

#include "game/core/Define.h"
#include "game/hero/HeroTrain.h"
#include "game/rules/GiftOps.h"
#include "game/shop/ShopPrices.h"

namespace zq {

namespace {

// A missing unit price stays missing instead of becoming a price of 0. With a unit price of 20, a
// count of 3 costs 60 diamonds.
std::optional<Gift> unitPrice(std::optional<int64_t> unit, int64_t count) {
    if (!unit) return std::nullopt;
    return Gift{.category = num(GiftType::GiftTypeDiamond), .id = 0, .count = count * *unit, .extra = {}};
}

}  // namespace

std::optional<Gift> buyNumberPrice(const RuleContext& ctx, int64_t mode, int64_t param1) {
    switch (mode) {
        case kBuyNumberBullet:
            return getPriceGift(ctx, num(PriceKind::TowerBullet));
        case kBuyNumberTrainSlot:
            return getHeroTrainUnLockNextSlotCost(ctx);
        case kBuyNumberTrainCooldown:
            return getResetHeroTrainSlotTimeCost(ctx);
        case kBuyNumberShopRefresh:
            return shopRefreshCost(ctx, static_cast<ShopType>(param1));
        case kBuyNumberMedal:
            return unitPrice(ctx.prices.published().Medal_Unit_Price, param1);
        case kBuyNumberConqueror:
            return unitPrice(ctx.prices.published().Conqueror_Unit_Price, param1);
        // kBuyNumberDispatchRefresh ends here too, as its price comes from a PaidActionOffer.
        default:
            return std::nullopt;
    }
}

std::optional<TrainSlotShortfall> trainSlotShortfall(const RuleContext& ctx) {
    std::optional<Gift> coins = getHeroTrainUnLockNextSlotCost(ctx);
    if (!coins || checkGift(ctx, *coins).isFull) return std::nullopt;
    // Reached only with the coins short, so the diamond price is not looked up while the coins
    // cover the slot.
    std::optional<Gift> diamonds = getHeroTrainUnLockNextSlotCostGold(ctx);
    if (!diamonds) return std::nullopt;
    return TrainSlotShortfall{.coins = *coins, .diamonds = *diamonds};
}

}  // namespace zq
