/*
 * Places a panel's top, centre and bottom bands from the visible and usable heights, after
 * checking that all three exist.
 */
#include "game/ui/AdaptCommon.h"

namespace zq {

bool hasAdaptBands(const BoundChildren& obj) {
    return obj.has(kAdaptTop) && obj.has(kAdaptBottom) && obj.has(kAdaptCenter);
}

// The band check comes first, so the pointers fetched below are used without further tests, and
// the debug line appears even when no adaptation is needed.
void adaptLayer(const BoundChildren& obj, const Define& define, bool needAdaptTop, const LogHook& log) {
    if (!hasAdaptBands(obj)) {
        log.debug("adaptLayer: the panel lacks one of pnlAdaptTop, pnlAdaptCenter and pnlAdaptBottom");
        return;
    }
    if (!needAdaptTop) return;
    const float width = static_cast<float>(Define::uiDesignWidth);
    const float visibleHeight = static_cast<float>(define.visibleSize.height);
    const float usable = static_cast<float>(define.adaptSize.height);
    // The bands are one taller than their insets, so they overlap the centre by one at each seam.
    eng::Node* top = obj.get(kAdaptTop);
    top->setContentSize({width, kAdaptTopBand + 1});
    top->setPositionY(visibleHeight);
    eng::Node* bottom = obj.get(kAdaptBottom);
    bottom->setContentSize({width, kAdaptBottomBand + 1});
    bottom->setPositionY(0);
    eng::Node* center = obj.get(kAdaptCenter);
    center->setContentSize({width, usable});
    // Middle of the usable area, raised by the bottom inset: with a usable height of 1190 it is
    // 595 + 30 = 625.
    center->setPositionY(usable / 2 + kAdaptBottomBand);
    for (const eng::NodePtr& child : center->getChildren()) child->doLayout();
}

}  // namespace zq
