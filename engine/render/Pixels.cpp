/*
 * Carries pixels between encoded pictures and premultiplied RGBA bytes. decodeImage multiplies
 * colour by alpha on the way in, and straightAt divides it out again for the savers. Both savers
 * build a surface with straightSurface and hand it to saveWhole, which frees it whether or not the
 * write succeeds. A failed step comes back as null or false, with a reason from the savers where
 * the caller gave a string for it.
 */
#include "engine/render/Pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/platform/ImageCache.h"

namespace eng {

Color4B PixelImage::straightAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = at(x, y);
    uint8_t a = p[3];
    // No colour can be recovered at zero alpha, and the division below would be by zero.
    if (a == 0) return {0, 0, 0, 0};
    // Adding a / 2 rounds to nearest: a stored 50 at alpha 128 gives (12750 + 64) / 128 = 100. The
    // min keeps a colour byte larger than its alpha from wrapping.
    auto un = [a](uint8_t c) { return static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a)); };
    return {un(p[0]), un(p[1]), un(p[2]), a};
}

void PixelImage::fill(Color4B c) {
    // Rounded like decodeImage, so 200 at alpha 128 is stored as 100. Reading that back gives 199:
    // the round trip can lose a step.
    auto pre = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
    const uint8_t px[4] = {pre(c.r), pre(c.g), pre(c.b), c.a};
    // Copying bytes in and out of the word keeps R, G, B, A order whatever the machine's
    // endianness.
    uint32_t word;
    std::memcpy(&word, px, 4);
    // Whole pixels at a time: a full-frame clear is a large share of a cheap frame.
    const size_t n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) std::memcpy(rgba.data() + i * 4, &word, 4);
}

PixelImagePtr decodeImage(std::string_view bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // The 1 makes SDL_image close rw, on failure too, so no path here frees it.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return nullptr;
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxImageSide || loaded->h > kMaxImageSide) {
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    // ABGR8888 is R, G, B, A in memory order on little- and big-endian machines alike.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return nullptr;
    auto img = std::make_shared<PixelImage>(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch, since a surface may pad them beyond 4 * w bytes.
        const auto* src = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        uint8_t* dst = img->at(0, y);
        for (int x = 0; x < s->w; ++x, src += 4, dst += 4) {
            uint8_t a = src[3];
            dst[0] = static_cast<uint8_t>((src[0] * a + 127) / 255);
            dst[1] = static_cast<uint8_t>((src[1] * a + 127) / 255);
            dst[2] = static_cast<uint8_t>((src[2] * a + 127) / 255);
            dst[3] = a;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

void prepareImageCodecs() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

namespace {

// The image as an SDL surface of straight RGBA bytes; null with a reason when it cannot be made.
SDL_Surface* straightSurface(const PixelImage& image, std::string* error) {
    if (image.empty()) {
        if (error) *error = "empty image";
        return nullptr;
    }
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < image.height; ++y) {
        auto* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < image.width; ++x, dst += 4) {
            Color4B c = image.straightAt(x, y);
            dst[0] = c.r;
            dst[1] = c.g;
            dst[2] = c.b;
            dst[3] = c.a;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

// Writes through `save` beside the target and renames it over, so the file appears whole or not at all.
template <class Save>
bool saveWhole(SDL_Surface* s, const std::string& path, std::string* error, Save&& save) {
    std::string tmp = path + ".part";
    // The savers return 0 on success. The error text is read before later SDL calls can replace
    // it.
    bool ok = save(s, tmp.c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    SDL_FreeSurface(s);
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        if (error) *error = "cannot rename " + tmp + " to " + path;
    }
    // Reached after a failed save or a failed rename, so no partial file stays behind.
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

}  // namespace

bool savePng(const PixelImage& image, const std::string& path, std::string* error) {
    SDL_Surface* s = straightSurface(image, error);
    if (!s) return false;
    return saveWhole(s, path, error,
                     [](SDL_Surface* surface, const char* file) { return IMG_SavePNG(surface, file); });
}

bool saveJpg(const PixelImage& image, const std::string& path, int quality, std::string* error) {
    SDL_Surface* s = straightSurface(image, error);
    if (!s) return false;
    quality = std::clamp(quality, 1, 100);
    return saveWhole(s, path, error, [quality](SDL_Surface* surface, const char* file) {
        return IMG_SaveJPG(surface, file, quality);
    });
}

}  // namespace eng
