// rechargeGiftPop: the purchase step of a paid gift pack, {mode = 1, topup_gid}: its contents (diamonds
// first, then the bonus, four cells), the purchases left and a confirm that calls buyProduct; the popup
// stays up until the top-up push closes it through "rechargeGiftPop_close". The confirm is grey and dead
// with no purchase left, while another paid purchase waits for the server, or for a product the store
// lacks (then "--", logged once).

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/core/keys/MallKeys.h"
#include "game/data/RuleContext.h"
#include "game/mall/MallOffers.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"
#include "game/popups/BuyProduct.h"
#include "game/rules/GiftOps.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ItemCells.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResPaths.h"
#include "game/ui/TextureGuards.h"

namespace zq {
namespace {

// Draws a gift pack's contents on entry and starts its purchase on confirm. onEnter sets gid_,
// missing_, left_ and gifts_ from the product; the confirm then reads gid_ and left_, and the cell
// taps read gifts_. drawConfirm() comes last in onEnter because it decides from missing_ and
// left_, and it runs again by itself on kBuyWaitEvent.
constexpr int kPackCells = 4;
constexpr float kPackCellScale = 0.8f;

class rechargeGiftPop final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override {
        initPopup();
        onTap("btnCancel", [this] { close(); });
        onTap("btnConfirm", [this] {
            // The count is tested at the tap too, besides the button being dead at 0, so a tap
            // before onEnter has read a product buys nothing.
            if (ctx().purchase && left_ > 0) ctx().purchase->buy(gid_);
        });
        confirm_ = bind<eng::Widget>("btnConfirm");
        for (int i = 1; i <= kPackCells; ++i) {
            // The slots are named nodeBag01 to nodeBag04, while tip() counts from 0: a tap in
            // nodeBag03 gives tip(2).
            eng::Node* slot = bind(fmt::format("nodeBag0{}", i));
            eng::Widget* cell = slotCell(ctx(), slot, "bagItem", "nodeBagBg", "nodeItem_065", kPackCellScale);
            if (cell) onTap(cell, [this, i, cell] { tip(static_cast<size_t>(i) - 1, cell); });
        }
    }
    void onEnter() override {
        closeKey(keys::rechargeGiftPop_close);
        listen(kBuyWaitEvent, [this] { drawConfirm(); });
        gid_ = params().getInt("topup_gid");
        const RuleContext* rules = ctx().rules;
        if (!rules) return;
        const Value p = topupProduct(*rules, gid_);
        missing_ = p.isNil();
        if (missing_) rules->missingRows.report("topupItem", gid_);
        loadTexture(dynamic_cast<eng::Widget*>(child("imgIcon")), getResPathInfo("MonthCardIcon1"));
        const std::string name = missing_ ? std::string("--") : getStrTsTitleByTopup_gid(*rules, gid_);
        setText("lblTitle", name);
        setText("lblContent1", ctx().text.lan("购买{1}，可立即获得：", {Value(name)}));
        // A negative count is raised to 0, so a result of -1 shows as 0 in the text and leaves the
        // confirm dead.
        left_ = std::max<int64_t>(purchasesLeft(p), 0);
        setText("lblContent2", ctx().text.lan("可购买{1}次", {Value(left_)}));
        setText("lblBtnConfirm", ctx().lan("购买"));
        gifts_ = packGifts(p);
        for (int i = 1; i <= kPackCells; ++i) {
            eng::Node* slot = child(fmt::format("nodeBag0{}", i));
            // With three gifts slots 1 to 3 are shown and slot 4 is hidden; a fifth gift would
            // have no slot and is left out.
            const bool has = static_cast<size_t>(i) <= gifts_.size();
            if (slot) slot->setVisible(has);
            auto* cell = slot ? dynamic_cast<eng::Widget*>(slot->getChildByName("nodeItem_065")) : nullptr;
            if (has && cell && ctx().cells)
                fillItemCell(*ctx().cells, cell,
                             ItemParams{.gift = gifts_[static_cast<size_t>(i) - 1], .isShowNum = true});
        }
        drawConfirm();
    }

private:
    void drawConfirm() {
        // Without a purchase object nothing counts as waiting. Touch and colour follow the same
        // flag, so a button that ignores taps also looks grey.
        const bool dead = missing_ || left_ <= 0 || (ctx().purchase && ctx().purchase->isWaiting());
        confirm_->setTouchEnabled(!dead);
        if (ctx().cells) ctx().cells->colors().turnGray(*confirm_, dead);
    }

    void tip(size_t at, eng::Widget* node) {
        // gifts_ stays empty when onEnter finds no rules, so the index is checked before the gift
        // is read.
        if (at >= gifts_.size() || !ctx().rules) return;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view panel, PanelParams p) {
                if (ctx().panels) ctx().panels->open(panel, std::move(p));
            },
            GiftTipParams{.gift = gifts_[at], .node = node, .nodeSize = {}, .pos = {}});
    }

    eng::Widget* confirm_ = nullptr;
    int64_t gid_ = 0;
    int64_t left_ = 0;
    bool missing_ = false;
    GiftList gifts_;
};

}  // namespace

void registerRechargeGiftPop(PanelFactory& panels) {
    panels.add<rechargeGiftPop>("rechargeGiftPop");
}

}  // namespace zq
