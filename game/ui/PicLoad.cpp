/*
 * Puts a picture path on a widget by one of two routes. The guarded route goes through the texture
 * guards, which test the picture first; the direct one casts the widget to a button or picture
 * widget and loads without a test. loadPicOrFallback joins them: it tests the wanted picture, then
 * takes the guarded route for it or the direct route for the fallback.
 */
#include "game/ui/PicLoad.h"

#include "engine/ui/Button.h"
#include "engine/ui/PictureWidget.h"
#include "game/ui/TextureGuards.h"

namespace zq {

namespace {
eng::TextureResType frameOrLocal(int loadType) {
    return loadType == kLoadFrame ? eng::TextureResType::Plist : eng::TextureResType::Local;
}
}  // namespace

bool picExists(const eng::Widget* widget, const std::optional<PicPath>& pic) {
    return widget && pic && isExistTexture(widget->context(), pic->path, pic->loadType);
}

void loadPic(eng::Widget* widget, const std::optional<PicPath>& pic) {
    loadTexture(widget, pic);
}

void loadNamedPic(eng::Node* image, std::string_view key) {
    loadPic(dynamic_cast<eng::Widget*>(image), getResPathInfo(key));
}

void loadPicButtonAware(eng::Widget* widget, const std::optional<PicPath>& pic) {
    if (dynamic_cast<eng::Button*>(widget))
        loadTextureNormal(widget, pic);
    else
        loadTexture(widget, pic);
}

void loadPicUntested(eng::Widget* widget, const PicPath& pic) {
    // Any other load kind must stop here, because frameOrLocal would treat it as a local file.
    if (pic.loadType != kLoadFile && pic.loadType != kLoadFrame) return;
    // A null widget passes both casts as null, so nothing is loaded.
    if (auto* button = dynamic_cast<eng::Button*>(widget))
        button->loadTextureNormal(pic.path, frameOrLocal(pic.loadType));
    else if (auto* image = dynamic_cast<eng::PictureWidget*>(widget))
        image->loadTexture(pic.path, frameOrLocal(pic.loadType));
}

void loadPicOrFallback(eng::Widget* widget, const PicPath& pic, const PicPath& fallback, bool buttonAware) {
    if (!widget) return;
    if (picExists(widget, pic)) {
        if (buttonAware)
            loadPicButtonAware(widget, pic);
        else
            loadPic(widget, pic);
        return;
    }
    loadPicUntested(widget, fallback);
}

}  // namespace zq
