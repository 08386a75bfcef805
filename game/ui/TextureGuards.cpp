/*
 * Checks that a picture exists before handing it to a widget. The setters taking a name first cast
 * the widget, then ask isExistTexture through the widget's context; those taking a PicPath unwrap
 * it and forward to them.
 */
#include "game/ui/TextureGuards.h"

#include "engine/ui/Button.h"
#include "engine/ui/PictureWidget.h"

namespace zq {

namespace {

std::optional<eng::TextureResType> resType(int loadType) {
    if (loadType == kLoadFile) return eng::TextureResType::Local;
    if (loadType == kLoadFrame) return eng::TextureResType::Plist;
    return std::nullopt;
}

}  // namespace

bool isExistTexture(const eng::UiContext& ui, std::string_view name, int loadType) {
    const std::optional<eng::TextureResType> type = resType(loadType);
    return type && ui.pictureExists(name, *type);
}

void loadTexture(eng::Widget* widget, std::string_view name, int loadType) {
    // The cast of a null widget is null too, so the one test below covers both cases.
    auto* image = dynamic_cast<eng::PictureWidget*>(widget);
    if (!image || !isExistTexture(image->context(), name, loadType)) return;
    // resType cannot be empty here, since isExistTexture has already returned false for an unknown
    // load type.
    image->loadTexture(name, *resType(loadType));
}

void loadTextureNormal(eng::Widget* widget, std::string_view name, int loadType) {
    auto* button = dynamic_cast<eng::Button*>(widget);
    if (!button || !isExistTexture(button->context(), name, loadType)) return;
    button->loadTextureNormal(name, *resType(loadType));
}

void loadTexture(eng::Widget* widget, const std::optional<PicPath>& pic) {
    if (pic) loadTexture(widget, pic->path, pic->loadType);
}

void loadTextureNormal(eng::Widget* widget, const std::optional<PicPath>& pic) {
    if (pic) loadTextureNormal(widget, pic->path, pic->loadType);
}

}  // namespace zq
