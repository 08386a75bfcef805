// commonGet1: the lucky wheel's result popup, with a button to spin again at the same count.
//   {mode 1 normal wheel x1, 2 normal x10, 3 advanced x1, 4 advanced x10 (other: no spin button),
//    showList (shown as given), callback (the wheel's spin), closeCallback}
// Diamonds and heroes glow. The shade, the confirm button and the back key close it: the close callback,
// the end of the tutorial step on screen, the close, then the city's "city_main_checkGuideLine". The spin
// button runs the wheel's spin and closes it the same way; without a spin it does nothing.

#include "game/core/Formats.h"
#include "game/core/keys/CityKeys.h"
#include "game/popups/PopupsFeature.h"
#include "game/popups/RewardPopupBase.h"
#include "game/shop/ShopOpen.h"
#include "game/ui/ResPaths.h"

namespace zq {

namespace {

class commonGet1 final : public RewardPopupBase {
public:
    using RewardPopupBase::RewardPopupBase;

    void init() override {
        initGrid();
        layerBg_ = bind<eng::Widget>("layerBg");
        nodeSpine_ = bind("nodeSpine");
        pnlList_ = bind("pnlList");
        btnConfirm_ = bind<eng::Widget>("btnConfirm");
        btnSpin_ = bind<eng::Widget>("btnSpin");
        imgCost_ = bind<eng::ImageView>("imgCost");
        lblCost_ = bind<eng::Text>("lblCost");
        lblSpin_ = bind<eng::Text>("lblSpin");
        onTap("imgShade", [this] { closeNow(); });
        onTap(btnConfirm_, [this] { closeNow(); });
        onTap(btnSpin_, [this] {
            PanelCallback spin = callback("callback");
            if (!spin) return;
            spin(Value());
            closeNow();
        });
    }

    void onEnter() override {
        if (ctx().sound) ctx().sound->playEffect(Value("33001"));
        setUpSpin(params().getInt("mode", 5));
        if (auto* spine = dynamic_cast<eng::SkeletonNode*>(nodeSpine_)) spine->setAnimation(0, "1", false);
        const GiftList gifts = showList();
        const bool small = gifts.size() <= 5;
        const float middle = static_cast<float>(ctx().define.adaptSize.height) / 2;
        const float height = small ? 350.0f : 440.0f;
        layerBg_->setContentSize({720, height});
        if (auto* title = dynamic_cast<eng::Node*>(child("lblTitle"))) title->setPositionY(height - 40);
        nodeSpine_->setPositionY(middle + (small ? 110.0f : 155.0f));
        layerBg_->doLayout();
        grid_->build(*pnlList_, gifts, RewardGridStyle{.heroLevelFromGift = false, .glow = true},
                     small ? 130 : 260);
    }

    void onReturn() override { closeNow(); }

private:
    void setUpSpin(int64_t mode) {
        btnSpin_->setVisible(false);
        if (mode < 1 || mode > 4) {
            btnConfirm_->setPositionX(360);
            return;
        }
        btnConfirm_->setPositionX(195);
        btnSpin_->setVisible(true);
        const int64_t count = mode == 1 || mode == 3 ? 1 : 10;
        lblSpin_->setString(ctx().lan(count == 1 ? "转一次" : "转十次"));
        const TurntableType wheel = mode <= 2 ? TurntableType::TurntableType1 : TurntableType::TurntableType2;
        const PublishedPrices prices = rules_->prices.published();
        const int64_t price =
            (wheel == TurntableType::TurntableType1 ? prices.TurnTableType1_Num1_DiamondCost
                                                    : prices.TurnTableType2_Num1_DiamondCost)
                .value_or(0);
        if (isCanTurntableRecruit(*rules_, wheel, TurntableRecruitMethod::TurntableRecruitMethodItem, count)
                .allowed) {
            Gift chip{.category = num(GiftType::GiftTypeItem),
                      .id = num(turntableChip(wheel)),
                      .count = 1,
                      .extra = {}};
            const GiftCheck held = checkGift(*rules_, chip);
            if (held.record)
                imgCost_->loadTexture(held.record->icon, held.record->loadType == kLoadFrame
                                                             ? eng::TextureResType::Plist
                                                             : eng::TextureResType::Local);
            lblCost_->setString(std::to_string(count));
            return;
        }
        const PicPath diamond = getResPathInfo("DiamondIcon").value_or(PicPath{});
        imgCost_->loadTexture(diamond.path);
        lblCost_->setString(getFormatNum(price * count));
    }

    void closeNow() {
        if (PanelCallback done = callback("closeCallback")) done(Value());
        endGuideStep();
        // The hook is the city's: read it before the close takes this panel away.
        const OtherHandler& handlers = ctx().otherHandler;
        close();
        handlers.call(keys::city_main_checkGuideLine);
    }

    eng::Widget* layerBg_ = nullptr;
    eng::Node* nodeSpine_ = nullptr;
    eng::Node* pnlList_ = nullptr;
    eng::Widget* btnConfirm_ = nullptr;
    eng::Widget* btnSpin_ = nullptr;
    eng::ImageView* imgCost_ = nullptr;
    eng::Text* lblCost_ = nullptr;
    eng::Text* lblSpin_ = nullptr;
};

}  // namespace

void registerCommonGet1(FeatureRegistry& registry) {
    registry.panels.add<commonGet1>("commonGet1");
}

}  // namespace zq
