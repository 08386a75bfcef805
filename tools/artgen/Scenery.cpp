#include "tools/artgen/Scenery.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/config/StageCfg.h"
#include "game/core/Define.h"
#include "game/ui/PicRules.h"
#include "tools/artgen/Pictures.h"
#include "tools/artgen/Plan.h"

namespace artgen {

namespace scn {

using eng::Vec2;

float cw(const Canvas& c) {
    return static_cast<float>(c.width());
}
float ch(const Canvas& c) {
    return static_cast<float>(c.height());
}

Rgba hex(uint32_t rgb, uint8_t a = 255) {
    return Rgba{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                a};
}

// A small generator of the variations within one picture, seeded by its name.
struct Dice {
    uint32_t s;
    explicit Dice(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float unit() { return static_cast<float>(next() % 10000) / 10000.f; }
    float range(float a, float b) { return a + (b - a) * unit(); }
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint32_t>(n)) : 0; }
    bool chance(float p) { return unit() < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(below(static_cast<int>(v.size())))];
    }
};

Shape rect(float x, float y, float w, float h) {
    return roundBox(x, y, w, h, 0);
}

float segmentDist(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab{b.x - a.x, b.y - a.y};
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.f, 1.f);
    return std::hypot(p.x - (a.x + ab.x * t), p.y - (a.y + ab.y * t));
}

float pathDist(Vec2 p, const std::vector<Vec2>& path) {
    if (path.size() == 1) return std::hypot(p.x - path[0].x, p.y - path[0].y);
    float d = 1e9f;
    for (size_t i = 1; i < path.size(); ++i) d = std::min(d, segmentDist(p, path[i - 1], path[i]));
    return d;
}

// The least distance from the path over a grid of points of the rectangle.
float rectPathDist(float x, float y, float w, float h, const std::vector<Vec2>& path) {
    float d = 1e9f;
    const int nx = std::max(2, static_cast<int>(w / 8)), ny = std::max(2, static_cast<int>(h / 8));
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j)
            d = std::min(d, pathDist({x + w * static_cast<float>(i) / static_cast<float>(nx),
                                      y + h * static_cast<float>(j) / static_cast<float>(ny)},
                                     path));
    return d;
}

// A soft pool of light or shade: full at the centre, nothing at `r`.
void pool(Canvas& c, float x, float y, float rx, float ry, Rgba col) {
    Shape e = ellipse(x, y, rx, ry);
    c.radial(e, x, y, std::max(rx, ry), col, col.withAlpha(0));
}

void darken(Canvas& c, uint8_t alpha) {
    c.fill(everything(c.width(), c.height()), Rgba{8, 10, 16, alpha});
}

// Darker towards the edges, so what stands in the middle reads first.
void vignette(Canvas& c, uint8_t alpha) {
    Shape all = everything(c.width(), c.height());
    c.radial(all, cw(c) / 2, ch(c) / 2, std::hypot(cw(c), ch(c)) * 0.55f, Rgba{6, 8, 12, 0},
             Rgba{6, 8, 12, alpha});
}

// Paving: a faint grid of slabs over the shape.
void slabs(Canvas& c, const Shape& s, float size, Rgba line) {
    c.stripes(s, size, 1.5f, 0, line);
    c.stripes(s, size, 1.5f, std::numbers::pi_v<float> / 2, line);
}

void speckle(Canvas& c, const Shape& area, Dice& dice, int count, Rgba col, float r) {
    const eng::IRect b = area.bounds;
    for (int i = 0; i < count; ++i) {
        const float x = dice.range(static_cast<float>(b.x0), static_cast<float>(b.x1));
        const float y = dice.range(static_cast<float>(b.y0), static_cast<float>(b.y1));
        if (area.dist(x, y) > 0) continue;
        c.fill(circle(x, y, r * dice.range(0.6f, 1.3f)), col);
    }
}

// ---- Things seen from above ------------------------------------------------------------------------------

struct Roofs {
    std::vector<Rgba> roofs;
    Rgba wall, window, lit;
};

// A building seen from above and a little from the south: its roof, the front wall below it with its
// windows, and the shadow it throws to the lower right.
void building(Canvas& c, float x, float y, float w, float h, const Roofs& look, Dice& dice, bool neon = false,
              Rgba neonColor = {}) {
    const float front = std::clamp(h * 0.26f, 10.f, 34.f);
    const float roofH = h - front;
    const Rgba roof = dice.pick(look.roofs);
    c.fill(roundBox(x + 6, y + 8, w, h, 3), Rgba{0, 0, 0, 70});
    Shape wall = rect(x, y + roofH, w, front);
    c.vertical(wall, look.wall.shade(0.1f), look.wall.shade(-0.25f));
    // Windows in one or two rows along the front, some lit.
    const int cols = std::max(2, static_cast<int>(w / 18));
    const int rows = front > 22 ? 2 : 1;
    const float gw = w / static_cast<float>(cols);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            const bool on = dice.chance(0.45f);
            c.fill(rect(x + gw * static_cast<float>(k) + gw * 0.28f,
                        y + roofH + 4 + static_cast<float>(r) * (front - 6) / static_cast<float>(rows),
                        gw * 0.44f, (front - 8) / static_cast<float>(rows) - 2),
                   on ? look.lit : look.window);
        }
    if (dice.chance(0.5f))
        c.fill(rect(x + w * dice.range(0.2f, 0.7f), y + h - front * 0.7f, std::max(8.f, w * 0.12f),
                    front * 0.7f),
               look.wall.shade(-0.55f));
    Shape top = rect(x, y, w, roofH);
    c.vertical(top, roof.shade(0.12f), roof.shade(-0.12f));
    c.fill(top.ring(3), roof.shade(0.3f));
    c.fill(rect(x, y + roofH - 2, w, 2), roof.shade(-0.45f));
    // What stands on the roof: air units, a water tank, a skylight.
    const int units = dice.below(3);
    for (int i = 0; i < units; ++i) {
        const float uw = dice.range(10, 18), uh = dice.range(8, 13);
        const float ux = dice.range(x + 6, std::max(x + 7, x + w - uw - 6));
        const float uy = dice.range(y + 6, std::max(y + 7, y + roofH - uh - 6));
        c.fill(roundBox(ux + 2, uy + 3, uw, uh, 2), Rgba{0, 0, 0, 60});
        c.vertical(roundBox(ux, uy, uw, uh, 2), hex(0xb8bcc2), hex(0x80858c));
        c.fill(circle(ux + uw / 2, uy + uh / 2, uh * 0.3f), hex(0x5a5f66));
    }
    if (w > 60 && roofH > 44 && dice.chance(0.35f)) {
        const float r = std::min(w, roofH) * 0.14f;
        const float tx = x + w * dice.range(0.3f, 0.7f), ty = y + roofH * dice.range(0.35f, 0.6f);
        c.fill(circle(tx + 3, ty + 4, r), Rgba{0, 0, 0, 70});
        c.radial(circle(tx, ty, r), tx - r * 0.3f, ty - r * 0.3f, r * 1.2f, hex(0xa07a52), hex(0x5e4530));
        c.fill(circle(tx, ty, r).ring(2), hex(0x3a2a1c));
    } else if (w > 50 && dice.chance(0.4f)) {
        c.fill(rect(x + w * 0.25f, y + roofH * 0.3f, w * 0.3f, roofH * 0.22f), hex(0x9fc2d8, 200));
    }
    if (neon) {
        Shape strip = rect(x + 4, y + roofH + 1, w - 8, 3);
        c.glow(strip, 8, neonColor.withAlpha(110));
        c.fill(strip, neonColor.shade(0.4f));
    }
}

// A long warehouse roof with its ribs, or a shipping container.
void shed(Canvas& c, float x, float y, float w, float h, Rgba roof, bool ribs) {
    c.fill(roundBox(x + 6, y + 7, w, h, 2), Rgba{0, 0, 0, 70});
    Shape top = roundBox(x, y, w, h, 2);
    c.vertical(top, roof.shade(0.1f), roof.shade(-0.2f));
    if (ribs) c.stripes(top, 9, 2, w > h ? std::numbers::pi_v<float> / 2 : 0, roof.shade(-0.35f));
    c.fill(top.ring(2), roof.shade(-0.4f));
}

void tree(Canvas& c, float x, float y, float r, Rgba leaf) {
    c.fill(ellipse(x + r * 0.35f, y + r * 0.45f, r * 1.05f, r * 0.8f), Rgba{0, 0, 0, 70});
    Shape crown = circle(x, y, r) | circle(x - r * 0.45f, y + r * 0.2f, r * 0.7f) |
                  circle(x + r * 0.4f, y + r * 0.25f, r * 0.72f);
    c.fill(crown.grow(1.2f), leaf.shade(-0.5f));
    c.radial(crown, x - r * 0.35f, y - r * 0.4f, r * 1.6f, leaf.shade(0.3f), leaf.shade(-0.3f));
}

void lamp(Canvas& c, float x, float y, Rgba light) {
    pool(c, x, y, 30, 24, light.withAlpha(80));
    c.fill(circle(x, y, 3.2f), hex(0x2a2c30));
    c.fill(circle(x, y, 1.8f), light);
}

void car(Canvas& c, float x, float y, float len, bool along, Rgba body) {
    const float w = len * 0.48f;
    const float bw = along ? len : w, bh = along ? w : len;
    c.fill(roundBox(x - bw / 2 + 3, y - bh / 2 + 4, bw, bh, w * 0.35f), Rgba{0, 0, 0, 90});
    Shape shell = roundBox(x - bw / 2, y - bh / 2, bw, bh, w * 0.35f);
    c.fill(shell.grow(1.2f), hex(0x16181d));
    c.vertical(shell, body.shade(0.3f), body.shade(-0.25f));
    // The roof between the two windscreens.
    const float rw = along ? len * 0.42f : w * 0.78f, rh = along ? w * 0.78f : len * 0.42f;
    c.fill(roundBox(x - rw / 2, y - rh / 2, rw, rh, w * 0.2f), hex(0x9ccbe6));
    c.fill(roundBox(x - rw / 2 + 2, y - rh / 2 + 2, rw - 4, rh - 4, w * 0.15f), body.shade(0.15f));
}

// A road along the points: kerb, asphalt and the dashed middle line.
void road(Canvas& c, const std::vector<Vec2>& pts, float width, Rgba kerb, Rgba asphalt, Rgba line) {
    if (pts.size() < 2) return;
    Shape kerbs = capsule(pts[0], pts[1], width + 10);
    Shape tar = capsule(pts[0], pts[1], width);
    for (size_t i = 2; i < pts.size(); ++i) {
        kerbs = kerbs | capsule(pts[i - 1], pts[i], width + 10);
        tar = tar | capsule(pts[i - 1], pts[i], width);
    }
    c.fill(kerbs.grow(3), Rgba{0, 0, 0, 60});
    c.fill(kerbs, kerb);
    c.fill(tar, asphalt);
    c.stripes(tar, 7, 1, 0.6f, asphalt.shade(0.06f));
    for (size_t i = 1; i < pts.size(); ++i) {
        const Vec2 a = pts[i - 1], b = pts[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len < 1) continue;
        const Vec2 d{(b.x - a.x) / len, (b.y - a.y) / len};
        for (float t = width * 0.7f; t + 14 < len - width * 0.7f; t += 34)
            c.fill(
                capsule({a.x + d.x * t, a.y + d.y * t}, {a.x + d.x * (t + 14), a.y + d.y * (t + 14)}, 3.5f),
                line);
    }
}

// ---- Districts -------------------------------------------------------------------------------------------

struct District {
    Rgba ground, pavement, asphalt, kerb, line, leaf, light, water;
    Roofs roofs;
    std::vector<Rgba> accents;  // neon, awnings, containers
    int kind;                   // 0 downtown, 1 neon night, 2 harbour, 3 old market, 4 works
};

District districtOf(int64_t pic2) {
    const int64_t k = pic2 >= zq::kFirstDistrictPic ? (pic2 - zq::kFirstDistrictPic) % 5 : 0;
    switch (k) {
        case 1:
            return {hex(0x262b3d),
                    hex(0x30374c),
                    hex(0x1d2030),
                    hex(0x4a5270),
                    hex(0x74d8f0),
                    hex(0x2b5c54),
                    hex(0x9fdcff),
                    hex(0x18304a),
                    {{hex(0x3a3f66), hex(0x4a3a66), hex(0x2f4d5e), hex(0x553a52)},
                     hex(0x262a40),
                     hex(0x1a1d2c),
                     hex(0xbfe8ff)},
                    {hex(0xff4fb8), hex(0x3fe0ff), hex(0xb06bff)},
                    1};
        case 2:
            return {hex(0x4c5553),
                    hex(0x5a6260),
                    hex(0x363c40),
                    hex(0x7c8684),
                    hex(0xf0e2ae),
                    hex(0x3c6a4a),
                    hex(0xffe2a0),
                    hex(0x2a5a78),
                    {{hex(0x4f6a7a), hex(0x7a5a3a), hex(0x5f6f5f), hex(0x8a7a5a)},
                     hex(0x3e4648),
                     hex(0x2a3034),
                     hex(0xffd98a)},
                    {hex(0xc8553d), hex(0x3f7cc7), hex(0x2fa66a), hex(0xd9a030)},
                    2};
        case 3:
            return {hex(0x6c5e4c),
                    hex(0x7c6c56),
                    hex(0x48423d),
                    hex(0xa8957a),
                    hex(0xf2e2b2),
                    hex(0x4a7a3a),
                    hex(0xffd27a),
                    hex(0x2a5a78),
                    {{hex(0xa0553a), hex(0xb07a4a), hex(0x8a5a3f), hex(0xc0894f)},
                     hex(0x6a4a36),
                     hex(0x3a2a20),
                     hex(0xffd98a)},
                    {hex(0xc8403a), hex(0x3a86e6), hex(0x2f9a57), hex(0xe0b040)},
                    3};
        case 4:
            return {hex(0x4c5052),
                    hex(0x585c5f),
                    hex(0x333639),
                    hex(0x777b7e),
                    hex(0xf2c33b),
                    hex(0x44603e),
                    hex(0xffc870),
                    hex(0x2a4a5a),
                    {{hex(0x5f6468), hex(0x6e6a5e), hex(0x4f5a5f), hex(0x7a6e5a)},
                     hex(0x404448),
                     hex(0x26292c),
                     hex(0xffc870)},
                    {hex(0xd98a1c), hex(0xb3343a), hex(0x5b6f80)},
                    4};
        default:
            return {hex(0x55504a),
                    hex(0x615b54),
                    hex(0x3a3c41),
                    hex(0x8b857a),
                    hex(0xe8d9a0),
                    hex(0x3f6b3a),
                    hex(0xffd98a),
                    hex(0x2a5a78),
                    {{hex(0x8a4b3c), hex(0x6e5a4a), hex(0x9c6b4a), hex(0x5d5a66)},
                     hex(0x5a4a40),
                     hex(0x2c2a30),
                     hex(0xffd98a)},
                    {hex(0xc8553d), hex(0x3f7cc7)},
                    0};
    }
}

// A lot beside the road: a building of the district's kind, or a yard with trees where it is small.
void lot(Canvas& c, float x, float y, float w, float h, const District& d, Dice& dice) {
    if (w < 34 || h < 30) {
        tree(c, x + w / 2, y + h / 2, std::min(w, h) * 0.36f, d.leaf);
        return;
    }
    switch (d.kind) {
        case 2:
            if (dice.chance(0.5f)) {
                // Stacked containers.
                const bool wide = w >= h;
                const float cl = (wide ? w : h) / 2 - 3, cs = std::min(wide ? h : w, 30.f);
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < std::max(1, static_cast<int>((wide ? h : w) / (cs + 4))); ++j) {
                        const float ox = wide ? x + static_cast<float>(i) * (cl + 6)
                                              : x + static_cast<float>(j) * (cs + 4);
                        const float oy = wide ? y + static_cast<float>(j) * (cs + 4)
                                              : y + static_cast<float>(i) * (cl + 6);
                        shed(c, ox, oy, wide ? cl : cs, wide ? cs : cl,
                             dice.pick(d.accents).mix(d.ground, 0.2f), true);
                    }
                return;
            }
            shed(c, x, y, w, h, dice.pick(d.roofs.roofs), true);
            return;
        case 4:
            if (dice.chance(0.55f)) {
                shed(c, x, y, w, h, dice.pick(d.roofs.roofs), true);
                if (dice.chance(0.5f)) {
                    const float r = std::min(w, h) * 0.12f;
                    const float sx = x + w * 0.8f, sy = y + h * 0.3f;
                    c.fill(circle(sx + 4, sy + 5, r), Rgba{0, 0, 0, 80});
                    c.radial(circle(sx, sy, r), sx - r * 0.3f, sy - r * 0.3f, r * 1.3f, hex(0x9a6a4a),
                             hex(0x4a2f22));
                    c.fill(circle(sx, sy, r * 0.55f), hex(0x1a1a1c));
                }
                return;
            }
            break;
        case 3:
            if (dice.chance(0.35f)) {
                // Market stalls with striped awnings.
                c.fill(rect(x, y, w, h), d.pavement.shade(0.06f));
                const int n = std::max(1, static_cast<int>(w / 34));
                for (int i = 0; i < n; ++i) {
                    const float sw = w / static_cast<float>(n) - 6,
                                sx = x + 3 + static_cast<float>(i) * (sw + 6);
                    const float sh = std::min(h * 0.6f, 34.f);
                    const Rgba a = dice.pick(d.accents);
                    Shape awn = roundBox(sx, y + 4, sw, sh, 3);
                    c.fill(roundBox(sx + 3, y + 8, sw, sh, 3), Rgba{0, 0, 0, 70});
                    c.fill(awn, a);
                    c.stripes(awn, 10, 5, std::numbers::pi_v<float> / 2, Rgba{250, 244, 230, 200});
                    c.fill(awn.ring(1.5f), a.shade(-0.45f));
                    if (h > 50) c.fill(roundBox(sx + 2, y + sh + 10, sw - 4, 8, 3), hex(0x8a6a44));
                }
                return;
            }
            break;
        default:
            break;
    }
    const bool neon = d.kind == 1 && dice.chance(0.7f);
    building(c, x, y, w, h, d.roofs, dice, neon, neon ? dice.pick(d.accents) : Rgba{});
}

// The district map of `mapId`: the ground, the road from stage to stage through the nodes' places (given in
// the picture's pixels, in the nodes' order), a stop at each, and blocks of buildings wherever the road
// leaves room.
void drawDistrictMap(Canvas& c, const District& d, const std::vector<Vec2>& nodes, uint32_t seed) {
    Dice dice(seed);
    Shape all = everything(c.width(), c.height());
    c.fill(all, d.ground);
    slabs(c, all, 36, d.ground.shade(0.07f).withAlpha(90));
    speckle(c, all, dice, c.width() * c.height() / 900, d.ground.shade(-0.12f).withAlpha(120), 1.6f);

    // The rows of a winding road lie close together on the long maps: the road narrows with them.
    float gap = 1e9f;
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t j = i + 2; j < nodes.size(); ++j)
            gap = std::min(gap, pathDist(nodes[j], {nodes[i], nodes[std::min(i + 1, nodes.size() - 1)]}));
    const float width = std::clamp(gap * 0.42f, 30.f, 58.f);
    const float clear = width / 2 + 12;

    // Lots on a jittered grid; a lot the road runs through falls back to its quarters, then to a tree.
    const float cell = 104;
    for (float y0 = -cell * 0.3f; y0 < ch(c); y0 += cell)
        for (float x0 = -cell * 0.3f; x0 < cw(c); x0 += cell) {
            const float x = x0 + dice.range(4, 12), y = y0 + dice.range(4, 12);
            const float w = cell - dice.range(14, 28), h = cell - dice.range(14, 26);
            if (rectPathDist(x, y, w, h, nodes) > clear) {
                lot(c, x, y, w, h, d, dice);
                continue;
            }
            for (int q = 0; q < 4; ++q) {
                const float qx = x + static_cast<float>(q % 2) * w / 2,
                            qy = y + static_cast<float>(q / 2) * h / 2;
                const float qw = w / 2 - 4, qh = h / 2 - 4;
                if (rectPathDist(qx, qy, qw, qh, nodes) > clear)
                    lot(c, qx, qy, qw, qh, d, dice);
                else if (pathDist({qx + qw / 2, qy + qh / 2}, nodes) > width / 2 + 20 && dice.chance(0.5f))
                    tree(c, qx + qw / 2, qy + qh / 2, 11, d.leaf);
            }
        }

    road(c, nodes, width, d.kerb, d.asphalt, d.line.withAlpha(200));
    // Parked cars and lamps along the road's sides.
    for (size_t i = 1; i < nodes.size(); ++i) {
        const Vec2 a = nodes[i - 1], b = nodes[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len < width * 2) continue;
        const Vec2 u{(b.x - a.x) / len, (b.y - a.y) / len}, n{-u.y, u.x};
        for (float t = width; t < len - width; t += 70) {
            const float side = (static_cast<int>(t / 70) % 2) ? 1.f : -1.f;
            const Vec2 p{a.x + u.x * t + n.x * side * (width / 2 + 8),
                         a.y + u.y * t + n.y * side * (width / 2 + 8)};
            lamp(c, p.x, p.y, d.light);
        }
        if (dice.chance(0.6f)) {
            const float t = dice.range(width * 1.2f, len - width * 1.2f);
            const Vec2 p{a.x + u.x * t + n.x * width * 0.3f, a.y + u.y * t + n.y * width * 0.3f};
            car(c, p.x, p.y, width * 0.5f, std::fabs(u.x) > std::fabs(u.y), dice.pick(d.accents));
        }
    }
    // The stops: a paved circle under every stage node.
    for (const Vec2& p : nodes) {
        Shape stop = circle(p.x, p.y, width * 0.78f);
        c.fill(stop.grow(3), d.kerb.shade(-0.2f));
        c.fill(stop, d.pavement.shade(0.12f));
        slabs(c, stop, 12, d.pavement.shade(-0.15f).withAlpha(120));
        c.fill(circle(p.x, p.y, width * 0.78f).ring(3), d.kerb.shade(0.25f));
    }
}

// The foreground under the map's controls: the near kerb and pavement of the district, a bench, bins and a
// lamp, darkest at the bottom where the buttons stand.
void drawDistrictFront(Canvas& c, const District& d, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    Shape all = everything(c.width(), c.height());
    c.fill(all, d.pavement);
    slabs(c, rect(0, 70, W, H - 70), 30, d.pavement.shade(-0.15f).withAlpha(150));
    c.fill(rect(0, 0, W, 58), d.asphalt);
    c.stripes(rect(0, 0, W, 58), 7, 1, 0.6f, d.asphalt.shade(0.06f));
    for (float x = 20; x < W; x += 60) c.fill(roundBox(x, 20, 28, 5, 2), d.line.withAlpha(170));
    c.fill(rect(0, 58, W, 12), d.kerb);
    c.fill(rect(0, 68, W, 3), Rgba{0, 0, 0, 70});
    // A crossing at the left.
    for (float x = 40; x < 150; x += 20) c.fill(rect(x, 4, 11, 50), Rgba{235, 230, 215, 150});
    // Planters with trees, a bench and bins along the kerb.
    for (float x = 90; x < W; x += 210) {
        c.fill(roundBox(x - 26, 92, 52, 40, 4), d.kerb.shade(-0.3f));
        tree(c, x, 106, 24, d.leaf);
    }
    c.fill(roundBox(452, 98, 96, 22, 4), hex(0x3a2c22));
    c.stripes(roundBox(452, 98, 96, 22, 4), 8, 3, std::numbers::pi_v<float> / 2, hex(0x7a5a3c));
    for (float x : {190.f, 600.f}) {
        c.fill(circle(x + 2, 112, 11), Rgba{0, 0, 0, 80});
        c.radial(circle(x, 110, 11), x - 3, 106, 14, hex(0x6a7078), hex(0x30343a));
    }
    lamp(c, 320, 90, d.light);
    lamp(c, 680, 90, d.light);
    // The near block's roofs along the bottom, under a deep shade.
    for (float x = -20; x < W; x += dice.range(110, 150)) {
        const float w = dice.range(90, 130);
        building(c, x, H - 120 + dice.range(0, 20), w, 150, d.roofs, dice, d.kind == 1, dice.pick(d.accents));
    }
    c.vertical(rect(0, 60, W, H - 60), Rgba{6, 8, 12, 40}, Rgba{6, 8, 12, 200});
}

// ---- Fights ----------------------------------------------------------------------------------------------

// The street of a district seen from above: a crossroads in the middle band where the two sides meet,
// pavements where they stand, roofs along the edges.
void drawStreetFight(Canvas& c, const District& d, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    Shape all = everything(c.width(), c.height());
    c.fill(all, d.pavement);
    slabs(c, all, 40, d.pavement.shade(-0.12f).withAlpha(140));
    speckle(c, all, dice, 900, d.pavement.shade(-0.18f).withAlpha(110), 1.4f);
    // The cross street and the avenue.
    const float top = H * 0.43f, bot = H * 0.6f;
    Shape cross = rect(0, top, W, bot - top);
    Shape avenue = rect(W * 0.5f - 70, 0, 140, H);
    c.fill(rect(0, top - 8, W, bot - top + 16), d.kerb);
    c.fill(rect(W * 0.5f - 78, 0, 156, H), d.kerb);
    c.fill(cross | avenue, d.asphalt);
    c.stripes(cross | avenue, 7, 1, 0.6f, d.asphalt.shade(0.05f));
    for (float x = 10; x < W; x += 58)
        if (x < W * 0.5f - 90 || x > W * 0.5f + 70)
            c.fill(roundBox(x, (top + bot) / 2 - 3, 30, 6, 2), d.line.withAlpha(180));
    for (float y = 10; y < H; y += 58)
        if (y < top - 40 || y > bot + 20) c.fill(roundBox(W * 0.5f - 3, y, 6, 30, 2), d.line.withAlpha(180));
    // Crossings round the junction.
    for (float x = W * 0.5f - 64; x < W * 0.5f + 60; x += 18) {
        c.fill(rect(x, top - 46, 10, 38), Rgba{236, 232, 220, 150});
        c.fill(rect(x, bot + 8, 10, 38), Rgba{236, 232, 220, 150});
    }
    for (float y = top + 8; y < bot - 8; y += 18) {
        c.fill(rect(W * 0.5f - 126, y, 38, 10), Rgba{236, 232, 220, 150});
        c.fill(rect(W * 0.5f + 88, y, 38, 10), Rgba{236, 232, 220, 150});
    }
    c.fill(circle(W * 0.72f, (top + bot) / 2 + 30, 14), hex(0x2a2c30));
    c.fill(circle(W * 0.72f, (top + bot) / 2 + 30, 14).ring(2), hex(0x5a5e64));
    // Roofs of the blocks at the corners, kept to the edges where no card stands.
    for (float y = -30; y < H; y += dice.range(120, 160)) {
        if (y > top - 150 && y < bot + 10) continue;
        building(c, -40, y, dice.range(100, 120), dice.range(100, 130), d.roofs, dice, d.kind == 1,
                 dice.pick(d.accents));
        building(c, W - dice.range(60, 80), y + dice.range(0, 30), 120, dice.range(100, 130), d.roofs, dice,
                 d.kind == 1, dice.pick(d.accents));
    }
    // Trees, lamps and parked cars along the kerbs.
    for (float y = 60; y < H; y += 190) {
        if (y > top - 60 && y < bot + 60) continue;
        tree(c, W * 0.5f - 112, y, 22, d.leaf);
        tree(c, W * 0.5f + 112, y + 70, 22, d.leaf);
    }
    for (float x : {90.f, 260.f, 470.f, 640.f}) {
        lamp(c, x, top - 14, d.light);
        lamp(c, x + 40, bot + 14, d.light);
    }
    car(c, 150, top + 20, 58, true, d.accents.front());
    car(c, W * 0.5f + 40, H * 0.88f, 58, false, d.accents.back());
    if (d.kind == 2) {
        // The quay: water along the left edge with a pier.
        c.fill(rect(0, 0, 70, top - 10), d.water);
        c.stripes(rect(0, 0, 70, top - 10), 14, 2, 0.2f, d.water.shade(0.2f).withAlpha(120));
        c.fill(rect(0, bot + 10, 70, H - bot), d.water);
        c.stripes(rect(0, bot + 10, 70, H - bot), 14, 2, 0.2f, d.water.shade(0.2f).withAlpha(120));
    }
    darken(c, 60);
    vignette(c, 170);
}

// The arena: a ring under spotlights, the crowd in the dark around it.
void drawArenaFight(Canvas& c, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    Shape all = everything(c.width(), c.height());
    c.vertical(all, hex(0x1a1420), hex(0x120e18));
    // The crowd: rows of heads along the top and bottom, and the sides.
    for (int row = 0; row < 3; ++row)
        for (float x = 10 + static_cast<float>(row) * 14; x < W; x += 28) {
            const float k = static_cast<float>(row);
            for (float y : {30.f + k * 34, H - 30 - k * 34}) {
                const Rgba shirt = hex(0x3a2e48).mix(
                    dice.pick(std::vector<Rgba>{hex(0x6a3a3a), hex(0x3a4a6a), hex(0x4a5a3a)}), 0.35f);
                c.fill(ellipse(x, y + 9, 13, 9), shirt);
                c.fill(circle(x, y - 3, 8), hex(0x2a2228).mix(hex(0x8a6a58), dice.range(0.1f, 0.45f)));
            }
        }
    // The ring.
    const float rx = 60, ry = 150, rw = W - 120, rh = H - 300;
    c.fill(roundBox(rx - 18, ry - 18, rw + 36, rh + 36, 6), hex(0x2a2430));
    Shape mat = rect(rx, ry, rw, rh);
    c.vertical(mat, hex(0x4a5670), hex(0x343c52));
    c.fill(rect(rx + 30, ry + 30, rw - 60, rh - 60).ring(3), Rgba{255, 255, 255, 40});
    c.fill(circle(W / 2, H / 2, 120).ring(4), Rgba{255, 255, 255, 36});
    drawGlyph(c, "star", W / 2, H / 2, 120, Rgba{255, 255, 255, 26}, Rgba{0, 0, 0, 0});
    const Rgba ropes[] = {hex(0xd8403a), hex(0xf0f0f0), hex(0x3a6ad8)};
    for (int i = 0; i < 3; ++i) {
        const float o = -12.f + static_cast<float>(i) * 7;
        c.fill(rect(rx - o - 12, ry - o - 12, rw + 2 * (o + 12), rh + 2 * (o + 12)).ring(3), ropes[i]);
    }
    for (float x : {rx - 14, rx + rw + 14})
        for (float y : {ry - 14, ry + rh + 14}) {
            c.fill(circle(x, y, 14), hex(0x101014));
            c.radial(circle(x, y, 11), x - 3, y - 3, 14, hex(0xd0d4da), hex(0x6a6e76));
        }
    // Spotlights.
    pool(c, W * 0.5f, H * 0.3f, 300, 240, Rgba{255, 244, 214, 60});
    pool(c, W * 0.5f, H * 0.72f, 300, 240, Rgba{255, 244, 214, 60});
    vignette(c, 150);
}

// The tower's roof at night: tar and gravel within the parapet, a landing circle, the machinery in the
// corners, the lit city below beyond the edges.
void drawTowerFight(Canvas& c, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    Shape all = everything(c.width(), c.height());
    c.vertical(all, hex(0x101a2e), hex(0x0c1220));
    for (int i = 0; i < 260; ++i) {
        const float x = dice.range(0, W), y = dice.range(0, H);
        c.fill(rect(x, y, 3, 4), dice.chance(0.6f) ? hex(0xffd98a, 180) : hex(0x9fdcff, 150));
    }
    Shape roof = roundBox(44, 80, W - 88, H - 160, 8);
    c.fill(roof.grow(16), hex(0x5a5e66));
    c.fill(roof.grow(16).ring(4), hex(0x7a7e86));
    c.fill(roof, hex(0x3a3d44));
    speckle(c, roof, dice, 2600, hex(0x4e525a, 200), 1.5f);
    speckle(c, roof, dice, 1200, hex(0x2a2c32, 200), 1.3f);
    // The landing circle.
    const float cx = W / 2, cy = H / 2;
    c.fill(circle(cx, cy, 170), hex(0x2e3138));
    c.fill(circle(cx, cy, 170).ring(8), hex(0xf2c33b, 200));
    c.fill(circle(cx, cy, 140).ring(3), hex(0xf2f2f2, 90));
    c.fill(rect(cx - 60, cy - 10, 120, 20) | rect(cx - 10, cy - 60, 20, 120), hex(0xf2f2f2, 70));
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 6;
        lamp(c, cx + std::cos(a) * 186, cy + std::sin(a) * 186, hex(0xff6a4a));
    }
    // Machinery in the corners: air units, a water tank, a stairway hut.
    auto unit = [&](float x, float y) {
        c.fill(roundBox(x + 5, y + 6, 70, 50, 4), Rgba{0, 0, 0, 90});
        c.vertical(roundBox(x, y, 70, 50, 4), hex(0xa8acb4), hex(0x6a6e76));
        c.fill(circle(x + 35, y + 25, 17), hex(0x4a4e56));
        c.fill(circle(x + 35, y + 25, 17).ring(2), hex(0x2a2c32));
    };
    unit(70, 110);
    unit(W - 150, 1130);
    unit(80, 1110);
    c.fill(circle(W - 110, 170, 56), Rgba{0, 0, 0, 90});
    c.radial(circle(W - 116, 160, 52), W - 130, 146, 62, hex(0x9a7050), hex(0x4e3424));
    c.fill(circle(W - 116, 160, 52).ring(3), hex(0x2a1c12));
    for (float x = 70; x < W - 60; x += 90) lamp(c, x, 92, hex(0xffd98a));
    vignette(c, 160);
}

// The labyrinth: corridors between tall walls, lit along the way the runners take.
void drawMazeFight(Canvas& c, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    Shape all = everything(c.width(), c.height());
    c.fill(all, hex(0x1c2a2c));
    slabs(c, all, 48, hex(0x2a3c3e, 200));
    const float cell = 80;
    const Rgba wall = hex(0x3a3446), top = hex(0x5a4e6a);
    // Walls along the maze's grid, kept out of the middle band and the two sides' ground.
    for (float y = 0; y <= H; y += cell)
        for (float x = 0; x <= W; x += cell) {
            const bool middle = y > H * 0.36f && y < H * 0.66f;
            const bool fighters = (y > 150 && y < 430) || (y > 860 && y < 1120);
            const bool inner = x > 60 && x < W - 60;
            if ((middle || fighters) && inner) continue;
            if (dice.chance(0.55f)) {
                c.fill(rect(x - 8 + 5, y - 8 + 6, cell + 16, 16), Rgba{0, 0, 0, 90});
                c.fill(rect(x - 8, y - 8, cell + 16, 16), wall);
                c.fill(rect(x - 8, y - 8, cell + 16, 6), top);
            }
            if (dice.chance(0.5f)) {
                c.fill(rect(x - 8 + 5, y - 8 + 6, 16, cell + 16), Rgba{0, 0, 0, 90});
                c.fill(rect(x - 8, y - 8, 16, cell + 16), wall);
                c.fill(rect(x - 8, y - 8, 6, cell + 16), top);
            }
        }
    // Runes along the way, glowing.
    for (float y = 120; y < H; y += 160)
        for (float x : {W * 0.3f, W * 0.7f}) {
            pool(c, x, y, 46, 46, hex(0x5ae0c8, 60));
            drawGlyph(c, "maze", x, y, 30, hex(0x7ef0d8, 120), Rgba{0, 0, 0, 0});
        }
    pool(c, W / 2, H / 2, 320, 200, hex(0x5ae0c8, 40));
    vignette(c, 180);
}

// A hideout: a warehouse floor with painted lanes, crates stacked along the walls, lamps hanging over.
void drawHideoutFight(Canvas& c, uint32_t seed, bool mansion) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    Shape all = everything(c.width(), c.height());
    if (mansion) {
        c.fill(all, hex(0x3a3230));
        for (float y = 0; y < H; y += 60)
            for (float x = static_cast<float>(static_cast<int>(y / 60) % 2) * 60; x < W; x += 120)
                c.fill(rect(x, y, 60, 60), hex(0x4a403c));
        c.fill(rect(W * 0.5f - 150, 0, 300, H), hex(0x6a1e24, 210));
        c.fill(rect(W * 0.5f - 150, 0, 300, H).ring(10), hex(0xc9a15a, 160));
        for (float y = 40; y < H; y += 200)
            for (float x : {40.f, W - 40}) {
                c.fill(circle(x + 5, y + 6, 30), Rgba{0, 0, 0, 90});
                c.radial(circle(x, y, 28), x - 8, y - 8, 34, hex(0xe8e0d0), hex(0x9a9088));
            }
        pool(c, W / 2, H * 0.3f, 280, 200, hex(0xffe0a0, 60));
        pool(c, W / 2, H * 0.72f, 280, 200, hex(0xffe0a0, 60));
        vignette(c, 170);
        return;
    }
    c.fill(all, hex(0x4a4c50));
    speckle(c, all, dice, 1800, hex(0x3c3e42, 200), 2);
    slabs(c, all, 160, hex(0x3a3c40, 200));
    for (float x : {W * 0.2f, W * 0.8f}) c.fill(rect(x - 5, 0, 10, H), hex(0xe8c040, 150));
    Shape hazard = rect(0, H * 0.49f, W, 30);
    c.fill(hazard, hex(0xe8c040));
    c.stripes(hazard, 36, 18, 0.8f, hex(0x1a1a1c));
    auto crate = [&](float x, float y, float s) {
        c.fill(rect(x + 6, y + 7, s, s), Rgba{0, 0, 0, 100});
        c.vertical(rect(x, y, s, s), hex(0xa07a4a), hex(0x6a4e30));
        c.fill(rect(x, y, s, s).ring(4), hex(0x4a3420));
        c.fill(capsule({x + 4, y + 4}, {x + s - 4, y + s - 4}, 5), hex(0x5a4028));
    };
    for (float y = 20; y < H; y += dice.range(90, 130)) {
        crate(10, y, dice.range(60, 80));
        crate(W - 84, y + dice.range(0, 40), dice.range(60, 80));
    }
    for (float y : {H * 0.28f, H * 0.72f}) {
        pool(c, W / 2, y, 260, 190, hex(0xfff0c8, 70));
        c.fill(circle(W / 2, y, 6), hex(0xfff4d0));
    }
    vignette(c, 170);
}

// The plain stage of the fights with no place of their own: a training yard's mats.
void drawPlainFight(Canvas& c) {
    const float W = cw(c), H = ch(c);
    Shape all = everything(c.width(), c.height());
    c.fill(all, hex(0x2a2e34));
    for (float y = 80; y < H - 60; y += 140)
        for (float x = 60; x < W - 40; x += 150) {
            Shape mat = roundBox(x, y, 140, 130, 6);
            c.vertical(mat, hex(0x3e5a6e), hex(0x2e4456));
            c.fill(mat.ring(3), hex(0x5a7a8e));
        }
    c.fill(circle(W / 2, H / 2, 150).ring(6), hex(0xe8e8e8, 60));
    vignette(c, 170);
}

// ---- City ------------------------------------------------------------------------------------------------

constexpr int kCityStripWidth = 962;  // the map's strips, wider than the screen for the tilted view
constexpr float kBoulevard = 120;     // half the width of the boulevard down the middle
constexpr float kPlots = 420;         // the building plots reach this far from the middle

// A strip of the city map: the boulevard with its lanes, the pavements and plots on either side, the
// verges of grass and hedge that fill the tilted view's far corners; with `crossAt` (pixels from the
// top), the cross street the cars take.
void drawCityStrip(Canvas& c, uint32_t seed, float crossAt) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c), mid = W / 2;
    Shape all = everything(c.width(), c.height());
    c.fill(all, hex(0x3e5a3c));
    speckle(c, all, dice, c.width() * c.height() / 500, hex(0x4e6e48, 200), 2.5f);
    Shape plots = rect(mid - kPlots, 0, 2 * kPlots, H);
    c.fill(plots, hex(0x68645e));
    slabs(c, plots, 44, hex(0x5a5650, 200));
    c.fill(rect(mid - kPlots - 6, 0, 6, H) | rect(mid + kPlots, 0, 6, H), hex(0x8a857c));
    Shape walk = rect(mid - kBoulevard - 40, 0, 2 * kBoulevard + 80, H);
    c.fill(walk, hex(0x8a847a));
    slabs(c, walk, 26, hex(0x77726a, 220));
    Shape tar = rect(mid - kBoulevard, 0, 2 * kBoulevard, H);
    c.fill(rect(mid - kBoulevard - 6, 0, 2 * kBoulevard + 12, H), hex(0xa8a298));
    c.fill(tar, hex(0x3a3d42));
    c.stripes(tar, 7, 1, 0.6f, hex(0x42454a));
    for (float x : {mid - kBoulevard * 0.5f, mid + kBoulevard * 0.5f})
        for (float y = 10; y < H; y += 64) c.fill(roundBox(x - 3, y, 6, 32, 2), hex(0xe8e2d0, 170));
    c.fill(rect(mid - 4, 0, 3, H) | rect(mid + 1, 0, 3, H), hex(0xf2c33b, 190));
    // Trees and lamps along both pavements, lawns and parked cars on the plots.
    for (float y = 50; y < H; y += 150)
        for (float side : {-1.f, 1.f}) {
            tree(c, mid + side * (kBoulevard + 22), y, 17, hex(0x3f7a3a));
            lamp(c, mid + side * (kBoulevard + 14), y + 75, hex(0xffd98a));
            if (dice.chance(0.55f))
                c.fill(roundBox(mid + side * (kPlots - 70) - 40, y + dice.range(-20, 40), 80, 50, 10),
                       hex(0x4a7a44, 200));
        }
    // Hedges along the verges, broken by the decorations' places.
    for (float y = 0; y < H; y += 90) {
        for (float x : {mid - kPlots - 30, mid + kPlots + 30}) {
            c.fill(roundBox(x - 14, y + 8, 28, 70, 12), hex(0x2c4a2a));
            c.fill(roundBox(x - 11, y + 10, 22, 62, 10), hex(0x4a7a42));
        }
    }
    if (crossAt > 0) {
        const float top = crossAt - 58, h = 116;
        Shape road2 = rect(0, top, W, h);
        c.fill(rect(0, top - 8, W, h + 16), hex(0xa8a298));
        c.fill(road2, hex(0x34373c));
        c.stripes(road2, 7, 1, 0.6f, hex(0x3c3f44));
        for (float x = 8; x < W; x += 60)
            if (x < mid - kBoulevard - 60 || x > mid + kBoulevard + 40)
                c.fill(roundBox(x, crossAt - 3, 30, 6, 2), hex(0xe8e2d0, 190));
        for (float x = mid - kBoulevard + 8; x < mid + kBoulevard - 8; x += 22) {
            c.fill(rect(x, top - 44, 12, 36), hex(0xf0ece0, 170));
            c.fill(rect(x, top + h + 8, 12, 36), hex(0xf0ece0, 170));
        }
        for (float y = top + 10; y < top + h - 10; y += 22) {
            c.fill(rect(mid - kBoulevard - 50, y, 36, 12), hex(0xf0ece0, 170));
            c.fill(rect(mid + kBoulevard + 14, y, 36, 12), hex(0xf0ece0, 170));
        }
    }
}

// The kerbside things of the city's verges, upright like its buildings: trees, lamps, a kiosk, a bench.
void drawCityDecoration(Canvas& c, int64_t n) {
    const float W = cw(c), H = ch(c);
    c.fill(ellipse(W / 2, H - 8, W * 0.38f, 7), Rgba{0, 0, 0, 90});
    const Rgba ink = hex(0x16181d);
    switch (n % 4) {
        case 0:
        case 2: {
            c.fill(roundBox(W / 2 - 5, H * 0.55f, 10, H * 0.43f, 3), hex(0x5a4030));
            const Rgba leaf = n % 4 ? hex(0x4a8a3e) : hex(0x3a7a4a);
            Shape crown = circle(W / 2, H * 0.34f, W * 0.34f) | circle(W * 0.3f, H * 0.48f, W * 0.22f) |
                          circle(W * 0.7f, H * 0.48f, W * 0.22f);
            c.fill(crown.grow(1.5f), ink);
            c.radial(crown, W * 0.38f, H * 0.22f, W * 0.7f, leaf.shade(0.3f), leaf.shade(-0.35f));
            break;
        }
        case 1: {
            c.fill(roundBox(W / 2 - 3, H * 0.18f, 6, H * 0.8f, 2), hex(0x2a2e34));
            c.fill(roundBox(W / 2 - 16, H * 0.14f, 32, 8, 3), hex(0x2a2e34));
            pool(c, W / 2, H * 0.2f, W * 0.45f, W * 0.45f, hex(0xffd98a, 140));
            c.fill(circle(W / 2, H * 0.19f, 6), hex(0xfff0c0));
            break;
        }
        default: {
            Shape box = roundBox(W * 0.12f, H * 0.4f, W * 0.76f, H * 0.55f, 4);
            c.fill(box.grow(1.5f), ink);
            c.vertical(box, hex(0x3a7ab8), hex(0x28507a));
            Shape awning = roundBox(W * 0.06f, H * 0.32f, W * 0.88f, H * 0.12f, 3);
            c.fill(awning.grow(1.5f), ink);
            c.fill(awning, hex(0xd8403a));
            c.stripes(awning, 12, 6, std::numbers::pi_v<float> / 2, hex(0xf2f0e8));
            c.fill(roundBox(W * 0.22f, H * 0.5f, W * 0.56f, H * 0.18f, 2), hex(0xffe6a8));
            break;
        }
    }
}

// The hit area of a city building whose model is a rig: the rig's house exactly, so the faint hit area
// drawn beneath the model is hidden by it and a tap lands where the house shows. The picture is centred
// on the model's origin; the rig stands its house of 0.7 of its size on that origin.
void drawCityHitArea(Canvas& c, float rigW, float rigH) {
    const float hw = rigW * 0.7f, hh = rigH * 0.7f;
    const float x0 = cw(c) / 2 - hw / 2, y0 = ch(c) / 2 - hh;
    Shape house = roundBox(x0 + 2, y0 + hh * 0.25f, hw - 4, hh * 0.75f - 2, 4) |
                  polygon({{x0, y0 + hh * 0.28f}, {x0 + hw / 2, y0 + 2}, {x0 + hw, y0 + hh * 0.28f}});
    c.fill(house, hex(0x20242c));
}

// ---- Figures ---------------------------------------------------------------------------------------------

// A hero standing full length in the look of its rig and cards, the soles at (cx, soleY), `scale` pixels a
// figure unit. Each part is drawn on a canvas of its own and laid where the standing pose puts it.
void standingFigure(Canvas& c, const Palette& pal, const HeroLook& hero, float cx, float soleY, float scale) {
    constexpr float kSole = 252;
    const float ox = cx - 50 * scale, oy = soleY - kSole * scale;
    const PartBox torso = heroPartBox(pal, hero, HeroPart::Torso);
    const float sw = (torso.w - 6) / 2;
    struct Place {
        HeroPart part;
        float jx, jy;  // the joint the part hangs from, figure units; none for the head and torso
        bool jointed;
    };
    const Place order[] = {
        {HeroPart::BackLeg, 50 - 9, 150, true},
        {HeroPart::BackArm, 50 - (sw - 6), 66, true},
        {HeroPart::FrontLeg, 50 + 9, 150, true},
        {HeroPart::Torso, 0, 0, false},
        {HeroPart::Head, 0, 0, false},
        {HeroPart::FrontArm, 50 + (sw - 6), 66, true},
        {HeroPart::Prop, 50 + (sw - 6), 66 + 66, true},
    };
    c.fill(ellipse(cx, soleY, 62 * scale, 12 * scale), Rgba{0, 0, 0, 110});
    for (const Place& p : order) {
        const PartBox b = heroPartBox(pal, hero, p.part);
        const int w = static_cast<int>(std::ceil(b.w * scale)), h = static_cast<int>(std::ceil(b.h * scale));
        if (w <= 0 || h <= 0) continue;
        Canvas part(w, h, nullptr);
        drawHeroPart(part, pal, hero, p.part, scale);
        const float x = p.jointed ? p.jx + b.x : b.x, y = p.jointed ? p.jy + b.y : b.y;
        c.picture(part.image(), ox + x * scale, oy + y * scale, static_cast<float>(w), static_cast<float>(h));
    }
}

// A figure in shadow, lit only along its edge: someone not yet known. The standing figure drawn dark over
// a copy of itself in the light's colour, a little up and to the left.
void silhouette(Canvas& c, const Palette& pal, const HeroLook& who, float cx, float soleY, float scale,
                Rgba rim) {
    const int w = static_cast<int>(std::ceil(150 * scale)), h = static_cast<int>(std::ceil(270 * scale));
    Canvas figure(w, h, nullptr);
    standingFigure(figure, pal, who, static_cast<float>(w) / 2, static_cast<float>(h) - 12 * scale, scale);
    const float x = cx - static_cast<float>(w) / 2, y = soleY - static_cast<float>(h) + 12 * scale;
    c.picture(figure.image(), x - 3, y - 3, static_cast<float>(w), static_cast<float>(h), rim);
    c.picture(figure.image(), x, y, static_cast<float>(w), static_cast<float>(h), Rgba{14, 15, 20, 255});
}

// A cone of light from above onto a floor spot.
void spotlight(Canvas& c, float topX, float topW, float floorX, float floorY, float floorW, Rgba light) {
    Shape cone = polygon({{topX - topW / 2, 0},
                          {topX + topW / 2, 0},
                          {floorX + floorW / 2, floorY},
                          {floorX - floorW / 2, floorY}});
    c.vertical(cone, light.withAlpha(70), light.withAlpha(20));
    pool(c, floorX, floorY, floorW * 0.6f, floorW * 0.16f, light.withAlpha(120));
}

// ---- Summons ---------------------------------------------------------------------------------------------

// A pool's room: the wall in its colour, a pedestal under a spotlight where the figure stands (the camp
// pools' featured hero stands there on a picture of its own), the pool's sign faint on the wall.
void drawSummonRoom(Canvas& c, const Palette& pal, Rgba tone, std::string_view glyph, int figures,
                    uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    Shape all = everything(c.width(), c.height());
    c.vertical(all, tone.mix(hex(0x0a0b10), 0.55f), tone.mix(hex(0x0a0b10), 0.85f));
    // Curtains along the wall.
    c.stripes(rect(0, 0, W, H * 0.72f), 46, 20, std::numbers::pi_v<float> / 2,
              tone.shade(0.2f).withAlpha(22));
    if (!glyph.empty())
        drawGlyph(c, glyph, W / 2, H * 0.2f, 300, tone.shade(0.35f).withAlpha(46), Rgba{0, 0, 0, 0});
    // The floor and the pedestal the figure stands on (its soles near y 0.66 of the page).
    c.vertical(rect(0, H * 0.7f, W, H * 0.3f), tone.mix(hex(0x0a0b10), 0.7f), hex(0x08090c));
    const float floorY = H * 0.67f;
    spotlight(c, W / 2, 140, W / 2, floorY, 420, tone.shade(0.6f));
    Shape plinth = ellipse(W / 2, floorY, 200, 44);
    c.fill(ellipse(W / 2, floorY + 18, 206, 46), hex(0x06070a, 220));
    c.vertical(plinth, tone.shade(0.1f), tone.shade(-0.5f));
    c.fill(plinth.ring(4), tone.shade(0.55f).withAlpha(200));
    c.fill(ellipse(W / 2, floorY - 4, 160, 30).ring(2), tone.shade(0.7f).withAlpha(120));
    // Motes in the light.
    for (int i = 0; i < 60; ++i) {
        const float y = dice.range(0, floorY), spread = 70 + y / floorY * 140;
        c.fill(circle(W / 2 + dice.range(-spread, spread), y, dice.range(1, 2.6f)), Rgba{255, 255, 255, 60});
    }
    const Rgba rim = tone.shade(0.6f);
    if (figures == 1) silhouette(c, pal, HeroLook{"", 0, 4, seed}, W / 2, floorY, 1.75f, rim);
    if (figures == 2) {
        silhouette(c, pal, HeroLook{"", 0, 1, seed}, W / 2 - 90, floorY - 4, 1.6f, rim);
        silhouette(c, pal, HeroLook{"", 0, 8, seed ^ 0x77u}, W / 2 + 90, floorY + 2, 1.65f, rim);
    }
    vignette(c, 160);
}

// ---- Story -----------------------------------------------------------------------------------------------

// The foot of a story picture, where the screen prints the line: shaded so the words read over it.
void captionShade(Canvas& c) {
    c.vertical(rect(0, ch(c) * 0.76f, cw(c), ch(c) * 0.24f), Rgba{6, 7, 10, 0}, Rgba{6, 7, 10, 220});
}

void skyline(Canvas& c, float baseY, float maxH, Rgba body, Rgba lit, Dice& dice, float litShare) {
    const float W = cw(c);
    for (float x = -20; x < W + 20;) {
        const float w = dice.range(40, 110), h = dice.range(maxH * 0.35f, maxH);
        Shape tower = rect(x, baseY - h, w, h + 2);
        c.fill(tower, body);
        if (dice.chance(0.3f)) c.fill(rect(x + w * 0.4f, baseY - h - 30, 3, 30), body);
        for (float wy = baseY - h + 10; wy < baseY - 8; wy += 14)
            for (float wx = x + 6; wx < x + w - 8; wx += 12)
                if (dice.chance(litShare)) c.fill(rect(wx, wy, 6, 7), lit);
        x += w + dice.range(-10, 8);
    }
}

// Line 1: the city at night, lit from within.
void drawStoryCity(Canvas& c, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    c.vertical(everything(c.width(), c.height()), hex(0x0b1030), hex(0x2a1a3a));
    for (int i = 0; i < 120; ++i)
        c.fill(circle(dice.range(0, W), dice.range(0, H * 0.5f), dice.range(0.6f, 1.6f)),
               Rgba{255, 255, 255, 150});
    c.fill(circle(W * 0.76f, H * 0.16f, 54), hex(0xf4ecd0));
    c.glow(circle(W * 0.76f, H * 0.16f, 54), 60, hex(0xf4ecd0, 60));
    for (float a : {-0.35f, 0.3f}) {
        const float x = W * 0.5f + a * 600;
        c.fill(polygon({{x - 12, H * 0.62f},
                        {x + 12, H * 0.62f},
                        {W * 0.5f + a * 200 + 60, 0},
                        {W * 0.5f + a * 200 - 60, 0}}),
               hex(0xdfe8ff, 26));
    }
    skyline(c, H * 0.66f, 420, hex(0x161a30), hex(0xffd98a, 220), dice, 0.3f);
    skyline(c, H * 0.74f, 300, hex(0x0e1020), hex(0xffc870, 230), dice, 0.45f);
    c.vertical(rect(0, H * 0.74f, W, H * 0.26f), hex(0x0a0b14), hex(0x050508));
    for (float x = 30; x < W; x += 90) pool(c, x, H * 0.77f, 40, 10, hex(0xffd98a, 90));
    captionShade(c);
    vignette(c, 150);
}

// Line 2: the streets split between the families, each in its colour under its sign.
void drawStoryFamilies(Canvas& c, const Palette& pal, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    c.fill(everything(c.width(), c.height()), hex(0x14161c));
    const int64_t forces[] = {1, 2, 4, 8};
    const float cx = W / 2, cy = H * 0.4f;
    for (int q = 0; q < 4; ++q) {
        const float x = q % 2 ? cx : 0, y = q / 2 ? cy : cy - H * 0.34f;
        const Rgba f = pal.faction(forces[q]);
        Shape zone = rect(x + 8, y + 8, W / 2 - 16, H * 0.34f - 16);
        c.fill(zone, f.mix(hex(0x14161c), 0.55f));
        for (float by = y + 24; by < y + H * 0.34f - 40; by += 62)
            for (float bx = x + 24; bx < x + W / 2 - 50; bx += 70)
                c.fill(rect(bx, by, dice.range(36, 54), dice.range(30, 46)), f.mix(hex(0x14161c), 0.35f));
        drawFactionEmblem(c, pal, forces[q], x + W / 4, y + H * 0.17f, 78, true);
    }
    c.fill(rect(cx - 10, cy - H * 0.34f, 20, H * 0.68f) | rect(0, cy - 10, W, 20), hex(0x2a2c32));
    c.vertical(rect(0, H * 0.74f, W, H * 0.26f), hex(0x14161c), hex(0x08090c));
    captionShade(c);
    vignette(c, 150);
}

// Line 3: the last train in, and one figure stepping off it under a lamp.
void drawStoryArrival(Canvas& c, const Palette& pal, const HeroLook& newcomer, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    c.vertical(everything(c.width(), c.height()), hex(0x141a2a), hex(0x0a0c12));
    skyline(c, H * 0.32f, 160, hex(0x1c2236), hex(0xffd98a, 180), dice, 0.25f);
    // The train along the platform.
    Shape train = roundBox(-40, H * 0.33f, W + 80, H * 0.2f, 26);
    c.vertical(train, hex(0x5a6a7a), hex(0x2e3844));
    for (float x = 10; x < W; x += 130) {
        Shape win = roundBox(x, H * 0.36f, 96, H * 0.07f, 8);
        c.fill(win, hex(0xffe6a8));
        c.glow(win, 16, hex(0xffe6a8, 60));
    }
    c.fill(rect(-40, H * 0.47f, W + 80, 8), hex(0xc8403a));
    c.fill(rect(0, H * 0.53f, W, H * 0.47f), hex(0x3a3e46));
    c.fill(rect(0, H * 0.53f, W, 14), hex(0xe8c040));
    c.stripes(rect(0, H * 0.53f + 14, W, H * 0.47f), 60, 2, 0, hex(0x2e3238));
    // The lamp and the newcomer under it.
    c.fill(rect(W * 0.72f, H * 0.36f, 10, H * 0.38f), hex(0x20242c));
    pool(c, W * 0.72f + 5, H * 0.37f, 90, 90, hex(0xffd98a, 120));
    spotlight(c, W * 0.72f, 30, W * 0.6f, H * 0.73f, 300, hex(0xffe6a8));
    standingFigure(c, pal, newcomer, W * 0.58f, H * 0.73f, 1.5f);
    captionShade(c);
    vignette(c, 160);
}

// Line 4: the street waiting at dawn, seen over the newcomer's shoulder.
void drawStoryClaim(Canvas& c, const Palette& pal, const HeroLook& newcomer, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    c.vertical(rect(0, 0, W, H * 0.5f), hex(0x2a2448), hex(0xd98a5a));
    c.fill(circle(W * 0.5f, H * 0.47f, 90), hex(0xffd27a));
    c.glow(circle(W * 0.5f, H * 0.47f, 90), 80, hex(0xffd27a, 80));
    // The street running away between its buildings.
    c.fill(rect(0, H * 0.48f, W, H * 0.52f), hex(0x3a3236));
    Shape roadway = polygon({{W * 0.44f, H * 0.48f}, {W * 0.56f, H * 0.48f}, {W * 0.95f, H}, {W * 0.05f, H}});
    c.vertical(roadway, hex(0x5a4c4c), hex(0x2a2428));
    for (float t = 0.52f; t < 1; t += 0.09f) {
        const float y = H * t, half = (y - H * 0.48f) * 0.02f + 2;
        c.fill(rect(W / 2 - half, y, half * 2, (y - H * 0.48f) * 0.08f + 6), hex(0xf2e2b2, 200));
    }
    for (float side : {-1.f, 1.f})
        for (int k = 0; k < 5; ++k) {
            const float t = static_cast<float>(k) / 5, nt = static_cast<float>(k + 1) / 5;
            const float x0 = W / 2 + side * (W * 0.06f + t * W * 0.5f),
                        x1 = W / 2 + side * (W * 0.06f + nt * W * 0.5f);
            const float top = H * 0.48f - (60 + t * 380), bottom = H * 0.48f + t * H * 0.52f;
            const float ntop = H * 0.48f - (60 + nt * 380), nbottom = H * 0.48f + nt * H * 0.52f;
            const Rgba wall =
                dice.pick(std::vector<Rgba>{hex(0x5a3a3a), hex(0x4a4058), hex(0x3a4a4a), hex(0x5a4a36)});
            c.fill(polygon({{x0, top}, {x1, ntop}, {x1, nbottom}, {x0, bottom}}), wall);
            // A row of lit windows along each facade, narrowing with it.
            for (float f : {0.3f, 0.55f}) {
                const float ya = top + (bottom - top) * f, yb = ntop + (nbottom - ntop) * f;
                const float ha = (bottom - top) * 0.08f, hb = (nbottom - ntop) * 0.08f;
                c.fill(polygon({{x0 + (x1 - x0) * 0.2f, ya + (yb - ya) * 0.2f},
                                {x0 + (x1 - x0) * 0.8f, ya + (yb - ya) * 0.8f},
                                {x0 + (x1 - x0) * 0.8f, ya + (yb - ya) * 0.8f + ha + (hb - ha) * 0.8f},
                                {x0 + (x1 - x0) * 0.2f, ya + (yb - ya) * 0.2f + ha + (hb - ha) * 0.2f}}),
                       hex(0xffd98a, 190));
            }
        }
    standingFigure(c, pal, newcomer, W * 0.24f, H * 0.78f, 1.9f);
    captionShade(c);
    vignette(c, 150);
}

// ---- Hero stage
// --------------------------------------------------------------------------------------------

// The hero page's backdrop in the faction's colour: a room with a window on the night city, the faction's
// sign faint over it, and the lit floor the figure stands on (its feet 830 below the top).
void drawHeroStage(Canvas& c, const Palette& pal, int64_t force, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    const Rgba tone = pal.faction(force);
    const Rgba deep = tone.mix(hex(0x0a0b10), 0.82f);
    c.vertical(everything(c.width(), c.height()), tone.mix(hex(0x0a0b10), 0.6f), deep);
    // The window and the city beyond it.
    Shape window = roundBox(110, 150, W - 220, 520, 12);
    c.fill(window.grow(14), tone.mix(hex(0x0a0b10), 0.45f));
    c.vertical(window, hex(0x121a34), tone.mix(hex(0x1a1420), 0.6f));
    {
        Dice d2(seed ^ 0x51u);
        c.fill(circle(W * 0.7f, 240, 34), hex(0xf4ecd0, 220));
        for (float x = 110; x < W - 110;) {
            const float w = d2.range(36, 80), h = d2.range(120, 400);
            Shape tower = rect(x, 670 - h, std::min(w, W - 110 - x), h) & window;
            c.fill(tower, hex(0x0e1224));
            for (float wy = 680 - h; wy < 660; wy += 16)
                for (float wx = x + 6; wx < x + w - 8 && wx < W - 118; wx += 12)
                    if (d2.chance(0.3f)) c.fill(rect(wx, wy, 5, 7), hex(0xffd98a, 200));
            x += w + d2.range(2, 10);
        }
    }
    c.fill(rect(W / 2 - 6, 150, 12, 520) | rect(110, 400, W - 220, 10), tone.mix(hex(0x0a0b10), 0.45f));
    drawFactionEmblem(c, pal, force, W / 2, 420, 130, false);
    c.fill(window, Rgba{10, 12, 20, 120});
    // Curtains either side.
    for (float x : {60.f, W - 130}) {
        Shape curtain = roundBox(x, 110, 70, 640, 20);
        c.vertical(curtain, tone.shade(-0.2f), tone.shade(-0.6f));
        c.stripes(curtain, 18, 7, std::numbers::pi_v<float> / 2, tone.shade(-0.75f).withAlpha(160));
    }
    // The floor, in perspective towards the back wall.
    Shape floor = rect(0, 700, W, H - 700);
    c.vertical(floor, tone.mix(hex(0x0a0b10), 0.7f), hex(0x08090c));
    for (int i = -8; i <= 8; ++i)
        c.fill(
            capsule({W / 2 + static_cast<float>(i) * 60, 700}, {W / 2 + static_cast<float>(i) * 190, H}, 2),
            tone.shade(0.2f).withAlpha(40));
    for (float y : {740.f, 800.f, 880.f, 990.f, 1130.f})
        c.fill(rect(0, y, W, 2), tone.shade(0.2f).withAlpha(40));
    c.fill(rect(0, 696, W, 6), tone.mix(hex(0x0a0b10), 0.4f));
    spotlight(c, W / 2, 160, W / 2, 830, 420, tone.shade(0.55f));
    Shape plinth = ellipse(W / 2, 830, 190, 40);
    c.fill(ellipse(W / 2, 846, 196, 42), Rgba{0, 0, 0, 160});
    c.vertical(plinth, tone.shade(0.05f), tone.shade(-0.5f));
    c.fill(plinth.ring(4), tone.shade(0.55f).withAlpha(210));
    vignette(c, 150);
}

// ---- Boards ----------------------------------------------------------------------------------------------

// The tower's revolver cylinder: a steel drum round the axle. The chambers turn on it, so it shows no holes
// of its own that they would leave behind mid-turn.
void drawTowerCylinder(Canvas& c) {
    const float W = cw(c), r = W / 2 - 6, cx = W / 2, cy = ch(c) / 2;
    Shape drum = circle(cx, cy, r);
    c.fill(drum.grow(3), hex(0x16181d));
    c.radial(drum, cx - r * 0.3f, cy - r * 0.35f, r * 1.5f, hex(0x8a919c), hex(0x2e323a));
    c.fill(circle(cx, cy, r * 0.92f).ring(3), hex(0xb8c0ca, 120));
    c.fill(circle(cx, cy, 190).ring(70), hex(0x1a1c22, 150));
    c.fill(circle(cx, cy, r * 0.42f).ring(5), hex(0x1e2127, 200));
}

// A chamber's cartridge seen from behind: a brass rim round the primer; lit, the chamber of the floor to
// fight next.
void drawTowerChamber(Canvas& c, bool lit) {
    const float cx = cw(c) / 2, cy = ch(c) / 2, r = cw(c) / 2 - 4;
    if (lit) c.glow(circle(cx, cy, r - 6), 10, hex(0xffd060, 200));
    c.fill(circle(cx, cy, r), hex(0x16181d));
    const Rgba brass = lit ? hex(0xf2c33b) : hex(0x9a8a6a);
    c.radial(circle(cx, cy, r - 2), cx - r * 0.3f, cy - r * 0.35f, r * 1.4f, brass.shade(0.45f),
             brass.shade(-0.4f));
    c.fill(circle(cx, cy, r * 0.7f).ring(2), brass.shade(-0.5f));
    c.radial(circle(cx, cy, r * 0.34f), cx - 4, cy - 4, r * 0.5f, hex(0xd8d0c0), hex(0x7a7060));
}

void drawTowerRing(Canvas& c) {
    const float cx = cw(c) / 2, cy = ch(c) / 2, r = cw(c) / 2 - 8;
    c.glow(circle(cx, cy, r).ring(5), 8, hex(0xfff0a0, 170));
    c.fill(circle(cx, cy, r).ring(5), hex(0xffe27a));
}

void drawTowerAxle(Canvas& c) {
    const float cx = cw(c) / 2, cy = ch(c) / 2, r = cw(c) / 2 - 4;
    c.fill(circle(cx, cy, r).grow(2), hex(0x16181d));
    c.radial(circle(cx, cy, r), cx - r * 0.3f, cy - r * 0.35f, r * 1.4f, hex(0xc8ced6), hex(0x4a4e56));
    c.fill(star(cx, cy, r * 0.6f, r * 0.3f, 6), hex(0x6a707a));
    c.fill(circle(cx, cy, r * 0.2f), hex(0x2a2c32));
}

// The labyrinth board's floor, tiling top to bottom: flagstones between the walls that line it, torches on
// the walls. `entrance` draws the near end instead, the gate the run starts at.
void drawMazeFloor(Canvas& c, uint32_t seed, bool entrance) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    Shape all = everything(c.width(), c.height());
    c.fill(all, hex(0x24303a));
    // Eight courses to a tile of 450, counted from the top, so the tiles and the entrance meet course to
    // course.
    constexpr float kCourse = 450.f / 8;
    for (int k = 0; static_cast<float>(k) * kCourse < H; ++k)
        for (float x = k % 2 ? -40.f : 0.f; x < W; x += 80) {
            const Rgba stone = hex(0x2e3c48).mix(hex(0x3a4a56), dice.unit());
            c.fill(roundBox(x + 3, static_cast<float>(k) * kCourse + 3, 74, kCourse - 6, 5), stone);
        }
    // A lit way up the middle where the runners go.
    c.fill(rect(W / 2 - 150, 0, 300, H), hex(0x5ae0c8, 18));
    for (float x : {0.f, W - 46}) {
        Shape wall = rect(x, 0, 46, H);
        c.fill(wall, hex(0x3a3446));
        c.fill(rect(x + (x > 0 ? 0 : 40), 0, 6, H), hex(0x5a4e6a));
        for (float y = 0; y < H; y += 40) c.fill(rect(x, y, 46, 3), hex(0x2a2434));
    }
    for (float y = H / 4; y < H; y += H / 2)
        for (float x : {46.f, W - 46}) {
            pool(c, x, y, 60, 60, hex(0xffb060, 90));
            c.fill(circle(x, y, 7), hex(0xffd27a));
        }
    if (entrance) {
        c.fill(rect(0, H - 60, W, 60), hex(0x3a3446));
        c.fill(rect(W / 2 - 120, H - 70, 240, 70), hex(0x1a1e26));
        c.fill(rect(W / 2 - 130, H - 78, 14, 78) | rect(W / 2 + 116, H - 78, 14, 78), hex(0x5a4e6a));
        pool(c, W / 2, H - 40, 140, 50, hex(0x5ae0c8, 60));
    }
}

// What stands behind the tilted board: the rest of the maze under the night, fading into fog.
void drawMazeBackdrop(Canvas& c, uint32_t seed) {
    Dice dice(seed);
    const float W = cw(c), H = ch(c);
    c.vertical(everything(c.width(), c.height()), hex(0x0c1224), hex(0x1c2838));
    for (int i = 0; i < 90; ++i)
        c.fill(circle(dice.range(0, W), dice.range(0, H * 0.4f), dice.range(0.6f, 1.5f)),
               Rgba{255, 255, 255, 140});
    for (int row = 0; row < 7; ++row) {
        const float y = H * 0.35f + static_cast<float>(row) * 150;
        for (float x = -20; x < W; x += dice.range(60, 140))
            c.fill(rect(x, y, dice.range(40, 120), 26),
                   hex(0x2a2434).mix(hex(0x3a3446), static_cast<float>(row) / 7));
    }
    c.vertical(rect(0, H * 0.3f, W, H * 0.7f), hex(0x5ae0c8, 0), hex(0x5ae0c8, 40));
}

}  // namespace scn

using namespace scn;

namespace {

// Where the scenery's map pictures stand: the overlay of a district map is centred on the map's road
// point and covers the whole map; its pixels run from the map's top-left.
struct MapFrame {
    float ox = 0, oy = 0;  // the map point at the picture's top-left corner
    int w = 0, h = 0;
    Vec2 pixel(double x, double y) const { return {static_cast<float>(x) - ox, oy - static_cast<float>(y)}; }
};

}  // namespace

void planScenery(const zq::CfgMgr& cfg, const Palette& pal, const AddPicture& add) {
    // ---- Districts: a map per district map id, from the first stage that shows it.
    std::map<int64_t, const zq::conf::t_kd_cfg_stage_row*> mapStage;
    std::set<int64_t> districtPics;
    for (const auto& s : cfg.t_kd_cfg_stage()) {
        districtPics.insert(s.Pic2);
        if (s.Pic.size() >= 3 && !mapStage.count(s.Pic[0])) mapStage[s.Pic[0]] = &s;
    }
    const zq::StageCfg stages(cfg, zq::LogHook{});
    for (const auto& m : cfg.t_kd_cfg_stage_map()) {
        auto it = mapStage.find(m.Id);
        const auto point = stages.districtMapPoint(m.Id);
        if (it == mapStage.end() || !point) continue;
        const auto& stage = *it->second;
        const double px = point->x, py = point->y;
        const double mw = static_cast<double>(stage.Pic[1]), mh = static_cast<double>(stage.Pic[2]);
        MapFrame f;
        f.w = static_cast<int>(2 * std::ceil(std::max(px, mw - px)));
        f.h = static_cast<int>(2 * std::ceil(std::max(py, mh - py)));
        f.ox = static_cast<float>(px) - static_cast<float>(f.w) / 2;
        f.oy = static_cast<float>(py) + static_cast<float>(f.h) / 2;
        std::map<int64_t, Vec2> byOrder;
        for (const auto& n : cfg.t_kd_cfg_stage_point())
            if (n.Stage == stage.Id) byOrder[n.Order] = f.pixel(n.X, n.Y);
        std::vector<Vec2> nodes;
        for (const auto& [order, p] : byOrder) nodes.push_back(p);
        const District d = districtOf(stage.Pic2);
        const uint32_t seed = seedOf(m.Id);
        add(zq::PicPath{zq::districtMapOverlay(m.Id), zq::kLoadFile}, Size2{f.w, f.h},
            [d, nodes, seed](Canvas& c) { drawDistrictMap(c, d, nodes, seed); });
    }
    // ---- The world view: its tiles show the city the districts lie in, the road that joins the
    // districts in their order running through it and a paved stop under every district's icon; each tile
    // draws the road's stretch near it, so the road runs on across the tiles' edges.
    if (const auto* zoom = cfg.get_t_kd_cfg_stage_zoom_by(1)) {
        std::vector<std::pair<int64_t, zq::MapPoint>> icons;
        for (int64_t i = 1; zoom->Pos.isTable() && i <= zoom->Pos.len(); ++i) {
            const zq::Value row = zoom->Pos.get(i);
            icons.push_back({row.get(1).asInt(), {row.get(2).asNumber(), row.get(3).asNumber()}});
        }
        std::map<int64_t, int64_t> pic2Of;
        for (const auto& st : cfg.t_kd_cfg_stage()) pic2Of[st.Id] = st.Pic2;
        for (const zq::ZoomTile& t : stages.zoomTiles()) {
            constexpr int kTileW = 1440, kTileH = 1706;
            MapFrame f;
            f.w = kTileW;
            f.h = kTileH;
            f.ox = static_cast<float>(t.centre.x) - kTileW / 2.f;
            f.oy = static_cast<float>(t.centre.y) + kTileH / 2.f;
            std::vector<Vec2> nodes;
            int64_t look = 0;
            for (const auto& [id, at] : icons) {
                const Vec2 p = f.pixel(at.x, at.y);
                nodes.push_back(p);
                if (look == 0 && p.x >= 0 && p.y >= 0 && p.x < kTileW && p.y < kTileH) look = pic2Of[id];
            }
            const District d = districtOf(look != 0 ? look : zq::kFirstDistrictPic + t.tile);
            const uint32_t seed = seedOf(t.tile);
            add(zq::PicPath{t.base, zq::kLoadFile}, Size2{kTileW, kTileH},
                [d, nodes, seed](Canvas& c) { drawDistrictMap(c, d, nodes, seed); });
        }
    }
    for (int64_t pic : districtPics) {
        const District d = districtOf(pic);
        const uint32_t seed = seedOf(pic);
        add(zq::PicPath{fmt::format("image/special/map/streetbg/{}.png", pic), zq::kLoadFile},
            Size2{720, 360}, [d, seed](Canvas& c) { drawDistrictFront(c, d, seed); });
        add(zq::battleBackdropPic(static_cast<int64_t>(zq::BattleType::BattleTypeBlock), pic),
            Size2{720, 1280}, [d, seed](Canvas& c) { drawStreetFight(c, d, seed); });
    }
    const Rgba cars[] = {hex(0xc8403a), hex(0x3a86e6), hex(0xe0b040), hex(0xe8e8e8)};
    for (int64_t n = 1; n <= zq::kDistrictCars; ++n) {
        const Rgba body = cars[(n - 1) % 4];
        add(zq::districtCarPic(n), Size2{44, 24}, [body](Canvas& c) { car(c, 22, 12, 40, true, body); });
    }

    // ---- Summons: the pools' rooms (5 the normal pool, 6 the friendship pool, 1 to 4 the camp pools in
    // the camp pick's order, whose featured hero stands on a picture of its own).
    constexpr int64_t kCamps[] = {1, 2, 4, 8};
    std::map<int64_t, const zq::conf::t_kd_cfg_hero_row*> featured;
    for (const auto& h : cfg.t_kd_cfg_hero())
        if (h.Star <= 5 && (!featured.count(h.Force) || h.Star > featured[h.Force]->Star))
            featured[h.Force] = &h;
    for (int n = 1; n <= 4; ++n) {
        const int64_t camp = kCamps[n - 1];
        const Rgba tone = pal.faction(camp);
        add(*zq::getResPathInfo(fmt::format("SmBg{}", n)), Size2{720, 1211},
            [&pal, tone, n](Canvas& c) { drawSummonRoom(c, pal, tone, "", 0, seedOf(n)); });
        if (!featured.count(camp)) continue;
        const auto* h = featured[camp];
        const auto* name = cfg.get_lang_by(h->Name);
        const HeroLook look{heroShortName(name ? name->en.asString() : std::string()), h->Force, h->Type,
                            seedOf(h->PicId)};
        const Palette* pp = &pal;
        add(*zq::getResPathInfo(fmt::format("SmPerson{}", n)), Size2{420, 560},
            [pp, look](Canvas& c) { standingFigure(c, *pp, look, 210, 548, 2.05f); });
    }
    add(*zq::getResPathInfo("SmBg5"), Size2{720, 1211},
        [&pal](Canvas& c) { drawSummonRoom(c, pal, hex(0x6b47b8), "question", 1, seedOf("SmBg5")); });
    add(*zq::getResPathInfo("SmBg6"), Size2{720, 1211},
        [&pal](Canvas& c) { drawSummonRoom(c, pal, hex(0xc0507a), "heart", 2, seedOf("SmBg6")); });

    // ---- Story: the opening's pictures, one a line.
    const HeroLook newcomer{"", 0, 8, seedOf("newcomer")};
    const Palette* pp = &pal;
    add(zq::PicPath{"ui/image/story/begin1.png", zq::kLoadFile}, Size2{720, 1280},
        [](Canvas& c) { drawStoryCity(c, seedOf("begin1")); });
    add(zq::PicPath{"ui/image/story/begin2.png", zq::kLoadFile}, Size2{720, 1280},
        [pp](Canvas& c) { drawStoryFamilies(c, *pp, seedOf("begin2")); });
    add(zq::PicPath{"ui/image/story/begin3.png", zq::kLoadFile}, Size2{720, 1280},
        [pp, newcomer](Canvas& c) { drawStoryArrival(c, *pp, newcomer, seedOf("begin3")); });
    add(zq::PicPath{"ui/image/story/begin4.png", zq::kLoadFile}, Size2{720, 1280},
        [pp, newcomer](Canvas& c) { drawStoryClaim(c, *pp, newcomer, seedOf("begin4")); });

    // ---- The hero page's backdrop, per faction.
    std::set<int64_t> forces = {0, static_cast<int64_t>(zq::ForceType::ForceTypeUnKnow1),
                                static_cast<int64_t>(zq::ForceType::ForceTypeUnKnow2)};
    for (const auto& h : cfg.t_kd_cfg_hero()) forces.insert(h.Force);
    for (int64_t f : forces)
        add(zq::forceBgMaxPic(f), Size2{720, 1280},
            [pp, f](Canvas& c) { drawHeroStage(c, *pp, f, seedOf(f * 7 + 1)); });

    // ---- Boards: the tower's cylinder, the labyrinth's floor.
    add(zq::PicPath{"ui/image/tower/cylinder.png", zq::kLoadFile}, Size2{520, 520},
        [](Canvas& c) { drawTowerCylinder(c); });
    add(zq::PicPath{"ui/image/tower/chamber.png", zq::kLoadFile}, Size2{96, 96},
        [](Canvas& c) { drawTowerChamber(c, false); });
    add(zq::PicPath{"ui/image/tower/chamberLit.png", zq::kLoadFile}, Size2{96, 96},
        [](Canvas& c) { drawTowerChamber(c, true); });
    add(zq::PicPath{"ui/image/tower/chamberRing.png", zq::kLoadFile}, Size2{116, 116},
        [](Canvas& c) { drawTowerRing(c); });
    add(zq::PicPath{"ui/image/tower/axle.png", zq::kLoadFile}, Size2{150, 150},
        [](Canvas& c) { drawTowerAxle(c); });
    add(zq::PicPath{"ui/image/special/ui_game/mid.png", zq::kLoadFile}, Size2{720, 450},
        [](Canvas& c) { drawMazeFloor(c, seedOf("mazeMid"), false); });
    add(zq::PicPath{"ui/image/special/ui_game/top.png", zq::kLoadFile}, Size2{720, 202},
        [](Canvas& c) { drawMazeFloor(c, seedOf("mazeTop"), true); });
    add(zq::PicPath{"ui/image/special/ui_game/Bg.jpg", zq::kLoadFile}, Size2{760, 1800},
        [](Canvas& c) { drawMazeBackdrop(c, seedOf("mazeBg")); });

    // ---- Fights.
    auto fight = [&](zq::BattleType type, std::function<void(Canvas&)> draw) {
        add(zq::battleBackdropPic(static_cast<int64_t>(type), std::nullopt), Size2{720, 1280},
            std::move(draw));
    };
    fight(zq::BattleType::BattleTypeArena, [](Canvas& c) { drawArenaFight(c, seedOf("arena")); });
    fight(zq::BattleType::BattleTypeTower, [](Canvas& c) { drawTowerFight(c, seedOf("tower")); });
    fight(zq::BattleType::BattleTypePillage, [](Canvas& c) { drawMazeFight(c, seedOf("pillage")); });
    fight(zq::BattleType::BattleTypeUnionBoss,
          [](Canvas& c) { drawHideoutFight(c, seedOf("union"), false); });
    fight(zq::BattleType::BattleTypeForceBoss, [](Canvas& c) { drawHideoutFight(c, seedOf("camp"), true); });
    fight(zq::BattleType::BattleTypeTest, [](Canvas& c) { drawPlainFight(c); });

    // ---- City: the strips (the cars' cross street in 111003, 640 above its foot), the verges' things,
    // the rig buildings' hit areas.
    if (const auto* map = cfg.get_t_kd_cfg_streetmap_by(0))
        for (int64_t id = 1; id <= map->Total; ++id)
            if (const auto* s = cfg.get_t_kd_cfg_streetmap_by(id)) {
                const int h = static_cast<int>(s->Long);
                const float cross = s->PicId == 111003 ? static_cast<float>(h - 640) : 0.f;
                const uint32_t seed = seedOf(s->PicId);
                add(zq::PicPath{fmt::format("city/{}.png", s->PicId), zq::kLoadFile},
                    Size2{kCityStripWidth, h}, [seed, cross](Canvas& c) { drawCityStrip(c, seed, cross); });
            }
    for (const auto& row : cfg.t_kd_cfg_street_set_build()) {
        const int64_t n = row.Pic;
        add(zq::PicPath{fmt::format("city/{}.png", n), zq::kLoadFile}, Size2{90, 120},
            [n](Canvas& c) { drawCityDecoration(c, n); });
    }
    for (const auto& s : cfg.t_kd_cfg_street_set())
        for (auto [type, pic] : {std::pair{s.Type1, s.Pic1}, {s.Type2, s.Pic2}, {s.Type3, s.Pic3}})
            if (type == 2 && pic != 0)
                add(zq::PicPath{fmt::format("spine/city/{}_B.png", pic), zq::kLoadFile}, Size2{240, 320},
                    [](Canvas& c) { drawCityHitArea(c, 240, 220); });
}

}  // namespace artgen
