#include "game/shop/ShopOpen.h"

#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/ui/PnlMgr.h"
#include "game/union/UnionRules.h"

namespace zq {

namespace {

constexpr ShopQuery kBlack{"shopBlack", "shopBlackOther", 3};
constexpr ShopQuery kHero{"shopHero", "shopHeroOther", 1};
constexpr ShopQuery kMaze{"shopMaze", "shopMazeOther", 4};
constexpr ShopQuery kUnion{"shopUnion", "shopUnionOther", 2};

void openShopLayer(pnlMgr& panels, ShopType shopType) {
    panels.open("shopLayer", PanelParams(Value::record({{"shopType", Value(num(shopType))}})));
}

}  // namespace

const ShopQuery* shopQueryOf(ShopType shopType) {
    switch (shopType) {
        case ShopType::ShopTypeBlack:
            return &kBlack;
        case ShopType::ShopTypeHero:
            return &kHero;
        case ShopType::ShopTypeMaze:
            return &kMaze;
        case ShopType::ShopTypeUnion:
            return &kUnion;
        default:
            return nullptr;
    }
}

void openShop(const RuleContext& ctx, GameApis& apis, pnlMgr& panels, ShopType shopType) {
    const ShopQuery* shop = shopQueryOf(shopType);
    if (!shop) return;
    const bool union_ = shopType == ShopType::ShopTypeUnion;
    if (union_ && !isJoinUnion(ctx.store)) return;
    const Value* expired = ctx.store.peek(shop->values, "expired");
    const double expiry = expired ? expired->asNumber(0) : 0;
    // The union shop is queried until its goods are known; the others are shut while expired is 0.
    if (expiry == 0 && !union_) return;
    const Value goods = ctx.store.get(shop->goods);
    if (goods.isTable() && goods.len() > 0 && ctx.now() < expiry) {
        openShopLayer(panels, shopType);
        return;
    }
    apis.ShopApi.StoreAction(
        [&panels, shopType](const RpcRet& ret, const Value&) {
            if (ret.retcode == WCODE::OK) openShopLayer(panels, shopType);
        },
        0, shop->category);
}

TurntableRecruitCheck isCanTurntableRecruit(const RuleContext& ctx, TurntableType type,
                                            TurntableRecruitMethod method, int64_t count) {
    TurntableRecruitCheck out;
    if (method == TurntableRecruitMethod::TurntableRecruitMethodItem) {
        const int64_t chip = num(turntableChip(type));
        const int64_t held = getItemNum(ctx.store, chip);
        out.allowed = held >= count;
        if (!out.allowed) {
            out.code = KdError::KD_ERROR_COUNTS;
            out.missing.push_back(Gift{
                .category = num(GiftType::GiftTypeItem), .id = chip, .count = count - held, .extra = {}});
        }
        return out;
    }
    const PublishedPrices prices = ctx.prices.published();
    const std::optional<int64_t> price = type == TurntableType::TurntableType1
                                             ? prices.TurnTableType1_Num1_DiamondCost
                                             : prices.TurnTableType2_Num1_DiamondCost;
    if (!price) {
        out.code = KdError::KD_ERROR_DEFAULT;
        return out;
    }
    const int64_t need = *price * count;
    const int64_t held = getUserDiamond(ctx.store);
    out.allowed = held >= need;
    if (!out.allowed) {
        out.code = KdError::KD_ERROR_NOT_ENOUGH_DIAMOND;
        out.missing.push_back(
            Gift{.category = num(GiftType::GiftTypeDiamond), .id = 0, .count = need - held, .extra = {}});
    }
    return out;
}

}  // namespace zq
