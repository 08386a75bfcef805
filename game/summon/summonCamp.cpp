// summonCamp: the camp pick before a draw of one hero of the chosen camp. Mode 1 (also when absent) spends
// summon points through the summon screen's point draw, mode 2 uses a camp-choice card from the bag. A tap
// that passes the checks hands the camp to callback_btnRecruit and the popup stays open until the opener's
// OK reply calls "summonCamp_close"; it sends nothing itself.

#include <fmt/format.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/SummonKeys.h"
#include "game/data/DataViews.h"
#include "game/rules/GiftOps.h"
#include "game/summon/SummonFeature.h"
#include "game/summon/SummonRules.h"
#include "game/ui/AdaptCommon.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResPaths.h"

namespace zq {

namespace {

// Shows the player's two recruit items, friend points and diamonds, and turns a tap on a camp into
// one outcome. init binds the widgets and ties the buttons to camps; onEnter reads the mode, draws
// the amounts and registers the handlers through which other code can close or redraw the panel. A
// tap passes the mode and the camp to planCampPick and acts on the kind of plan it returns, so the
// conditions of a pick are decided there and not here.
class summonCamp final : public Panel {
public:
    summonCamp(PanelContext& ctx, std::shared_ptr<const SummonHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        for (int i = 1; i <= 3; ++i) {
            // Index 0 of both arrays stays null, so that i matches the widget suffix: icon_[2] is
            // imgRes2_a.
            icon_[i] = bind<eng::ImageView>(fmt::format("imgRes{}_a", i));
            label_[i] = bind<eng::Text>(fmt::format("lblRes{}_a", i));
        }
        diamond_ = dynamic_cast<eng::Text*>(child("lblRes4_a"));
        for (size_t i = 0; i < kCampPickOrder.size(); ++i) {
            const int64_t camp = kCampPickOrder[i];
            // The tap carries the camp itself, not the button's position. pnlCamp1 gets
            // kCampPickOrder[0], so a change to that table moves the picks along with it.
            onTap(fmt::format("pnlCamp{}", i + 1), [this, camp] { btnEvent_btnRecruit(camp); });
        }
        onTap("btnClose", [this] { close(); });
        if (eng::Node* block = child("pnlCampMain")) {
            const float h = ctx().director.getVisibleSize().height;
            if (h >= 1280) {
                // The height beyond 1280 is split evenly: at 1480 the block sits at 597.5 + 100 =
                // 697.5.
                block->setPositionY(597.5f + (h - 1280) / 2);
            } else {
                // On lower screens 85 units are set aside and the block shrinks into the rest. A
                // height of 1280 would give scale 1 and y 597.5 here too, so the two branches meet
                // without a jump.
                block->setScale((h - 85) / (1280 - 85));
                block->setPositionY((h - 85) / 2);
            }
        }
    }

    void onEnter() override {
        mode_ = static_cast<int>(params().getInt("mode", 1));
        // The diamond label is optional, so it is watched only when init found it.
        if (diamond_)
            watch("user", "diamond", [this](const Value&, const Value&, KeyRef) { drawDiamonds(); });
        refreshUI();
        setHandler(keys::summonCamp_close, [this](const Value&) {
            close();
            return Value();
        });
        setHandler(keys::summonCamp_refresh, [this](const Value&) {
            refreshUI();
            return Value();
        });
    }

private:
    void drawDiamonds() {
        if (diamond_) diamond_->setString(getFormatNum(getUserDiamond(ctx().data)));
    }
    void refreshUI() {
        Gift gifts[] = {{.category = 1, .id = num(ItemId::ItemId_HeroRecruit1), .count = 1, .extra = {}},
                        {.category = 1, .id = num(ItemId::ItemId_HeroRecruit2), .count = 1, .extra = {}},
                        {.category = num(GiftType::GiftTypeFriendPoint), .id = 0, .count = 1, .extra = {}}};
        for (int i = 1; i <= 3; ++i) {
            const GiftCheck c = checkGift(*ctx().rules, gifts[i - 1]);
            // Without a record the row keeps the icon and text it had, and the other rows are
            // still drawn.
            if (!c.record) continue;
            if (!c.record->icon.empty())
                icon_[i]->loadTexture(c.record->icon, c.record->loadType == kLoadFrame
                                                          ? eng::TextureResType::Plist
                                                          : eng::TextureResType::Local);
            // The gift check holds no friend points; the chat manager's total does.
            const int64_t held =
                i == 3 ? (ctx().rules->friendPoint ? ctx().rules->friendPoint() : 0) : c.record->have;
            label_[i]->setString(getFormatUnit(held));
        }
        drawDiamonds();
    }
    void btnEvent_btnRecruit(int64_t camp) {
        const CampPickPlan plan = planCampPick(*ctx().rules, mode_, camp);
        switch (plan.kind) {
            case CampPickPlan::Kind::Callback:
                // The pick goes to the opener as a plain camp value. If no callback was passed in,
                // the tap has no effect.
                if (PanelCallback pick = callback("callback_btnRecruit")) pick(Value(camp));
                return;
            case CampPickPlan::Kind::SlotDialog:
                if (ctx().notEnough) ctx().notEnough->showNotEnoughHeroSlotTips();
                return;
            case CampPickPlan::Kind::Toast:
                if (ctx().hooks.showToast) ctx().hooks.showToast(plan.toast, 1);
                return;
            case CampPickPlan::Kind::CardShort:
                // The shortage tip names the camp-choice card and the single one that a pick
                // takes.
                if (ctx().notEnough)
                    ctx().notEnough->showNotEnoughTipsByGift(Gift{.category = num(GiftType::GiftTypeItem),
                                                                  .id = num(ItemId::ItemId_4Choose1Recruit),
                                                                  .count = 1,
                                                                  .extra = {}});
                return;
            case CampPickPlan::Kind::Nothing:
                return;
        }
    }

    std::shared_ptr<const SummonHooks> hooks_;
    eng::ImageView* icon_[4] = {};
    eng::Text* label_[4] = {};
    eng::Text* diamond_ = nullptr;
    int mode_ = 1;
};

}  // namespace

void registerSummonCampPanel(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks) {
    // The creator lambda keeps its own reference to the hooks, and each call makes a new panel.
    panels.add("summonCamp", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<summonCamp>(ctx, hooks);
    });
}

}  // namespace zq
