/*
 * Works out when the mall shows its red dots. Per-group and per-section checks read the store
 * directly, and three recompute functions condense them, together with the VIP bonus check, into
 * the cached flags of MallRedDots. The whole-mall check reads just those flags, so it is as fresh
 * as the last recompute, which wireMallRedDots ties to the store's red-dot events.
 */
#include "game/mall/MallRedDots.h"

#include "game/core/Define.h"
#include "game/data/RedDotEvents.h"
#include "game/mall/RechargeGifts.h"
#include "game/mall/RewardTracks.h"

namespace zq {

bool isShowRedPoint_mallGiftTimeByType(const RuleContext& ctx, int group) {
    // rechargeGroup returns a copy, which keeps the loop valid after the temporary map is gone; a
    // reference into that map would dangle.
    for (const RechargeGift& entry : rechargeGroup(getRechargeGiftData(ctx), group)) {
        const Value product = topupProduct(ctx, entry.topup_gid);
        // A missing cents reads as -1, so a product without a price is not taken for a free one.
        if (product.isNil() || product.getInt("cents", -1) != 0) continue;
        return purchasesLeft(product) > 0;
    }
    return false;
}

void initIsShowRedPoint_mallGiftTime(const RuleContext& ctx, MallRedDots& dots) {
    dots.giftTime = false;
    for (const MallCfgRow& row : MallCfgTable)
        if (row.tab == MallType::MallType_GiftTime && isShowRedPoint_mallGiftTimeByType(ctx, row.subTab)) {
            dots.giftTime = true;
            return;
        }
}

void initIsShowRedPoint_mallActivity(const RuleContext& ctx, MallRedDots& dots) {
    dots.activity = false;
    for (const MallCfgRow& row : MallCfgTable)
        if (row.tab == MallType::MallType_Activity && isShowRedPoint_mallActivityByType(ctx, row.subTab)) {
            dots.activity = true;
            return;
        }
}

void initIsShowRedPoint_mallVip(const RuleContext& ctx, MallRedDots& dots) {
    dots.vip = false;
    int64_t levels = 0;
    // The count serves as the highest level, which relies on the levels being numbered from 1
    // without gaps.
    for (const auto& r : ctx.cfg.t_kd_cfg_vip())
        if (r.Vip >= 1) ++levels;
    for (int64_t level = 1; level <= levels; ++level)
        if (isCanTakeVIPBonus(ctx.store, level).first) {
            dots.vip = true;
            return;
        }
}

bool isShowRedPoint_mall(const MallRedDots& dots) {
    for (MallType tab : MallTypeSortTable)
        if (isShowRedPoint_mallByType(dots, tab)) return true;
    return false;
}

void wireMallRedDots(RedDotEvents& events, const RuleContext& ctx, MallRedDots& dots,
                     std::function<void()> refreshTop) {
    // The actions keep these raw pointers, so the context and the flags must outlive the
    // registrations. Each action recomputes before calling top, so the refresh sees the new flags.
    const RuleContext* c = &ctx;
    MallRedDots* d = &dots;
    auto top = [refreshTop] {
        if (refreshTop) refreshTop();
    };
    events.addAction(eventId_redPoint_topupItem, [c, d, top] {
        initIsShowRedPoint_mallGiftTime(*c, *d);
        initIsShowRedPoint_mallActivity(*c, *d);
        initIsShowRedPoint_mallVip(*c, *d);
        top();
    });
    events.addAction(eventId_redPoint_mallVip, [c, d, top] {
        initIsShowRedPoint_mallVip(*c, *d);
        top();
    });
    events.addAction(eventId_redPoint_mallActivity, [c, d, top] {
        initIsShowRedPoint_mallActivity(*c, *d);
        top();
    });
}

}  // namespace zq
