#pragma once
// The services widgets read: text metrics, the texture, sprite-frame and shader caches. The game owns one
// context and hands it to the widgets it makes (and to the layout factories); a widget made without one
// measures with the headless fixed metrics and remembers picture names without looking them up.
//
// Pictures. A picture is a file or a sprite frame (load type 0 or 1). Widgets take what they are given:
// a name that cannot be found is still remembered, so the renderer can draw a labelled box, and the
// widget keeps its size. Code that must not change a picture for a missing name asks pictureExists first.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/ShaderCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/TextMetrics.h"

namespace eng {

// The load types of pictures: 0 a file, 1 a sprite frame.
enum class TextureResType { Local = 0, Plist = 1 };

struct UiContext {
    std::shared_ptr<TextMetrics> metrics;  // null: the headless fixed metrics
    std::shared_ptr<TextureCache> textures;
    std::shared_ptr<SpriteFrameCache> frames;
    std::shared_ptr<ShaderCache> shaders;

    const TextMetrics& textMetrics() const;
    // A file along the search paths, or a frame in the sprite-frame cache; false without the cache asked.
    bool pictureExists(std::string_view name, TextureResType type) const;
};
using UiContextPtr = std::shared_ptr<const UiContext>;

// What a widget shows as one of its pictures.
struct Picture {
    std::string name;
    TextureResType type = TextureResType::Local;
    TexturePtr texture;     // set when the file was found
    SpriteFramePtr frame;   // set when the frame was found
    bool empty() const { return name.empty(); }
    bool found() const { return texture != nullptr || frame != nullptr; }
    // The size the picture draws at when known (frame's original size, texture's pixel size), else 0 x 0.
    Size size() const;
    bool operator==(const Picture& o) const { return name == o.name && type == o.type; }
};

// Looks the picture up in the context's caches (when it has them) and returns it, found or not.
Picture resolvePicture(const UiContext& ctx, std::string_view name, TextureResType type);

// The context used by widgets made without one: fixed metrics, no caches.
const UiContext& defaultUiContext();

}  // namespace eng
