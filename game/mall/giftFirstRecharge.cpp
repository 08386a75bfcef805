// giftFirstRecharge: the first top-up stage (target 1 or less): the description, the first two rewards
// (more in giftMorePop) and one action: claimed (grey, dead), claim once topped up, else off to the gold
// page's month cards. After a claim the popup closes at once and the reward popup's close opens the stage
// the store then holds, in its own popup, whether or not this one is still around.
// Key while shown: "giftFirstRecharge_close".

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/core/keys/MallKeys.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/ui/CellEnv.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/RichTextRuns.h"
#include "game/ui/widget/RichTextEx.h"

namespace zq {

namespace {

constexpr float kSlotScale = 0.85f;

// init() makes the cells and touches once; onEnter() decides at every opening what they show. The
// taps read bonus_ and the store when they happen, so nothing about a particular reward is fixed
// in init().
class giftFirstRecharge final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override {
        initPopup();
        onTap("btnAction", [this] { act(); });
        onTap("more", [this] {
            if (ctx().panels) ctx().panels->open("giftMorePop");
        });
        action_ = bind<eng::Widget>("btnAction");
        for (int k = 1; k <= 2; ++k) {
            eng::Node* slot = bind(fmt::format("nodeBag0{}", k));
            // Each slot gets both an item cell and a hero cell, because the kind of reward is not
            // known until onEnter(). Slots count from 1 and tip() from 0, so slot 2 asks for
            // reward 1.
            for (eng::Widget* c :
                 {slotCell(ctx(), slot, "bagItem", "nodeBagBg", "nodeItem_065", kSlotScale),
                  slotCell(ctx(), slot, "headBag01", "pnl01_headBag01", "nodeHero_065", kSlotScale)})
                if (c) onTap(c, [this, k, c] { tip(static_cast<size_t>(k) - 1, c); });
        }
    }
    void onEnter() override {
        closeKey(keys::giftFirstRecharge_close);
        describe();
        dataMgr& store = ctx().data;
        const bool taken = isTakenGiftFirstRecharge(store);
        // Claimed is tested before topped up, since a claimed stage may satisfy both; act() tests
        // in the same order, which keeps the label and the action in step.
        setText("lblAction", ctx().lan(taken ? "已领取" : isHaveFirstRecharge(store) ? "领取" : "前往"));
        if (action_) {
            // Just the claimed state disables the button. Without a top-up it stays live, as it
            // then leads to the gold page.
            action_->setTouchEnabled(!taken);
            if (ctx().cells) ctx().cells->colors().turnGray(*action_, taken);
        }
        // Kept in a field because the touch handlers from init() look rewards up here later.
        bonus_ = bonusGifts(store.get("evt_1st_topup_bonus", "bonus"));
        for (int k = 1; k <= 2; ++k) {
            eng::Node* slot = child(fmt::format("nodeBag0{}", k));
            // With a single reward, slot 1 is filled and slot 2 hidden.
            const bool has = static_cast<size_t>(k) <= bonus_.size();
            if (!slot) continue;
            slot->setVisible(has);
            if (has)
                fillGiftSlot(ctx(), slot, bonus_[static_cast<size_t>(k) - 1],
                             bonus_[static_cast<size_t>(k) - 1].count, kSlotScale);
        }
        if (eng::Node* more = child("more")) more->setVisible(bonus_.size() > 2);
    }

private:
    // Puts a rich text where the layout has the plain label lblContent1. The label stays in the
    // tree, hidden, because it supplies the position and the parent at every opening.
    void describe() {
        eng::Node* marker = child("lblContent1");
        eng::Node* parent = marker ? marker->getParent() : nullptr;
        if (!parent) return;
        marker->setVisible(false);
        // Removes the text of an earlier opening, which would otherwise show through the new one.
        parent->removeChildByName("_richText");
        auto rich = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {370, 0}});
        rich->setName("_richText");
        rich->setAnchorPoint({0, 0.5f});
        rich->setPosition(marker->getPosition());
        constexpr eng::Color3B kYellow{255, 255, 0};
        std::vector<RichRun> runs = getRichTextFormatDataByParams(
            RichTextFormatParams{.strContent = ctx().lan("首充{1}金额，获得{2}奖励。"),
                                 .replaceData = {{ctx().lan("任意"), kYellow}, {ctx().lan("超值"), kYellow}},
                                 .defaultSize = 26},
            ctx().log);
        rich->addMany(runs, true);
        parent->addChild(rich);
    }

    void act() {
        pnlMgr* panels = ctx().panels;
        dataMgr* data = &ctx().data;
        // The store is read again here instead of relying on the button's state from onEnter().
        if (!panels || isTakenGiftFirstRecharge(*data)) return;
        if (!isHaveFirstRecharge(*data)) {
            // `panels` was read before this close, so opening the gold page does not go back
            // through the closed popup's context.
            close();
            panels->open("mallGold", Value::record({{"mType", Value(1)}}));
            return;
        }
        if (!ctx().apis) return;
        // The outer callback uses `this` to close the popup. The inner ones capture just the
        // manager and the store, because they are used after that close.
        ctx().apis->ActivityApi.TakeEventBonus(
            whileShown([this, panels, data](const RpcRet& ret, const Value& msg) {
                if (ret.retcode != WCODE::OK) return;
                showCommenGetByInfoDrop(
                    [panels](std::string_view panel, PanelParams params) {
                        panels->open(panel, std::move(params));
                    },
                    msg.get("drops"), 5, {}, [panels, data] { openFirstTopupStage(*panels, *data); });
                close();
            }),
            2);
    }

    void tip(size_t at, eng::Widget* node) {
        // A slot beyond the reward list has nothing to describe.
        if (at >= bonus_.size() || !ctx().rules) return;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view panel, PanelParams p) {
                if (ctx().panels) ctx().panels->open(panel, std::move(p));
            },
            GiftTipParams{.gift = bonus_[at], .node = node, .nodeSize = {}, .pos = {}});
    }

    eng::Widget* action_ = nullptr;
    GiftList bonus_;
};

}  // namespace

void registerGiftFirstRecharge(PanelFactory& panels) {
    panels.add<giftFirstRecharge>("giftFirstRecharge");
}

}  // namespace zq
