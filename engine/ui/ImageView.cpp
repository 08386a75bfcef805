/*
 * Builds picture views by loading a texture into an empty view, and clones them through the shared
 * picture-copying helper.
 */
#include "engine/ui/ImageView.h"

namespace eng {

std::shared_ptr<ImageView> ImageView::create(std::string_view name, TextureResType type, UiContextPtr ctx) {
    auto v = create(std::move(ctx));
    v->loadTexture(name, type);
    return v;
}

NodePtr ImageView::createClone() const {
    auto v = ImageView::create();
    copyPictureProperties(*v);
    return v;
}

}  // namespace eng
