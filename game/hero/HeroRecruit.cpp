/*
 * Answers whether a recruit draw can be made and, if not, with which code. isCanRecruit tests hero
 * capacity first when asked to, then priceOf picks the currency from the recruit type and, for
 * some types, the method. Item and point balances come from the store, prices from the published
 * set. Nothing is spent here.
 */
#include "game/hero/HeroRecruit.h"

#include <optional>

#include "game/data/DataViews.h"

namespace zq {

namespace {

RecruitCheck payable() {
    return {.allowed = true, .code = KdError::KD_ERROR_NONE, .costs = {}};
}
RecruitCheck refused(KdError code, GiftList costs = {}) {
    return {.allowed = false, .code = code, .costs = std::move(costs)};
}

// A published price that is missing or not above 0 cannot be paid: a free draw is never guessed.
std::optional<int64_t> readPrice(std::optional<int64_t> price) {
    // A published price of 0 therefore ends in KD_ERROR_DEFAULT in the callers, even though any
    // balance would cover it.
    if (!price || *price <= 0) return std::nullopt;
    return price;
}

Gift costOf(GiftType type, int64_t count) {
    return Gift{.category = num(type), .id = 0, .count = count, .extra = {}};
}

// held against a price of `type`: the shortfall names the price.
RecruitCheck byPrice(int64_t held, std::optional<int64_t> price, KdError shortCode, GiftType type) {
    // An unreadable price is refused before the balance is compared, and with no costs, as there
    // is no amount to name.
    if (!price) return refused(KdError::KD_ERROR_DEFAULT);
    if (held >= *price) return payable();
    return refused(shortCode, {costOf(type, *price)});
}

// Unlike byPrice, a shortfall here carries no costs, only the code.
RecruitCheck byCount(int64_t held, int64_t need) {
    return held >= need ? payable() : refused(KdError::KD_ERROR_COUNTS);
}

RecruitCheck priceOf(const RuleContext& ctx, RecruitType type, int64_t method, int64_t counts) {
    const PublishedPrices prices = ctx.prices.published();
    const bool one = counts == Recruit_Num1;
    const bool ten = counts == Recruit_Num2;
    switch (type) {
        case RecruitType::RecruitTypeBas:
            // The free method is turned down whatever is held; no timer is read here.
            if (method == num(RecruitMethod::RecruitMethodFree))
                return refused(KdError::KD_ERROR_NOT_ENOUGH_TIME);
            if (method == num(RecruitMethod::RecruitMethodItem))
                return byCount(getItemNum(ctx.store, num(ItemId::ItemId_HeroRecruit1)), counts);
            // Diamond prices exist for the two fixed draw sizes only; another count falls through
            // to KD_ERROR_DEFAULT.
            if (method == num(RecruitMethod::RecruitMethodDiamond) && (one || ten))
                return byPrice(getUserDiamond(ctx.store),
                               readPrice(one ? prices.RecruitTypeBas_Num1_DiamondCost
                                             : prices.RecruitTypeBas_Num2_DiamondCost),
                               KdError::KD_ERROR_NOT_ENOUGH_DIAMOND, GiftType::GiftTypeDiamond);
            return refused(KdError::KD_ERROR_DEFAULT);
        case RecruitType::RecruitTypeAdv:
            if (method == num(RecruitMethod::RecruitMethodFree))
                return refused(KdError::KD_ERROR_NOT_ENOUGH_TIME);
            if (method == num(RecruitMethod::RecruitMethodItem))
                return byCount(getItemNum(ctx.store, num(ItemId::ItemId_HeroRecruit2)), counts);
            return refused(KdError::KD_ERROR_DEFAULT);
        case RecruitType::RecruitTypeFriendPoint:
            if (!one && !ten) return refused(KdError::KD_ERROR_DEFAULT);
            // The method is not looked at for this type. Without a friendPoint callback the
            // balance counts as 0, which falls short of any readable price.
            return byPrice(ctx.friendPoint ? ctx.friendPoint() : 0,
                           readPrice(one ? prices.RecruitTypeFriendPoint_Num1_PointCost
                                         : prices.RecruitTypeFriendPoint_Num2_PointCost),
                           KdError::KD_ERROR_COUNTS, GiftType::GiftTypeFriendPoint);
        case RecruitType::RecruitTypeExtra: {
            // The larger draw is answered before the price is read, so it gives KD_ERROR_COUNTS
            // even when no price is published.
            if (ten) return refused(KdError::KD_ERROR_COUNTS);
            if (!one) return refused(KdError::KD_ERROR_DEFAULT);
            const auto price = readPrice(prices.RecruitTypeExtra_Num1_PointCost);
            if (!price) return refused(KdError::KD_ERROR_DEFAULT);
            // The price goes in as the count needed: 80 points against a price of 100 give
            // KD_ERROR_COUNTS.
            return byCount(getRecruitPoint(ctx.store), *price);
        }
        case RecruitType::RecruitType4Choose1:
            // One item is enough whatever counts says.
            return byCount(getItemNum(ctx.store, num(ItemId::ItemId_4Choose1Recruit)), 1);
        default:
            return refused(KdError::KD_ERROR_DEFAULT);
    }
}

}  // namespace

int64_t getRecruitPoint(dataMgr& store) {
    // A missing or non-numeric entry is meant to read as 0 points, which pays for nothing, since
    // readPrice rejects prices of 0.
    return store.get("recruit", "recruit_point").asInt(0);
}

RecruitCheck isCanRecruit(const RuleContext& ctx, RecruitType type, int64_t method, int64_t counts,
                          bool testCapacity) {
    // Capacity comes before price, so a full bag is reported even when the draw could not be paid
    // for either.
    if (testCapacity) {
        const int64_t extra = counts == Recruit_Num2 ? 9 : 0;
        if (!isCanGetNewHero(ctx.store, counts, extra))
            return refused(KdError::KD_ERROR_NOT_ENOUGH_HERO_SLOT);
    }
    return priceOf(ctx, type, method, counts);
}

}  // namespace zq
