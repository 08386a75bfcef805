#include "engine/ui/UiContext.h"

namespace eng {

const TextMetrics& UiContext::textMetrics() const {
    static const FixedTextMetrics fixed;  // immutable: every headless run measures alike
    return metrics ? *metrics : static_cast<const TextMetrics&>(fixed);
}

bool UiContext::pictureExists(std::string_view name, TextureResType type) const {
    if (name.empty()) return false;
    switch (type) {
        case TextureResType::Local: return textures && textures->exists(name);
        case TextureResType::Plist: return frames && frames->hasFrame(name);
    }
    return false;
}

Size Picture::size() const {
    if (frame) return frame->originalSize;
    if (texture) return texture->pixelSize;
    return {};
}

Picture resolvePicture(const UiContext& ctx, std::string_view name, TextureResType type) {
    Picture p{.name = std::string(name), .type = type, .texture = nullptr, .frame = nullptr};
    if (name.empty()) return p;
    if (type == TextureResType::Local) {
        if (ctx.textures) p.texture = ctx.textures->addImage(name);
    } else if (ctx.frames) {
        p.frame = ctx.frames->getSpriteFrameByName(name);
    }
    return p;
}

const UiContext& defaultUiContext() {
    static const UiContext ctx;
    return ctx;
}

}  // namespace eng
