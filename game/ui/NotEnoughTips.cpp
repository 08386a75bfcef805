/*
 * Picks the message for a cost that cannot be paid or a full hero roster, and wires the dialog
 * buttons to the way out. Gift checks, prices and jumps are asked of answers, which may be null,
 * so each use tests it first. Jumps go through toCity, and a capacity purchase goes through
 * buyHeroSlot, which resumes the refused summon once the server has accepted.
 */
#include "game/ui/NotEnoughTips.h"

#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/net/MsgIds.h"
#include "game/net/api/GameApis.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PanelStacks.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TipsMgr.h"

namespace zq {

namespace {

constexpr int64_t kDiamondCategory = 2;
constexpr int kCenterToast = 1;

}  // namespace

void NotEnoughTips::showNotEnoughTipsByGift(const Value& cost, int64_t num) {
    if (!cost.isTable() || cost.len() == 0) return;
    showNotEnoughTipsByGift(Gift::fromValue(cost), num);
}

void NotEnoughTips::showNotEnoughTipsByGift(const std::optional<Gift>& cost, int64_t num) {
    if (!cost) return;
    // checkGift takes its gift by mutable reference, so it works on a copy and the caller's cost
    // stays as it was.
    Gift gift = *cost;
    const std::string name = answers ? answers->checkGift(gift, num).name : std::string();
    const PanelContext& ctx = env_.ctx;
    if (gift.category == kDiamondCategory) {
        ConfirmTipsOptions o;
        o.strTitle = ctx.lan("提示");
        o.strContent = ctx.lan("金币不足，是否前往商城购买？");
        // The callback holds a bare this, so this object must outlive the dialog.
        o.confirmCallback = [this] {
            toCity([this] {
                if (answers) answers->openDiamondShop();
            });
        };
        env_.dialogs.showConfirmTips(std::move(o));
        return;
    }
    env_.tips.open(ctx.text.lan("{1}不足", {Value(name)}), kCenterToast);
}

void NotEnoughTips::showNotEnoughTipsByGifts(const GiftList& costs) {
    if (costs.empty()) return;
    for (const Gift& cost : costs) {
        Gift tested = cost;
        // Each cost is tested for a single count. If the first is held in full and the second is
        // not, the second is reported; without answers no test is made and the first one is
        // reported below.
        if (answers && !answers->checkGift(tested, 1).isFull) return showNotEnoughTipsByGift(cost);
    }
    showNotEnoughTipsByGift(costs.front());
}

void NotEnoughTips::showNotEnoughHeroSlotTips(std::weak_ptr<const HeroSlotContinuation> continuation) {
    const PanelContext& ctx = env_.ctx;
    // Shared by two dialogs: the cancel button of the purchase offer and the confirm button of the
    // last fallback.
    auto starUp = [this] {
        toCity([this] {
            if (answers) answers->clickFuncTypeButton(num(FuncType::FuncType_HeroStarUp));
        });
    };
    ConfirmTipsOptions o;
    o.strTitle = ctx.lan("提示");
    if (answers && answers->ownsLowHero()) {
        o.strContent = ctx.lan("无法携带更多头目，是否前往遣散？");
        o.confirmCallback = [this] {
            toCity([this] {
                if (answers) answers->clickFuncTypeButton(num(FuncType::FuncType_HeroDecompose));
            });
        };
        env_.dialogs.showConfirmTips(std::move(o));
        return;
    }
    // An unreadable price is no purchase, never a free one.
    const int64_t price = answers ? answers->heroSlotCost().value_or(0) : 0;
    // A price of 0 or a balance below the price falls through to the star-up dialog. At a price of
    // 100, a balance of 100 still gets the offer and 99 does not.
    if (price > 0 && getUserDiamond(ctx.data) >= price) {
        o.strContent =
            ctx.text.lan("无法拥有更多头目，是否花费{1}金币购买{2}个头目数量上限并继续召唤，或前往进阶？",
                         {Value(price), Value(kHeroSlotStep)});
        o.strCancel = ctx.lan("进阶");
        o.strConfirm = ctx.lan("确定");
        o.strCurrencyImgName = "DiamondIcon";
        o.numCurrency = static_cast<double>(price);
        // Cancel here is a second way out, not a plain dismissal: it leads to starring heroes up.
        o.cancelCallback = starUp;
        // The weak pointer is captured by value, so an open dialog does not keep the summon
        // screen's continuation alive.
        o.confirmCallback = [this, continuation] { buyHeroSlot(continuation); };
        env_.dialogs.showConfirmTips(std::move(o));
        return;
    }
    o.strContent = ctx.lan("无法携带更多头目，是否前往升阶？");
    o.confirmCallback = starUp;
    env_.dialogs.showConfirmTips(std::move(o));
}

// The city tab and its main page are requested before the action runs, so whatever the action
// opens is requested last. It runs within this call, not after a delay.
void NotEnoughTips::toCity(const std::function<void()>& then) {
    if (env_.ctx.panels) env_.ctx.panels->showLayerByBottomTag(static_cast<int>(BottomTag::BOTTOM_TAG_CITY));
    env_.all.goToPanel("city_main");
    then();
}

void NotEnoughTips::buyHeroSlot(std::weak_ptr<const HeroSlotContinuation> continuation) {
    if (!env_.ctx.apis) return;
    // The store takes the new purchase count from the reply whatever becomes of the summon screen.
    env_.ctx.apis->HeroApi.HeroRecruit(
        [this, continuation](const RpcRet& ret, const Value&) {
            if (ret.retcode != WCODE::OK) return;
            env_.tips.open(env_.ctx.lan("购买成功"), kCenterToast);
            // The lock holds the continuation for the length of the callback, even if the callback
            // makes its owner let it go.
            const std::shared_ptr<const HeroSlotContinuation> summon = continuation.lock();
            if (summon && summon->callback)
                summon->callback(summon->action, summon->counts, summon->forceType);
        },
        kBuyHeroSlotAction);
}

}  // namespace zq
