#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double kEps = 1e-9;

uint8_t toByte(float v) {
    if (v <= 0) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(v * 255.f + 0.5f);
}

// Visits every canvas pixel whose centre falls inside the local rectangle, giving its local point and its
// clip coverage; shade fills the colour and may refuse the pixel. Blends or marks the stencil.
template <class Shade>
void rasterQuad(PixelImage& dst, const Projection& p, Rect local, const Paint& paint, const ClipRegion* clip,
                Shade&& shade) {
    if (dst.empty() || local.size.width <= 0 || local.size.height <= 0) return;
    const Vec2 corners[4] = {{local.minX(), local.minY()}, {local.maxX(), local.minY()},
                             {local.minX(), local.maxY()}, {local.maxX(), local.maxY()}};
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    for (const Vec2& c : corners) {
        auto q = p.apply(c);
        if (!q) return;  // a quad crossing behind the eye is not drawn
        bx0 = std::min(bx0, q->x);
        by0 = std::min(by0, q->y);
        bx1 = std::max(bx1, q->x);
        by1 = std::max(by1, q->y);
    }
    IRect area{static_cast<int>(std::floor(bx0)), static_cast<int>(std::floor(by0)),
               static_cast<int>(std::ceil(bx1)) + 1, static_cast<int>(std::ceil(by1)) + 1};
    area = area.intersect({0, 0, dst.width, dst.height});
    if (clip) area = area.intersect(clip->bounds);
    if (area.empty()) return;

    const double* m = p.inv;
    double lx0 = local.minX(), ly0 = local.minY(), lx1 = local.maxX(), ly1 = local.maxY();
    if (paint.crop) {
        lx0 = std::max<double>(lx0, paint.crop->minX());
        ly0 = std::max<double>(ly0, paint.crop->minY());
        lx1 = std::min<double>(lx1, paint.crop->maxX());
        ly1 = std::min<double>(ly1, paint.crop->maxY());
        if (lx1 <= lx0 || ly1 <= ly0) return;
    }
    const bool stencil = paint.stencilThreshold >= 0;
    for (int y = area.y0; y < area.y1; ++y) {
        const double cy = y + 0.5;
        double X = m[0] * (area.x0 + 0.5) + m[1] * cy + m[2];
        double Y = m[3] * (area.x0 + 0.5) + m[4] * cy + m[5];
        double W = m[6] * (area.x0 + 0.5) + m[7] * cy + m[8];
        uint8_t* out = dst.at(area.x0, y);
        for (int x = area.x0; x < area.x1; ++x, X += m[0], Y += m[3], W += m[6], out += 4) {
            if (W <= kEps) continue;
            const double lx = X / W, ly = Y / W;
            if (lx < lx0 || lx >= lx1 || ly < ly0 || ly >= ly1) continue;
            uint8_t cov = clip ? clip->at(x, y) : 255;
            if (cov == 0) continue;
            const Vec2 lp{static_cast<float>(lx), static_cast<float>(ly)};
            if (paint.keep && !(*paint.keep)(lp)) continue;
            Rgbaf c;
            if (!shade(lp, c)) continue;
            if (stencil) {
                if (paint.stencilThreshold >= 1 || c.a > paint.stencilThreshold) out[3] = std::max(out[3], cov);
                continue;
            }
            if (paint.grey) {
                float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                c.r = c.g = c.b = g;
            }
            if (cov != 255) c = c * (cov / 255.f);
            if (c.a <= 0 && c.r <= 0 && c.g <= 0 && c.b <= 0) continue;
            const float keepDst = 1.f - std::clamp(c.a, 0.f, 1.f);
            out[0] = toByte(c.r + out[0] / 255.f * keepDst);
            out[1] = toByte(c.g + out[1] / 255.f * keepDst);
            out[2] = toByte(c.b + out[2] / 255.f * keepDst);
            out[3] = toByte(c.a + out[3] / 255.f * keepDst);
        }
    }
}

bool invert3(const double* a, double* out) {
    double det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                 a[2] * (a[3] * a[7] - a[4] * a[6]);
    if (std::fabs(det) < 1e-12) return false;
    double id = 1.0 / det;
    out[0] = (a[4] * a[8] - a[5] * a[7]) * id;
    out[1] = (a[2] * a[7] - a[1] * a[8]) * id;
    out[2] = (a[1] * a[5] - a[2] * a[4]) * id;
    out[3] = (a[5] * a[6] - a[3] * a[8]) * id;
    out[4] = (a[0] * a[8] - a[2] * a[6]) * id;
    out[5] = (a[2] * a[3] - a[0] * a[5]) * id;
    out[6] = (a[3] * a[7] - a[4] * a[6]) * id;
    out[7] = (a[1] * a[6] - a[0] * a[7]) * id;
    out[8] = (a[0] * a[4] - a[1] * a[3]) * id;
    return true;
}

}  // namespace

// ---- Clipping -------------------------------------------------------------------------------------------

ClipPtr intersectClips(const ClipPtr& a, const ClipPtr& b) {
    if (!a) return b;
    if (!b) return a;
    auto out = std::make_shared<ClipRegion>();
    out->bounds = a->bounds.intersect(b->bounds);
    if (out->bounds.empty()) {
        out->bounds = {};
        return out;
    }
    if (a->coverage.empty() && b->coverage.empty()) return out;
    out->coverage.resize(static_cast<size_t>(out->bounds.width()) * out->bounds.height());
    size_t i = 0;
    for (int y = out->bounds.y0; y < out->bounds.y1; ++y)
        for (int x = out->bounds.x0; x < out->bounds.x1; ++x)
            out->coverage[i++] = static_cast<uint8_t>(a->at(x, y) * b->at(x, y) / 255);
    return out;
}

ClipPtr clipFromStencil(const PixelImage& stencil, bool inverted, IRect within) {
    auto out = std::make_shared<ClipRegion>();
    IRect area = within.intersect({0, 0, stencil.width, stencil.height});
    if (area.empty()) return out;
    out->bounds = area;
    out->coverage.resize(static_cast<size_t>(area.width()) * area.height());
    size_t i = 0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            uint8_t a = stencil.at(x, y)[3];
            out->coverage[i++] = inverted ? static_cast<uint8_t>(255 - a) : a;
        }
    return out;
}

// ---- Projection -----------------------------------------------------------------------------------------

std::optional<Projection> Projection::fromMatrix(const Mat4& mm) {
    Projection p;
    const int rows[3] = {0, 1, 3}, cols[3] = {0, 1, 3};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.h[r * 3 + c] = mm.at(rows[r], cols[c]);
    if (!invert3(p.h, p.inv)) return std::nullopt;
    return p;
}

std::optional<Vec2> Projection::apply(Vec2 l) const {
    double X = h[0] * l.x + h[1] * l.y + h[2];
    double Y = h[3] * l.x + h[4] * l.y + h[5];
    double W = h[6] * l.x + h[7] * l.y + h[8];
    if (W <= kEps) return std::nullopt;
    return Vec2{static_cast<float>(X / W), static_cast<float>(Y / W)};
}

bool Projection::isAxisAligned() const {
    auto zero = [](double v) { return std::fabs(v) < 1e-7; };
    return zero(h[1]) && zero(h[3]) && zero(h[6]) && zero(h[7]);
}

IRect Projection::pixelBounds(Rect local) const {
    auto a = apply({local.minX(), local.minY()});
    auto b = apply({local.maxX(), local.maxY()});
    if (!a || !b) return {};
    // A pixel is in when its centre is: the first centre at or after the lower edge, up to the upper one.
    auto lo = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    return {lo(std::min(a->x, b->x)), lo(std::min(a->y, b->y)), lo(std::max(a->x, b->x)), lo(std::max(a->y, b->y))};
}

// ---- Sampling -------------------------------------------------------------------------------------------

Rgbaf Sampler::sample(float tx, float ty) const {
    if (!image || image->empty()) return {};
    // Centres of the region's first and last texels bound the read, so no neighbouring atlas frame bleeds in.
    const float minX = std::floor(x0) + 0.5f, maxX = std::max(minX, std::ceil(x1) - 0.5f);
    const float minY = std::floor(y0) + 0.5f, maxY = std::max(minY, std::ceil(y1) - 0.5f);
    float fx = std::clamp(tx, minX, maxX) - 0.5f, fy = std::clamp(ty, minY, maxY) - 0.5f;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float ax = fx - ix, ay = fy - iy;
    const int w = image->width, hgt = image->height;
    int ix1 = std::min(ix + 1, w - 1), iy1 = std::min(iy + 1, hgt - 1);
    ix = std::clamp(ix, 0, w - 1);
    iy = std::clamp(iy, 0, hgt - 1);
    const uint8_t* p00 = image->at(ix, iy);
    Rgbaf c;
    if (ax < 1e-4f && ay < 1e-4f) {
        c = {p00[0] / 255.f, p00[1] / 255.f, p00[2] / 255.f, p00[3] / 255.f};
        return c;
    }
    const uint8_t* p10 = image->at(ix1, iy);
    const uint8_t* p01 = image->at(ix, iy1);
    const uint8_t* p11 = image->at(ix1, iy1);
    float w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
    auto mix = [&](int k) { return (p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11) / 255.f; };
    return {mix(0), mix(1), mix(2), mix(3)};
}

// ---- Drawing --------------------------------------------------------------------------------------------

void fillQuad(PixelImage& canvas, const Projection& p, Rect local, const Paint& paint, const ClipRegion* clip) {
    const Rgbaf color = paint.color;
    rasterQuad(canvas, p, local, paint, clip, [&](Vec2, Rgbaf& out) {
        out = color;
        return true;
    });
}

void fillGradient(PixelImage& canvas, const Projection& p, Rect local, Rgbaf from, Rgbaf to, Vec2 direction,
                  const Paint& paint, const ClipRegion* clip) {
    float len = direction.length();
    Vec2 u = len > 0 ? direction / len : Vec2{0, -1};
    // Stretched so that the corners furthest apart along the direction take the pure colours.
    const float sq2 = std::sqrt(2.f);
    u = u * (sq2 / (std::fabs(u.x) + std::fabs(u.y)));
    const Rgbaf tint = paint.color;
    rasterQuad(canvas, p, local, paint, clip, [&](Vec2 lp, Rgbaf& out) {
        Vec2 d{(lp.x - local.minX()) / local.size.width * 2 - 1, (lp.y - local.minY()) / local.size.height * 2 - 1};
        float f = std::clamp((sq2 - u.dot(d)) / (2 * sq2), 0.f, 1.f);
        out = (to + (from + to * -1) * f) * tint;
        return true;
    });
}

void drawImage(PixelImage& canvas, const Projection& p, Rect local, const ImageRegion& region, const Paint& paint,
               const ClipRegion* clip) {
    if (!region.image || region.image->empty() || region.source.size.width <= 0 || region.source.size.height <= 0)
        return;
    const Rect src = region.source;
    // The region as it lies in the image: a rotated one occupies its height across and its width down.
    Sampler s{.image = region.image,
              .x0 = src.minX(),
              .y0 = src.minY(),
              .x1 = src.minX() + (region.rotated ? src.size.height : src.size.width),
              .y1 = src.minY() + (region.rotated ? src.size.width : src.size.height)};
    const float iw = static_cast<float>(region.image->width), ih = static_cast<float>(region.image->height);
    const Rgbaf vc = paint.color;
    const FragmentProgram* program = paint.program;
    rasterQuad(canvas, p, local, paint, clip, [&](Vec2 lp, Rgbaf& out) {
        // Upright fractions across the picture, (0, 0) at its top-left.
        float fx = (lp.x - local.minX()) / local.size.width;
        float fy = 1.f - (lp.y - local.minY()) / local.size.height;
        if (region.part) {
            fx = (region.part->minX() + fx * region.part->size.width) / src.size.width;
            fy = (region.part->minY() + fy * region.part->size.height) / src.size.height;
        }
        if (region.flipX) fx = 1.f - fx;
        if (region.flipY) fy = 1.f - fy;
        float tx, ty;
        if (region.rotated) {
            // Turned a quarter clockwise: the picture's top edge runs down the region's right side.
            tx = s.x0 + (1.f - fy) * src.size.height;
            ty = s.y0 + fx * src.size.width;
        } else {
            tx = s.x0 + fx * src.size.width;
            ty = s.y0 + fy * src.size.height;
        }
        if (program)
            out = program->shade(s, tx / iw, ty / ih, vc);
        else
            out = s.sample(tx, ty) * vc;
        return true;
    });
}

}  // namespace eng
