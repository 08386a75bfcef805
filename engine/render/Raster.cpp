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

// The blend of one premultiplied colour into a canvas pixel, after grey and clip coverage.
[[gnu::always_inline]] inline void blendPixel(uint8_t* out, Rgbaf c, uint8_t cov, bool grey) {
    if (grey) {
        float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c.r = c.g = c.b = g;
    }
    if (cov != 255) c = c * (cov * (1.f / 255));
    if (c.a <= 0 && c.r <= 0 && c.g <= 0 && c.b <= 0) return;
    if (c.a >= 1) {
        out[0] = toByte(c.r);
        out[1] = toByte(c.g);
        out[2] = toByte(c.b);
        out[3] = 255;
        return;
    }
    const float keep = (1.f - std::max(c.a, 0.f)) * (1.f / 255);
    out[0] = toByte(c.r + out[0] * keep);
    out[1] = toByte(c.g + out[1] * keep);
    out[2] = toByte(c.b + out[2] * keep);
    out[3] = toByte(c.a + out[3] * keep);
}

// The first and last pixel columns of a row whose local points can lie inside [lo, hi) along one local
// axis, given the axis value v0 at column c0 and its step per column dv (affine mappings only).
inline void narrowSpan(double v0, double dv, double lo, double hi, int c0, int& first, int& last) {
    if (dv == 0) {
        if (v0 < lo || v0 >= hi) last = first - 1;
        return;
    }
    double a = (lo - v0) / dv, b = (hi - v0) / dv;
    if (a > b) std::swap(a, b);
    // One column of slack either side: the exact test is still made per pixel.
    first = std::max(first, c0 + static_cast<int>(std::floor(a)) - 1);
    last = std::min(last, c0 + static_cast<int>(std::ceil(b)) + 1);
}

// Visits every canvas pixel whose centre falls inside the local rectangle (and the paint's crop and keep),
// handing its local point, the canvas pixel and the clip coverage to `pixel`.
template <class PixelFn>
void rasterQuad(PixelImage& dst, const Projection& p, Rect local, const Paint& paint, const ClipRegion* clip,
                PixelFn&& pixel) {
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
    const bool affine = std::fabs(m[6]) < 1e-12 && std::fabs(m[7]) < 1e-12 && std::fabs(m[8] - 1) < 1e-12;
    const bool fullClip = !clip || clip->coverage.empty();
    for (int y = area.y0; y < area.y1; ++y) {
        const double cy = y + 0.5;
        int first = area.x0, last = area.x1 - 1;
        const double X0 = m[0] * (area.x0 + 0.5) + m[1] * cy + m[2];
        const double Y0 = m[3] * (area.x0 + 0.5) + m[4] * cy + m[5];
        if (affine) {
            narrowSpan(X0, m[0], lx0, lx1, area.x0, first, last);
            narrowSpan(Y0, m[3], ly0, ly1, area.x0, first, last);
            if (last < first) continue;
        }
        const double off = first - area.x0;
        double X = X0 + m[0] * off, Y = Y0 + m[3] * off;
        double W = m[6] * (first + 0.5) + m[7] * cy + m[8];
        uint8_t* out = dst.at(first, y);
        for (int x = first; x <= last; ++x, X += m[0], Y += m[3], W += m[6], out += 4) {
            double lx = X, ly = Y;
            if (!affine) {
                if (W <= kEps) continue;
                lx = X / W;
                ly = Y / W;
            }
            if (lx < lx0 || lx >= lx1 || ly < ly0 || ly >= ly1) continue;
            const uint8_t cov = fullClip ? 255 : clip->at(x, y);
            if (cov == 0) continue;
            const Vec2 lp{static_cast<float>(lx), static_cast<float>(ly)};
            if (paint.keep && !(*paint.keep)(lp)) continue;
            pixel(lp, out, cov);
        }
    }
}

// The general pixel: a colour from shade, then the stencil mark or the blend.
template <class Shade>
void shadeQuad(PixelImage& dst, const Projection& p, Rect local, const Paint& paint, const ClipRegion* clip,
               Shade&& shade) {
    const bool stencil = paint.stencilThreshold >= 0;
    const float threshold = paint.stencilThreshold;
    const bool grey = paint.grey;
    rasterQuad(dst, p, local, paint, clip, [&](Vec2 lp, uint8_t* out, uint8_t cov) {
        Rgbaf c = shade(lp);
        if (stencil) {
            if (threshold >= 1 || c.a > threshold) out[3] = std::max(out[3], cov);
            return;
        }
        blendPixel(out, c, cov, grey);
    });
}

// Bilinear reads with the region's bounds worked out once per drawing.
struct FastSampler {
    const PixelImage* img;
    float minX, maxX, minY, maxY;

    explicit FastSampler(const Sampler& s)
        : img(s.image),
          minX(std::floor(s.x0) + 0.5f),
          maxX(std::max(minX, std::ceil(s.x1) - 0.5f)),
          minY(std::floor(s.y0) + 0.5f),
          maxY(std::max(minY, std::ceil(s.y1) - 0.5f)) {}

    Rgbaf sample(float tx, float ty) const {
        const float fx = std::clamp(tx, minX, maxX) - 0.5f, fy = std::clamp(ty, minY, maxY) - 0.5f;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);  // fx, fy >= 0 here
        const float ax = fx - ix, ay = fy - iy;
        const int w = img->width, h = img->height;
        const uint8_t* p00 = img->at(std::min(ix, w - 1), std::min(iy, h - 1));
        constexpr float k = 1.f / 255;
        if (ax < 1e-4f && ay < 1e-4f) return {p00[0] * k, p00[1] * k, p00[2] * k, p00[3] * k};
        const int ix1 = std::min(ix + 1, w - 1), iy1 = std::min(iy + 1, h - 1);
        const uint8_t* p10 = img->at(ix1, std::min(iy, h - 1));
        const uint8_t* p01 = img->at(std::min(ix, w - 1), iy1);
        const uint8_t* p11 = img->at(ix1, iy1);
        const float w00 = (1 - ax) * (1 - ay) * k, w10 = ax * (1 - ay) * k, w01 = (1 - ax) * ay * k, w11 = ax * ay * k;
        return {p00[0] * w00 + p10[0] * w10 + p01[0] * w01 + p11[0] * w11,
                p00[1] * w00 + p10[1] * w10 + p01[1] * w01 + p11[1] * w11,
                p00[2] * w00 + p10[2] * w10 + p01[2] * w01 + p11[2] * w11,
                p00[3] * w00 + p10[3] * w10 + p01[3] * w01 + p11[3] * w11};
    }
};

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
    return FastSampler(*this).sample(tx, ty);
}

// ---- Drawing --------------------------------------------------------------------------------------------

void fillQuad(PixelImage& canvas, const Projection& p, Rect local, const Paint& paint, const ClipRegion* clip) {
    const Rgbaf color = paint.color;
    shadeQuad(canvas, p, local, paint, clip, [&](Vec2) { return color; });
}

void fillGradient(PixelImage& canvas, const Projection& p, Rect local, Rgbaf from, Rgbaf to, Vec2 direction,
                  const Paint& paint, const ClipRegion* clip) {
    float len = direction.length();
    Vec2 u = len > 0 ? direction / len : Vec2{0, -1};
    // Stretched so that the corners furthest apart along the direction take the pure colours.
    const float sq2 = std::sqrt(2.f);
    u = u * (sq2 / (std::fabs(u.x) + std::fabs(u.y)));
    const Rgbaf tint = paint.color;
    shadeQuad(canvas, p, local, paint, clip, [&](Vec2 lp) {
        Vec2 d{(lp.x - local.minX()) / local.size.width * 2 - 1, (lp.y - local.minY()) / local.size.height * 2 - 1};
        float f = std::clamp((sq2 - u.dot(d)) / (2 * sq2), 0.f, 1.f);
        return (to + (from + to * -1) * f) * tint;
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
    const FastSampler fast(s);
    // Local point -> upright fraction of the region (fx from the left, fy from the top) is affine; so is
    // fraction -> texel. Both are folded into one affine map once per drawing.
    double ax = 1.0 / local.size.width, bx = -local.minX() / local.size.width;  // fx = ax * lx + bx
    double ay = -1.0 / local.size.height, by = 1.0 + local.minY() / local.size.height;  // fy = ay * ly + by
    if (region.part) {
        const Rect pr = *region.part;
        ax = ax * pr.size.width / src.size.width;
        bx = (pr.minX() + bx * pr.size.width) / src.size.width;
        ay = ay * pr.size.height / src.size.height;
        by = (pr.minY() + by * pr.size.height) / src.size.height;
    }
    if (region.flipX) ax = -ax, bx = 1 - bx;
    if (region.flipY) ay = -ay, by = 1 - by;
    // texel = (tx, ty) as functions of lx and ly.
    double txX, txY, txC, tyX, tyY, tyC;
    if (region.rotated) {
        // Turned a quarter clockwise: the picture's top edge runs down the region's right side.
        txX = 0, txY = -ay * src.size.height, txC = s.x0 + (1 - by) * src.size.height;
        tyX = ax * src.size.width, tyY = 0, tyC = s.y0 + bx * src.size.width;
    } else {
        txX = ax * src.size.width, txY = 0, txC = s.x0 + bx * src.size.width;
        tyX = 0, tyY = ay * src.size.height, tyC = s.y0 + by * src.size.height;
    }
    auto texel = [&](Vec2 lp, float& tx, float& ty) {
        tx = static_cast<float>(txX * lp.x + txY * lp.y + txC);
        ty = static_cast<float>(tyX * lp.x + tyY * lp.y + tyC);
    };
    if (program || paint.stencilThreshold >= 0) {
        shadeQuad(canvas, p, local, paint, clip, [&](Vec2 lp) {
            float tx, ty;
            texel(lp, tx, ty);
            return program ? program->shade(s, tx / iw, ty / ih, vc) : fast.sample(tx, ty) * vc;
        });
        return;
    }
    // The common case in integers: bilinear taps weighed in 1/256, tint, grey, coverage, blend.
    auto to256 = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 256.f + 0.5f); };
    const int tint[4] = {to256(vc.r), to256(vc.g), to256(vc.b), to256(vc.a)};
    const bool plain = tint[0] == 256 && tint[1] == 256 && tint[2] == 256 && tint[3] == 256;
    const bool grey = paint.grey;
    const PixelImage& img = *region.image;
    const int w = img.width, h = img.height;
    rasterQuad(canvas, p, local, paint, clip, [&](Vec2 lp, uint8_t* out, uint8_t cov) {
        float tx, ty;
        texel(lp, tx, ty);
        const float fx = std::clamp(tx, fast.minX, fast.maxX) - 0.5f, fy = std::clamp(ty, fast.minY, fast.maxY) - 0.5f;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const int wx = static_cast<int>((fx - ix) * 256), wy = static_cast<int>((fy - iy) * 256);
        const int ix1 = std::min(ix + 1, w - 1), iy1 = std::min(iy + 1, h - 1);
        const uint8_t* p00 = img.at(ix, iy);
        int c[4];
        if (wx == 0 && wy == 0) {
            // On a texel centre (pictures drawn at their own size): one read.
            for (int k = 0; k < 4; ++k) c[k] = p00[k];
        } else {
            const uint8_t* p10 = img.at(ix1, iy);
            const uint8_t* p01 = img.at(ix, iy1);
            const uint8_t* p11 = img.at(ix1, iy1);
            for (int k = 0; k < 4; ++k) {
                const int top = p00[k] * (256 - wx) + p10[k] * wx;
                const int bottom = p01[k] * (256 - wx) + p11[k] * wx;
                c[k] = (top * (256 - wy) + bottom * wy + 32768) >> 16;
            }
        }
        if (!plain)
            for (int k = 0; k < 4; ++k) c[k] = (c[k] * tint[k] + 128) >> 8;
        if (grey) c[0] = c[1] = c[2] = (c[0] * 77 + c[1] * 150 + c[2] * 29 + 128) >> 8;
        if (cov != 255)
            for (int k = 0; k < 4; ++k) c[k] = (c[k] * cov + 127) / 255;
        const int a = std::min(c[3], 255);
        if (a == 0 && c[0] == 0 && c[1] == 0 && c[2] == 0) return;
        if (a == 255) {
            for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(std::min(c[k], 255));
            out[3] = 255;
            return;
        }
        const int keep = 255 - a;
        for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(std::min(255, c[k] + (out[k] * keep + 127) / 255));
    });
}

}  // namespace eng
