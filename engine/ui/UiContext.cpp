/*
 * Supplies widgets with text metrics and pictures, and keeps the list of drawing targets for the
 * renderer. Lookups fall back instead of failing: no metrics means the fixed ones, no cache means
 * a Picture with neither texture nor frame, and no backend means a snapshot without a texture.
 * RenderHost holds its targets weakly, so being listed does not keep one alive.
 */
#include "engine/ui/UiContext.h"

#include <algorithm>

namespace eng {

const TextMetrics& UiContext::textMetrics() const {
    static const FixedTextMetrics fixed;  // immutable: every headless run measures alike
    return metrics ? *metrics : static_cast<const TextMetrics&>(fixed);
}

bool UiContext::pictureExists(std::string_view name, TextureResType type) const {
    if (name.empty()) return false;
    switch (type) {
        // A name that is not there goes through addImage once, which remembers it as missing.
        case TextureResType::Local:
            return textures && (textures->exists(name) || textures->addImage(name));
        case TextureResType::Plist:
            return frames && frames->hasFrame(name);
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
    // No host: targets made without a context belong to no renderer (and nothing process-wide grows).
    static const UiContext ctx = [] {
        UiContext c;
        c.render = nullptr;
        return c;
    }();
    return ctx;
}

// ---- RenderHost ---------------------------------------------------------------------------------------

void RenderHost::addRenderTarget(const std::shared_ptr<RenderTexture>& rt) {
    if (!rt) return;
    // Dead entries go first: a new target can get the address of a destroyed one, and the match
    // below would then take it for already listed.
    std::erase_if(targets_, [](const auto& t) { return t.second.expired(); });
    for (const auto& t : targets_)
        if (t.first == rt.get()) return;
    targets_.emplace_back(rt.get(), rt);
}

// Compares addresses, so it also works for a target being destroyed, whose weak pointer no longer
// locks.
void RenderHost::removeRenderTarget(const RenderTexture* rt) {
    std::erase_if(targets_, [rt](const auto& t) { return t.first == rt; });
}

// The strong references keep the targets alive while the caller goes through them.
std::vector<std::shared_ptr<RenderTexture>> RenderHost::renderTargets() const {
    std::vector<std::shared_ptr<RenderTexture>> live;
    live.reserve(targets_.size());
    for (const auto& t : targets_)
        if (auto rt = t.second.lock()) live.push_back(std::move(rt));
    return live;
}

Snapshot RenderHost::snapshot(float scale) {
    if (backend_) return backend_->snapshot(scale);
    headless_.push_back(scale);
    return Snapshot{.texture = nullptr, .scale = scale};
}

}  // namespace eng
