/*
 * Builds shapes as signed distance functions and paints them on an image through the engine's
 * rasteriser. Shape operators wrap the distance functions of their operands and work out new
 * bounds, and nothing is evaluated until a canvas method samples the result. Fills, gradients,
 * glows and stripes first turn a shape into a coverage mask over its bounds, then blend a flat
 * colour or a shading function through that mask. Pictures and text skip the mask and are drawn as
 * stretched images. Bounds must enclose all that should show, because pixels outside them are
 * never sampled.
 */
#include "tools/artgen/Brush.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

using eng::IRect;
using eng::Vec2;

// ---- Rgba -----------------------------------------------------------------------------------------------

bool Rgba::parse(std::string_view t, Rgba& out) {
    if (t.size() != 7 && t.size() != 9) return false;
    if (t[0] != '#') return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha starts at 255, so the seven character form comes out opaque.
    uint8_t v[4] = {0, 0, 0, 255};
    // Each step reads two digits after the '#': i = 2 reads characters 3 and 4 into v[1]. The
    // output is written only after every digit has parsed, so a failed parse leaves it as it was.
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        int hi = hex(t[i + 1]), lo = i + 2 < t.size() ? hex(t[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        v[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

Rgba Rgba::mix(Rgba o, float t) const {
    t = std::clamp(t, 0.f, 1.f);
    // The subtraction is done in int, so a falling channel goes negative correctly. Rounding makes
    // 0 to 255 at t 0.5 give 128.
    auto m = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    return {m(r, o.r), m(g, o.g), m(b, o.b), m(a, o.a)};
}

Rgba Rgba::shade(float t) const {
    // The white or black target carries this colour's own alpha, which is why mixing leaves alpha
    // unchanged.
    return t >= 0 ? mix(Rgba{255, 255, 255, a}, t) : mix(Rgba{0, 0, 0, a}, -t);
}

Rgba Rgba::grey() const {
    auto l = static_cast<uint8_t>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
    return {l, l, l, a};
}

// ---- Shape ----------------------------------------------------------------------------------------------

namespace {

IRect unite(const IRect& a, const IRect& b) {
    // An empty box is skipped rather than merged, or its coordinates would stretch the result
    // towards a place with no pixels.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The extra pixel leaves room for the soft edge, which reaches half a pixel beyond distance 0. A
// circle of radius 5 at x 10 gets x bounds 4 to 16.
IRect boxBounds(float x0, float y0, float x1, float y1, float pad = 1) {
    return {static_cast<int>(std::floor(x0 - pad)), static_cast<int>(std::floor(y0 - pad)),
            static_cast<int>(std::ceil(x1 + pad)), static_cast<int>(std::ceil(y1 + pad))};
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // Projects the point on the segment and clamps to its ends, which is what gives capsules round
    // ends. When both ends coincide, t is 0 and the result is the distance to that point.
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).length();
}

}  // namespace

Shape Shape::operator|(const Shape& o) const {
    // The distance functions are copied into the new one, so the result stays valid after
    // temporary operands are gone. The other operators do the same.
    auto a = dist, b = o.dist;
    return {[a, b](float x, float y) { return std::min(a(x, y), b(x, y)); }, unite(bounds, o.bounds)};
}

Shape Shape::operator&(const Shape& o) const {
    auto a = dist, b = o.dist;
    return {[a, b](float x, float y) { return std::max(a(x, y), b(x, y)); }, bounds.intersect(o.bounds)};
}

Shape Shape::operator-(const Shape& o) const {
    auto a = dist, b = o.dist;
    // Negating the second distance swaps its inside and outside. Cutting can only remove pixels,
    // so the first shape's bounds still hold.
    return {[a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); }, bounds};
}

Shape Shape::ring(float width) const {
    auto a = dist;
    const float h = width / 2;
    const int pad = static_cast<int>(std::ceil(h)) + 1;
    // The band lies half on each side of the edge. With width 4, a point 1 outside gives 1 - 2 =
    // -1 and is in the band, while one 3 inside gives 3 - 2 = 1 and is not.
    return {[a, h](float x, float y) { return std::fabs(a(x, y)) - h; },
            {bounds.x0 - pad, bounds.y0 - pad, bounds.x1 + pad, bounds.y1 + pad}};
}

Shape Shape::grow(float by) const {
    auto a = dist;
    // A negative amount never shrinks the bounds: they stay larger than needed, which costs
    // samples but cuts nothing off.
    const int pad = std::max(0, static_cast<int>(std::ceil(by)) + 1);
    return {[a, by](float x, float y) { return a(x, y) - by; },
            {bounds.x0 - pad, bounds.y0 - pad, bounds.x1 + pad, bounds.y1 + pad}};
}

Shape Shape::moved(float dx, float dy) const {
    auto a = dist;
    // Flooring the shift and adding one on the far side covers fractional moves both ways. A dx of
    // 0.5 keeps x0 and adds 1 to x1; a dx of -0.3 lowers x0 by 1 and keeps x1.
    const int ix = static_cast<int>(std::floor(dx)), iy = static_cast<int>(std::floor(dy));
    return {[a, dx, dy](float x, float y) { return a(x - dx, y - dy); },
            {bounds.x0 + ix, bounds.y0 + iy, bounds.x1 + ix + 1, bounds.y1 + iy + 1}};
}

Shape circle(float cx, float cy, float r) {
    return {[cx, cy, r](float x, float y) { return std::hypot(x - cx, y - cy) - r; },
            boxBounds(cx - r, cy - r, cx + r, cy + r)};
}

Shape ellipse(float cx, float cy, float rx, float ry) {
    // The scaled circle's distance, corrected by the local stretch: exact on the axes, close elsewhere.
    return {[cx, cy, rx, ry](float x, float y) {
                float nx = (x - cx) / rx, ny = (y - cy) / ry;
                float k = std::hypot(nx, ny);
                // At the centre the gradient below is zero, so the division would have no meaning;
                // the nearest edge is the shorter radius away.
                if (k < 1e-6f) return -std::min(rx, ry);
                float gx = nx / rx, gy = ny / ry;
                // With radii 20 and 10, a point 30 to the right of the centre has k 1.5 and
                // gradient 0.075, which gives 0.5 * 1.5 / 0.075 = 10.
                return (k - 1) * k / std::hypot(gx, gy);
            },
            boxBounds(cx - rx, cy - ry, cx + rx, cy + ry)};
}

Shape roundBox(float x0, float y0, float w, float h, float radius) {
    // Limiting the radius to half the shorter side keeps hx and hy from going negative; at the
    // limit the ends become half circles.
    radius = std::clamp(radius, 0.f, std::min(w, h) / 2);
    const float cx = x0 + w / 2, cy = y0 + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return {[cx, cy, hx, hy, radius](float x, float y) {
                float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
                float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
                // The first term measures outside the inner box, the second inside it, and the
                // radius moves the edge out. For a 20 by 10 box with radius 3, the middle of the
                // top edge gives 3 + 0 - 3 = 0 and the centre gives 0 - 2 - 3 = -5.
                return outside + std::min(std::max(qx, qy), 0.f) - radius;
            },
            boxBounds(x0, y0, x0 + w, y0 + h)};
}

Shape polygon(std::vector<Vec2> pts) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 p : pts)
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    // Shapes are copied freely by the operators, so the copies share one constant point list.
    auto shared = std::make_shared<const std::vector<Vec2>>(std::move(pts));
    return {[shared](float x, float y) {
                const auto& p = *shared;
                float d = 1e9f;
                bool inside = false;
                for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                    d = std::min(d, segmentDistance({x, y}, p[j], p[i]));
                    // Comparing with > on both ends counts a vertex at exactly this height once,
                    // and skips horizontal edges, so the division below never has a zero divisor.
                    if ((p[i].y > y) != (p[j].y > y) &&
                        x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                        inside = !inside;
                }
                return inside ? -d : d;
            },
            boxBounds(x0, y0, x1, y1)};
}

Shape capsule(Vec2 a, Vec2 b, float width) {
    const float h = width / 2;
    return {[a, b, h](float x, float y) {
                return segmentDistance({x, y}, a, b) - h;
            },
            boxBounds(std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h,
                      std::max(a.y, b.y) + h)};
}

Shape star(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        // Tips and notches alternate, half a tip's angle apart: five tips give ten points, 36
        // degrees from one to the next. The quarter turn back puts the first tip straight up when
        // turn is 0, as y runs down.
        float a = turn - std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / points;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(std::move(pts));
}

Shape everything(int w, int h) {
    // The distance is far inside everywhere, so coverage is full and only the bounds limit the
    // area.
    return {[](float, float) { return -1e6f; }, {0, 0, w, h}};
}

// ---- TextPainter ----------------------------------------------------------------------------------------

eng::PixelImagePtr TextPainter::line(std::string_view text, int size, int outline) {
    std::lock_guard<std::mutex> hold(lock_);
    return fonts_ ? fonts_->lineImage(text, size, outline) : nullptr;
}

// ---- Canvas ---------------------------------------------------------------------------------------------

namespace {

// The colour a shading function gives across a rectangle, run by the rasteriser as a program over a
// one-pixel picture stretched on the rectangle: (u, v) run 0 to 1 from its top-left.
class ShadeProgram final : public eng::FragmentProgram {
public:
    ShadeProgram(eng::Rect canvasRect, std::function<eng::Rgbaf(float x, float y)> fn)
        : rect_(canvasRect), fn_(std::move(fn)) {}
    eng::Rgbaf shade(const eng::Sampler&, float u, float v, eng::Rgbaf) const override {
        // Maps u and v back to canvas pixels, so shading functions use the same coordinates as the
        // shapes.
        return fn_(rect_.minX() + u * rect_.size.width, rect_.minY() + v * rect_.size.height);
    }

private:
    eng::Rect rect_;
    std::function<eng::Rgbaf(float, float)> fn_;
};

eng::Rgbaf premul(Rgba c) {
    return eng::Rgbaf::fromStraight(eng::Color4B{c.r, c.g, c.b, c.a});
}

// The coverage of a shape over its bounds (within the canvas), by a profile of the signed distance.
eng::ClipRegion coverage(const Shape& s, int w, int h, const std::function<float(float d)>& profile) {
    eng::ClipRegion clip;
    clip.bounds = s.bounds.intersect({0, 0, w, h});
    if (clip.bounds.empty()) {
        clip.bounds = {};
        return clip;
    }
    clip.coverage.resize(static_cast<size_t>(clip.bounds.width()) * clip.bounds.height());
    size_t i = 0;
    for (int y = clip.bounds.y0; y < clip.bounds.y1; ++y)
        for (int x = clip.bounds.x0; x < clip.bounds.x1; ++x) {
            // Samples at the pixel's centre. The mask is stored row by row from the top of the
            // clipped bounds, an order that stripes relies on when it edits the mask.
            float c = profile(s.dist(x + 0.5f, y + 0.5f));
            clip.coverage[i++] = static_cast<uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255));
        }
    return clip;
}

// Turns distance into coverage over a ramp one pixel wide: full at 0.5 inside, half on the edge,
// none at 0.5 outside.
float edge(float d) {
    return 0.5f - d;
}

const eng::PixelImage& onePixel() {
    // Static because the image region keeps a pointer to it; the language makes its first
    // construction safe when several threads draw.
    static const eng::PixelImage img = [] {
        eng::PixelImage p(1, 1);
        p.fill({255, 255, 255, 255});
        return p;
    }();
    return img;
}

}  // namespace

Canvas::Canvas(int w, int h, TextPainter* text) : image_(w, h), text_(text) {
    eng::Mat4 m;  // local (origin lower-left, y up) to canvas pixels (origin top-left, y down)
    // Gives canvas y = h - local y, so in a canvas 100 high local y 30 lands on row 70.
    m.at(1, 1) = -1;
    m.at(1, 3) = static_cast<float>(h);
    proj_ = *eng::Projection::fromMatrix(m);
}

void Canvas::blendThrough(const eng::ClipRegion& clip,
                          const std::function<eng::Rgbaf(float x, float y)>* shade, Rgba flat) {
    if (clip.bounds.empty()) return;
    const IRect b = clip.bounds;
    // The local rectangle starts at its lower edge, hence y1: on a canvas 100 high, rows 10 to 30
    // become y 70 with height 20.
    const eng::Rect local(static_cast<float>(b.x0), static_cast<float>(height() - b.y1),
                          static_cast<float>(b.width()), static_cast<float>(b.height()));
    if (!shade) {
        eng::Paint paint;
        paint.color = premul(flat);
        eng::fillQuad(image_, proj_, local, paint, &clip);
        return;
    }
    ShadeProgram program(eng::Rect(static_cast<float>(b.x0), static_cast<float>(b.y0),
                                   static_cast<float>(b.width()), static_cast<float>(b.height())),
                         *shade);
    eng::Paint paint;
    paint.program = &program;
    eng::ImageRegion region;
    region.image = &onePixel();
    region.source = eng::Rect(0, 0, 1, 1);
    eng::drawImage(image_, proj_, local, region, paint, &clip);
}

void Canvas::fill(const Shape& s, Rgba c) {
    blendThrough(coverage(s, width(), height(), edge), nullptr, c);
}

void Canvas::vertical(const Shape& s, Rgba top, Rgba bottom) {
    const IRect b = s.bounds;
    // Measured on the shape's own bounds, not the clipped ones, so a shape partly off the canvas
    // keeps its gradient in place. The minimum span of 1 avoids dividing by zero.
    const float y0 = static_cast<float>(b.y0), span = std::max(1.f, static_cast<float>(b.height()));
    const eng::Rgbaf t = premul(top), u = premul(bottom);
    std::function<eng::Rgbaf(float, float)> fn = [=](float, float y) {
        float k = std::clamp((y - y0) / span, 0.f, 1.f);
        return t * (1 - k) + u * k;
    };
    blendThrough(coverage(s, width(), height(), edge), &fn, {});
}

void Canvas::radial(const Shape& s, float cx, float cy, float radius, Rgba inner, Rgba outer) {
    const eng::Rgbaf a = premul(inner), b = premul(outer);
    std::function<eng::Rgbaf(float, float)> fn = [=](float x, float y) {
        // Beyond the radius the clamp holds the outer colour up to the shape's edge.
        float k = std::clamp(std::hypot(x - cx, y - cy) / std::max(radius, 1.f), 0.f, 1.f);
        return a * (1 - k) + b * k;
    };
    blendThrough(coverage(s, width(), height(), edge), &fn, {});
}

void Canvas::glow(const Shape& s, float radius, Rgba c) {
    // Only outside the shape: the halo falls from full at the edge to nothing `radius` out.
    Shape halo{s.dist, s.grow(radius).bounds};
    auto clip = coverage(halo, width(), height(), [&](float d) {
        if (d <= 0) return 0.f;
        float k = std::clamp(1 - d / std::max(radius, 1.f), 0.f, 1.f);
        // Squaring makes the halo fade quickly at first and softly at its end: with radius 8, a
        // pixel 4 out gets 0.25.
        return k * k;
    });
    blendThrough(clip, nullptr, c);
}

void Canvas::stripes(const Shape& s, float period, float w, float angle, Rgba c) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    auto clip = coverage(s, width(), height(), edge);
    size_t i = 0;
    for (int y = clip.bounds.y0; y < clip.bounds.y1; ++y)
        for (int x = clip.bounds.x0; x < clip.bounds.x1; ++x, ++i) {
            float t = std::fmod((x + 0.5f) * ca + (y + 0.5f) * sa, period);
            // fmod keeps the sign of its first argument, so negative positions are moved into 0 to
            // period.
            if (t < 0) t += period;
            // Signed distance to the nearest stripe edge, negative within the stripe. With period
            // 10 and width 4, t = 1 gives -1 and full cover, and t = 4.2 gives 0.2 and a cover of
            // 0.3.
            const float d = t < w ? -std::min(t, w - t) : std::min(t - w, period - t);
            const float band = std::clamp(0.5f - d, 0.f, 1.f);
            // Multiplying keeps the shape's own soft edge where a stripe crosses it.
            clip.coverage[i] = static_cast<uint8_t>(clip.coverage[i] * band);
        }
    blendThrough(clip, nullptr, c);
}

void Canvas::picture(const eng::PixelImage& img, float x, float y, float w, float h, Rgba tint) {
    if (img.empty() || w <= 0 || h <= 0) return;
    eng::Paint paint;
    paint.color = premul(tint);
    eng::ImageRegion region;
    region.image = &img;
    region.source = eng::Rect(0, 0, static_cast<float>(img.width), static_cast<float>(img.height));
    // The caller's y is the top edge from above, while the projection wants the bottom edge from
    // below.
    eng::drawImage(image_, proj_, eng::Rect(x, static_cast<float>(height()) - y - h, w, h), region, paint,
                   nullptr);
}

float Canvas::textWidth(std::string_view text, int size) {
    // Measures by making the line's image, without any outline.
    auto img = text_ ? text_->line(text, size) : nullptr;
    return img ? static_cast<float>(img->width) : 0.f;
}

float Canvas::text(std::string_view text, float cx, float cy, const TextLook& look, float maxWidth) {
    if (!text_ || text.empty()) return 0;
    auto body = text_->line(text, look.size);
    if (!body) return 0;
    // Taken from the body alone and used for the outline too, so the two stay matched. A body 125
    // wide with a limit of 100 is drawn at 0.8.
    float scale = maxWidth > 0 && body->width > maxWidth ? maxWidth / static_cast<float>(body->width) : 1.f;
    // Unscaled lines sit on whole pixels, so their glyphs keep the font's own crisp edges.
    auto place = [&](const eng::PixelImage& img, Rgba c) {
        const float w = static_cast<float>(img.width) * scale, h = static_cast<float>(img.height) * scale;
        float x = cx - w / 2, y = cy - h / 2;
        if (scale == 1.f) x = std::round(x), y = std::round(y);
        picture(img, x, y, w, h, c);
    };
    // The outline goes first so that the body covers its middle; if no outline image comes back,
    // the body is still drawn.
    if (look.outline > 0)
        if (auto rim = text_->line(text, look.size, look.outline)) place(*rim, look.outlineColor);
    place(*body, look.color);
    return static_cast<float>(body->width) * scale;
}

}  // namespace artgen
