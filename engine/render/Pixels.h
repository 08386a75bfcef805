#pragma once
// Pixel images of the renderer: what pictures are decoded into, what the canvas and render targets hold.
//
// Pixels are stored premultiplied by their alpha, so that drawing a half-transparent picture into a
// transparent render target and then drawing that target composes the same as drawing the picture
// directly. Images are converted to plain (straight) alpha only when they leave the renderer as a PNG.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, premultiplied

    PixelImage() = default;
    PixelImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    // The pixel at (x, y) with straight alpha, y from the top row; transparent black outside.
    Color4B straightAt(int x, int y) const;
    // Fills with a colour given in straight alpha.
    void fill(Color4B straight);
};
using PixelImagePtr = std::shared_ptr<PixelImage>;

// Decodes an encoded picture (PNG, JPEG ...) through SDL_image; null when the bytes are not a picture or
// the picture is larger than the engine's image bound.
PixelImagePtr decodeImage(std::string_view bytes);

// Loads the PNG and JPEG codecs. Decoding and encoding load them on first use, which is not safe from
// several threads at once: a program that codes pictures on worker threads calls this first.
void prepareImageCodecs();

// Writes the image as a PNG with straight alpha. The file appears whole or not at all (written beside the
// target and renamed over it). False with a reason when it cannot be written.
bool savePng(const PixelImage& image, const std::string& path, std::string* error = nullptr);
// The same as a JPEG of `quality` (1 to 100); JPEG has no alpha, so transparent pixels come out black.
bool saveJpg(const PixelImage& image, const std::string& path, int quality, std::string* error = nullptr);

}  // namespace eng
