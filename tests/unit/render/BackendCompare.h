#pragma once
// The measure both drawing backends are compared by (the backend comparison tests of the renderer and of the
// game's screens share it): the share of pixels with a channel off by more than a tolerance, against a bound.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/Pixels.h"

namespace eng {

inline constexpr Color4B kClear{0, 0, 0, 255};

struct Difference {
    double share = 0;  // of the pixels, those with a channel off by more than the tolerance
    double inked = 0;  // of the pixels, those the CPU drew something on
    int worst = 0;
};

inline Difference compare(const PixelImage& cpu, const PixelImage& gpu, int tolerance) {
    Difference d;
    if (cpu.width != gpu.width || cpu.height != gpu.height || cpu.empty()) {
        d.share = 1;
        return d;
    }
    size_t off = 0, inked = 0;
    for (int y = 0; y < cpu.height; ++y)
        for (int x = 0; x < cpu.width; ++x) {
            const Color4B a = cpu.straightAt(x, y), b = gpu.straightAt(x, y);
            const int diff = std::max(
                {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            d.worst = std::max(d.worst, diff);
            if (diff > tolerance) ++off;
            if (std::max({std::abs(a.r - kClear.r), std::abs(a.g - kClear.g), std::abs(a.b - kClear.b)}) > 2)
                ++inked;
        }
    const double n = static_cast<double>(cpu.width) * cpu.height;
    d.share = off / n;
    d.inked = inked / n;
    return d;
}

// Both pictures, written beside the test's scratch files when ZQ_RENDER_COMPARE_PNG names a folder.
inline void keep(const std::string& name, const PixelImage& cpu, const PixelImage& gpu) {
    if (const char* dir = std::getenv("ZQ_RENDER_COMPARE_PNG")) {
        savePng(cpu, std::string(dir) + "/" + name + "_cpu.png");
        savePng(gpu, std::string(dir) + "/" + name + "_sdl.png");
    }
}

// SDL's software renderer places a picture at a fraction of a pixel on the nearest pixel where the CPU
// filters it across two (texts centred on an odd width), and samples turned pictures nearest: about 2% of
// a text-heavy screen's pixels differ by more than a quarter of the range. OpenGL stays within 0.5%.
inline constexpr int kTolerance = 64;      // per channel
inline constexpr double kMaxShare = 0.03;  // of the pixels beyond it

}  // namespace eng
