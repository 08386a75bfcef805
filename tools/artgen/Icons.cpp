/*
 * Paints the generator's built-in pictures straight onto a Canvas, with positions and radii mostly
 * taken as fractions of its width, height or shorter side. drawIcon picks a painter by the
 * picture's kind, drawCountryFlag picks a branch by code, and drawTaskIcon looks up a glyph and
 * colour by number. The painters work from back to front: a shape grown by a pixel or two is
 * filled with ink, then the shape itself goes over it, so that the ink is left showing as an
 * outline. Changing the order of the fills therefore changes the picture. Nothing is kept between
 * calls except constant tables.
 */
#include "tools/artgen/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "tools/artgen/Pictures.h"

namespace artgen {

namespace {

using eng::Vec2;

float iconW(const Canvas& c) {
    return static_cast<float>(c.width());
}
float iconH(const Canvas& c) {
    return static_cast<float>(c.height());
}
// The shorter side. Radii and glyph sizes come from it so that round shapes stay round and fit on
// a canvas that isn't square.
float iconM(const Canvas& c) {
    return std::min(iconW(c), iconH(c));
}

const Rgba kCream{250, 246, 236, 255};

// A wedge of a disc between two angles (radians, 0 pointing right, turning clockwise on the picture).
Shape wedge(float cx, float cy, float r, float from, float to) {
    std::vector<Vec2> pts = {{cx, cy}};
    const int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / steps;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return polygon(std::move(pts));
}

void drawCampCard(Canvas& c, const Palette& pal, const NamedPicture& p) {
    const float m = iconM(c), cx = iconW(c) / 2, cy = iconH(c) / 2;
    // The card is inset by 2 pixels so that its outline, grown by 1.5, still ends half a pixel
    // inside the canvas.
    Shape card = roundBox(2, 2, iconW(c) - 4, iconH(c) - 4, m * 0.16f);
    c.fill(card.grow(1.5f), pal.ink);
    c.vertical(card, p.color.shade(0.2f), p.color.shade(-0.45f));
    c.stripes(card, m / 4, m / 14, 0.8f, Rgba{255, 255, 255, 18});
    const float r = m * 0.36f;
    Shape disc = circle(cx, cy, r);
    c.glow(disc, m * 0.08f, p.color.shade(0.5f).withAlpha(120));
    // The outline follows the disc's size but never gets thinner than 1.5 pixels. The floor takes
    // over when r is below 18.75, which is a shorter side of about 52.
    c.fill(disc.grow(std::max(1.5f, r * 0.08f)), pal.ink);
    // The light's centre is moved up and left by 0.3 r. The disc's farthest point is then about
    // 1.42 r away, so a gradient of 1.6 r covers the whole disc.
    c.radial(disc, cx - r * 0.3f, cy - r * 0.3f, r * 1.6f, p.color.shade(0.4f), p.color.shade(-0.4f));
    c.fill(circle(cx, cy, r * 0.84f).ring(std::max(1.f, r * 0.06f)), pal.gold.withAlpha(220));
    drawGlyph(c, p.glyph, cx, cy, r * 1.15f, kCream, pal.ink);
}

void drawEmptyCrate(Canvas& c, const Palette& pal, const NamedPicture& p) {
    const float w = iconW(c), h = iconH(c), m = iconM(c);
    const Rgba wood = p.color;
    // The floor's shadow, the crate's open box and its lid leaning on it.
    c.fill(ellipse(w / 2, h * 0.86f, w * 0.38f, h * 0.07f), pal.ink.withAlpha(120));
    // The dark opening. It overlaps the top of the box between 0.46 and 0.5 of the height, so it
    // has to be filled after the box to look like the inside seen over the front edge.
    Shape back = polygon({{w * 0.22f, h * 0.42f}, {w * 0.78f, h * 0.42f}, {w * 0.72f, h * 0.5f}, {w * 0.28f, h * 0.5f}});
    Shape box = polygon({{w * 0.2f, h * 0.46f}, {w * 0.8f, h * 0.46f}, {w * 0.74f, h * 0.86f}, {w * 0.26f, h * 0.86f}});
    c.fill(box.grow(1.5f), pal.ink);
    c.vertical(box, wood.shade(0.15f), wood.shade(-0.35f));
    c.fill(back, wood.shade(-0.6f));
    // Two seams between the planks. The box narrows downwards while the seams have one width, so
    // they are cut to the box: at 0.73 of the height its left side is at about 0.2405 of the
    // width, just past the seam's start at 0.24.
    for (float y : {0.6f, 0.73f}) c.fill(roundBox(w * 0.24f, h * y, w * 0.52f, h * 0.02f, 1) & box, pal.ink.withAlpha(150));
    // The lid comes after the box because it lies over the box's upper right corner.
    Shape lid = polygon({{w * 0.64f, h * 0.44f}, {w * 0.9f, h * 0.2f}, {w * 0.95f, h * 0.26f}, {w * 0.7f, h * 0.5f}});
    c.fill(lid.grow(1.5f), pal.ink);
    c.vertical(lid, wood.shade(0.25f), wood.shade(-0.2f));
    // Nothing inside but a few motes of dust.
    for (auto [x, y, r] : std::array<std::array<float, 3>, 4>{{{0.38f, 0.3f, 0.018f}, {0.5f, 0.22f, 0.012f},
                                                              {0.6f, 0.32f, 0.015f}, {0.45f, 0.12f, 0.01f}}})
        c.fill(circle(w * x, h * y, m * r), pal.silver.withAlpha(170));
}

void drawWheel(Canvas& c, const Palette& pal, const NamedPicture& p) {
    // The margin of 3 pixels leaves room for the ink, which is grown by 2.
    const float cx = iconW(c) / 2, cy = iconH(c) / 2, r = iconM(c) / 2 - 3;
    Shape disc = circle(cx, cy, r);
    c.fill(disc.grow(2), pal.ink);
    // Eight sectors, one behind each slot: the first below the hub, where the pointer rests.
    for (int i = 0; i < 8; ++i) {
        // The middle angle of sector i. With y growing downwards, a quarter turn points straight
        // down, so sector 0 is at the bottom, sector 2 at the left and sector 4 at the top.
        const float mid = eng::kPi / 2 + static_cast<float>(i) * eng::kPi / 4;
        // The two tones alternate, and as the count is even, sector 7 (dark) still differs from
        // its neighbour, sector 0 (light).
        const Rgba face = i % 2 ? p.color.shade(-0.3f) : p.color.shade(0.05f);
        Shape s = wedge(cx, cy, r * 0.94f, mid - eng::kPi / 8, mid + eng::kPi / 8) & circle(cx, cy, r * 0.94f);
        c.radial(s, cx, cy, r, face.shade(0.2f), face.shade(-0.25f));
    }
    // Gold spokes on the borders between sectors, an eighth of a half turn past each middle. They
    // are drawn after all the sectors so that no later sector covers half of a spoke.
    for (int i = 0; i < 8; ++i) {
        const float a = eng::kPi / 2 + eng::kPi / 8 + static_cast<float>(i) * eng::kPi / 4;
        c.fill(capsule({cx + std::cos(a) * r * 0.2f, cy + std::sin(a) * r * 0.2f},
                       {cx + std::cos(a) * r * 0.93f, cy + std::sin(a) * r * 0.93f}, 2.5f),
               pal.gold.shade(-0.2f));
    }
    c.fill(circle(cx, cy, r * 0.97f).ring(r * 0.05f), pal.gold.shade(-0.1f));
    // The hub is laid over the spokes' inner ends, which start at the hub's own radius of 0.2 r.
    c.fill(circle(cx, cy, r * 0.2f).grow(2), pal.ink);
    c.radial(circle(cx, cy, r * 0.2f), cx - r * 0.05f, cy - r * 0.05f, r * 0.3f, p.color.shade(0.5f),
             p.color.shade(-0.4f));
}

void drawWheelRim(Canvas& c, const Palette& pal, const NamedPicture& p) {
    const float cx = iconW(c) / 2, cy = iconH(c) / 2, r = iconM(c) / 2 - 4;
    Shape ring = circle(cx, cy, r).ring(r * 0.06f);
    c.glow(ring, r * 0.05f, p.color.withAlpha(110));
    // The outline is grown from the ring and not from a full circle, so the middle of the canvas
    // stays unpainted and whatever lies under the rim can show through.
    c.fill(ring.grow(1.5f), pal.ink);
    c.vertical(ring, pal.gold.shade(0.3f), pal.gold.shade(-0.35f));
    // Lamps every 15 degrees, cream and tinted in turn. Their centres sit 0.03 r inside the
    // circle, half of the ring's width of 0.06 r.
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * eng::kPi / 12;
        const float x = cx + std::cos(a) * (r - r * 0.03f), y = cy + std::sin(a) * (r - r * 0.03f);
        c.fill(circle(x, y, r * 0.022f), i % 2 ? kCream : p.color.shade(0.5f));
    }
}

void drawNeedle(Canvas& c, const Palette& pal, const NamedPicture& p) {
    const float w = iconW(c), h = iconH(c);
    // The hub's place depends on the width alone, so a taller canvas only makes the needle longer.
    // The canvas must be higher than half its width plus 3 pixels for the tip to point down.
    const float hubY = w / 2, hubR = w * 0.4f;
    Shape needle = polygon({{w / 2 - w * 0.2f, hubY}, {w / 2 + w * 0.2f, hubY}, {w / 2, h - 3}});
    c.fill(needle.grow(1.5f), pal.ink);
    c.vertical(needle, p.color.shade(0.35f), p.color.shade(-0.25f));
    // A thin white veil over the needle's right half makes it look folded along its middle.
    c.fill(polygon({{w / 2, hubY}, {w / 2 + w * 0.2f, hubY}, {w / 2, h - 3}}), Rgba{255, 255, 255, 50});
    // The hub is drawn last to hide the needle's flat top edge, which reaches 0.2 of the width to
    // each side while the hub reaches 0.4.
    Shape hub = circle(w / 2, hubY, hubR);
    c.fill(hub.grow(1.5f), pal.ink);
    c.radial(hub, w / 2 - hubR * 0.3f, hubY - hubR * 0.3f, hubR * 1.5f, pal.gold.shade(0.4f), pal.gold.shade(-0.4f));
    c.fill(circle(w / 2, hubY, hubR * 0.4f), p.color.shade(-0.2f));
}

void drawVictory(Canvas& c, const Palette& pal, const NamedPicture& p) {
    const float w = iconW(c), h = iconH(c), m = iconM(c), cx = w / 2;
    // The maze's walls on a disc behind it.
    Shape disc = circle(cx, h * 0.48f, m * 0.44f);
    c.glow(disc, m * 0.05f, p.color.shade(0.4f).withAlpha(120));
    c.fill(disc.grow(2), pal.ink);
    c.radial(disc, cx, h * 0.4f, m * 0.5f, p.color.shade(0.1f), p.color.shade(-0.55f));
    // The maze has a fully transparent second colour, unlike the trophy and sparks, which pass
    // ink; it stays a faint pattern behind them.
    drawGlyph(c, "maze", cx, h * 0.48f, m * 0.72f, p.color.shade(0.35f).withAlpha(150), Rgba{0, 0, 0, 0});
    // The trophy in gold, sparkling.
    drawGlyph(c, "trophy", cx, h * 0.48f, m * 0.56f, pal.gold, pal.ink);
    for (auto [x, y, s] : std::array<std::array<float, 3>, 3>{{{0.24f, 0.3f, 0.16f}, {0.78f, 0.36f, 0.12f}, {0.7f, 0.72f, 0.1f}}})
        drawGlyph(c, "spark", w * x, h * y, m * s, Rgba{255, 246, 200, 255}, pal.ink);
}

}  // namespace

// Compares the whole name, case included. This list repeats the names tested in drawIcon, so a new
// kind has to be added in both places or the two will disagree.
bool knownIconKind(std::string_view kind) {
    static constexpr std::string_view kKinds[] = {"camp", "empty", "wheel", "wheelRim", "needle", "victory"};
    return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

// An unknown kind returns false before anything is painted, so the canvas is left as it was.
bool drawIcon(Canvas& c, const Palette& pal, const NamedPicture& p) {
    if (p.kind == "camp")
        drawCampCard(c, pal, p);
    else if (p.kind == "empty")
        drawEmptyCrate(c, pal, p);
    else if (p.kind == "wheel")
        drawWheel(c, pal, p);
    else if (p.kind == "wheelRim")
        drawWheelRim(c, pal, p);
    else if (p.kind == "needle")
        drawNeedle(c, pal, p);
    else if (p.kind == "victory")
        drawVictory(c, pal, p);
    else
        return false;
    return true;
}

// ---- Flags --------------------------------------------------------------------------------------------

void drawCountryFlag(Canvas& c, const Palette& pal, std::string_view code) {
    const float w = iconW(c), h = iconH(c);
    Shape flag = roundBox(1, 1, w - 2, h - 2, 3);
    c.fill(flag.grow(1), pal.ink);
    // Takes its edges as fractions of the whole canvas, from 0 to 1, and cuts the box to the flag
    // so that stripes don't spill over the rounded corners.
    auto band = [&](float x0, float y0, float x1, float y1, Rgba col) {
        c.fill(flag & roundBox(w * x0, h * y0, w * (x1 - x0), h * (y1 - y0), 0), col);
    };
    // Splits the flag into equal parts, stacked from top to bottom when across is true and side by
    // side otherwise. With three colours the second one runs from 1/3 to 2/3.
    auto bands = [&](std::initializer_list<Rgba> cols, bool across) {
        const float n = static_cast<float>(cols.size());
        float i = 0;
        for (Rgba col : cols) {
            if (across)
                band(0, i / n, 1, (i + 1) / n, col);
            else
                band(i / n, 0, (i + 1) / n, 1, col);
            ++i;
        }
    };
    const Rgba white{245, 245, 245, 255}, red{206, 32, 41, 255}, blue{0, 40, 104, 255};
    if (code == "US") {
        // Even stripes are red, so the first and the thirteenth both are, giving seven red and six
        // white.
        for (int i = 0; i < 13; ++i) band(0, i / 13.f, 1, (i + 1) / 13.f, i % 2 ? white : red);
        // The blue field is as high as seven stripes, about 0.54 of the height. The dots end
        // inside it: the last column is at 0.36 of the width and the last row at 0.41 of the
        // height.
        band(0, 0, 0.42f, 7 / 13.f, Rgba{60, 59, 110, 255});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                c.fill(circle(w * (0.06f + 0.1f * x), h * (0.09f + 0.16f * y), std::max(1.f, h * 0.035f)), white);
    } else if (code == "CN") {
        c.fill(flag, Rgba{222, 41, 16, 255});
        const Rgba yellow{255, 222, 0, 255};
        // The start angle of minus a quarter turn makes a tip point upwards.
        c.fill(star(w * 0.18f, h * 0.28f, h * 0.17f, h * 0.07f, 5, -eng::kPi / 2), yellow);
        for (auto [x, y] : std::array<std::pair<float, float>, 4>{{{0.34f, 0.1f}, {0.41f, 0.22f}, {0.41f, 0.38f}, {0.34f, 0.5f}}})
            c.fill(star(w * x, h * y, h * 0.055f, h * 0.022f, 5, -eng::kPi / 2), yellow);
    } else if (code == "CA") {
        // White is listed twice to make the middle band half of the width, with a quarter of red
        // on each side.
        bands({red, white, white, red}, false);
        // The leaf as a many-pointed star on a stem.
        c.fill(star(w / 2, h * 0.46f, h * 0.3f, h * 0.15f, 7, -eng::kPi / 2), red);
        c.fill(roundBox(w / 2 - 1, h * 0.55f, 2, h * 0.25f, 0), red);
    } else if (code == "GB") {
        c.fill(flag, blue);
        const float t = h * 0.2f;
        // The diagonals go first because the upright cross must cover them in the middle. Each red
        // diagonal is a third as wide as the white one beneath it, which leaves white edges.
        c.fill(flag & capsule({0, 0}, {w, h}, t * 0.75f), white);
        c.fill(flag & capsule({0, h}, {w, 0}, t * 0.75f), white);
        c.fill(flag & capsule({0, 0}, {w, h}, t * 0.25f), Rgba{200, 16, 46, 255});
        c.fill(flag & capsule({0, h}, {w, 0}, t * 0.25f), Rgba{200, 16, 46, 255});
        // Both white bars come before both red ones; otherwise the white upright would cut through
        // the red crossbar. The crossbar is 0.30 of the height in white and 0.18 in red, leaving
        // 0.06 of white above and below.
        band(0, 0.35f, 1, 0.65f, white);
        band(0.4f, 0, 0.6f, 1, white);
        band(0, 0.41f, 1, 0.59f, Rgba{200, 16, 46, 255});
        band(0.445f, 0, 0.555f, 1, Rgba{200, 16, 46, 255});
    } else if (code == "AR") {
        const Rgba sky{116, 172, 223, 255};
        bands({sky, white, sky}, true);
        c.fill(star(w / 2, h / 2, h * 0.14f, h * 0.08f, 12), Rgba{246, 180, 14, 255});
    } else if (code == "DE") {
        bands({Rgba{20, 20, 20, 255}, Rgba{221, 0, 0, 255}, Rgba{255, 206, 0, 255}}, true);
    } else if (code == "IR") {
        bands({Rgba{35, 159, 64, 255}, white, Rgba{218, 0, 0, 255}}, true);
        c.fill(circle(w / 2, h / 2, h * 0.1f).ring(h * 0.03f), Rgba{218, 0, 0, 255});
    } else if (code == "TJF") {
        // The world body's flag: a white globe in a wreath on light blue.
        c.fill(flag, Rgba{0, 158, 219, 255});
        c.fill(circle(w / 2, h / 2, h * 0.26f).ring(h * 0.04f), white);
        c.fill(roundBox(w / 2 - 0.75f, h * 0.24f, 1.5f, h * 0.52f, 0), white);
        c.fill(roundBox(w / 2 - h * 0.26f, h / 2 - 0.75f, h * 0.52f, 1.5f, 0), white);
        // Cutting away everything above 0.3 of the height opens the ring at the top, so that it
        // reads as a wreath and not as a second circle.
        c.fill((circle(w / 2, h / 2, h * 0.4f).ring(h * 0.04f)) - roundBox(0, 0, w, h * 0.3f, 0), white);
    } else {
        // No country: a pennant in the game's navy with a gold star.
        c.fill(flag, pal.panel.shade(0.1f));
        c.fill(star(w / 2, h / 2, h * 0.3f, h * 0.13f, 5, -eng::kPi / 2), pal.gold);
    }
    // Drawn after every branch, since the fills above would cover an edge laid earlier.
    c.fill(flag.ring(1), pal.ink.withAlpha(160));
}

// ---- Tasks --------------------------------------------------------------------------------------------

void drawTaskIcon(Canvas& c, const Palette& pal, int64_t kind) {
    // One row of the table below. The table's length is written out, so it has to be raised along
    // with a new row; a length larger than the rows given would add zeroed entries that match kind
    // 0.
    struct Task {
        int64_t kind;
        std::string_view glyph;
        Rgba color;
    };
    // What each kind of task counts, by the row's Type.
    static const std::array<Task, 15> kTasks = {{
        {11, "growth", {90, 210, 110, 255}},   // level up heroes
        {18, "arena", {229, 90, 70, 255}},     // arena fights
        {19, "tower", {110, 150, 230, 255}},   // tower challenges
        {20, "card", {166, 79, 230, 255}},     // summons
        {21, "weapon", {200, 200, 210, 255}},  // equipment strengthened
        {22, "chest", {205, 160, 95, 255}},    // idle rewards collected
        {23, "fist", {240, 140, 60, 255}},     // campaign fights
        {24, "heart", {235, 80, 120, 255}},    // gifts to friends
        {25, "flag", {90, 170, 240, 255}},     // union boss fights
        {26, "dispatch", {120, 200, 180, 255}},  // dispatch missions started
        {27, "sack", {150, 120, 90, 255}},     // black market buys
        {28, "star", {243, 195, 59, 255}},     // hero stars raised
        {29, "medal", {243, 170, 60, 255}},    // dispatch missions finished
        {30, "emblem", {110, 190, 255, 255}},  // union shop buys
        {31, "bolt", {255, 214, 70, 255}},     // quick idles
    }};
    // The first row with the kind wins, so kinds should stay unique. A kind without a row, such as
    // 12, falls through to the silver "task" glyph.
    for (const Task& t : kTasks)
        if (t.kind == kind) {
            drawTokenIcon(c, pal, t.glyph, t.color, "");
            return;
        }
    drawTokenIcon(c, pal, "task", pal.silver, "");
}

}  // namespace artgen
