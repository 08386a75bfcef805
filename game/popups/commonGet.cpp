// commonGet: the popup of obtained rewards that nearly every feature opens after a reply with drops.
//   {mode 1..7 (7: heroes dismissed automatically after a summon; the others show alike), showList,
//    closeCallback, delay (true: not closable in its first second)}
// The gifts are shown in display order, one centred row for up to five, two visible rows (scrolling)
// beyond. A tap on the shade, the background or the back key closes it: the close callback, the end of the
// tutorial step on screen, the top bar's counts drawn again, the city's "refresh_btn", then the close.
// "commonGet_close" closes it the same way while it is shown.

#include <algorithm>

#include "game/core/keys/CityKeys.h"
#include "game/core/keys/PopupsKeys.h"
#include "game/popups/PopupsFeature.h"
#include "game/popups/RewardPopupBase.h"

namespace zq {

namespace {

constexpr int64_t kModeAutoDismiss = 7;
constexpr float kGetOneRowHeight = 240;
constexpr float kGetTwoRowsHeight = 370;
constexpr float kGetSlotWidth = 138;
constexpr float kGetSideRoom = 30;
constexpr float kGetLeastWidth = 360;
constexpr float kGetFullWidth = 720;

class commonGet final : public RewardPopupBase {
public:
    using RewardPopupBase::RewardPopupBase;

    void init() override {
        initGrid();
        layerBg_ = bind<eng::Widget>("layerBg");
        nodeSpine_ = bind("nodeSpine");
        lblTitle_ = bind<eng::Text>("lblTitle");
        pnlList_ = bind("pnlList");
        onTap("imgShade", [this] { tryClose(); });
        onTap(layerBg_, [this] { tryClose(); });
    }

    void onEnter() override {
        if (ctx().sound) ctx().sound->playEffect(Value("33001"));
        closable_ = !(params().get("delay") == Value(true));
        if (!closable_) after(1, [this] { closable_ = true; });
        setHandler(keys::commonGet_close, [this](const Value&) {
            tryClose();
            return Value();
        });
        if (auto* spine = dynamic_cast<eng::SkeletonNode*>(nodeSpine_)) spine->setAnimation(0, "1", false);
        lblTitle_->setString(
            ctx().lan(params().getInt("mode", 5) == kModeAutoDismiss ? "自动分解获得" : "获得物品"));
        const GiftList gifts = sortShowList(*rules_, showList());
        const bool small = gifts.size() <= 5;
        const float middle = static_cast<float>(ctx().define.adaptSize.height) / 2;
        // One row is as wide as its gifts (and the title) with a margin; two rows take the screen's width.
        const float height = small ? kGetOneRowHeight : kGetTwoRowsHeight;
        const float width =
            small ? std::clamp(std::max(static_cast<float>(gifts.size()) * kGetSlotWidth,
                                        lblTitle_->getContentSize().width) + kGetSideRoom,
                               kGetLeastWidth, kGetFullWidth)
                  : kGetFullWidth;
        layerBg_->setContentSize({width, height});
        pnlList_->setContentSize({width, pnlList_->getContentSize().height});
        lblTitle_->setPositionY(height - 40);
        nodeSpine_->setPositionY(middle + (small ? 67.0f : 132.0f));
        layerBg_->doLayout();
        grid_->build(*pnlList_, gifts, RewardGridStyle{.width = width}, small ? 130 : 260);
    }

    void onReturn() override { tryClose(); }

private:
    void tryClose() {
        if (!closable_) return;
        if (PanelCallback done = callback("closeCallback")) done(Value());
        endGuideStep();
        if (ctx().panels) ctx().panels->refreshTop();
        ctx().otherHandler.call(keys::refresh_btn);
        close();
    }

    eng::Widget* layerBg_ = nullptr;
    eng::Node* nodeSpine_ = nullptr;
    eng::Text* lblTitle_ = nullptr;
    eng::Node* pnlList_ = nullptr;
    bool closable_ = true;
};

}  // namespace

void registerCommonGet(FeatureRegistry& registry) {
    registry.panels.add<commonGet>("commonGet");
}

}  // namespace zq
