/*
 * Keeps a widget's size in step with its picture: loading a texture or changing the adapt setting
 * ends in adaptSize.
 */
#include "engine/ui/PictureWidget.h"

namespace eng {

void PictureWidget::loadTexture(std::string_view name, TextureResType type) {
    markChanged();
    if (name.empty()) return;
    picture_ = resolvePicture(context(), name, type);
    adaptSize();
}

void PictureWidget::adaptSize() {
    // A picture not found leaves the size as it was.
    if (ignoreSize_ && picture_.found()) setContentSize(picture_.size());
}

void PictureWidget::setScale9Enabled(bool on) {
    markChanged();
    scale9_ = on;
    // A stretched picture keeps the size it is given.
    ignoreContentAdaptWithSize(!on);
}

// Turning this on, also through setScale9Enabled(false), replaces a size set by hand with the
// picture's.
void PictureWidget::ignoreContentAdaptWithSize(bool ignore) {
    markChanged();
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

void PictureWidget::copyPictureProperties(PictureWidget& to) const {
    copyWidgetProperties(to);
    to.picture_ = picture_;
    to.scale9_ = scale9_;
    to.capInsets_ = capInsets_;
}

}  // namespace eng
