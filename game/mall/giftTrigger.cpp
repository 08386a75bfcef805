// giftTrigger: one triggered offer: its bonus percent, first two rewards, price and time left. Opened with
// {call} at the end of a stage fight it hands `call` on to the campaign map's post-battle chain once per
// opening, however it closes (shade, back key, the price button, the countdown running out of offers).
// The price button closes it and opens the offer's purchase popup.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/CampaignKeys.h"
#include "game/data/RuleContext.h"
#include "game/mall/MallOffers.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"
#include "game/rules/GiftOps.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

constexpr float kOfferSlotScale = 0.85f;

class giftTrigger final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override {
        onTap("shadow", [this] { finish(); });
        onTap("btnClose", [this] { finish(); });
        onTap("priceBtn", [this] { price(); });
        for (int k = 1; k <= 2; ++k) {
            eng::Node* slot = bind(fmt::format("bagiItem0{}", k));
            for (eng::Widget* c :
                 {slotCell(ctx(), slot, "bagItem", "nodeBagBg", "nodeItem_065", kOfferSlotScale),
                  slotCell(ctx(), slot, "headBag01", "pnl01_headBag01", "nodeHero_065", kOfferSlotScale)})
                if (c) onTap(c, [this, k, c] { tip(static_cast<size_t>(k) - 1, c); });
        }
    }
    void onEnter() override {
        handedOn_ = false;
        const RuleContext* rules = ctx().rules;
        const auto offers =
            rules ? rechargeGroup(getRechargeGiftData(*rules), kGroupTrigger) : std::vector<RechargeGift>{};
        if (!offers.empty()) {
            const Value p = topupProduct(*rules, offers.front().topup_gid);
            setText("label01", ctx().text.lan("超值{1}%+", {Value(p.getInt("value"))}));
            setText("btnText", getDollarShow(ctx().text, p.getInt("cents")));
            const GiftList bonus = bonusGifts(p.get("bonus"));
            for (int k = 1; k <= 2; ++k) {
                eng::Node* slot = child(fmt::format("bagiItem0{}", k));
                const bool has = static_cast<size_t>(k) <= bonus.size();
                if (!slot) continue;
                slot->setVisible(has);
                if (has)
                    fillGiftSlot(ctx(), slot, bonus[static_cast<size_t>(k) - 1],
                                 bonus[static_cast<size_t>(k) - 1].count, kOfferSlotScale);
            }
        }
        startOfferCountdown(kGroupTrigger, "endTime", [this] { finish(); });
    }
    void onReturn() override { finish(); }
    void onExit() override {
        stopCountdown();
        handOn();  // closed some other way (a page over it, a restart): the chain still goes on
    }

private:
    std::optional<RechargeGift> first() const {
        if (!ctx().rules) return std::nullopt;
        const auto offers = rechargeGroup(getRechargeGiftData(*ctx().rules), kGroupTrigger);
        if (offers.empty()) return std::nullopt;
        return offers.front();
    }

    void handOn() {
        if (handedOn_) return;
        handedOn_ = true;
        const Value call = params().get("call");
        if (!call.isNil() && ctx().otherHandler.has(keys::street_refreshMapAndUI))
            ctx().otherHandler.call(keys::street_refreshMapAndUI, call);
    }

    void finish() {
        handOn();
        close();
    }

    void price() {
        const std::optional<RechargeGift> offer = first();
        pnlMgr* panels = ctx().panels;
        finish();
        if (offer && panels)
            panels->open("rechargeGiftPop",
                         Value::record({{"mode", Value(1)}, {"topup_gid", Value(offer->topup_gid)}}));
    }

    void tip(size_t at, eng::Widget* node) {
        const std::optional<RechargeGift> offer = first();
        if (!offer || !ctx().rules) return;
        const GiftList bonus = bonusGifts(topupProduct(*ctx().rules, offer->topup_gid).get("bonus"));
        if (at >= bonus.size()) return;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view panel, PanelParams p) {
                if (ctx().panels) ctx().panels->open(panel, std::move(p));
            },
            GiftTipParams{.gift = bonus[at], .node = node, .nodeSize = {}, .pos = {}});
    }

    bool handedOn_ = false;
};

}  // namespace

void registerGiftTrigger(PanelFactory& panels) {
    panels.add<giftTrigger>("giftTrigger");
}

}  // namespace zq
