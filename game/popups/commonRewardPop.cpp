// commonRewardPop: a small preview of a reward list (an activity chest that cannot be claimed yet).
//   {showList}
// As many columns as gifts up to four, every row visible, the popup sized round them; the shade and the back
// key close it.

#include <algorithm>

#include "game/popups/PopupsFeature.h"
#include "game/popups/RewardPopupBase.h"

namespace zq {

namespace {

constexpr float kRowHeight = 110;
constexpr float kPreviewCellWidth = 110;
constexpr size_t kPreviewColumns = 4;
// The title's band and the margins round the grid.
constexpr float kPreviewTitleRoom = 140;
constexpr float kPreviewLeastWidth = 320;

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
        const int columns = static_cast<int>(std::clamp<size_t>(given.size(), 1, kPreviewColumns));
        // The size follows the gifts given, before display order drops any: as many columns as gifts up
        // to four, the popup round them with the title above.
        const float rows = static_cast<float>((given.size() + static_cast<size_t>(columns) - 1) / columns);
        const float gridWidth = static_cast<float>(columns) * kPreviewCellWidth;
        pnlContent_->setContentSize({gridWidth + 20, rows * kRowHeight + 20});
        pnlList_->setContentSize({gridWidth, pnlList_->getContentSize().height});
        layerBg_->setContentSize({std::max(gridWidth + 80, kPreviewLeastWidth), kPreviewTitleRoom + rows * kRowHeight});
        root()->doLayout();
        grid_->build(*pnlList_, sortShowList(*rules_, given),
                     RewardGridStyle{.width = gridWidth,
                                     .cellHeight = kRowHeight,
                                     .columns = columns,
                                     .cellKind = given.size() == 1 ? 1 : 2,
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
