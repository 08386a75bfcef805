#include "engine/render/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

#include "engine/render/RowKernels.h"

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
    // A step near zero (an exact quarter turn computed in floats) puts the limits far beyond any column;
    // they are held within the canvas's reach before they become columns.
    constexpr double kReach = 1 << 24;
    a = std::clamp(a, -kReach, kReach), b = std::clamp(b, -kReach, kReach);
    // One column of slack either side: the exact test is still made per pixel.
    first = std::max(first, c0 + static_cast<int>(std::floor(a)) - 1);
    last = std::min(last, c0 + static_cast<int>(std::ceil(b)) + 1);
}

// What every quad drawing works out first: the canvas pixels its screen bounds touch (within the canvas
// and the clip), its local limits (the quad narrowed by the paint's crop) and whether the inverse map is
// affine. Nullopt when nothing can be drawn.
struct QuadSetup {
    IRect area;
    // The quad's own first and last canvas columns, before the canvas and the clip cut them: rows count
    // their points from these, so a pixel gets the same local point however the drawing is clipped (a
    // partial redraw draws the very bytes a full one does).
    int ox0, ox1;
    double lx0, ly0, lx1, ly1;
    bool affine;
    // Affine with the local axes along the canvas axes: a pixel's local x follows its column alone and its
    // local y its row alone, so per-column and per-row work is done once per drawing.
    bool separable;
};

std::optional<QuadSetup> setupQuad(IRect canvas, const Projection& p, Rect local, const Paint& paint,
                                   const ClipRegion* clip) {
    if (canvas.empty() || local.size.width <= 0 || local.size.height <= 0) return std::nullopt;
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.minX(), local.maxY()},
                             {local.maxX(), local.maxY()}};
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    for (const Vec2& c : corners) {
        auto q = p.apply(c);
        if (!q) return std::nullopt;  // a quad crossing behind the eye is not drawn
        bx0 = std::min(bx0, q->x);
        by0 = std::min(by0, q->y);
        bx1 = std::max(bx1, q->x);
        by1 = std::max(by1, q->y);
    }
    QuadSetup q;
    // Far beyond any canvas the extents are held, so they stay integers.
    constexpr float kFar = 1 << 24;
    bx0 = std::clamp(bx0, -kFar, kFar), bx1 = std::clamp(bx1, -kFar, kFar);
    by0 = std::clamp(by0, -kFar, kFar), by1 = std::clamp(by1, -kFar, kFar);
    q.ox0 = static_cast<int>(std::floor(bx0)), q.ox1 = static_cast<int>(std::ceil(bx1));
    q.area = {q.ox0, static_cast<int>(std::floor(by0)), q.ox1 + 1, static_cast<int>(std::ceil(by1)) + 1};
    q.area = q.area.intersect(canvas);
    if (clip) q.area = q.area.intersect(clip->bounds);
    if (q.area.empty()) return std::nullopt;

    const double* m = p.inv;
    q.lx0 = local.minX(), q.ly0 = local.minY(), q.lx1 = local.maxX(), q.ly1 = local.maxY();
    if (paint.crop) {
        q.lx0 = std::max<double>(q.lx0, paint.crop->minX());
        q.ly0 = std::max<double>(q.ly0, paint.crop->minY());
        q.lx1 = std::min<double>(q.lx1, paint.crop->maxX());
        q.ly1 = std::min<double>(q.ly1, paint.crop->maxY());
        if (q.lx1 <= q.lx0 || q.ly1 <= q.ly0) return std::nullopt;
    }
    q.affine = std::fabs(m[6]) < 1e-12 && std::fabs(m[7]) < 1e-12 && std::fabs(m[8] - 1) < 1e-12;
    // Exactly zero cross terms: then the separable walk below visits the very points the general walk does.
    q.separable = q.affine && m[1] == 0 && m[3] == 0 && !paint.keep && !paint.sweep;
    return q;
}

// Visits every canvas pixel whose centre falls inside the local rectangle (and the paint's crop and keep),
// handing its local point, the canvas pixel and the clip coverage to `pixel`.
template <class PixelFn>
void rasterQuad(PixelImage& dst, const Projection& p, Rect local, const Paint& paint, const ClipRegion* clip,
                PixelFn&& pixel) {
    const auto setup = setupQuad({0, 0, dst.width, dst.height}, p, local, paint, clip);
    if (!setup) return;
    const IRect area = setup->area;
    const double lx0 = setup->lx0, ly0 = setup->ly0, lx1 = setup->lx1, ly1 = setup->ly1;
    const bool affine = setup->affine;
    const double* m = p.inv;
    const bool fullClip = !clip || clip->coverage.empty();
    const int ox0 = setup->ox0;
    for (int y = area.y0; y < area.y1; ++y) {
        const double cy = y + 0.5;
        int first = ox0, last = setup->ox1;
        const double X0 = m[0] * (ox0 + 0.5) + m[1] * cy + m[2];
        const double Y0 = m[3] * (ox0 + 0.5) + m[4] * cy + m[5];
        if (affine) {
            narrowSpan(X0, m[0], lx0, lx1, ox0, first, last);
            narrowSpan(Y0, m[3], ly0, ly1, ox0, first, last);
            if (last < first) continue;
        }
        // Stepped from the row's own first column up to where the clip lets drawing begin, as an unclipped
        // drawing steps (a row reaching implausibly far outside is placed directly instead).
        const int start = std::max(first, area.x0);
        last = std::min(last, area.x1 - 1);
        if (last < start) continue;
        double X, Y, W;
        if (start - first > (1 << 16)) {
            X = X0 + m[0] * (start - ox0), Y = Y0 + m[3] * (start - ox0);
            W = m[6] * (start + 0.5) + m[7] * cy + m[8];
        } else {
            const double off = first - ox0;
            X = X0 + m[0] * off, Y = Y0 + m[3] * off;
            W = m[6] * (first + 0.5) + m[7] * cy + m[8];
            for (int x = first; x < start; ++x) X += m[0], Y += m[3], W += m[6];
        }
        first = start;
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
            if (paint.sweep && !paint.sweep->contains(lp)) continue;
            pixel(lp, out, cov);
        }
    }
}

// The separable walk: the columns a quad covers, with their local x, and per covered row its local y. The
// arithmetic is the general walk's, step for step, so both find the same pixels and the same local points.
struct SeparableWalk {
    int first = 0;               // canvas column of cols[0]
    std::vector<float> cols;     // local x per column from `first`; NaN where the column is outside
    std::vector<uint8_t> colIn;  // 1 where the column is inside
};

SeparableWalk separableColumns(const Projection& p, const QuadSetup& q) {
    const double* m = p.inv;
    SeparableWalk w;
    const double cy = q.area.y0 + 0.5;
    int first = q.ox0, last = q.ox1;
    const double X0 = m[0] * (q.ox0 + 0.5) + m[1] * cy + m[2];
    narrowSpan(X0, m[0], q.lx0, q.lx1, q.ox0, first, last);
    double X = X0 + m[0] * (first - q.ox0);
    // Stepped from the quad's own first column, so a clip does not move the columns' points.
    const int start = std::max(first, q.area.x0);
    last = std::min(last, q.area.x1 - 1);
    if (start - first > (1 << 16))
        X = X0 + m[0] * (start - q.ox0);
    else
        for (int c = first; c < start; ++c) X += m[0];
    first = start;
    w.first = first;
    if (last < first) return w;
    w.cols.resize(static_cast<size_t>(last - first + 1));
    w.colIn.resize(w.cols.size());
    for (size_t i = 0; i < w.cols.size(); ++i, X += m[0]) {
        w.colIn[i] = !(X < q.lx0 || X >= q.lx1);
        w.cols[i] = static_cast<float>(X);
    }
    return w;
}

// The local y of a row, or nullopt when the row lies outside the quad.
inline std::optional<float> separableRow(const Projection& p, const QuadSetup& q, int y) {
    const double* m = p.inv;
    const double Y0 = m[3] * (q.area.x0 + 0.5) + m[4] * (y + 0.5) + m[5];
    if (Y0 < q.ly0 || Y0 >= q.ly1) return std::nullopt;
    return static_cast<float>(Y0);
}

// One canvas row of a quad: the columns inside it and the local point of each. On a linear row (an affine
// map, or a camera whose depth changes only down the canvas) the local point is X0 + dX * i with i the
// column less `base`; otherwise (X0 + dX * i, Y0 + dY * i) / (W0 + dW * i). A point is evaluated from its
// own column, never stepped from a neighbour, so it does not depend on where the row's run begins.
struct RowMap {
    // runFirst, runLast: on a linear row, the row's run before the area cut it.
    int y = 0, first = 0, last = -1, base = 0, runFirst = 0, runLast = -1;
    bool linear = true;
    double X0 = 0, Y0 = 0, W0 = 1, dX = 0, dY = 0, dW = 0;
    void local(int c, double& lx, double& ly) const {
        const double i = c - base;
        if (linear) {
            lx = X0 + dX * i, ly = Y0 + dY * i;
            return;
        }
        const double w = W0 + dW * i;
        lx = (X0 + dX * i) / w, ly = (Y0 + dY * i) / w;
    }
};

// Visits each row of the quad that holds a pixel whose centre lies inside it, with the run of such
// pixels. A line meets the quad (and crop) in one segment, so a row's pixels inside are one run.
template <class RowFn>
void walkRows(const Projection& p, const QuadSetup& q, RowFn&& row) {
    const double* m = p.inv;
    const IRect a = q.area;
    RowMap r;
    r.base = q.ox0;
    auto inside = [&](int c) {
        double lx, ly;
        if (!r.linear && r.W0 + r.dW * (c - r.base) <= kEps) return false;
        r.local(c, lx, ly);
        return !(lx < q.lx0 || lx >= q.lx1 || ly < q.ly0 || ly >= q.ly1);
    };
    for (int y = a.y0; y < a.y1; ++y) {
        const double cx = q.ox0 + 0.5, cy = y + 0.5;
        r.y = y;
        r.X0 = m[0] * cx + m[1] * cy + m[2], r.dX = m[0];
        r.Y0 = m[3] * cx + m[4] * cy + m[5], r.dY = m[3];
        r.W0 = m[6] * cx + m[7] * cy + m[8], r.dW = m[6];
        const double wEnd = r.W0 + r.dW * (q.ox1 - q.ox0);
        r.linear = q.affine || std::fabs(wEnd - r.W0) <= 1e-9 * std::fabs(r.W0);
        int first = a.x0, last = a.x1 - 1;
        if (r.linear) {
            if (!q.affine) {
                const double w = 0.5 * (r.W0 + wEnd);
                if (w <= kEps) continue;
                r.X0 /= w, r.dX /= w, r.Y0 /= w, r.dY /= w;
                r.W0 = 1, r.dW = 0;
            }
            // The row's own run, found over the quad's whole extent, then cut to the area.
            first = q.ox0, last = q.ox1;
            narrowSpan(r.X0, r.dX, q.lx0, q.lx1, q.ox0, first, last);
            narrowSpan(r.Y0, r.dY, q.ly0, q.ly1, q.ox0, first, last);
            while (first <= last && !inside(first)) ++first;
            while (last >= first && !inside(last)) --last;
            r.runFirst = first, r.runLast = last;
            first = std::max(first, a.x0), last = std::min(last, a.x1 - 1);
        } else {
            while (first <= last && !inside(first)) ++first;
            while (last >= first && !inside(last)) --last;
            r.runFirst = first, r.runLast = last;
        }
        if (last < first) continue;
        r.first = first, r.last = last;
        row(r);
    }
}

// The clip coverage of a row's run from column x, or null at full coverage.
inline const uint8_t* coverageAt(const ClipRegion* clip, int x, int y) {
    if (!clip || clip->coverage.empty()) return nullptr;
    return clip->coverage.data() + static_cast<size_t>(y - clip->bounds.y0) * clip->bounds.width() +
           (x - clip->bounds.x0);
}

// A map whose homogeneous row is a constant is affine once divided by it; the row walks then take it.
const Projection& affineForm(const Projection& p, Projection& store) {
    const double* m = p.inv;
    if (m[6] != 0 || m[7] != 0 || m[8] == 1 || m[8] <= kEps) return p;
    store = p;
    for (double& v : store.inv) v /= m[8];
    return store;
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
        const float w00 = (1 - ax) * (1 - ay) * k, w10 = ax * (1 - ay) * k, w01 = (1 - ax) * ay * k,
                    w11 = ax * ay * k;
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

// ---- Radial sweeps
// -------------------------------------------------------------------------------------------

bool RadialSweep::contains(Vec2 lp) const {
    const float dx = (lp.x - box.minX()) / box.size.width - mid.x,
                dy = (lp.y - box.minY()) / box.size.height - mid.y;
    float a = std::atan2(dx, dy);  // clockwise from straight up
    if (a < 0) a += 2 * kPi;
    if (reverse) a = a == 0 ? 0 : 2 * kPi - a;
    return a < limit;
}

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
    if (a->coverage.empty() || b->coverage.empty()) {
        // A rectangle cuts the other's mask: its rows as they stand.
        const ClipRegion& mask = a->coverage.empty() ? *b : *a;
        const int w = out->bounds.width();
        for (int y = out->bounds.y0; y < out->bounds.y1; ++y)
            std::memcpy(out->coverage.data() + static_cast<size_t>(y - out->bounds.y0) * w,
                        mask.coverage.data() + static_cast<size_t>(y - mask.bounds.y0) * mask.bounds.width() +
                            (out->bounds.x0 - mask.bounds.x0),
                        static_cast<size_t>(w));
        return out;
    }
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

ClipPtr clipFromQuad(const Projection& given, Rect local, IRect within) {
    auto out = std::make_shared<ClipRegion>();
    Projection store;
    const Projection& p = affineForm(given, store);
    const auto setup = setupQuad(within, p, local, Paint{}, nullptr);
    if (!setup) return out;
    const IRect area = setup->area;
    out->bounds = area;
    out->coverage.assign(static_cast<size_t>(area.width()) * area.height(), 0);
    walkRows(p, *setup, [&](const RowMap& r) {
        uint8_t* row = out->coverage.data() + static_cast<size_t>(r.y - area.y0) * area.width();
        std::memset(row + (r.first - area.x0), 255, static_cast<size_t>(r.last - r.first + 1));
    });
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
    return {lo(std::min(a->x, b->x)), lo(std::min(a->y, b->y)), lo(std::max(a->x, b->x)),
            lo(std::max(a->y, b->y))};
}

// ---- Sampling -------------------------------------------------------------------------------------------

namespace {

// Texel index `i` of an axis whose region holds texels [lo, lo + n), after the wrap.
int wrapTexel(int i, int lo, int n, TextureSampling::Wrap wrap) {
    int k = i - lo;
    switch (wrap) {
        case TextureSampling::Wrap::Clamp:
            k = std::clamp(k, 0, n - 1);
            break;
        case TextureSampling::Wrap::Repeat:
            k = ((k % n) + n) % n;
            break;
        case TextureSampling::Wrap::MirroredRepeat: {
            const int period = 2 * n;
            k = ((k % period) + period) % period;
            if (k >= n) k = period - 1 - k;
            break;
        }
    }
    return lo + k;
}

// Reads under a sampler state other than the default: per tap, the wrap picks the texel.
Rgbaf sampleWithState(const Sampler& s, float tx, float ty) {
    const PixelImage& img = *s.image;
    const int lx = std::clamp(static_cast<int>(std::floor(s.x0)), 0, img.width - 1);
    const int ly = std::clamp(static_cast<int>(std::floor(s.y0)), 0, img.height - 1);
    const int nx = std::max(1, std::min(static_cast<int>(std::ceil(s.x1)), img.width) - lx);
    const int ny = std::max(1, std::min(static_cast<int>(std::ceil(s.y1)), img.height) - ly);
    if (!std::isfinite(tx) || !std::isfinite(ty)) return {};
    // Far-off coordinates wrap the same as near ones; keep them in int range.
    tx = std::clamp(tx, -1e6f, 1e6f), ty = std::clamp(ty, -1e6f, 1e6f);
    constexpr float k = 1.f / 255;
    auto at = [&](int x, int y) {
        const uint8_t* t =
            img.at(wrapTexel(x, lx, nx, s.sampling.wrapS), wrapTexel(y, ly, ny, s.sampling.wrapT));
        return Rgbaf{t[0] * k, t[1] * k, t[2] * k, t[3] * k};
    };
    if (s.sampling.filter == TextureSampling::Filter::Nearest)
        return at(static_cast<int>(std::floor(tx)), static_cast<int>(std::floor(ty)));
    const float fx = tx - 0.5f, fy = ty - 0.5f;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float ax = fx - ix, ay = fy - iy;
    return at(ix, iy) * ((1 - ax) * (1 - ay)) + at(ix + 1, iy) * (ax * (1 - ay)) +
           at(ix, iy + 1) * ((1 - ax) * ay) + at(ix + 1, iy + 1) * (ax * ay);
}

}  // namespace

Rgbaf Sampler::sample(float tx, float ty) const {
    if (!image || image->empty()) return {};
    if (sampling != TextureSampling{}) return sampleWithState(*this, tx, ty);
    return FastSampler(*this).sample(tx, ty);
}

// ---- Resampled pictures ---------------------------------------------------------------------------------

struct ResampleCache::Impl {
    // A texel coordinate along one image axis, as the separable walk reads it.
    struct Tap {
        uint32_t off = 0;   // bytes into the image to the texel before the point along this axis
        uint32_t step = 0;  // bytes on to the texel after it (0 at the image's edge)
        uint16_t w = 0;     // that texel's weight in 1/256
        uint16_t in = 0;    // 1 when the column or row lies inside the quad
        bool operator==(const Tap&) const = default;
    };

    // What a scaled placement resamples to: the bilinear result per (row, column) of its taps, and which rows
    // are opaque across every column.
    struct ResampleEntry {
        std::weak_ptr<const PixelImage> owner;
        const PixelImage* image = nullptr;
        std::vector<Tap> cols, rows;
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> opaqueRows;
        uint64_t hash = 0;
        size_t bytes = 0;
    };

    // Smaller placements cost less to resample than to look up and keep.
    static constexpr size_t kMinPixels = 4096;
    static constexpr size_t kMaxSightings = 4096;

    size_t maxBytes;
    size_t total = 0;
    uint64_t frame = 0;
    std::list<ResampleEntry> lru;  // most recently used first
    std::unordered_multimap<uint64_t, std::list<ResampleEntry>::iterator> byHash;
    std::unordered_map<uint64_t, uint64_t> sightings;  // placement hash -> frame last seen

    explicit Impl(size_t m) : maxBytes(m) {}

    static uint64_t hashOf(const PixelImage* image, const std::vector<Tap>& cols,
                           const std::vector<Tap>& rows) {
        uint64_t h = 1469598103934665603ull ^ reinterpret_cast<uintptr_t>(image);
        auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        mix(cols.size());
        for (const Tap& t : cols)
            mix((uint64_t{t.off} << 32) ^ (uint64_t{t.step} << 16) ^ t.w ^ (uint64_t{t.in} << 15));
        mix(rows.size());
        for (const Tap& t : rows)
            mix((uint64_t{t.off} << 32) ^ (uint64_t{t.step} << 16) ^ t.w ^ (uint64_t{t.in} << 15));
        return h;
    }

    void erase(std::list<ResampleEntry>::iterator it) {
        auto [b, e] = byHash.equal_range(it->hash);
        for (auto h = b; h != e; ++h)
            if (h->second == it) {
                byHash.erase(h);
                break;
            }
        total -= it->bytes;
        lru.erase(it);
    }

    // The kept result of a placement, made with `fill(pixels, opaqueRows)` on its second sighting; null
    // when it is not kept (yet), or not worth keeping.
    template <class Fill>
    const ResampleEntry* find(const std::weak_ptr<const PixelImage>& owner, const std::vector<Tap>& cols,
                              const std::vector<Tap>& rows, Fill&& fill) {
        size_t inCols = 0, inRows = 0;
        bool weighted = false;
        for (const Tap& t : cols) inCols += t.in, weighted = weighted || (t.in && t.w != 0);
        for (const Tap& t : rows) inRows += t.in, weighted = weighted || (t.in && t.w != 0);
        // Unscaled pictures are read texel for texel: there is nothing to save.
        if (!weighted || inCols * inRows < kMinPixels) return nullptr;
        const std::shared_ptr<const PixelImage> image = owner.lock();
        if (!image) return nullptr;
        const uint64_t h = hashOf(image.get(), cols, rows);
        auto [b, e] = byHash.equal_range(h);
        for (auto it = b; it != e; ++it) {
            ResampleEntry& en = *it->second;
            // An entry whose image is gone never matches, even if a new image took its address.
            if (en.image == image.get() && !en.owner.expired() && en.cols == cols && en.rows == rows) {
                lru.splice(lru.begin(), lru, it->second);
                return &en;
            }
        }
        auto seen = sightings.find(h);
        if (seen == sightings.end()) {
            if (sightings.size() < kMaxSightings) sightings.emplace(h, frame);
            return nullptr;
        }
        sightings.erase(seen);
        const size_t bytes =
            cols.size() * rows.size() * 4 + rows.size() + (cols.size() + rows.size()) * sizeof(Tap);
        if (bytes > maxBytes) return nullptr;
        while (total + bytes > maxBytes && !lru.empty()) erase(std::prev(lru.end()));
        ResampleEntry en;
        en.owner = image;
        en.image = image.get();
        en.cols = cols;
        en.rows = rows;
        en.pixels.resize(cols.size() * rows.size() * 4);
        en.opaqueRows.resize(rows.size());
        en.hash = h;
        en.bytes = bytes;
        fill(en.pixels.data(), en.opaqueRows.data());
        lru.push_front(std::move(en));
        byHash.emplace(h, lru.begin());
        total += bytes;
        return &lru.front();
    }

    // The kept result of exactly this placement, or null; nothing is noted when there is none.
    const ResampleEntry* findExact(const std::weak_ptr<const PixelImage>& owner, const std::vector<Tap>& cols,
                                   const std::vector<Tap>& rows) {
        if (lru.empty()) return nullptr;
        const std::shared_ptr<const PixelImage> image = owner.lock();
        if (!image) return nullptr;
        auto [b, e] = byHash.equal_range(hashOf(image.get(), cols, rows));
        for (auto it = b; it != e; ++it) {
            ResampleEntry& en = *it->second;
            if (en.image == image.get() && !en.owner.expired() && en.cols == cols && en.rows == rows) {
                lru.splice(lru.begin(), lru, it->second);
                return &en;
            }
        }
        return nullptr;
    }

    // A kept placement of the image whose taps hold these as a block (a drawing clipped to part of a
    // placement drawn before: a partial redraw), with where the block starts in it; null when none does.
    const ResampleEntry* findWithin(const std::weak_ptr<const PixelImage>& owner,
                                    const std::vector<Tap>& cols, const std::vector<Tap>& rows, size_t& colAt,
                                    size_t& rowAt) {
        if (cols.empty() || rows.empty()) return nullptr;
        const std::shared_ptr<const PixelImage> image = owner.lock();
        if (!image) return nullptr;
        auto at = [](const std::vector<Tap>& whole, const std::vector<Tap>& part, size_t& where) {
            if (part.size() > whole.size()) return false;
            for (size_t i = 0; i + part.size() <= whole.size(); ++i)
                if (whole[i] == part[0] && std::equal(part.begin(), part.end(), whole.begin() + i)) {
                    where = i;
                    return true;
                }
            return false;
        };
        for (auto it = lru.begin(); it != lru.end(); ++it) {
            if (it->image != image.get() || it->owner.expired()) continue;
            if (at(it->cols, cols, colAt) && at(it->rows, rows, rowAt)) {
                lru.splice(lru.begin(), lru, it);
                return &lru.front();
            }
        }
        return nullptr;
    }

    void endFrame() {
        ++frame;
        std::erase_if(sightings, [&](const auto& s) { return s.second + 1 < frame; });
        for (auto it = lru.begin(); it != lru.end();) {
            auto next = std::next(it);
            if (it->owner.expired()) erase(it);
            it = next;
        }
    }
};

ResampleCache::ResampleCache(size_t maxBytes) : impl_(std::make_unique<Impl>(maxBytes)) {}
ResampleCache::~ResampleCache() = default;
void ResampleCache::endFrame() {
    impl_->endFrame();
}
void ResampleCache::clear() {
    impl_->lru.clear();
    impl_->byHash.clear();
    impl_->sightings.clear();
    impl_->total = 0;
}
size_t ResampleCache::bytes() const {
    return impl_->total;
}
size_t ResampleCache::entries() const {
    return impl_->lru.size();
}

// ---- Drawing --------------------------------------------------------------------------------------------

void fillQuad(PixelImage& canvas, const Projection& given, Rect local, const Paint& paint,
              const ClipRegion* clip) {
    Projection store;
    const Projection& p = affineForm(given, store);
    const Rgbaf color = paint.color;
    const auto setup = paint.stencilThreshold < 0
                           ? setupQuad({0, 0, canvas.width, canvas.height}, p, local, paint, clip)
                           : std::nullopt;
    if (!setup || paint.keep || paint.sweep) {
        shadeQuad(canvas, p, local, paint, clip, [&](Vec2) { return color; });
        return;
    }
    // One colour over whole rows (panel backgrounds), blended in integers a row at a time.
    Rgbaf c = color;
    if (paint.grey) c.r = c.g = c.b = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    if (c.a <= 0 && c.r <= 0 && c.g <= 0 && c.b <= 0) return;
    // Premultiplied: no channel above the alpha, so the blend never overflows a byte.
    const uint8_t alpha = toByte(c.a);
    const uint8_t bytes[4] = {std::min(toByte(c.r), alpha), std::min(toByte(c.g), alpha),
                              std::min(toByte(c.b), alpha), alpha};
    if (!setup->separable) {
        walkRows(p, *setup, [&](const RowMap& r) {
            rows::fillRow(canvas.at(r.first, r.y), bytes, r.last - r.first + 1, coverageAt(clip, r.first, r.y));
        });
        return;
    }
    const SeparableWalk cols = separableColumns(p, *setup);
    if (cols.cols.empty()) return;
    // The columns inside are one run.
    const int n = static_cast<int>(cols.cols.size());
    int first = 0, last = n - 1;
    while (first <= last && !cols.colIn[first]) ++first;
    while (last >= first && !cols.colIn[last]) --last;
    if (last < first) return;
    for (int y = setup->area.y0; y < setup->area.y1; ++y) {
        if (!separableRow(p, *setup, y)) continue;
        const int x = cols.first + first;
        rows::fillRow(canvas.at(x, y), bytes, last - first + 1, coverageAt(clip, x, y));
    }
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
        Vec2 d{(lp.x - local.minX()) / local.size.width * 2 - 1,
               (lp.y - local.minY()) / local.size.height * 2 - 1};
        float f = std::clamp((sq2 - u.dot(d)) / (2 * sq2), 0.f, 1.f);
        return (to + (from + to * -1) * f) * tint;
    });
}

void drawImage(PixelImage& canvas, const Projection& given, Rect local, const ImageRegion& region,
               const Paint& paint, const ClipRegion* clip, ResampleCache* cache) {
    Projection store;
    const Projection& p = affineForm(given, store);
    if (!region.image || region.image->empty() || region.source.size.width <= 0 ||
        region.source.size.height <= 0)
        return;
    if (paint.additive && paint.stencilThreshold < 0) {
        // A premultiplied colour without alpha blended over the canvas is a sum: the glow adds to it.
        Paint sum = paint;
        sum.additive = false;
        sum.color.a = 0;
        drawImage(canvas, p, local, region, sum, clip, cache);
        return;
    }
    using Tap = ResampleCache::Impl::Tap;
    using ResampleEntry = ResampleCache::Impl::ResampleEntry;
    const Rect src = region.source;
    // The region as it lies in the image: a rotated one occupies its height across and its width down.
    Sampler s{.image = region.image,
              .x0 = src.minX(),
              .y0 = src.minY(),
              .x1 = src.minX() + (region.rotated ? src.size.height : src.size.width),
              .y1 = src.minY() + (region.rotated ? src.size.width : src.size.height),
              .sampling = {}};
    // Inside a quad the texels never leave the region, so a mirrored wrap reads what the clamp does: only
    // nearest reads and repeats (whose bilinear taps at an edge come from the opposite one) differ.
    using Wrap = TextureSampling::Wrap;
    const TextureSampling& sampling = region.sampling;
    if (sampling.filter != TextureSampling::Filter::Linear || sampling.wrapS == Wrap::Repeat ||
        sampling.wrapT == Wrap::Repeat)
        s.sampling = sampling;
    const float iw = static_cast<float>(region.image->width), ih = static_cast<float>(region.image->height);
    const Rgbaf vc = paint.color;
    const FragmentProgram* program = paint.program;
    if (program && s.sampling == TextureSampling{}) {
        // A program that filters a whole picture at once does so once for this drawing, which then draws
        // the filtered copy plainly (tinted by the paint colour, as the program's result would be).
        PixelImage filtered;
        if (program->filterImage(s, filtered)) {
            ImageRegion plain = region;
            plain.image = &filtered;
            plain.owner.reset();
            Paint unprogrammed = paint;
            unprogrammed.program = nullptr;
            drawImage(canvas, p, local, plain, unprogrammed, clip, nullptr);
            return;
        }
    }
    const FastSampler fast(s);
    // Local point -> upright fraction of the region (fx from the left, fy from the top) is affine; so is
    // fraction -> texel. Both are folded into one affine map once per drawing.
    double ax = 1.0 / local.size.width, bx = -local.minX() / local.size.width;          // fx = ax * lx + bx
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
    if (paint.stencilThreshold < 0 && (paint.dark || s.sampling != TextureSampling{})) {
        // Two-colour tinting and sampler states: per pixel, through the sampler (see Paint::dark).
        const std::optional<Rgbaf> dark = paint.dark;
        shadeQuad(canvas, p, local, paint, clip, [&](Vec2 lp) {
            float tx, ty;
            texel(lp, tx, ty);
            if (!dark) return program ? program->shade(s, tx / iw, ty / ih, vc) : s.sample(tx, ty) * vc;
            const Rgbaf t = program ? program->shade(s, tx / iw, ty / ih, {1, 1, 1, 1}) : s.sample(tx, ty);
            return Rgbaf{t.r * vc.r + (t.a - t.r) * dark->r, t.g * vc.g + (t.a - t.g) * dark->g,
                         t.b * vc.b + (t.a - t.b) * dark->b, t.a * vc.a};
        });
        return;
    }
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
    // Tint, grey, coverage and the blend of one bilinear result.
    auto finish = [&](int* c, uint8_t cov, uint8_t* out) __attribute__((always_inline)) {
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
        for (int k = 0; k < 4; ++k)
            out[k] = static_cast<uint8_t>(std::min(255, c[k] + (out[k] * keep + 127) / 255));
    };
    auto tapX = [&](float tx) {
        const float fx = std::clamp(tx, fast.minX, fast.maxX) - 0.5f;
        const int ix = static_cast<int>(fx);
        return Tap{static_cast<uint32_t>(ix) * 4, static_cast<uint32_t>(std::min(ix + 1, w - 1) - ix) * 4,
                   static_cast<uint16_t>((fx - ix) * 256), 1};
    };
    auto tapY = [&](float ty) {
        const float fy = std::clamp(ty, fast.minY, fast.maxY) - 0.5f;
        const int iy = static_cast<int>(fy);
        const uint32_t row = static_cast<uint32_t>(w) * 4;
        return Tap{static_cast<uint32_t>(iy) * row, static_cast<uint32_t>(std::min(iy + 1, h - 1) - iy) * row,
                   static_cast<uint16_t>((fy - iy) * 256), 1};
    };
    // The bilinear result at a column's and a row's taps (in either order: the weights are whole 1/256ths,
    // so the four-tap sum is exact whichever axis is taken first). False when every tap read is clear,
    // which adds nothing to the canvas (glyph images are mostly clear).
    const uint8_t* const pixels = img.rgba.data();
    auto sample = [pixels](const Tap& a, const Tap& b, int* c) __attribute__((always_inline)) {
        auto load = [](const uint8_t* q) {
            uint32_t v;
            std::memcpy(&v, q, 4);
            return v;
        };
        const uint8_t* p00 = pixels + a.off + b.off;
        const int aw = a.w, bw = b.w;
        if (bw == 0) {
            if (aw == 0) {
                if (load(p00) == 0) return false;
                for (int k = 0; k < 4; ++k) c[k] = p00[k];
                return true;
            }
            const uint8_t* pa = p00 + a.step;
            if ((load(p00) | load(pa)) == 0) return false;
            for (int k = 0; k < 4; ++k) c[k] = (p00[k] * (256 - aw) + pa[k] * aw + 128) >> 8;
            return true;
        }
        const uint8_t* pa = p00 + a.step;
        const uint8_t* pb = p00 + b.step;
        const uint8_t* pab = pb + a.step;
        if ((load(p00) | load(pa) | load(pb) | load(pab)) == 0) return false;
        for (int k = 0; k < 4; ++k) {
            const int t0 = p00[k] * (256 - aw) + pa[k] * aw;
            const int t1 = pb[k] * (256 - aw) + pab[k] * aw;
            c[k] = (t0 * (256 - bw) + t1 * bw + 32768) >> 16;
        }
        return true;
    };

    const auto setup = setupQuad({0, 0, canvas.width, canvas.height}, p, local, paint, clip);
    if (!setup) return;
    rows::Tint rowTint;
    for (int k = 0; k < 4; ++k) rowTint.k[k] = static_cast<uint16_t>(tint[k]);
    rowTint.grey = grey;
    static thread_local std::vector<uint8_t> rowBuf;
    rowBuf.resize(static_cast<size_t>(setup->area.width()) * 4);
    if (paint.keep || paint.sweep) {
        rasterQuad(canvas, p, local, paint, clip, [&](Vec2 lp, uint8_t* out, uint8_t cov) {
            float tx, ty;
            texel(lp, tx, ty);
            int c[4];
            if (sample(tapX(tx), tapY(ty), c)) finish(c, cov, out);
        });
        return;
    }
    if (!setup->separable) {
        // Turned and tilted pictures by rows: texel coordinates in 32.32 fixed point, evaluated per column
        // on linear rows, bilinear reads into a row, then the row blended at once.
        constexpr double kOne = 4294967296.0;
        const int64_t minX = static_cast<int64_t>((fast.minX - 0.5) * kOne),
                      maxX = static_cast<int64_t>((fast.maxX - 0.5) * kOne),
                      minY = static_cast<int64_t>((fast.minY - 0.5) * kOne),
                      maxY = static_cast<int64_t>((fast.maxY - 0.5) * kOne);
        const int64_t limits[4] = {minX, maxX, minY, maxY};
        const uint32_t rowBytes = static_cast<uint32_t>(w) * 4;
        static thread_local std::vector<rows::Read> reads;
        reads.resize(static_cast<size_t>(setup->area.width()));
        auto read = [&](int64_t fx, int64_t fy, rows::Read& out) __attribute__((always_inline)) {
            fx = std::clamp(fx, minX, maxX), fy = std::clamp(fy, minY, maxY);
            const int ix = static_cast<int>(fx >> 32), iy = static_cast<int>(fy >> 32);
            out.off = static_cast<uint32_t>(iy) * rowBytes + static_cast<uint32_t>(ix) * 4;
            out.stepX = ix + 1 < w ? 4 : 0, out.stepY = iy + 1 < h ? rowBytes : 0;
            out.wx = static_cast<uint16_t>((fx >> 24) & 255), out.wy = static_cast<uint16_t>((fy >> 24) & 255);
        };
        // Fixed point holds texel coordinates up to 2^30 either way; farther (a picture seen nearly edge-on)
        // goes through doubles.
        constexpr double kReach = 1073741824.0;
        auto fixedOf = [&](double t) { return static_cast<int64_t>(std::clamp(t - 0.5, -kReach, kReach) * kOne); };
        walkRows(p, *setup, [&](const RowMap& r) {
            const int n = r.last - r.first + 1;
            uint8_t* buf = rowBuf.data();
            if (r.linear) {
                // Stepped from the run's own first column: the same texels whatever the clip cuts off.
                const double i0 = r.runFirst - r.base;
                const int skip = r.first - r.runFirst, reach = r.runLast - r.runFirst + 1;
                const double tx0 = txX * (r.X0 + r.dX * i0) + txY * (r.Y0 + r.dY * i0) + txC;
                const double ty0 = tyX * (r.X0 + r.dX * i0) + tyY * (r.Y0 + r.dY * i0) + tyC;
                const double dtx = txX * r.dX + txY * r.dY, dty = tyX * r.dX + tyY * r.dY;
                if (std::fabs(tx0) + std::fabs(dtx) * reach < kReach &&
                    std::fabs(ty0) + std::fabs(dty) * reach < kReach) {
                    const int64_t sx = static_cast<int64_t>(dtx * kOne), sy = static_cast<int64_t>(dty * kOne);
                    const int64_t fx0 = fixedOf(tx0) + sx * skip, fy0 = fixedOf(ty0) + sy * skip;
                    rows::steppedBilinearRow(pixels, w, h, fx0, fy0, sx, sy, limits, n, buf);
                    rows::compositeRow(canvas.at(r.first, r.y), buf, n, rowTint, coverageAt(clip, r.first, r.y));
                    return;
                }
            }
            for (int j = 0; j < n; ++j) {
                double lx, ly;
                r.local(r.first + j, lx, ly);
                read(fixedOf(txX * lx + txY * ly + txC), fixedOf(tyX * lx + tyY * ly + tyC), reads[j]);
            }
            rows::bilinearRow(pixels, reads.data(), n, buf);
            rows::compositeRow(canvas.at(r.first, r.y), buf, n, rowTint, coverageAt(clip, r.first, r.y));
        });
        return;
    }

    // Axis-aligned (the UI's usual case): one image axis follows the canvas column, the other the row
    // (swapped for a rotated region), so the taps of every column and every row are found once.
    const SeparableWalk walk = separableColumns(p, *setup);
    const int n = static_cast<int>(walk.cols.size());
    if (n == 0) return;
    std::vector<Tap> cols(walk.cols.size());
    for (int i = 0; i < n; ++i) {
        if (!walk.colIn[i]) continue;
        float tx, ty;
        texel({walk.cols[i], 0.f}, tx, ty);  // the row's share of this axis is exactly zero
        cols[i] = region.rotated ? tapY(ty) : tapX(tx);
    }
    const IRect area = setup->area;
    std::vector<Tap> rows(static_cast<size_t>(area.height()));
    for (int r = 0; r < area.height(); ++r) {
        const auto ly = separableRow(p, *setup, area.y0 + r);
        if (!ly) continue;
        float tx, ty;
        texel({0.f, *ly}, tx, ty);  // the column's share of this axis is exactly zero
        rows[r] = region.rotated ? tapX(tx) : tapY(ty);
    }
    const bool fullClip = !clip || clip->coverage.empty();

    const ResampleEntry* kept = nullptr;
    // Where this drawing's block starts in the kept placement, and the placement's width in columns.
    size_t keptCol = 0, keptRow0 = 0, keptWidth = static_cast<size_t>(n);
    // Texel for texel (no weight anywhere) a placement is read as cheaply as it is looked up: only weighed
    // ones are sought among the kept. A kept result holds the very bytes sampling gives, so whichever
    // entry answers, the drawing is the same.
    bool weighted = false, allColumnsIn = true;
    for (const Tap& t : cols) {
        weighted = weighted || (t.in && t.w != 0);
        allColumnsIn = allColumnsIn && t.in;
    }
    for (const Tap& t : rows) weighted = weighted || (t.in && t.w != 0);
    if (cache && weighted && !region.owner.expired()) {
        kept = cache->impl().findExact(region.owner, cols, rows);
        if (!kept) kept = cache->impl().findWithin(region.owner, cols, rows, keptCol, keptRow0);
        if (kept) keptWidth = kept->cols.size();
    }
    if (cache && weighted && !kept && !region.owner.expired())
        kept = cache->impl().find(region.owner, cols, rows, [&](uint8_t* block, uint8_t* opaqueRows) {
            for (size_t r = 0; r < rows.size(); ++r) {
                bool opaque = rows[r].in;
                for (int i = 0; i < n; ++i, block += 4) {
                    int c[4] = {0, 0, 0, 0};
                    if (rows[r].in && cols[i].in) sample(cols[i], rows[r], c);
                    for (int k = 0; k < 4; ++k) block[k] = static_cast<uint8_t>(c[k]);
                    opaque = opaque && cols[i].in && c[3] == 255;
                }
                opaqueRows[r] = opaque;
            }
        });
    static thread_local std::vector<rows::Read> rowReads;
    rowReads.resize(static_cast<size_t>(n));
    // Drawn at its own size at whole pixels, every column inside: a row of the picture is a row of texels.
    bool unscaled = !region.rotated;
    for (int i = 0; i < n && unscaled; ++i)
        unscaled = cols[i].in && cols[i].w == 0 && cols[i].off == cols[0].off + static_cast<uint32_t>(i) * 4;
    // Rows of opaque texels drawn untinted over full coverage are the kept bytes themselves.
    const bool copyRows = kept && plain && !grey && fullClip;
    for (int r = 0; r < area.height(); ++r) {
        const Tap& row = rows[r];
        if (!row.in) continue;
        const int y = area.y0 + r;
        uint8_t* out = canvas.at(walk.first, y);
        const uint8_t* keptRow =
            kept ? kept->pixels.data() + ((keptRow0 + static_cast<size_t>(r)) * keptWidth + keptCol) * 4
                 : nullptr;
        if (copyRows && kept->opaqueRows[keptRow0 + static_cast<size_t>(r)]) {
            std::memcpy(out, keptRow, static_cast<size_t>(n) * 4);
            continue;
        }
        const uint8_t* src = keptRow;
        if (!src && unscaled && row.w == 0) {
            src = pixels + row.off + cols[0].off;
        } else if (!src) {
            // Columns outside read a clear texel of their own: nothing, blended.
            for (int i = 0; i < n; ++i) {
                const Tap& a = cols[i];
                rowReads[i] = a.in ? rows::Read{a.off + row.off, a.step, row.step, a.w, row.w}
                                   : rows::Read{0, 0, 0, 0, 0};
            }
            uint8_t* buf = rowBuf.data();
            if (row.w == 0)
                rows::horizontalRow(pixels, rowReads.data(), n, buf);
            else
                rows::bilinearRow(pixels, rowReads.data(), n, buf);
            if (!allColumnsIn)
                for (int i = 0; i < n; ++i)
                    if (!cols[i].in) std::memset(buf + i * 4, 0, 4);
            src = buf;
        }
        rows::compositeRow(out, src, n, rowTint, fullClip ? nullptr : coverageAt(clip, walk.first, y));
    }
}

// ---- Meshes ---------------------------------------------------------------------------------------------

namespace {

// Twice the signed area of (a, b, p): positive when p lies to the left of a -> b (canvas y down).
inline double meshEdge(Vec2 a, Vec2 b, double px, double py) {
    return (static_cast<double>(b.x) - a.x) * (py - a.y) - (static_cast<double>(b.y) - a.y) * (px - a.x);
}

// A pixel centre on an edge belongs to the one triangle of a shared edge that runs it this way.
inline bool meshOwnsEdge(Vec2 a, Vec2 b) {
    return b.y > a.y || (b.y == a.y && b.x < a.x);
}

}  // namespace

void drawMesh(PixelImage& canvas, const Mesh& mesh, const ImageRegion& region, const Paint& paint,
              const ClipRegion* clip) {
    if (!region.image || region.image->empty() || canvas.empty()) return;
    const Rect src = region.source;
    const Sampler s{.image = region.image,
                    .x0 = src.minX(),
                    .y0 = src.minY(),
                    .x1 = src.minX() + (region.rotated ? src.size.height : src.size.width),
                    .y1 = src.minY() + (region.rotated ? src.size.width : src.size.height),
                    .sampling = region.sampling};
    IRect visible{0, 0, canvas.width, canvas.height};
    if (clip) visible = visible.intersect(clip->bounds);
    if (visible.empty()) return;
    const bool stencil = paint.stencilThreshold >= 0;
    const size_t n = mesh.vertices.size();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const int i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(std::max({i0, i1, i2})) >= n) continue;
        const MeshVertex* v[3] = {&mesh.vertices[static_cast<size_t>(i0)],
                                  &mesh.vertices[static_cast<size_t>(i1)],
                                  &mesh.vertices[static_cast<size_t>(i2)]};
        double area = meshEdge(v[0]->position, v[1]->position, v[2]->position.x, v[2]->position.y);
        if (!(std::fabs(area) > 1e-9)) continue;  // degenerate, or a NaN
        if (area < 0) std::swap(v[1], v[2]), area = -area;
        float x0 = v[0]->position.x, x1 = x0, y0 = v[0]->position.y, y1 = y0;
        for (const MeshVertex* m : v) {
            x0 = std::min(x0, m->position.x), x1 = std::max(x1, m->position.x);
            y0 = std::min(y0, m->position.y), y1 = std::max(y1, m->position.y);
        }
        if (!(x1 - x0 < 1e5f && y1 - y0 < 1e5f)) continue;  // beyond any canvas
        const IRect box =
            IRect{static_cast<int>(std::floor(x0 - 0.5f)), static_cast<int>(std::floor(y0 - 0.5f)),
                  static_cast<int>(std::ceil(x1 + 0.5f)), static_cast<int>(std::ceil(y1 + 0.5f))}
                .intersect(visible);
        if (box.empty()) continue;
        const Vec2 a = v[0]->position, b = v[1]->position, c = v[2]->position;
        const bool own0 = meshOwnsEdge(b, c), own1 = meshOwnsEdge(c, a), own2 = meshOwnsEdge(a, b);
        const double inv = 1.0 / area;
        for (int y = box.y0; y < box.y1; ++y) {
            const double py = y + 0.5;
            uint8_t* row = canvas.at(0, y);
            for (int x = box.x0; x < box.x1; ++x) {
                const double px = x + 0.5;
                const double w0 = meshEdge(b, c, px, py), w1 = meshEdge(c, a, px, py),
                             w2 = meshEdge(a, b, px, py);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                if ((w0 == 0 && !own0) || (w1 == 0 && !own1) || (w2 == 0 && !own2)) continue;
                const uint8_t cov = clip ? clip->at(x, y) : 255;
                if (cov == 0) continue;
                const float l0 = static_cast<float>(w0 * inv), l1 = static_cast<float>(w1 * inv),
                            l2 = 1.f - l0 - l1;
                MeshVertex at;
                at.position = {static_cast<float>(px), static_cast<float>(py)};
                at.texel = v[0]->texel * l0 + v[1]->texel * l1 + v[2]->texel * l2;
                at.color = v[0]->color * l0 + v[1]->color * l1 + v[2]->color * l2;
                Rgbaf col;
                if (mesh.fragment) {
                    for (size_t k = 0; k < MeshVertex::kVaryings; ++k)
                        at.varyings[k] =
                            v[0]->varyings[k] * l0 + v[1]->varyings[k] * l1 + v[2]->varyings[k] * l2;
                    col = mesh.fragment->shade(s, at) * at.color;
                } else {
                    col = s.sample(at.texel.x, at.texel.y) * at.color;
                }
                uint8_t* out = row + static_cast<size_t>(x) * 4;
                if (stencil) {
                    if (paint.stencilThreshold >= 1 || col.a > paint.stencilThreshold)
                        out[3] = std::max(out[3], cov);
                    continue;
                }
                if (paint.additive) col.a = 0;
                blendPixel(out, col, cov, paint.grey);
            }
        }
    }
}

}  // namespace eng
