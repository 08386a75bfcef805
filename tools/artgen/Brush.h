#pragma once
// The drawing layer of the picture generator, over the engine's CPU rasteriser and font code.
//
// Index
// - Rgba              a straight 8-bit colour, parsed from "#rrggbb" or "#rrggbbaa", mixed and shaded
// - Shape             a signed distance (pixels, negative inside) over canvas pixels, with its bounds;
//                     circles, ellipses, rounded boxes, polygons, capsules and their unions, cuts, rings
// - TextPainter       line images of the configured font, shared by every drawing thread
// - Canvas            fills, gradients, glows and stripes of shapes, pictures and outlined text
//
// Coordinates are canvas pixels with the origin at the top-left and y down, as in the pictures written.
// Shape edges are anti-aliased by coverage: a pixel is covered by how far its centre lies inside the
// edge, which the rasteriser takes as the clip coverage of a plain fill or gradient.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontText.h"
#include "engine/render/Pixels.h"
#include "engine/render/Raster.h"

namespace artgen {

// ---- Rgba -----------------------------------------------------------------------------------------------

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    // "#rrggbb" or "#rrggbbaa"; false for anything else.
    static bool parse(std::string_view text, Rgba& out);
    // Towards white (t > 0) or black (t < 0) by |t| in 0..1, alpha kept.
    Rgba shade(float t) const;
    Rgba mix(Rgba o, float t) const;
    Rgba withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    Rgba grey() const;
    bool operator==(const Rgba&) const = default;
};

// ---- Shape ----------------------------------------------------------------------------------------------

struct Shape {
    std::function<float(float x, float y)> dist;
    eng::IRect bounds;  // the pixels that may lie inside (half-open)

    // The union, the intersection, this minus `o`, a band of `width` along the edge, the edge moved out by
    // `by` (in when negative).
    Shape operator|(const Shape& o) const;
    Shape operator&(const Shape& o) const;
    Shape operator-(const Shape& o) const;
    Shape ring(float width) const;
    Shape grow(float by) const;
    Shape moved(float dx, float dy) const;
};

Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape roundBox(float x, float y, float w, float h, float radius);
// A closed polygon, filled even-odd.
Shape polygon(std::vector<eng::Vec2> points);
// A stroke of `width` between two points with round ends.
Shape capsule(eng::Vec2 a, eng::Vec2 b, float width);
// A regular star of `points` tips.
Shape star(float cx, float cy, float outer, float inner, int points, float turn = 0);
// The rectangle of the canvas, no edge.
Shape everything(int w, int h);

// ---- TextPainter ----------------------------------------------------------------------------------------

// The font library is not made for several threads; every line goes through one lock, and the images come
// back shared and never change, so threads draw them freely.
class TextPainter {
public:
    explicit TextPainter(std::shared_ptr<eng::FontLibrary> fonts) : fonts_(std::move(fonts)) {}
    eng::PixelImagePtr line(std::string_view text, int size, int outline = 0);

private:
    std::shared_ptr<eng::FontLibrary> fonts_;
    std::mutex lock_;
};

// ---- Canvas ---------------------------------------------------------------------------------------------

struct TextLook {
    int size = 20;
    Rgba color{255, 255, 255, 255};
    int outline = 0;  // pixels of outline round the glyphs, 0 for none
    Rgba outlineColor{20, 20, 24, 255};
};

class Canvas {
public:
    Canvas(int w, int h, TextPainter* text);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    eng::PixelImage& image() { return image_; }
    const eng::PixelImage& image() const { return image_; }

    void fill(const Shape& s, Rgba c);
    // From `top` at the shape's upper bound to `bottom` at its lower bound.
    void vertical(const Shape& s, Rgba top, Rgba bottom);
    // From `inner` at the centre point to `outer` at `radius` from it, inside the shape.
    void radial(const Shape& s, float cx, float cy, float radius, Rgba inner, Rgba outer);
    // A soft halo of `radius` pixels outside the shape's edge, fading out.
    void glow(const Shape& s, float radius, Rgba c);
    // Parallel stripes across the shape: `width` wide every `period` pixels, tilted by `angle` radians.
    void stripes(const Shape& s, float period, float width, float angle, Rgba c);
    // A picture stretched over the rectangle, with a tint.
    void picture(const eng::PixelImage& img, float x, float y, float w, float h,
                 Rgba tint = {255, 255, 255, 255});
    // A line of text centred on a point; returns its drawn width. Lines wider than `maxWidth` (when above 0)
    // are drawn scaled down to fit.
    float text(std::string_view text, float cx, float cy, const TextLook& look, float maxWidth = 0);
    // The width a line would take.
    float textWidth(std::string_view text, int size);

private:
    void blendThrough(const eng::ClipRegion& clip, const std::function<eng::Rgbaf(float x, float y)>* shade,
                      Rgba flat);

    eng::PixelImage image_;
    TextPainter* text_;
    eng::Projection proj_;
};

}  // namespace artgen
