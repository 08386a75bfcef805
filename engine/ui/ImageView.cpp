#include "engine/ui/ImageView.h"

namespace eng {

std::shared_ptr<ImageView> ImageView::create(std::string_view name, TextureResType type, UiContextPtr ctx) {
    auto v = create(std::move(ctx));
    v->loadTexture(name, type);
    return v;
}

void ImageView::loadTexture(std::string_view name, TextureResType type) {
    if (name.empty()) return;
    picture_ = resolvePicture(context(), name, type);
    adaptSize();
}

void ImageView::adaptSize() {
    if (ignoreSize_ && picture_.found()) setContentSize(picture_.size());
}

void ImageView::setScale9Enabled(bool on) {
    scale9_ = on;
    // A stretched picture keeps the size it is given.
    ignoreContentAdaptWithSize(!on);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

NodePtr ImageView::createClone() const {
    auto v = ImageView::create();
    copyWidgetProperties(*v);
    v->picture_ = picture_;
    v->scale9_ = scale9_;
    v->capInsets_ = capInsets_;
    return v;
}

}  // namespace eng
