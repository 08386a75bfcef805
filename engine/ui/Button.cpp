/*
 * Picks which of three pictures a button shows and ties the node's size to the normal one. Loaders
 * resolve names through the context into stored pictures, while the press-state hooks set just the
 * look and the drawing zoom, so a state change resolves nothing. A new normal picture or a new
 * size mode goes through adaptSize.
 */
#include "engine/ui/Button.h"

namespace eng {

std::shared_ptr<Button> Button::create(UiContextPtr ctx) {
    auto b = std::make_shared<Button>(std::move(ctx));
    b->setTouchEnabled(true);
    return b;
}

std::shared_ptr<Button> Button::create(std::string_view normal, std::string_view pressed, std::string_view disabled,
                                       TextureResType type, UiContextPtr ctx) {
    auto b = create(std::move(ctx));
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

void Button::loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled, TextureResType type) {
    markChanged();
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(std::string_view name, TextureResType type) {
    markChanged();
    if (name.empty()) return;
    normal_ = resolvePicture(context(), name, type);
    adaptSize();
}

void Button::loadTexturePressed(std::string_view name, TextureResType type) {
    markChanged();
    if (!name.empty()) pressed_ = resolvePicture(context(), name, type);
}

void Button::loadTextureDisabled(std::string_view name, TextureResType type) {
    markChanged();
    if (!name.empty()) disabled_ = resolvePicture(context(), name, type);
}

const Picture& Button::getDisplayedPicture() const {
    if (look_ == ButtonLook::Pressed && !pressed_.empty()) return pressed_;
    if (look_ == ButtonLook::Disabled && !disabled_.empty()) return disabled_;
    return normal_;
}

void Button::adaptSize() {
    // With the flag off or the normal picture not found, the previous size stays.
    if (ignoreSize_ && normal_.found()) setContentSize(normal_.size());
}

void Button::setScale9Enabled(bool on) {
    markChanged();
    scale9_ = on;
    // The flag is inverted: on passes false, so the picture stops dictating the size; off passes
    // true, and adaptSize can then replace a size set by hand with the normal picture's.
    ignoreContentAdaptWithSize(!on);
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    markChanged();
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

Size Button::getTitleRenderSize() const { return context().textMetrics().measure(title_, titleFont_, titleSize_); }

void Button::onPressStateChangedToNormal() {
    markChanged();
    look_ = ButtonLook::Normal;
    rendererZoom_ = 1;
}

void Button::onPressStateChangedToPressed() {
    markChanged();
    look_ = ButtonLook::Pressed;
    // Worked out when the press starts: the default scale 0.1 gives 1.1, and calling setZoomScale
    // during a press does not alter the current zoom.
    rendererZoom_ = zoomOnPress_ ? 1 + zoomScale_ : 1;
}

void Button::onPressStateChangedToDisabled() {
    markChanged();
    look_ = ButtonLook::Disabled;
    rendererZoom_ = 1;
}

NodePtr Button::createClone() const {
    auto b = std::make_shared<Button>();
    copyWidgetProperties(*b);
    // Copying the resolved pictures directly avoids a second lookup by name.
    b->normal_ = normal_;
    b->pressed_ = pressed_;
    b->disabled_ = disabled_;
    b->look_ = look_;
    b->scale9_ = scale9_;
    b->capInsets_ = capInsets_;
    b->title_ = title_;
    b->titleFont_ = titleFont_;
    b->titleSize_ = titleSize_;
    b->titleColor_ = titleColor_;
    b->zoomOnPress_ = zoomOnPress_;
    b->zoomScale_ = zoomScale_;
    return b;
}

}  // namespace eng
