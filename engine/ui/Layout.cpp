/*
 * Resolves background pictures by name and copies panel settings to clones.
 */
#include "engine/ui/Layout.h"

namespace eng {

void Layout::setBackGroundImage(std::string_view name, TextureResType type) {
    markChanged();
    // An empty name keeps the present picture; removeBackGroundImage is what clears it.
    if (!name.empty()) bgImage_ = resolvePicture(context(), name, type);
}

// Takes the target by reference, so a derived panel's createClone can reuse it. A new field must
// be added here or clones lose it.
void Layout::copyLayoutProperties(Layout& to) const {
    copyWidgetProperties(to);
    to.bgType_ = bgType_;
    to.bgColor_ = bgColor_;
    to.gradStart_ = gradStart_;
    to.gradEnd_ = gradEnd_;
    to.gradVector_ = gradVector_;
    to.bgOpacity_ = bgOpacity_;
    to.bgImage_ = bgImage_;
    to.bgScale9_ = bgScale9_;
    to.bgCapInsets_ = bgCapInsets_;
    to.clipping_ = clipping_;
    to.clippingType_ = clippingType_;
}

NodePtr Layout::createClone() const {
    auto l = Layout::create();
    copyLayoutProperties(*l);
    return l;
}

}  // namespace eng
