#include "tools/artgen/Controls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "tools/artgen/Pictures.h"

namespace artgen {

namespace {

using eng::Vec2;

struct Box {
    float w, h, m;  // width, height and the smaller of the two
};
Box boxOf(const Canvas& c) {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    return {w, h, std::min(w, h)};
}

// The sunken ground of a check box or field: the ink edge, a darker top where the shadow falls, and a light
// rim along the bottom where the light catches the lip.
void sunken(Canvas& c, const Shape& body, Rgba ground, Rgba rim) {
    c.fill(body.grow(1.5f), Rgba{12, 14, 18, 255});
    c.vertical(body, ground.shade(-0.25f), ground.shade(0.08f));
    c.fill(body.ring(1.5f), rim.withAlpha(150));
}

void drawCheck(Canvas& c, Rgba rim) {
    const Box b = boxOf(c);
    const Shape body = roundBox(3, 3, b.w - 6, b.h - 6, b.m * 0.2f);
    sunken(c, body, Rgba{16, 20, 28, 255}, rim);
    // The inner shadow under the top edge reads as depth at any size.
    c.fill(body & roundBox(3, 3, b.w - 6, b.h * 0.22f, b.m * 0.2f), Rgba{0, 0, 0, 70});
}

void drawTick(Canvas& c, Rgba color, Rgba ink) {
    const Box b = boxOf(c);
    const float s = b.m;
    const Vec2 a{b.w / 2 - s * 0.30f, b.h / 2 + s * 0.02f}, mid{b.w / 2 - s * 0.08f, b.h / 2 + s * 0.24f},
        end{b.w / 2 + s * 0.32f, b.h / 2 - s * 0.26f};
    const float width = s * 0.17f;
    const Shape tick = capsule(a, mid, width) | capsule(mid, end, width);
    c.fill(tick.grow(2), ink);
    c.vertical(tick, color.shade(0.35f), color.shade(-0.25f));
}

// A thick chevron, its tip on the side it points to, with the ink edge and a shadow below.
void drawPager(Canvas& c, bool left, Rgba color, Rgba ink) {
    const Box b = boxOf(c);
    const float tipX = left ? b.w * 0.24f : b.w * 0.76f, backX = left ? b.w * 0.72f : b.w * 0.28f;
    const float stroke = std::min(b.w * 0.3f, b.h * 0.2f);
    const Vec2 top{backX, b.h * 0.16f}, tip{tipX, b.h * 0.5f}, bottom{backX, b.h * 0.84f};
    const Shape chevron = capsule(top, tip, stroke) | capsule(tip, bottom, stroke);
    c.fill(chevron.moved(0, 3), ink.withAlpha(140));
    c.fill(chevron.grow(2), ink);
    c.vertical(chevron, color.shade(0.25f), color.shade(-0.2f));
}

void drawBecomes(Canvas& c, Rgba color, Rgba ink) {
    const Box b = boxOf(c);
    const float mid = b.h / 2, shaft = b.h * 0.17f, head = b.w * 0.56f;
    const Shape arrow = polygon({{b.w * 0.08f, mid - shaft},
                                 {head, mid - shaft},
                                 {head, b.h * 0.12f},
                                 {b.w * 0.93f, mid},
                                 {head, b.h * 0.88f},
                                 {head, mid + shaft},
                                 {b.w * 0.08f, mid + shaft}});
    c.fill(arrow.grow(1.8f), ink);
    c.vertical(arrow, color.shade(0.35f), color.shade(-0.25f));
}

void drawField(Canvas& c, Rgba ground) {
    const Box b = boxOf(c);
    const Shape body = roundBox(2, 2, b.w - 4, b.h - 4, std::min(10.f, b.h * 0.25f));
    sunken(c, body, ground, ground.shade(0.45f));
}

// The tail is a small triangle at the top, inside the picture's corner, so that the nine-slice's corner
// keeps it whole at any bubble size.
void drawBubble(Canvas& c, bool left, Rgba color, Rgba ink) {
    const Box b = boxOf(c);
    const float tail = std::min(14.f, b.w * 0.12f);
    const float x0 = left ? tail : 2, x1 = left ? b.w - 2 : b.w - tail;
    const Shape body = roundBox(x0, 2, x1 - x0, b.h - 5, std::min(16.f, b.h * 0.3f));
    const float edge = left ? x0 : x1, out = left ? 1.f : b.w - 1;
    const Shape point =
        polygon({{edge + (left ? 8.f : -8.f), 8}, {out, 10}, {edge + (left ? 8.f : -8.f), 26}});
    const Shape all = body | point;
    c.fill(all.moved(0, 2), ink.withAlpha(110));
    c.fill(all.grow(1.5f), ink);
    c.vertical(all, color.shade(0.12f), color.shade(-0.12f));
    c.fill(roundBox(x0 + 6, 5, x1 - x0 - 12, 3, 1.5f), Rgba{255, 255, 255, 28});
}

// The logo: a shield in the night's navy with a gold rim, a skyline of the city inside, a crossed bat and
// gun behind it, a ribbon across its foot, and a star above.
void drawEmblem(Canvas& c, const Palette& pal, Rgba ribbon) {
    const Box b = boxOf(c);
    const float cx = b.w / 2, sh = b.h * 0.82f, sw = sh * 0.78f, top = b.h * 0.06f;
    const Rgba ink = pal.ink, gold = pal.gold, navy{32, 44, 70, 255};
    // Laurels on both sides: pointed leaves along an arc from under the ribbon up past the shield's sides.
    const float lcy = top + sh * 0.5f, lr = sw * 0.9f;
    for (float dir : {-1.f, 1.f}) {
        for (int i = 0; i < 7; ++i) {
            const float t = static_cast<float>(i) / 6.f, th = eng::kPi * (0.62f + 0.55f * t);
            const float out = i % 2 == 0 ? 1.06f : 0.94f;
            const Vec2 at{cx - dir * std::cos(th) * lr * out, lcy + std::sin(th) * lr * 0.62f * out};
            // Along the arc towards its upper end.
            Vec2 along{dir * std::sin(th), std::cos(th) * 0.62f};
            const float n = std::hypot(along.x, along.y);
            along = {along.x / n, along.y / n};
            const Vec2 side{-along.y, along.x};
            const float len = b.h * 0.11f, wid = b.h * 0.045f;
            auto pt = [&](float u, float v) {
                return Vec2{at.x + along.x * u * len + side.x * v * wid,
                            at.y + along.y * u * len + side.y * v * wid};
            };
            const Shape leaf = polygon(
                {pt(1, 0), pt(0.45f, 0.85f), pt(-0.2f, 1), pt(-1, 0), pt(-0.2f, -1), pt(0.45f, -0.85f)});
            c.fill(leaf.grow(1.5f), ink);
            c.vertical(leaf, gold.shade(0.3f), gold.shade(-0.35f));
        }
    }
    // Crossed blades behind the shield, their guards and grips below it.
    for (float dir : {-1.f, 1.f}) {
        const Vec2 tip{cx - dir * sw * 0.78f, top + sh * 0.02f},
            hilt{cx + dir * sw * 0.62f, top + sh * 0.86f};
        const Shape blade = capsule(tip, hilt, b.h * 0.065f);
        const Vec2 guard{hilt.x - dir * sw * 0.08f, hilt.y - sh * 0.1f};
        const Shape cross = capsule({guard.x - sw * 0.12f, guard.y - sh * 0.06f},
                                    {guard.x + sw * 0.12f, guard.y + sh * 0.06f}, b.h * 0.05f);
        c.fill((blade | cross).grow(1.5f), ink);
        c.vertical(blade, pal.silver.shade(0.35f), pal.silver.shade(-0.3f));
        c.fill(cross, gold.shade(-0.1f));
    }
    const Shape shield = polygon({{cx - sw / 2, top + sh * 0.08f},
                                  {cx, top},
                                  {cx + sw / 2, top + sh * 0.08f},
                                  {cx + sw / 2, top + sh * 0.5f},
                                  {cx, top + sh},
                                  {cx - sw / 2, top + sh * 0.5f}});
    c.glow(shield, b.h * 0.08f, gold.withAlpha(90));
    c.fill(shield.grow(5), ink);
    c.fill(shield.grow(3.5f), gold.shade(-0.1f));
    c.vertical(shield, navy.shade(0.15f), navy.shade(-0.4f));
    // The skyline: blocks of different heights with lit windows.
    constexpr std::array<float, 7> heights = {0.30f, 0.48f, 0.38f, 0.62f, 0.42f, 0.52f, 0.34f};
    const float base = top + sh * 0.66f, bw = sw * 0.8f / heights.size();
    std::optional<Shape> blocks;
    for (size_t i = 0; i < heights.size(); ++i) {
        const float x = cx - sw * 0.4f + bw * static_cast<float>(i), hh = sh * 0.5f * heights[i];
        const Shape block = roundBox(x + 0.5f, base - hh, bw - 1, hh + sh * 0.4f, 1);
        blocks = blocks ? *blocks | block : block;
    }
    const Shape city = *blocks & shield;
    c.vertical(city, Rgba{70, 88, 128, 255}, Rgba{18, 24, 40, 255});
    for (size_t i = 0; i < heights.size(); ++i) {
        const float x = cx - sw * 0.4f + bw * static_cast<float>(i), hh = sh * 0.5f * heights[i];
        for (float wy = base - hh + 5; wy < base - 4; wy += 8)
            c.fill(roundBox(x + bw * 0.3f, wy, bw * 0.4f, 3, 0.5f) & shield, Rgba{255, 214, 120, 210});
    }
    c.fill(shield.ring(2), gold.shade(0.35f).withAlpha(200));
    // The ribbon across the shield's foot, its tails folded back.
    const float ry = top + sh * 0.66f, rh = b.h * 0.24f, rw = b.w * 0.66f;
    for (float dir : {-1.f, 1.f}) {
        const float inner = cx + dir * rw * 0.42f, outer = cx + dir * rw * 0.62f;
        const Shape tail = polygon({{inner, ry + rh * 0.25f},
                                    {outer, ry + rh * 0.25f},
                                    {outer - dir * rw * 0.06f, ry + rh * 0.75f},
                                    {outer, ry + rh * 1.25f},
                                    {inner, ry + rh * 1.25f}});
        c.fill(tail.grow(1.5f), ink);
        c.vertical(tail, ribbon.shade(-0.25f), ribbon.shade(-0.55f));
    }
    const Shape band = roundBox(cx - rw / 2, ry, rw, rh, rh * 0.2f);
    c.fill(band.grow(1.8f), ink);
    c.vertical(band, ribbon.shade(0.3f), ribbon.shade(-0.3f));
    c.fill(roundBox(cx - rw / 2 + 6, ry + 3, rw - 12, 2.5f, 1), gold.withAlpha(200));
    c.fill(roundBox(cx - rw / 2 + 6, ry + rh - 5.5f, rw - 12, 2.5f, 1), gold.withAlpha(200));
    // Three stars on the ribbon and one above the shield: the badge of the city's families.
    for (int i = -1; i <= 1; ++i) {
        const Shape s = star(cx + static_cast<float>(i) * rw * 0.22f, ry + rh / 2, rh * 0.32f, rh * 0.13f, 5,
                             -eng::kPi / 2);
        c.fill(s.grow(1.2f), ink);
        c.fill(s, gold.shade(0.2f));
    }
}

}  // namespace

bool knownControlKind(std::string_view kind) {
    static constexpr std::string_view kKinds[] = {"check", "tick",   "pager", "becomes",
                                                  "field", "bubble", "emblem"};
    return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

bool drawControl(Canvas& c, const Palette& pal, const NamedPicture& p) {
    const std::string& k = p.kind;
    if (k == "check") {
        drawCheck(c, p.color);
        return true;
    }
    if (k == "tick") {
        drawTick(c, p.color, pal.ink);
        return true;
    }
    if (k == "pager") {
        drawPager(c, p.glyph != "play", p.color, pal.ink);
        return true;
    }
    if (k == "becomes") {
        drawBecomes(c, p.color, pal.ink);
        return true;
    }
    if (k == "field") {
        drawField(c, p.color);
        return true;
    }
    if (k == "bubble") {
        drawBubble(c, p.glyph != "play", p.color, pal.ink);
        return true;
    }
    if (k == "emblem") {
        drawEmblem(c, pal, p.color);
        return true;
    }
    return false;
}

}  // namespace artgen
