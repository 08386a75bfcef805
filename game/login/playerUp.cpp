// playerUp: the level-up popup, old and new level, its animation and the new level's reward. Its only way
// on is its close, which hands its `call` parameter to the next step of the chain after a campaign fight
// (a pending triggered offer, else the campaign map's refresh).
//
// A gain of several levels at once still shows the stored level minus one as the old level. A level
// without a reward hides the reward cell.

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "game/config/LevelCfg.h"
#include "game/data/DataViews.h"
#include "game/login/LoginFeature.h"
#include "game/login/ProfilePanels.h"
#include "game/ui/ItemCells.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/SlotCells.h"
#include "game/ui/WidgetUtils.h"

namespace zq {
namespace {

class playerUp final : public Panel {
public:
    playerUp(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        reward_ = slotCell(ctx(), bind("nodeBagItem"), "bagItem", "nodeBagBg", "nodeItem_065", 1.f);
        title_ = bind("title");
        victory_ = bind("imgVictory");
        onTap("shadow", [this] { closePopup(); });
    }

    void onEnter() override {
        if (ctx().sound) ctx().sound->playEffect(Value("34003"));
        if (title_) title_->setScale(0.01f);
        const int64_t level = getUserLevel(ctx().data);
        profile::setText(child("nowLevel"), std::to_string(level - 1));
        profile::setText(child("nextLevel"), std::to_string(level));
        profile::setText(child("ttlVip2"), ctx().lan("升级奖励"));
        playAnimation();
        const std::optional<Gift> gift = ctx().cfg ? levelUpGift(*ctx().cfg, ctx().log, level) : std::nullopt;
        profile::show(reward_, gift.has_value());
        profile::show(child("ttlVip2"), gift.has_value());
        if (gift && reward_ && ctx().cells)
            fillItemCell(*ctx().cells, reward_, ItemParams{.gift = *gift, .isShowNum = true});
    }

    void onReturn() override { closePopup(); }

private:
    void playAnimation() {
        if (!victory_ || !ctx().skeletons) return;
        auto* spine = dynamic_cast<eng::SkeletonNode*>(victory_->getChildByName("spine"));
        if (!spine) {
            auto made = createSpineByFormat(*ctx().skeletons, "spine:ui.431103::1", ctx().log);
            if (!made) return;
            made->setName("spine");
            victory_->addChild(made);
            spine = made.get();
        }
        spine->setEventListener([this](eng::SkeletonNode&, const eng::SkeletonEvent& e) {
            if (e.data && e.data->name == "hit" && title_)
                title_->runAction(eng::ScaleTo::create(0.066f, 1.0f));
        });
        spine->setAnimation(0, "1", false);
        spine->addAnimation(0, "2", true);
    }

    void closePopup() {
        const Value call = params().get("call");
        if (ctx().hooks.refreshGift) ctx().hooks.refreshGift(call);
        if (ctx().panels) ctx().panels->close("playerUp", true);
    }

    LoginServices& s_;
    eng::Node* reward_ = nullptr;
    eng::Node* title_ = nullptr;
    eng::Node* victory_ = nullptr;
};

}  // namespace

std::shared_ptr<Panel> makePlayerUp(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<playerUp>(ctx, services);
}

}  // namespace zq
