/*
 * Opens a shop's panel, from stored goods when they are still current and otherwise after a server
 * request, and tests whether a wheel draw can be paid for. openShop may return before the panel
 * appears, since the request's reply opens it. The wheel test only reads the store and the
 * published prices; it spends nothing and reports a refusal through its code.
 */
#include "game/shop/ShopOpen.h"

#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/shop/ShopRules.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

void openShopLayer(pnlMgr& panels, ShopType shopType) {
    panels.open("shopLayer", PanelParams(Value::record({{"shopType", Value(num(shopType))}})));
}

}  // namespace

void openShop(const RuleContext& ctx, GameApis& apis, pnlMgr& panels, ShopType shopType) {
    const ShopInfo* shop = shopInfoOf(shopType);
    if (!shop) return;
    if (shopType == ShopType::ShopTypeUnion && !isJoinUnion(ctx.store)) return;
    const std::optional<double> expiry = shopExpiry(ctx, shopType);
    const Value goods = ctx.store.get(shop->goods);
    // Stored goods serve only while their expiry lies ahead; empty goods or a missing or passed
    // expiry lead to the request below.
    if (goods.size() > 0 && expiry && *expiry != 0 && *expiry > ctx.now()) {
        openShopLayer(panels, shopType);
        return;
    }
    // An expiry of exactly 0 stops here, with neither panel nor request.
    if (expiry && *expiry == 0) return;
    // The reply arrives later and holds the panel manager by reference, so that manager must
    // outlive the request; ctx is not captured.
    apis.ShopApi.StoreAction(
        [&panels, shopType](const RpcRet& ret, const Value&) {
            if (ret.retcode == WCODE::OK) openShopLayer(panels, shopType);
        },
        0, num(shopType));
}

TurntableRecruitCheck isCanTurntableRecruit(const RuleContext& ctx, TurntableType type,
                                            TurntableRecruitMethod method, int64_t count) {
    TurntableRecruitCheck out;
    if (count < 1) {
        out.code = KdError::KD_ERROR_DEFAULT;
        return out;
    }
    if (method == TurntableRecruitMethod::TurntableRecruitMethodItem) {
        // One chip pays for one draw: 10 draws with 9 chips are refused.
        out.allowed = getItemNum(ctx.store, num(turntableChip(type))) >= count;
        if (!out.allowed) out.code = KdError::KD_ERROR_COUNTS;
        return out;
    }
    if (method != TurntableRecruitMethod::TurntableRecruitMethodDiamond) {
        out.code = KdError::KD_ERROR_DEFAULT;
        return out;
    }
    const PublishedPrices prices = ctx.prices.published();
    const std::optional<int64_t> price = type == TurntableType::TurntableType1
                                             ? prices.TurnTableType1_Num1_DiamondCost
                                             : prices.TurnTableType2_Num1_DiamondCost;
    // An unpublished price refuses the draw instead of counting as free.
    if (!price) {
        out.code = KdError::KD_ERROR_DEFAULT;
        return out;
    }
    const int64_t need = *price * count;
    out.allowed = getUserDiamond(ctx.store) >= need;
    if (!out.allowed) {
        out.code = KdError::KD_ERROR_NOT_ENOUGH_DIAMOND;
        // The cost listed is the full price, not the shortfall: at 100 a draw, 10 draws with 999
        // diamonds report 1000.
        out.costs.push_back(Gift{.category = num(GiftType::GiftTypeDiamond), .id = 0, .count = need, .extra = {}});
    }
    return out;
}

}  // namespace zq
