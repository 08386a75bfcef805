#include "game/ui/AdaptCommon.h"

namespace zq {

namespace {
constexpr float kTopBand = 60;
constexpr float kBottomBand = 30;
}  // namespace

bool hasAdaptBands(const BoundChildren& obj) {
    return obj.has(kAdaptTop) && obj.has(kAdaptBottom) && obj.has(kAdaptCenter);
}

void adaptLayer(const BoundChildren& obj, const Define& define, bool needAdaptTop) {
    if (!hasAdaptBands(obj) || !needAdaptTop) return;
    const float width = static_cast<float>(Define::uiDesignWidth);
    const float visibleHeight = static_cast<float>(define.visibleSize.height);
    const float usable = static_cast<float>(define.adaptSize.height);
    // The bands are one taller than their insets, so they overlap the centre by one at each seam.
    eng::Node* top = obj.get(kAdaptTop);
    top->setContentSize({width, kTopBand + 1});
    top->setPositionY(visibleHeight);
    eng::Node* bottom = obj.get(kAdaptBottom);
    bottom->setContentSize({width, kBottomBand + 1});
    bottom->setPositionY(0);
    eng::Node* center = obj.get(kAdaptCenter);
    center->setContentSize({width, usable});
    center->setPositionY(usable / 2 + kBottomBand);
    for (const eng::NodePtr& child : center->getChildren()) child->doLayout();
}

}  // namespace zq
