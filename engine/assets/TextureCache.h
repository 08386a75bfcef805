#pragma once
// Textures: the pictures widgets and sprites show, cached by resource name.
//
// Headless there are no pixels here: a texture is its name and its size in pixels, read from the PNG or
// JPEG header, so widgets that take their size from their picture lay out the same with or without a
// window.
// The renderer uploads the pixels behind the same names. A picture that cannot be found is no texture;
// widgets still remember its name so the renderer can draw a labelled box in its place.
//
// Index
// - Texture            name, size, whether it stands for a real file or was made in memory
// - TextureCache       exists / addImage / addTexture / remove / removeUnused; asynchronous loads

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Math.h"

namespace eng {

// How a texture is read between and beyond its texels. The default (linear, clamped) is how every picture
// is drawn unless its texture says otherwise.
struct TextureSampling {
    enum class Filter : uint8_t { Linear, Nearest };
    enum class Wrap : uint8_t { Clamp, Repeat, MirroredRepeat };
    Filter filter = Filter::Linear;
    Wrap wrapS = Wrap::Clamp, wrapT = Wrap::Clamp;
    bool operator==(const TextureSampling&) const = default;
};

struct Texture {
    std::string name;  // the cache key: a resource name, or a key made by code (render targets)
    Size pixelSize;    // 0 x 0 when the file's header could not be read
    bool fromFile = true;
    // Render state kept with the texture, so that every holder's drawing reads the same; set through
    // setSampling on the shared texture.
    mutable TextureSampling sampling;
    void setSampling(TextureSampling s) const { sampling = s; }
};
using TexturePtr = std::shared_ptr<const Texture>;

// The pixel size of a PNG from its first bytes, or nullopt when they are not a PNG header.
std::optional<Size> pngSize(std::string_view head);
// The pixel size of a JPEG from its first bytes: the frame header follows the other header segments, so
// the bytes must reach it; nullopt when they do not, or are not a JPEG.
std::optional<Size> jpegSize(std::string_view head);

class TextureCache {
public:
    explicit TextureCache(const FileUtils& files) : files_(files) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // True when the name resolves to a file along the search paths (or is cached already).
    bool exists(std::string_view name) const;
    // The texture of a resource, made on first use; null when the file is not there.
    TexturePtr addImage(std::string_view name);
    // A texture made in memory (a render target, a snapshot) under a key; replaces one of that key.
    TexturePtr addTexture(std::string key, Size pixelSize);
    TexturePtr getTextureForKey(std::string_view key) const;
    void removeTextureForKey(std::string_view key);
    // Drops the textures nothing else holds; returns how many went.
    size_t removeUnusedTextures();
    void removeAllTextures() { textures_.clear(); }
    size_t size() const { return textures_.size(); }

    // Asynchronous loads complete from poll() on the main loop, in request order, a few per poll. The
    // completion gets null when the file is not there.
    using Completion = std::function<void(TexturePtr)>;
    void addImageAsync(std::string name, Completion done);
    void poll(size_t maxLoads = 4);
    size_t pendingLoads() const { return pending_.size(); }

private:
    const FileUtils& files_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    // Names no search path held at missingGeneration_: a layout that names an absent picture is built
    // again on every opening, and each failed lookup costs a stat per search path.
    std::set<std::string, std::less<>> missing_;
    // The pixel sizes of the pictures read at missingGeneration_, kept when a purge drops their textures:
    // a panel closed and opened again shows the same pictures, and each would cost the path search and the
    // header read again.
    std::map<std::string, Size, std::less<>> known_;
    uint64_t missingGeneration_ = 0;
    std::vector<std::pair<std::string, Completion>> pending_;
};

}  // namespace eng
