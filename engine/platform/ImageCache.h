#pragma once
// Decoded images: PNG files read into RGBA pixels, cached by name, for the alpha hit tests of irregular
// buttons and map pieces; and image loads that complete on the main loop.
//
// Sections: images, the cache, asynchronous loads.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileUtils;

// ---- Images ----------------------------------------------------------------------------------------------

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, not premultiplied

    // Alpha at pixel (x, y), y counted from the top row; nullopt outside the image.
    std::optional<uint8_t> alphaAt(int x, int y) const;
};

// Images wider or taller than this are refused rather than allocated.
inline constexpr int kMaxImageSide = 16384;

// Decodes PNG bytes; nullptr for bytes that are not a PNG, are damaged, or are larger than the bound.
std::shared_ptr<const Image> decodePng(std::string_view bytes);

// ---- The cache -------------------------------------------------------------------------------------------

class ImageCache {
public:
    explicit ImageCache(const FileUtils& files) : files_(files) {}

    // The image of a resource name, decoded on first use; nullptr when it cannot be read or decoded (that
    // outcome is cached too, until remove() or clear()).
    std::shared_ptr<const Image> image(const std::string& name);
    // Alpha at a point of the named image, y from the top; nullopt when the image or the point is missing.
    std::optional<uint8_t> alphaAt(const std::string& name, int x, int y);
    bool contains(const std::string& name) const { return images_.count(name) > 0; }
    void remove(const std::string& name) { images_.erase(name); }
    void clear() { images_.clear(); }

private:
    const FileUtils& files_;
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> images_;
};

// ---- Asynchronous loads ----------------------------------------------------------------------------------

// Loads requested now complete from a later poll(), a few per frame so that a burst of requests does not
// stall one frame. Everything runs on the main thread.
class AsyncImageLoader {
public:
    using Completion = std::function<void(const std::string& name, std::shared_ptr<const Image> image)>;

    explicit AsyncImageLoader(ImageCache& cache, size_t loadsPerPoll = 4) : cache_(cache), perPoll_(loadsPerPoll) {}

    // The request's handle (never 0); the completion gets nullptr when the image cannot be loaded.
    uint64_t load(std::string name, Completion completion);
    // Drops a request; its completion does not run.
    void cancel(uint64_t handle);
    // Completes up to loadsPerPoll requests in the order they were made. Images already cached do not
    // count against the budget.
    void poll();
    size_t pendingCount() const { return pending_.size(); }

private:
    ImageCache& cache_;
    size_t perPoll_;
    uint64_t next_ = 1;
    std::map<uint64_t, std::pair<std::string, Completion>> pending_;
};

}  // namespace eng
