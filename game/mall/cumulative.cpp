// cumulative: a cumulative top-up stage of the first top-up event (a target above 1): progress toward the
// target, the first two rewards and one button that claims the stage or, below the target, leads to the
// gold page's month cards. Drawn from the record at every opening; it does not follow the record while
// open. The back key and a tap on the shade close it.

#include <algorithm>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/data/RuleContext.h"
#include "game/mall/MallFeature.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/RichTextRuns.h"
#include "game/ui/widget/RichTextEx.h"

namespace zq {

// Picks the popup from the store as it stands at the call, so running it after a claim shows the
// stage that claim led to. A max_point of 1 opens giftFirstRecharge and 6 opens cumulative; a
// missing or non-number value, or -1, opens nothing.
void openFirstTopupStage(pnlMgr& panels, dataMgr& store) {
    const Value* max = store.peek("evt_1st_topup_bonus", KeyRef("max_point"));
    if (!max || !max->isNumber() || max->asInt() == -1) return;
    panels.open(max->asInt() <= 1 ? "giftFirstRecharge" : "cumulative");
}

namespace {

constexpr float kIconScale = 0.75f;

class cumulative final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        bg_ = bind<eng::Widget>("layerBg");
        number_ = bind<eng::Text>("number");
        bar_ = bind<eng::LoadingBar>("progBar");
        full_ = bind("full");
        btnText_ = bind<eng::Text>("btnText");
        more_ = bind<eng::Widget>("more");
        onTap("shadow", [this] { close(); });
        onTap("btnReceive", [this] { receive(); });
        onTap(more_, [this] {
            if (ctx().panels) ctx().panels->open("giftMorePop");
        });
    }

    void onEnter() override { draw(); }
    void onReturn() override { close(); }
    void onExit() override {
        // draw() adds icons without clearing earlier ones, so this removal keeps a second opening
        // from stacking them on the first set.
        for (eng::NodePtr& icon : icons_)
            if (icon) icon->removeFromParent();
        icons_.clear();
    }

private:
    void draw() {
        dataMgr& store = ctx().data;
        const FirstTopupProgress p = firstTopupProgress(store);
        const GiftList bonus = bonusGifts(store.get("evt_1st_topup_bonus", "bonus"));
        more_->setVisible(bonus.size() > 2);
        // Sets just the wording. receive() reads the progress again, so a tap acts on the record
        // as it is then, even if it moved after this label was drawn.
        btnText_->setString(ctx().lan(p.cur >= p.max ? "领取" : "前往"));
        number_->setString(std::to_string(p.cur) + "/" + std::to_string(p.max));
        bar_->setPercent(static_cast<float>(p.percent));
        if (full_) full_->setVisible(p.full);
        // The text is rebuilt at every opening and found by name, since no field keeps it; without
        // this the old sentence would stay under the new one.
        if (eng::Node* old = bg_->getChildByName("_richText")) old->removeFromParent();
        auto rich = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {480, 0}, .ignore = true});
        rich->setName("_richText");
        rich->setAnchorPoint({0.5f, 0.5f});
        rich->setPosition(bg_->getContentSize().width / 2, rewardsY() + 100);
        rich->addMany(
            getRichTextFormatDataByParams(
                RichTextFormatParams{.strContent = ctx().lan("继续充值{1}，可领取超值奖励。"),
                                     .replaceData = {RichReplace{.text = std::to_string(p.missing),
                                                                 .color = eng::Color3B{255, 214, 0}}},
                                     .defaultColor = eng::Color3B::white(),
                                     .defaultSize = 24},
                ctx().log),
            true);
        bg_->addChild(rich);
        drawIcons(bonus);
    }

    // The rewards stand on the row of the button that lists them all.
    float rewardsY() const { return more_ ? more_->getPositionY() : 220.f; }

    void drawIcons(const GiftList& bonus) {
        const size_t shown = std::min<size_t>(bonus.size(), 2);
        const float centre = bg_->getContentSize().width / 2;
        for (size_t i = 0; i < shown; ++i) {
            auto holder = eng::Node::create();
            holder->setName("rewardIcon" + std::to_string(i + 1));
            // A lone reward stands on the centre line and a pair 70 to either side: on a
            // background 600 wide, at 300, or at 230 and 370.
            const float x = shown == 1 ? centre : centre + (i == 0 ? -70.f : 70.f);
            holder->setPosition(x, rewardsY());
            bg_->addChild(holder);
            const Gift& g = bonus[i];
            // A hero reward shows level 1 whatever its count.
            fillGiftSlot(ctx(), holder.get(), g, 1, kIconScale);
            // Both the item cell and the hero cell are looked up by name. The gift is captured by
            // value because `bonus` is a local of draw() and is gone by the time of a tap.
            for (const char* name : {"nodeItem_065", "nodeHero_065"})
                cellTouch(
                    dynamic_cast<eng::Widget*>(holder->getChildByName(name)),
                    [this, g](eng::Widget& sender) {
                        if (!ctx().rules) return;
                        // The content size ignores the scale the icon is drawn at, so the tip gets
                        // the scaled size: a cell of 100 x 100 is passed as 75 x 75.
                        const eng::Size s = sender.getContentSize();
                        showCommonInfoTipsByGift(
                            *ctx().rules,
                            [this](std::string_view panel, PanelParams params) {
                                if (ctx().panels) ctx().panels->open(panel, std::move(params));
                            },
                            GiftTipParams{.gift = g,
                                          .node = &sender,
                                          .nodeSize = eng::Size{s.width * kIconScale, s.height * kIconScale},
                                          .pos = {}});
                    },
                    {}, ctx().touchEnv());
            icons_.push_back(holder);
        }
    }

    // One button, two outcomes, chosen by the same comparison as the label in draw(): below the
    // target it leaves for the gold page, otherwise it asks the server for the bonus.
    void receive() {
        dataMgr& store = ctx().data;
        const FirstTopupProgress p = firstTopupProgress(store);
        pnlMgr* panels = ctx().panels;
        if (p.max > p.cur) {
            close();
            if (panels) panels->open("mallGold", Value::record({{"mType", Value(1)}}));
            return;
        }
        if (!ctx().apis || !panels) return;
        // The last callback below runs when the reward popup closes, after this popup has closed
        // itself. It therefore captures the manager and the store, not `this`.
        dataMgr* data = &store;
        ctx().apis->ActivityApi.TakeEventBonus(
            whileShown([this, panels, data](const RpcRet& ret, const Value& msg) {
                // A refused claim leaves the popup open and as drawn, so the button can be tapped
                // again.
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

    eng::Widget* bg_ = nullptr;
    eng::Text* number_ = nullptr;
    eng::LoadingBar* bar_ = nullptr;
    eng::Node* full_ = nullptr;
    eng::Text* btnText_ = nullptr;
    eng::Widget* more_ = nullptr;
    // Holders added by drawIcons(), kept so that onExit() can take them off the background.
    std::vector<eng::NodePtr> icons_;
};

}  // namespace

void registerCumulative(PanelFactory& panels) {
    // The name must stay the one openFirstTopupStage opens.
    panels.add<cumulative>("cumulative");
}

}  // namespace zq
