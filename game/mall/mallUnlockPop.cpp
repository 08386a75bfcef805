// mallUnlockPop: the unlock popup of a reward track, {mode}: 1 the growth fund, 2 the medal pass, 3 the
// conqueror pass. It shows what the unlock gives in all and what it gives at once (one or two sections),
// the price, and buys after a confirm dialog: the popup closes itself, then buyProduct. The buy re-reads
// the track's state, so a product bought meanwhile opens no dialog. Key while shown:
// "mallUnlockPop_close".

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/MallKeys.h"
#include "game/data/RuleContext.h"
#include "game/mall/MallOffers.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"
#include "game/mall/RewardTracks.h"
#include "game/popups/BuyProduct.h"
#include "game/rules/GiftOps.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ItemCells.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

// Draws the popup from rule data on entry and passes the purchase on through a confirm dialog.
// onEnter fills sections_ for the mode, and the tap handlers set in init look gifts up there by
// index, so init needs no gift data. product() maps the mode to a store product for both the price
// and the buy. layout() runs after sections_ is filled, since the height follows the number of
// sections.
constexpr int kUnlockCells = 4;
constexpr float kUnlockCellScale = 0.9f;

class mallUnlockPop final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override {
        initPopup();
        onTap("btnBuy", [this] { buy(); });
        for (int s = 1; s <= 2; ++s)
            for (int k = 1; k <= kUnlockCells; ++k) {
                // The node names join section and cell, both from 1: section 2, cell 3 is
                // nodeBagItem23, and a tap on it becomes tip(1, 2), which counts from 0. The cells
                // are built once here; onEnter just fills or hides them.
                eng::Widget* cell = slotCell(ctx(), bind(fmt::format("nodeBagItem{}{}", s, k)), "bagItem",
                                             "nodeBagBg", "nodeItem_065", kUnlockCellScale);
                if (cell)
                    onTap(cell, [this, s, k, cell] {
                        tip(static_cast<size_t>(s) - 1, static_cast<size_t>(k) - 1, cell);
                    });
            }
    }

    void onEnter() override {
        closeKey(keys::mallUnlockPop_close);
        mode_ = static_cast<int>(params().getInt("mode", kTrackFund));
        const RuleContext* rules = ctx().rules;
        if (!rules) return;
        sections_ = unlockSections(*rules, mode_);
        setText("lblTitle", ctx().lan(mode_ == kTrackFund ? "购买成长基金" : "解锁奖赏令"));
        if (const MallCfgRow* cfg = findMallCfg(num(MallType::MallType_Activity), mode_))
            setMallItemPic(dynamic_cast<eng::Widget*>(child("imgItem")), cfg->item);
        // Both bands are visited even with one section, so that band 2 and its cells get hidden
        // before the skip. Without the skip sections_[1] would be read past the end.
        for (int s = 1; s <= 2; ++s) {
            const bool shown = static_cast<size_t>(s) <= sections_.size();
            for (const char* p : {"pnlItem", "pnlContent"})
                if (eng::Node* n = child(fmt::format("{}{}", p, s))) n->setVisible(shown);
            for (int k = 1; k <= kUnlockCells; ++k)
                if (eng::Node* n = child(fmt::format("nodeBagItem{}{}", s, k))) n->setVisible(false);
            if (!shown) continue;
            const UnlockSection& sec = sections_[static_cast<size_t>(s) - 1];
            setText(fmt::format("lblContent{}", s), ctx().lan(sec.text));
            // A section with more than four gifts shows its first four: 6 gifts give n = 4. The
            // nodes count from 1, while k and unlockCellX count from 0.
            const size_t n = std::min<size_t>(sec.gifts.size(), kUnlockCells);
            for (size_t k = 0; k < n; ++k) {
                eng::Node* node = child(fmt::format("nodeBagItem{}{}", s, k + 1));
                if (!node) continue;
                node->setVisible(true);
                node->setPositionX(unlockCellX(n, k));
                auto* cell = dynamic_cast<eng::Widget*>(node->getChildByName("nodeItem_065"));
                if (cell && ctx().cells)
                    fillItemCell(*ctx().cells, cell, ItemParams{.gift = sec.gifts[k], .isShowNum = true});
            }
        }
        layout();
        // The price is drawn whether or not the track can still be bought: the flag in first is
        // ignored here, and buy() checks it.
        const Value p = topupProduct(*rules, product().second);
        setText("lblPrice", p.isNil() ? std::string("--") : getDollarShow(ctx().text, p.getInt("cents")));
    }

private:
    // The sections stack from the top; one section drops the second section's band.
    void layout() {
        if (sections_.empty()) return;
        const float h = unlockPopHeight(sections_.size());
        for (const char* name : {"layerBg", "pnlMain"})
            if (auto* w = dynamic_cast<eng::Widget*>(child(name))) w->setContentSize({720, h});
        // Children move down by the height the popup loses against two sections; with two the
        // shift is 0 and they return to their base. Unnamed children are skipped because baseY_ is
        // keyed by name, and the second band because it is hidden when there is one section.
        if (eng::Node* main = child("pnlMain"))
            for (const auto& c : main->getChildren())
                if (!c->getName().empty() && c->getName() != "btnBuy" && c->getName() != "pnlContent2" &&
                    c->getName() != "pnlItem2")
                    c->setPositionY(baseY(*c) - (unlockPopHeight(2) - h));
    }
    // Remembers the height at which a child was first seen, as try_emplace leaves a stored value
    // alone. Shifting from the current position instead would push the child further down on each
    // layout.
    float baseY(eng::Node& n) {
        auto [it, added] = baseY_.try_emplace(n.getName(), n.getPositionY());
        return it->second;
    }

    // (open and not bought, topup_gid) of the mode's product.
    std::pair<bool, int64_t> product() const {
        // Reads ctx().rules unchecked, so callers must test it first, as onEnter and buy() do.
        const RuleContext& r = *ctx().rules;
        if (mode_ == kTrackFund) {
            const FundActivity f = getActivityData_fund(r);
            return {f.isOpen && !f.isBuy, f.topup_gid};
        }
        // Any mode other than the fund and the medal pass is handled here as the conqueror pass.
        const PassUnlock u = mode_ == kTrackMedal ? isUnlockExtraMedalGift(r) : isUnlockExtraConquerorGift(r);
        return {!u.isBuy, u.topup_gid};
    }

    void buy() {
        if (!ctx().rules || !ctx().hooks.showConfirmTips) return;
        const auto [can, gid] = product();
        if (!can || gid == 0) return;
        const MallCfgRow* cfg = findMallCfg(num(MallType::MallType_Activity), mode_);
        const int64_t cents = topupProduct(*ctx().rules, gid).getInt("cents");
        // The callback copies these pointers and gid instead of this, because its first step
        // closes the popup and the purchase comes after.
        ProductPurchase* purchase = ctx().purchase;
        OtherHandler* keys = &ctx().otherHandler;
        ctx().hooks.showConfirmTips(ConfirmTipsParams{
            .strTitle = ctx().lan("购买确认"),
            .strContent =
                ctx().text.lan("是否花费{1}购买{2}？", {Value(getDollarShow(ctx().text, cents)),
                                                        Value(cfg ? ctx().lan(cfg->name1) : std::string())}),
            .strConfirm = {},
            .strCancel = {},
            .confirmCallback =
                [keys, purchase, gid = gid] {
                    // The key is looked up when the player confirms, so a popup that has gone by
                    // then is skipped and the purchase still goes ahead.
                    if (keys->has(keys::mallUnlockPop_close)) keys->call(keys::mallUnlockPop_close);
                    if (purchase) purchase->buy(gid);
                },
            .cancelCallback = {}});
    }

    void tip(size_t section, size_t at, eng::Widget* node) {
        if (section >= sections_.size() || at >= sections_[section].gifts.size() || !ctx().rules) return;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view panel, PanelParams p) {
                if (ctx().panels) ctx().panels->open(panel, std::move(p));
            },
            GiftTipParams{.gift = sections_[section].gifts[at], .node = node, .nodeSize = {}, .pos = {}});
    }

    int mode_ = kTrackFund;
    std::vector<UnlockSection> sections_;
    std::map<std::string, float> baseY_;
};

}  // namespace

void registerMallUnlockPop(PanelFactory& panels) {
    panels.add<mallUnlockPop>("mallUnlockPop");
}

}  // namespace zq
