/*
 * Answers the mall's VIP questions from the store and the config without changing either. Each
 * check returns at its first failing condition, so a player below the level gets the level code
 * even when the bonus is claimed or the gift sold out.
 */
#include "game/mall/VipRights.h"

#include <algorithm>

#include "game/data/DataViews.h"
#include "game/rules/TopupProducts.h"
#include "game/rules/UserPlus.h"

namespace zq {

bool isTakeVIPBonus(dataMgr& store, int64_t vipLevel) {
    // Clamped at 0 because a negative field has its high bits set, which would read as claimed
    // levels.
    return VipCfg::rewardTaken(vipLevel,
                               std::max<int64_t>(store.get("user", "bit_flag_vip_bonused").asInt(0), 0));
}

CheckResult isCanTakeVIPBonus(dataMgr& store, int64_t targetVipLevel) {
    if (getUserVipLevel(store) < targetVipLevel) return {false, KdError::KD_ERROR_NOT_ENOUGH_VIP_LEVEL};
    if (isTakeVIPBonus(store, targetVipLevel)) return {false, KdError::KD_ERROR_ALREDAY_TAKED};
    return {true, KdError::KD_ERROR_NONE};
}

int64_t getVipGiftTopupGid(const RuleContext& ctx, int64_t targetVipLevel) {
    const auto* row = ctx.cfg.get_t_kd_cfg_vip_by(targetVipLevel);
    return row ? row->Charge : 0;
}

CheckResult isCanBuyVIPGift(const RuleContext& ctx, int64_t targetVipLevel) {
    if (getUserVipLevel(ctx.store) < targetVipLevel) return {false, KdError::KD_ERROR_NOT_ENOUGH_VIP_LEVEL};
    // A product not held has nothing left to buy.
    const Value product = topupProduct(ctx, getVipGiftTopupGid(ctx, targetVipLevel));
    // The nil test comes first, so purchasesLeft is asked only about a held product.
    if (product.isNil() || purchasesLeft(product) <= 0) return {false, KdError::KD_ERROR_COUNTS};
    return {true, KdError::KD_ERROR_NONE};
}

bool isShowRedPoint_mallByType(const MallRedDots& dots, MallType type) {
    switch (type) {
        case MallType::MallType_GiftTime:
            return dots.giftTime;
        case MallType::MallType_Activity:
            return dots.activity;
        case MallType::MallType_Vip:
            return dots.vip;
        default:
            return false;
    }
}

}  // namespace zq
