// commonRewardPop: a small preview of a reward list (an activity chest that cannot be claimed yet).
//   {showList}
// One column for one gift, else four, every row visible; the shade and the back key close it.

#include "game/popups/PopupsFeature.h"
#include "game/popups/RewardPopupBase.h"

namespace zq {

namespace {

constexpr float kRowHeight = 110;

class commonRewardPop final : public RewardPopupBase {
public:
    using RewardPopupBase::RewardPopupBase;

    void init() override {
        initGrid();
        layerBg_ = bind<eng::Widget>("layerBg");
        pnlContent_ = bind<eng::Widget>("pnlContent");
        pnlList_ = bind("pnlList");
        onTap("imgShade", [this] { close(); });
    }

    void onEnter() override {
        const GiftList given = showList();
        const int columns = given.size() == 1 ? 1 : 4;
        // The height follows the gifts given, before display order drops any.
        const float rows = static_cast<float>((given.size() + static_cast<size_t>(columns) - 1) / columns);
        pnlContent_->setContentSize({460, rows * kRowHeight + 20});
        layerBg_->setContentSize({670, 330 + rows * kRowHeight});
        root()->doLayout();
        grid_->build(*pnlList_, sortShowList(*rules_, given),
                     RewardGridStyle{.width = 440,
                                     .cellHeight = kRowHeight,
                                     .columns = columns,
                                     .cellKind = columns == 4 ? 2 : 1,
                                     .heroLevelFromGift = false,
                                     .centreSingleRow = false},
                     rows * kRowHeight);
    }

private:
    eng::Widget* layerBg_ = nullptr;
    eng::Widget* pnlContent_ = nullptr;
    eng::Node* pnlList_ = nullptr;
};

}  // namespace

void registerCommonRewardPop(FeatureRegistry& registry) {
    registry.panels.add<commonRewardPop>("commonRewardPop");
}

}  // namespace zq
