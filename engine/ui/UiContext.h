#pragma once
// The services widgets read: text metrics, the texture, sprite-frame and shader caches. The game owns one
// context and hands it to the widgets it makes (and to the layout factories); a widget made without one
// measures with the headless fixed metrics and remembers picture names without looking them up.
//
// Pictures. A picture is a file or a sprite frame (load type 0 or 1). Widgets take what they are given:
// a name that cannot be found is still remembered, so the renderer can draw a labelled box, and the
// widget keeps its size. Code that must not change a picture for a missing name asks pictureExists first.
//
// Render host. What widgets need of whatever draws them, kept headless here: the live render targets made
// with the context (the renderer draws their new passes with every frame, tree or not), and snapshots of
// the running scene drawn at once. The renderer installs itself as the backend while it lives; without
// one a snapshot is an empty result and the host only remembers it was asked for.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/ShaderCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/TextMetrics.h"

namespace eng {

// The load types of pictures: 0 a file, 1 a sprite frame.
enum class TextureResType { Local = 0, Plist = 1 };

class RenderTexture;

// A still picture of the running scene. The texture's name is the picture the renderer holds the pixels
// under (a Sprite made with the texture shows it); the pixels live as long as someone holds the texture.
struct Snapshot {
    TexturePtr texture;  // null: nothing was drawn (no renderer, or no running scene)
    float scale = 0;
    bool empty() const { return texture == nullptr; }
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual Snapshot snapshot(float scale) = 0;
};

class RenderHost {
public:
    // Targets are held weakly: a target that goes takes itself out (and is skipped once expired anyway).
    void addRenderTarget(const std::shared_ptr<RenderTexture>& rt);
    void removeRenderTarget(const RenderTexture* rt);
    // The live targets, in the order they were made.
    std::vector<std::shared_ptr<RenderTexture>> renderTargets() const;

    void setBackend(RenderBackend* backend) { backend_ = backend; }
    // Only the backend installed: a renderer going away must not unhook the one that replaced it.
    void removeBackend(const RenderBackend* backend) {
        if (backend_ == backend) backend_ = nullptr;
    }
    RenderBackend* backend() const { return backend_; }

    // The running scene at a scale (0.25: a quarter of the screen's width and height), drawn now.
    Snapshot snapshot(float scale);
    // The scales of the snapshots asked for while no backend was installed.
    const std::vector<float>& headlessSnapshots() const { return headless_; }

private:
    std::vector<std::pair<const RenderTexture*, std::weak_ptr<RenderTexture>>> targets_;
    RenderBackend* backend_ = nullptr;
    std::vector<float> headless_;
};

struct UiContext {
    std::shared_ptr<TextMetrics> metrics;  // null: the headless fixed metrics
    std::shared_ptr<TextureCache> textures;
    std::shared_ptr<SpriteFrameCache> frames;
    std::shared_ptr<ShaderCache> shaders;
    // Every context made by the game has one, so targets and snapshots reach the renderer it installs.
    std::shared_ptr<RenderHost> render = std::make_shared<RenderHost>();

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

// The context used by widgets made without one: fixed metrics, no caches, no render host.
const UiContext& defaultUiContext();

}  // namespace eng
