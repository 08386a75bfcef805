/*
 * Turns PNG bytes into RGBA pixels and keeps each result by name, so alpha lookups decode a
 * resource once. The asynchronous loader queues requests under growing handles and serves them
 * through the same cache from poll(), so both paths share its entries, failed ones included.
 */
#include "engine/platform/ImageCache.h"

#include "engine/assets/FileUtils.h"

#include <cstring>
#include <png.h>

namespace eng {

std::optional<uint8_t> Image::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    // The index counts whole rows, then pixels, then picks the fourth byte. With width 10, point
    // (3, 2) is pixel 23, whose alpha is at 23 * 4 + 3 = 95.
    return rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
}

std::shared_ptr<const Image> decodePng(std::string_view bytes) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return nullptr;
    // Only the header has been read here, so an oversized image is turned away before resize()
    // allocates its pixels.
    if (png.width == 0 || png.height == 0 || png.width > kMaxImageSide || png.height > kMaxImageSide) {
        png_image_free(&png);
        return nullptr;
    }
    png.format = PNG_FORMAT_RGBA;
    auto image = std::make_shared<Image>();
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image->rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return nullptr;
    }
    return image;
}

std::shared_ptr<const Image> ImageCache::image(const std::string& name) {
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    std::shared_ptr<const Image> decoded;
    if (auto bytes = files_.readResource(name)) decoded = decodePng(*bytes);
    images_.emplace(name, decoded);
    return decoded;
}

std::optional<uint8_t> ImageCache::alphaAt(const std::string& name, int x, int y) {
    auto img = image(name);
    if (!img) return std::nullopt;
    return img->alphaAt(x, y);
}

uint64_t AsyncImageLoader::load(std::string name, Completion completion) {
    uint64_t handle = next_++;
    pending_.emplace(handle, std::make_pair(std::move(name), std::move(completion)));
    return handle;
}

void AsyncImageLoader::cancel(uint64_t handle) { pending_.erase(handle); }

void AsyncImageLoader::poll() {
    size_t decoded = 0;
    // Handles only grow, so the map's order is the order of the requests; a completion may add or
    // cancel requests, hence the fresh lookup each round.
    uint64_t after = 0;
    while (decoded < perPoll_) {
        auto it = pending_.upper_bound(after);
        if (it == pending_.end()) break;
        after = it->first;
        // The request is moved out and erased before its completion runs, so a completion that
        // cancels its own handle finds nothing to erase.
        auto [name, completion] = std::move(it->second);
        pending_.erase(it);
        // Asked before image(), which adds the entry even when decoding fails; afterwards every
        // name would look cached.
        if (!cache_.contains(name)) ++decoded;
        auto img = cache_.image(name);
        if (completion) completion(name, std::move(img));
    }
}

}  // namespace eng
