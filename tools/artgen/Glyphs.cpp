// The symbols of the sample art: flat shapes in a unit box, drawn in one colour with a dark rim.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Math.h"
#include "tools/artgen/Pictures.h"

namespace artgen {

namespace {

using eng::Vec2;

// Unit coordinates: (-1, -1) the box's top-left, (1, 1) its bottom-right.
struct Unit {
    // Centre and half side of the glyph's square box in canvas units. drawGlyph passes size / 2 as
    // `half`, so a glyph of size 64 maps the unit range -1 to 1 onto 32 canvas units either side
    // of the centre.
    float cx, cy, half;
    // Positions are scaled and then moved to the centre: with cx 50 and half 20, u 0.5 becomes 60.
    // v grows downwards, so a negative v lies in the upper half.
    Vec2 p(float u, float v) const { return {cx + u * half, cy + v * half}; }
    // For lengths that do not go through the other helpers, above all the width given to ring():
    // that is a method of the finished shape, which knows nothing of the unit box. An unscaled
    // 0.08 there would stay the same width at every glyph size.
    float len(float u) const { return u * half; }
    // The artgen:: prefix is needed because this method hides the free function of the same name.
    // Without it the call would match this method's own three floats and recurse without end. The
    // same holds for ellipse and star below.
    Shape circle(float u, float v, float r) const {
        return artgen::circle(cx + u * half, cy + v * half, r * half);
    }
    Shape ellipse(float u, float v, float ru, float rv) const {
        return artgen::ellipse(cx + u * half, cy + v * half, ru * half, rv * half);
    }
    // Takes two opposite corners, while roundBox takes a corner and a size. The corners (-0.55,
    // 0.32) and (0.55, 0.48) become a width of 1.1 and a height of 0.16, times `half`. Give the
    // top-left corner first, or the size turns negative.
    Shape box(float u0, float v0, float u1, float v1, float r = 0) const {
        return roundBox(cx + u0 * half, cy + v0 * half, (u1 - u0) * half, (v1 - v0) * half, r * half);
    }
    // The points must be listed in the order in which they follow each other around the outline.
    // Each is mapped to the canvas first, and the finished vector is moved into the polygon.
    Shape poly(std::initializer_list<std::pair<float, float>> pts) const {
        std::vector<Vec2> out;
        for (auto [u, v] : pts) out.push_back(p(u, v));
        return polygon(std::move(out));
    }
    // The end points are positions and go through p(), while the thickness is a length and is only
    // scaled.
    Shape line(float u0, float v0, float u1, float v1, float w) const {
        return capsule(p(u0, v0), p(u1, v1), w * half);
    }
    // Both radii scale with the box. The point count `n` and the rotation `turn` are no lengths,
    // so they are passed on as they are.
    Shape star(float u, float v, float ro, float ri, int n, float turn = 0) const {
        return artgen::star(cx + u * half, cy + v * half, ro * half, ri * half, n, turn);
    }
};

// A glyph is its body and optional details drawn over it in the ink colour.
struct Parts {
    // A glyph without details: `detail` stays empty and drawGlyph skips its last pass. The
    // constructor is left implicit on purpose, so a single Shape converts to Parts.
    Parts(Shape b) : body(std::move(b)) {}  // NOLINT(google-explicit-constructor)
    Parts(Shape b, Shape d) : body(std::move(b)), detail(std::move(d)) {}
    // The whole silhouette in one shape. The rim is grown from it, so pieces joined here share one
    // outline and show no line where they overlap.
    Shape body;
    // Drawn last and clipped to the body grown by half a rim. A detail can therefore mark the body
    // but not add to the silhouette; whatever must stick out belongs in `body`.
    std::optional<Shape> detail;
};

using GlyphFn = std::function<Parts(const Unit&)>;

// The one table behind both knownGlyph and drawGlyph, so the two agree on which names exist. The
// keys are views of string literals, which live as long as the program; a key built at run time
// would need storage that lasts as long.
const std::map<std::string_view, GlyphFn>& glyphs() {
    // Built on the first call and kept from then on, which avoids any dependence on the start-up
    // order of other globals. Names must be unique: a map keeps just one of two equal keys and
    // reports nothing.
    static const std::map<std::string_view, GlyphFn> table = {
        // Equipment parts
        {"weapon",
         [](const Unit& u) {
             // The blade's tip reaches down to v 0.5, behind the guard that spans 0.32 to 0.48, so
             // the union leaves no gap between them.
             Shape blade =
                 u.poly({{-0.15f, -0.9f}, {0.15f, -0.9f}, {0.2f, 0.35f}, {0, 0.5f}, {-0.2f, 0.35f}});
             Shape guard = u.box(-0.55f, 0.32f, 0.55f, 0.48f, 0.08f);
             // The grip starts at 0.45, inside the guard, and the round end overlaps the grip's
             // foot. That circle reaches v 1.02 (0.9 + 0.12), a little past the unit box even
             // before the rim is added.
             Shape grip = u.box(-0.1f, 0.45f, 0.1f, 0.85f, 0.05f) | u.circle(0, 0.9f, 0.12f);
             return Parts{blade | guard | grip, u.line(0, -0.75f, 0, 0.25f, 0.06f)};
         }},
        {"coat",
         [](const Unit& u) {
             // The outline runs from the left shoulder over the neck notch at (0, -0.55), down the
             // right sleeve and side, and back up the left. The points at u 0.75 and 0.55 form the
             // sleeve's end and the armpit; the left half mirrors the right.
             Shape body = u.poly({{-0.45f, -0.8f},
                                  {-0.15f, -0.85f},
                                  {0, -0.55f},
                                  {0.15f, -0.85f},
                                  {0.45f, -0.8f},
                                  {0.9f, -0.45f},
                                  {0.75f, 0.1f},
                                  {0.55f, 0},
                                  {0.55f, 0.85f},
                                  {-0.55f, 0.85f},
                                  {-0.55f, 0},
                                  {-0.75f, 0.1f},
                                  {-0.9f, -0.45f}});
             // The lapels begin in the open neck, where the coat has no body. At v -0.7 they cover
             // u -0.115 to -0.03 on the left while the cloth ends at -0.075, so the clip in
             // drawGlyph trims the rest and keeps the neckline open.
             Shape lapel = u.poly({{-0.15f, -0.85f},
                                   {0, -0.2f},
                                   {0.15f, -0.85f},
                                   {0.05f, -0.85f},
                                   {0, -0.5f},
                                   {-0.05f, -0.85f}}) |
                           u.line(0, -0.2f, 0, 0.8f, 0.05f);
             return Parts{body, lapel};
         }},
        {"trousers",
         [](const Unit& u) {
             // The single point at (0, -0.2) splits the legs: the gap opens from nothing there to
             // 0.24 wide at the hem.
             Shape body = u.poly({{-0.55f, -0.85f},
                                  {0.55f, -0.85f},
                                  {0.65f, 0.9f},
                                  {0.12f, 0.9f},
                                  {0, -0.2f},
                                  {-0.12f, 0.9f},
                                  {-0.65f, 0.9f}});
             return Parts{body, u.box(-0.55f, -0.85f, 0.55f, -0.68f)};
         }},
        {"shoes",
         [](const Unit& u) {
             Shape body = u.poly({{-0.85f, -0.35f},
                                  {-0.35f, -0.35f},
                                  {-0.3f, 0.05f},
                                  {0.45f, 0.15f},
                                  {0.85f, 0.35f},
                                  {0.9f, 0.6f},
                                  {-0.9f, 0.6f}});
             // The sole is wider and deeper than the shoe, and the clip in drawGlyph fits it to
             // the outline. The body ends at v 0.6, so of the band from 0.5 to 0.72 only the upper
             // part and a sliver beyond the edge remain.
             return Parts{body, u.box(-0.95f, 0.5f, 0.95f, 0.72f, 0.1f)};
         }},
        // Controls
        {"play",
         [](const Unit& u) {
             // The triangle is shifted to the right so that it looks centred: the mean of its
             // corners is u -0.05, whereas equal margins would make it seem to lean left.
             return Parts{u.poly({{-0.45f, -0.7f}, {0.75f, 0}, {-0.45f, 0.7f}})};
         }},
        {"close",
         [](const Unit& u) {
             return Parts{u.line(-0.6f, -0.6f, 0.6f, 0.6f, 0.28f) | u.line(0.6f, -0.6f, -0.6f, 0.6f, 0.28f)};
         }},
        {"back",
         [](const Unit& u) {
             // An arrow with a shaft, its tip at the left. The pager control described in
             // Controls.h uses the same word for a direction and draws a bare chevron instead.
             return Parts{u.poly({{-0.85f, 0},
                                  {-0.1f, -0.7f},
                                  {-0.1f, -0.3f},
                                  {0.8f, -0.3f},
                                  {0.8f, 0.3f},
                                  {-0.1f, 0.3f},
                                  {-0.1f, 0.7f}})};
         }},
        {"up",
         [](const Unit& u) {
             return Parts{u.poly(
                 {{0, -0.9f}, {0.8f, 0}, {0.3f, 0}, {0.3f, 0.9f}, {-0.3f, 0.9f}, {-0.3f, 0}, {-0.8f, 0}})};
         }},
        {"down",
         [](const Unit& u) {
             // This is `up` with the sign of every v turned, so a change to one arrow has to be
             // made in the other to keep them a pair.
             return Parts{u.poly(
                 {{0, 0.9f}, {0.8f, 0}, {0.3f, 0}, {0.3f, -0.9f}, {-0.3f, -0.9f}, {-0.3f, 0}, {-0.8f, 0}})};
         }},
        {"menu",
         [](const Unit& u) {
             // The bars are spaced evenly: 0.23 lies between the first and second (-0.35 to -0.12)
             // and again between the second and third (0.12 to 0.35).
             return Parts{u.box(-0.7f, -0.6f, 0.7f, -0.35f, 0.1f) | u.box(-0.7f, -0.12f, 0.7f, 0.12f, 0.1f) |
                          u.box(-0.7f, 0.35f, 0.7f, 0.6f, 0.1f)};
         }},
        // Places and features
        {"map",
         [](const Unit& u) {
             // The top and bottom edges zigzag together, so the sheet is 1.4 high at each fold:
             // -0.6 to 0.8 at u 0.3, -0.8 to 0.6 at u 0.85. Moving a top point without its partner
             // below breaks the folded look.
             Shape sheet = u.poly({{-0.85f, -0.6f},
                                   {-0.3f, -0.8f},
                                   {0.3f, -0.6f},
                                   {0.85f, -0.8f},
                                   {0.85f, 0.6f},
                                   {0.3f, 0.8f},
                                   {-0.3f, 0.6f},
                                   {-0.85f, 0.8f}});
             // The pin's head and point share the centre u 0.05. The head reaches down to v 0.07
             // and the triangle starts at 0, so they overlap and read as one drop.
             Shape pin = u.circle(0.05f, -0.15f, 0.22f) | u.poly({{-0.12f, 0}, {0.22f, 0}, {0.05f, 0.4f}});
             return Parts{sheet, pin};
         }},
        {"city",
         [](const Unit& u) {
             // Neighbouring towers overlap by 0.05 (the left ends at -0.35, the middle starts at
             // -0.4) and merge into one skyline. The windows are details, painted on and not cut
             // through.
             return Parts{u.box(-0.85f, -0.1f, -0.35f, 0.85f) | u.box(-0.4f, -0.8f, 0.15f, 0.85f) |
                              u.box(0.1f, -0.4f, 0.85f, 0.85f),
                          u.box(-0.28f, -0.6f, -0.12f, -0.45f) | u.box(0, -0.6f, 0.05f, -0.45f) |
                              u.box(-0.28f, -0.25f, -0.12f, -0.1f) | u.box(0.3f, -0.2f, 0.45f, -0.05f) |
                              u.box(0.55f, -0.2f, 0.7f, -0.05f) | u.box(-0.7f, 0.1f, -0.5f, 0.25f)};
         }},
        {"hero",
         [](const Unit& u) {
             // The head ends at v -0.02 and the shoulders start at 0.05. The rims of both, about
             // 0.09 wide at sizes from 22 up, close that gap with ink; with a transparent ink the
             // gap stays open.
             return Parts{
                 u.circle(0, -0.4f, 0.38f) | u.box(-0.75f, 0.05f, 0.75f, 0.95f, 0.4f),
                 u.poly({{-0.12f, 0.05f}, {0.12f, 0.05f}, {0.08f, 0.6f}, {0, 0.7f}, {-0.08f, 0.6f}})};
         }},
        {"task",
         [](const Unit& u) {
             // The clip at the top reaches v -0.9 but the board begins at -0.75, so only the part
             // on the board, plus half a rim, is kept.
             return Parts{
                 u.box(-0.65f, -0.75f, 0.65f, 0.9f, 0.12f),
                 u.box(-0.3f, -0.9f, 0.3f, -0.6f, 0.08f) | u.line(-0.4f, -0.25f, 0.4f, -0.25f, 0.1f) |
                     u.line(-0.4f, 0.1f, 0.4f, 0.1f, 0.1f) | u.line(-0.4f, 0.45f, 0.15f, 0.45f, 0.1f)};
         }},
        {"bag",
         [](const Unit& u) {
             // The small box near the top stands for the opening under the handle. It is painted
             // in the detail colour, so the background does not show through it.
             return Parts{u.box(-0.8f, -0.4f, 0.8f, 0.85f, 0.2f) | u.box(-0.35f, -0.8f, 0.35f, -0.3f, 0.15f),
                          u.box(-0.8f, 0.05f, 0.8f, 0.18f) | u.box(-0.12f, -0.05f, 0.12f, 0.3f, 0.05f) |
                              u.box(-0.2f, -0.65f, 0.2f, -0.45f, 0.05f)};
         }},
        {"arena",
         [](const Unit& u) {
             // Two weapons mirrored about u 0. Each short bar crosses its blade at a right angle:
             // the left one's middle is (-0.575, 0.575), exactly on the blade's diagonal.
             return Parts{u.line(-0.7f, 0.7f, 0.6f, -0.6f, 0.18f) | u.line(0.7f, 0.7f, -0.6f, -0.6f, 0.18f) |
                          u.line(-0.8f, 0.35f, -0.35f, 0.8f, 0.14f) |
                          u.line(0.8f, 0.35f, 0.35f, 0.8f, 0.14f)};
         }},
        {"trophy",
         [](const Unit& u) {
             // Each handle is a circle with a smaller one taken out of it. The cup's side lies
             // near u 0.53 at that height, so the union swallows the inner half of the ring and
             // leaves a loop on the outside.
             return Parts{u.poly({{-0.6f, -0.8f},
                                  {0.6f, -0.8f},
                                  {0.45f, 0},
                                  {0.12f, 0.2f},
                                  {0.12f, 0.5f},
                                  {0.4f, 0.55f},
                                  {0.45f, 0.85f},
                                  {-0.45f, 0.85f},
                                  {-0.4f, 0.55f},
                                  {-0.12f, 0.5f},
                                  {-0.12f, 0.2f},
                                  {-0.45f, 0}}) |
                              (u.circle(-0.6f, -0.45f, 0.3f) - u.circle(-0.6f, -0.45f, 0.15f)) |
                              (u.circle(0.6f, -0.45f, 0.3f) - u.circle(0.6f, -0.45f, 0.15f)),
                          u.star(0, -0.4f, 0.22f, 0.1f, 5)};
         }},
        {"maze",
         [](const Unit& u) {
             // Taking the inner box from the outer leaves a frame 0.15 thick, and the inner walls
             // added next have the same thickness.
             Shape walls = u.box(-0.85f, -0.85f, 0.85f, 0.85f, 0.1f) - u.box(-0.7f, -0.7f, 0.7f, 0.7f);
             walls = walls | u.box(-0.5f, -0.7f, -0.35f, 0.4f) | u.box(-0.5f, 0.25f, 0.5f, 0.4f) |
                     u.box(0.1f, -0.45f, 0.7f, -0.3f) | u.box(0.1f, -0.45f, 0.25f, 0.1f);
             // The exit is cut after all walls are joined. Its box runs from u 0.7 to 0.9, past
             // the frame's edge at 0.85, so no thin strip is left standing in the opening.
             return Parts{walls - u.box(0.7f, 0.45f, 0.9f, 0.7f), u.circle(0.45f, 0.1f, 0.12f)};
         }},
        {"tower",
         [](const Unit& u) {
             // The outline climbs the left wall, steps over three merlons with gaps between them,
             // and comes down the right. The head is wider than the shaft, 0.55 against 0.35,
             // which makes the ledge under it.
             return Parts{u.poly({{-0.5f, 0.9f},
                                  {-0.35f, -0.45f},
                                  {-0.55f, -0.45f},
                                  {-0.55f, -0.85f},
                                  {-0.3f, -0.85f},
                                  {-0.3f, -0.65f},
                                  {-0.1f, -0.65f},
                                  {-0.1f, -0.85f},
                                  {0.1f, -0.85f},
                                  {0.1f, -0.65f},
                                  {0.3f, -0.65f},
                                  {0.3f, -0.85f},
                                  {0.55f, -0.85f},
                                  {0.55f, -0.45f},
                                  {0.35f, -0.45f},
                                  {0.5f, 0.9f}}),
                          u.box(-0.12f, 0.45f, 0.12f, 0.9f, 0.1f) | u.box(-0.1f, -0.25f, 0.1f, 0.05f, 0.05f)};
         }},
        {"dispatch",
         [](const Unit& u) {
             // The fold runs from the notch at (0.05, 0.25), the same point as in the outline,
             // almost to the nose. Move both together.
             return Parts{u.poly({{-0.9f, 0.1f}, {0.9f, -0.7f}, {0.3f, 0.85f}, {0.05f, 0.25f}}),
                          u.line(0.05f, 0.25f, 0.85f, -0.65f, 0.08f)};
         }},
        {"rank",
         [](const Unit& u) {
             return Parts{u.box(-0.85f, 0.1f, -0.3f, 0.85f) | u.box(-0.28f, -0.45f, 0.28f, 0.85f) |
                              u.box(0.3f, -0.1f, 0.85f, 0.85f),
                          u.star(0, -0.72f, 0.2f, 0.09f, 5)};
         }},
        {"power",
         [](const Unit& u) {
             return Parts{u.poly({{0.15f, -0.95f},
                                  {-0.6f, 0.15f},
                                  {-0.05f, 0.15f},
                                  {-0.2f, 0.95f},
                                  {0.6f, -0.2f},
                                  {0.05f, -0.2f}})};
         }},
        // Valuables
        {"gem",
         [](const Unit& u) {
             return Parts{
                 u.poly({{-0.5f, -0.6f}, {0.5f, -0.6f}, {0.85f, -0.15f}, {0, 0.85f}, {-0.85f, -0.15f}}),
                 u.line(-0.85f, -0.15f, 0.85f, -0.15f, 0.05f) | u.line(-0.2f, -0.6f, 0, 0.8f, 0.04f) |
                     u.line(0.2f, -0.6f, 0, 0.8f, 0.04f)};
         }},
        {"diamond",
         [](const Unit& u) {
             return Parts{
                 u.poly({{-0.45f, -0.7f}, {0.45f, -0.7f}, {0.9f, -0.2f}, {0, 0.85f}, {-0.9f, -0.2f}}),
                 u.poly({{-0.45f, -0.7f},
                         {0, -0.2f},
                         {0.45f, -0.7f},
                         {0.3f, -0.7f},
                         {0, -0.35f},
                         {-0.3f, -0.7f}}) |
                     u.line(-0.9f, -0.2f, 0.9f, -0.2f, 0.05f) | u.line(0, -0.2f, 0, 0.8f, 0.04f)};
         }},
        {"coins",
         [](const Unit& u) {
             // A cylinder seen from slightly above: two equal ellipses at v 0.15 and 0.55, joined
             // by a box. The box has to span exactly the ellipses' width, -0.25 plus and minus
             // 0.6, for the sides to run on smoothly.
             Shape stack = u.ellipse(-0.25f, 0.55f, 0.6f, 0.28f) | u.box(-0.85f, 0.15f, 0.35f, 0.55f) |
                           u.ellipse(-0.25f, 0.15f, 0.6f, 0.28f);
             Shape coin = u.circle(0.35f, -0.3f, 0.55f);
             return Parts{stack | coin, u.circle(0.35f, -0.3f, 0.36f).ring(u.len(0.08f)) |
                                            u.line(0.35f, -0.5f, 0.35f, -0.1f, 0.12f) |
                                            u.ellipse(-0.25f, 0.15f, 0.6f, 0.28f).ring(u.len(0.06f))};
         }},
        // Bars that rise to an arrow: savings that grow.
        {"growth",
         [](const Unit& u) {
             // The bars are 0.4 wide, 0.2 apart and rise by 0.3 each. The line ends at (0.35,
             // -0.7), the exact middle of the arrow head's back edge between (0.49, -0.46) and
             // (0.21, -0.94), so the head sits straight on it.
             return Parts{
                 u.box(-0.85f, 0.35f, -0.45f, 0.9f, 0.06f) | u.box(-0.25f, 0.05f, 0.15f, 0.9f, 0.06f) |
                 u.box(0.35f, -0.25f, 0.75f, 0.9f, 0.06f) | u.line(-0.8f, -0.05f, 0.35f, -0.7f, 0.12f) |
                 u.poly({{0.7f, -0.9f}, {0.49f, -0.46f}, {0.21f, -0.94f}})};
         }},
        {"crystal",
         [](const Unit& u) {
             // The crystals stop at v 0.5 and 0.55, inside the ellipse whose top is at 0.37 (0.62
             // - 0.25). It hides their flat feet and joins the two into one body.
             return Parts{
                 u.poly({{-0.2f, -0.9f}, {0.15f, -0.5f}, {0.1f, 0.5f}, {-0.35f, 0.5f}, {-0.45f, -0.4f}}) |
                     u.poly({{0.4f, -0.5f}, {0.7f, -0.1f}, {0.6f, 0.55f}, {0.2f, 0.55f}, {0.2f, -0.1f}}) |
                     u.ellipse(0, 0.62f, 0.85f, 0.25f),
                 u.line(-0.2f, -0.75f, -0.15f, 0.4f, 0.05f)};
         }},
        {"star", [](const Unit& u) { return Parts{u.star(0, 0.05f, 0.9f, 0.4f, 5)}; }},
        {"badge",
         [](const Unit& u) {
             return Parts{u.poly(
                 {{0, -0.9f}, {0.8f, -0.55f}, {0.7f, 0.35f}, {0, 0.9f}, {-0.7f, 0.35f}, {-0.8f, -0.55f}})};
         }},
        {"medal",
         [](const Unit& u) {
             // The ribbons cross over each other and their lower ends lie within the disc, so the
             // union shows no loose corners.
             return Parts{u.poly({{-0.45f, -0.9f}, {-0.1f, -0.9f}, {0.1f, -0.2f}, {-0.2f, -0.1f}}) |
                              u.poly({{0.45f, -0.9f}, {0.1f, -0.9f}, {-0.1f, -0.2f}, {0.2f, -0.1f}}) |
                              u.circle(0, 0.35f, 0.52f),
                          u.star(0, 0.38f, 0.32f, 0.14f, 5)};
         }},
        {"shield",
         [](const Unit& u) {
             return Parts{u.poly({{-0.75f, -0.75f},
                                  {0, -0.95f},
                                  {0.75f, -0.75f},
                                  {0.7f, 0.1f},
                                  {0, 0.92f},
                                  {-0.7f, 0.1f}}),
                          u.line(0, -0.7f, 0, 0.65f, 0.1f) | u.line(-0.5f, -0.2f, 0.5f, -0.2f, 0.1f)};
         }},
        {"heart",
         [](const Unit& u) {
             // The triangle fills the space between the two lobes and draws them down to the
             // point; its upper edge at v -0.1 lies inside both circles.
             return Parts{u.circle(-0.38f, -0.3f, 0.45f) | u.circle(0.38f, -0.3f, 0.45f) |
                          u.poly({{-0.8f, -0.1f}, {0.8f, -0.1f}, {0, 0.9f}})};
         }},
        {"gift",
         [](const Unit& u) {
             // The bow's loops rest on the box: their lowest point is -0.5 + 0.2 = -0.3, the box's
             // top edge. If the box is moved, they must move with it.
             return Parts{u.box(-0.8f, -0.3f, 0.8f, 0.85f, 0.1f) | u.ellipse(-0.3f, -0.5f, 0.3f, 0.2f) |
                              u.ellipse(0.3f, -0.5f, 0.3f, 0.2f),
                          u.box(-0.12f, -0.3f, 0.12f, 0.85f) | u.box(-0.8f, 0.05f, 0.8f, 0.2f)};
         }},
        {"flask",
         [](const Unit& u) {
             return Parts{
                 u.box(-0.22f, -0.9f, 0.22f, -0.3f, 0.05f) | u.poly({{-0.22f, -0.35f},
                                                                     {0.22f, -0.35f},
                                                                     {0.8f, 0.6f},
                                                                     {0.7f, 0.85f},
                                                                     {-0.7f, 0.85f},
                                                                     {-0.8f, 0.6f}}),
                 u.circle(-0.15f, 0.45f, 0.12f) | u.circle(0.2f, 0.2f, 0.09f) | u.circle(0.25f, 0.6f, 0.1f)};
         }},
        {"card",
         [](const Unit& u) {
             return Parts{u.box(-0.6f, -0.85f, 0.6f, 0.85f, 0.12f),
                          u.box(-0.45f, -0.7f, 0.45f, 0.7f, 0.08f).ring(u.len(0.06f))};
         }},
        // A month card: a pass card held landscape, the calendar's ring holes and day band across its top, a
        // diamond (what it pays out daily) on its face.
        {"monthCard",
         [](const Unit& u) {
             Shape card = u.box(-0.9f, -0.62f, 0.9f, 0.62f, 0.14f);
             // The band repeats the card's top corners and radius so that it lies flush with them.
             // The holes are taken out of the band alone, so they show the card's own colour and
             // do not pierce the card.
             Shape band = u.box(-0.9f, -0.62f, 0.9f, -0.3f, 0.14f) - u.circle(-0.45f, -0.46f, 0.09f) -
                          u.circle(0.45f, -0.46f, 0.09f);
             Shape gem =
                 u.poly({{-0.22f, -0.12f}, {0.22f, -0.12f}, {0.4f, 0.08f}, {0, 0.48f}, {-0.4f, 0.08f}});
             // The gem is only outlined, since a filled one would hide its own cross line. That
             // line lies at v 0.08, where the gem is widest, from corner to corner.
             return Parts{card, band | gem.ring(u.len(0.07f)) | u.line(-0.4f, 0.08f, 0.4f, 0.08f, 0.05f)};
         }},
        {"laurel",
         [](const Unit& u) {
             Shape l;
             // Marks the first round, which assigns the pair of leaves outright instead of joining
             // it to a default-made Shape.
             bool first = true;
             for (int i = 0; i < 5; ++i) {
                 // Five angles from 0.65 to 1.29 times pi, down the left side. Sine is negated
                 // because v grows downwards: the first leaf lies near (-0.33, -0.54), the last
                 // near (-0.44, 0.67). The wreath so stays open at the top and bottom.
                 float a = eng::kPi * (0.65f + 0.16f * i);
                 Shape left = u.ellipse(0.72f * std::cos(a), 0.72f * std::sin(a) * -1 + 0.1f, 0.18f, 0.11f);
                 // The same leaf with u turned around, which keeps the wreath symmetric whatever
                 // the angles are.
                 Shape right = u.ellipse(-0.72f * std::cos(a), 0.72f * std::sin(a) * -1 + 0.1f, 0.18f, 0.11f);
                 l = first ? (left | right) : (l | left | right);
                 first = false;
             }
             return Parts{l | u.star(0, -0.05f, 0.38f, 0.17f, 5)};
         }},
        {"troops",
         [](const Unit& u) {
             return Parts{u.circle(-0.45f, -0.35f, 0.22f) | u.box(-0.75f, -0.1f, -0.15f, 0.6f, 0.2f) |
                          u.circle(0.45f, -0.35f, 0.22f) | u.box(0.15f, -0.1f, 0.75f, 0.6f, 0.2f) |
                          u.circle(0, -0.15f, 0.27f) | u.box(-0.35f, 0.12f, 0.35f, 0.9f, 0.22f)};
         }},
        {"chevron",
         [](const Unit& u) {
             // The lower chevron is the upper one moved down by 0.55, which leaves a gap of 0.2
             // between them along the whole width.
             return Parts{
                 u.poly({{-0.8f, -0.1f},
                         {0, -0.8f},
                         {0.8f, -0.1f},
                         {0.8f, 0.25f},
                         {0, -0.45f},
                         {-0.8f, 0.25f}}) |
                 u.poly(
                     {{-0.8f, 0.45f}, {0, -0.25f}, {0.8f, 0.45f}, {0.8f, 0.8f}, {0, 0.1f}, {-0.8f, 0.8f}})};
         }},
        // Items
        {"ticket",
         [](const Unit& u) {
             // Each circle is centred on an end of the ticket, so only half of it bites in and
             // leaves a notch 0.18 deep.
             Shape t =
                 u.box(-0.9f, -0.5f, 0.9f, 0.5f, 0.1f) - u.circle(-0.9f, 0, 0.18f) - u.circle(0.9f, 0, 0.18f);
             return Parts{t, u.line(0.35f, -0.4f, 0.35f, 0.4f, 0.05f) | u.star(-0.2f, 0, 0.3f, 0.13f, 5)};
         }},
        {"chip",
         [](const Unit& u) {
             // A regular hexagon of radius 0.9 standing on a corner: 0.45 is half of that radius
             // and 0.78 is about 0.9 times the cosine of 30 degrees.
             Shape hex = u.poly(
                 {{0, -0.9f}, {0.78f, -0.45f}, {0.78f, 0.45f}, {0, 0.9f}, {-0.78f, 0.45f}, {-0.78f, -0.45f}});
             return Parts{hex, u.circle(0, 0, 0.35f).ring(u.len(0.1f)) | u.line(0, -0.8f, 0, -0.35f, 0.08f) |
                                   u.line(0, 0.35f, 0, 0.8f, 0.08f)};
         }},
        {"token",
         [](const Unit& u) {
             return Parts{u.circle(0, 0, 0.85f), u.circle(0, 0, 0.62f).ring(u.len(0.08f))};
         }},
        {"sack",
         [](const Unit& u) {
             // The ring and the two short lines form a clock dial on the sack. Both hands start at
             // the ring's centre (0.45, 0.45), so the three pieces have to move together.
             return Parts{u.ellipse(0, 0.3f, 0.8f, 0.6f) |
                              u.poly({{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.45f, -0.8f}, {-0.45f, -0.8f}}),
                          u.line(-0.35f, -0.35f, 0.35f, -0.35f, 0.1f) |
                              u.circle(0.45f, 0.45f, 0.3f).ring(u.len(0.08f)) |
                              u.line(0.45f, 0.45f, 0.45f, 0.28f, 0.06f) |
                              u.line(0.45f, 0.45f, 0.58f, 0.5f, 0.06f)};
         }},
        {"chest",
         [](const Unit& u) {
             return Parts{
                 u.box(-0.85f, -0.25f, 0.85f, 0.8f, 0.08f) | u.box(-0.85f, -0.7f, 0.85f, -0.2f, 0.35f),
                 u.box(-0.85f, -0.28f, 0.85f, -0.14f) | u.box(-0.14f, -0.4f, 0.14f, 0.05f, 0.04f) |
                     u.box(-0.65f, -0.7f, -0.5f, 0.8f) | u.box(0.5f, -0.7f, 0.65f, 0.8f)};
         }},
        {"coupon",
         [](const Unit& u) {
             Shape t = u.box(-0.9f, -0.55f, 0.9f, 0.55f, 0.12f);
             return Parts{t, u.line(-0.5f, 0.3f, 0.5f, -0.3f, 0.1f) | u.circle(-0.45f, -0.2f, 0.13f) |
                                 u.circle(0.45f, 0.22f, 0.13f)};
         }},
        {"emblem",
         [](const Unit& u) {
             // Shares its name with a control kind listed in Controls.h, but is a plain symbol of
             // its own, looked up only in this table.
             return Parts{u.star(0, 0, 0.9f, 0.62f, 8), u.circle(0, 0, 0.45f).ring(u.len(0.08f))};
         }},
        {"book",
         [](const Unit& u) {
             return Parts{u.box(-0.75f, -0.8f, 0.75f, 0.85f, 0.08f),
                          u.box(-0.55f, -0.8f, -0.4f, 0.85f) | u.line(-0.2f, -0.4f, 0.5f, -0.4f, 0.08f) |
                              u.line(-0.2f, -0.1f, 0.5f, -0.1f, 0.08f)};
         }},
        {"question",
         [](const Unit& u) {
             // The hook is a ring with its lower left quarter removed. That cut must come before
             // the stem is joined, because the box taken away also covers the stem's left half.
             // The stem overlaps the ring's foot, and the dot stays 0.19 below it.
             return Parts{
                 (u.circle(0, -0.3f, 0.55f) - u.circle(0, -0.3f, 0.3f) - u.box(-0.6f, -0.2f, 0, 0.4f)) |
                 u.box(-0.13f, 0, 0.13f, 0.35f) | u.circle(0, 0.7f, 0.16f)};
         }},
        // Jobs
        {"bat",
         [](const Unit& u) {
             return Parts{u.line(-0.6f, 0.7f, 0.55f, -0.6f, 0.3f) | u.line(-0.75f, 0.85f, -0.5f, 0.6f, 0.2f) |
                          u.line(0.6f, 0.7f, -0.55f, -0.6f, 0.3f) | u.line(0.75f, 0.85f, 0.5f, 0.6f, 0.2f)};
         }},
        {"gun",
         [](const Unit& u) {
             // Draws crosshairs: a ring, four ticks that cross it and a dot in the middle. The
             // ticks start at 0.35, which keeps them clear of the dot's radius of 0.12.
             return Parts{u.circle(0, 0, 0.62f).ring(u.len(0.16f)) | u.line(0, -0.95f, 0, -0.35f, 0.14f) |
                          u.line(0, 0.35f, 0, 0.95f, 0.14f) | u.line(-0.95f, 0, -0.35f, 0, 0.14f) |
                          u.line(0.35f, 0, 0.95f, 0, 0.14f) | u.circle(0, 0, 0.12f)};
         }},
        {"dagger",
         [](const Unit& u) {
             return Parts{
                 u.poly({{0.75f, -0.85f}, {0.55f, -0.35f}, {-0.2f, 0.4f}, {-0.4f, 0.2f}, {0.35f, -0.55f}}) |
                 u.line(-0.55f, 0.05f, -0.05f, 0.55f, 0.16f) | u.line(-0.3f, 0.3f, -0.75f, 0.75f, 0.18f)};
         }},
        {"cross",
         [](const Unit& u) {
             return Parts{u.box(-0.25f, -0.8f, 0.25f, 0.8f, 0.08f) |
                          u.box(-0.8f, -0.25f, 0.8f, 0.25f, 0.08f)};
         }},
        // Attributes and techs
        {"sword",
         [](const Unit& u) {
             return Parts{
                 u.poly({{0.85f, -0.85f}, {0.7f, -0.35f}, {-0.3f, 0.6f}, {-0.55f, 0.4f}, {0.35f, -0.7f}}) |
                 u.line(-0.65f, 0.15f, -0.15f, 0.7f, 0.16f) | u.line(-0.4f, 0.45f, -0.8f, 0.85f, 0.2f)};
         }},
        {"wing",
         [](const Unit& u) {
             return Parts{u.poly({{-0.9f, 0.5f},
                                  {-0.3f, -0.8f},
                                  {0.9f, -0.7f},
                                  {0.3f, -0.35f},
                                  {0.8f, -0.3f},
                                  {0.15f, 0.05f},
                                  {0.6f, 0.1f},
                                  {-0.1f, 0.5f}})};
         }},
        {"flag",
         [](const Unit& u) {
             return Parts{u.box(-0.7f, -0.9f, -0.5f, 0.9f, 0.05f) |
                          u.poly({{-0.5f, -0.85f}, {0.85f, -0.55f}, {-0.5f, -0.05f}})};
         }},
        {"target",
         [](const Unit& u) {
             return Parts{u.circle(0, 0, 0.82f) - u.circle(0, 0, 0.6f),
                          u.circle(0, 0, 0.4f) - u.circle(0, 0, 0.22f)};
         }},
        {"swirl",
         [](const Unit& u) {
             // Taking out a circle that is off centre makes the band swell and thin: the outer one
             // is 0.38 thick on the left (0.85 - 0.47) and 0.08 on the right (0.85 - 0.77). The
             // inner band is shifted the other way, so the two seem to turn.
             return Parts{(u.circle(0, 0, 0.85f) - u.circle(0.15f, -0.05f, 0.62f)) |
                          (u.circle(0.1f, 0, 0.45f) - u.circle(-0.02f, 0.05f, 0.25f))};
         }},
        {"burst", [](const Unit& u) { return Parts{u.star(0, 0, 0.95f, 0.42f, 8, 0.2f)}; }},
        {"burst2",
         [](const Unit& u) {
             return Parts{u.star(0, 0, 0.95f, 0.35f, 6), u.star(0, 0, 0.4f, 0.18f, 6, 0.5f)};
         }},
        {"broken",
         [](const Unit& u) {
             // The outline is the same as that of `shield`; change both if the two are to stay a
             // matching pair.
             Shape s = u.poly(
                 {{-0.75f, -0.75f}, {0, -0.95f}, {0.75f, -0.75f}, {0.7f, 0.1f}, {0, 0.92f}, {-0.7f, 0.1f}});
             // The crack runs from v -1 to 1, past the shield's top at -0.95 and bottom at 0.92,
             // so it parts the body into two pieces. It is 0.2 wide at each bend. Being cut from
             // the body, it gets a rim along both edges.
             return Parts{s - u.poly({{-0.05f, -1},
                                      {0.15f, -0.3f},
                                      {-0.1f, 0.1f},
                                      {0.1f, 1},
                                      {-0.1f, 1},
                                      {-0.3f, 0.1f},
                                      {-0.05f, -0.3f},
                                      {-0.25f, -1}})};
         }},
        {"ward",
         [](const Unit& u) {
             return Parts{u.circle(0, 0, 0.85f) - u.circle(0, 0, 0.68f), u.star(0, 0, 0.55f, 0.2f, 4)};
         }},
        {"spark",
         [](const Unit& u) {
             return Parts{u.star(0, 0, 0.95f, 0.2f, 4) | u.star(0.5f, -0.5f, 0.35f, 0.1f, 4)};
         }},
        {"arrow",
         [](const Unit& u) {
             return Parts{u.line(-0.7f, 0.7f, 0.4f, -0.4f, 0.14f) |
                          u.poly({{0.85f, -0.85f}, {0.65f, -0.1f}, {0.1f, -0.65f}}) |
                          u.poly({{-0.75f, 0.35f}, {-0.45f, 0.45f}, {-0.35f, 0.75f}, {-0.65f, 0.9f}})};
         }},
        // Controls: the add and take-away buttons, the lock of what is not open yet, a replay
        {"plus",
         [](const Unit& u) {
             // The level bar has the same numbers as `minus`, so the two buttons match when they
             // stand side by side.
             return Parts{u.box(-0.75f, -0.2f, 0.75f, 0.2f, 0.08f) |
                          u.box(-0.2f, -0.75f, 0.2f, 0.75f, 0.08f)};
         }},
        {"minus", [](const Unit& u) { return Parts{u.box(-0.75f, -0.2f, 0.75f, 0.2f, 0.08f)}; }},
        {"lock",
         [](const Unit& u) {
             // A padlock: a shackle over a body with a keyhole, nothing like the shields and crosses.
             Shape shackle = u.box(-0.5f, -0.9f, 0.5f, 0.1f, 0.5f) - u.box(-0.3f, -0.7f, 0.3f, 0.3f, 0.3f);
             // The body starts at v -0.2 and covers the shackle's open lower end, whose legs stop
             // at 0.1. The shackle's inner cut goes on to 0.3 so that no bar closes it below.
             Shape body = u.box(-0.72f, -0.2f, 0.72f, 0.9f, 0.14f);
             return Parts{shackle | body,
                          u.circle(0, 0.25f, 0.16f) | u.box(-0.07f, 0.25f, 0.07f, 0.6f, 0.03f)};
         }},
        {"replay",
         [](const Unit& u) {
             // A circling arrow with its head at the top, around a play mark.
             Shape ring = (u.circle(0, 0, 0.88f) - u.circle(0, 0, 0.62f)) - u.box(-1, -1, 0, 0);
             // The ring lacks its upper left quarter and ends at u 0. The head's back edge at 0.02
             // overlaps that end, and its tip at v -0.75 is level with the middle of the band
             // (0.62 to 0.88), so the arrow runs anticlockwise.
             Shape head = u.poly({{0.02f, -1.05f}, {0.02f, -0.45f}, {-0.42f, -0.75f}});
             Shape play = u.poly({{-0.2f, -0.32f}, {0.36f, 0}, {-0.2f, 0.32f}});
             return Parts{ring | head | play};
         }},
        // Skills
        {"bolt",
         [](const Unit& u) {
             return Parts{u.poly({{0.2f, -0.95f},
                                  {-0.55f, 0.1f},
                                  {-0.05f, 0.1f},
                                  {-0.3f, 0.95f},
                                  {0.6f, -0.25f},
                                  {0.05f, -0.25f}})};
         }},
        {"flame",
         [](const Unit& u) {
             // The flame's tongues stand on a round base. The detail repeats the build in small, a
             // circle with a pointed shape on it, for the inner flame.
             return Parts{
                 u.circle(0, 0.35f, 0.55f) |
                     u.poly({{-0.52f, 0.2f}, {-0.2f, -0.55f}, {0, -0.3f}, {0.15f, -0.95f}, {0.55f, 0.2f}}),
                 u.circle(0, 0.45f, 0.25f) | u.poly({{-0.24f, 0.4f}, {0.05f, -0.2f}, {0.24f, 0.4f}})};
         }},
        {"eye",
         [](const Unit& u) {
             // The overlap of two circles is a lens. With centres at plus and minus 0.7 and a
             // radius of 1.1 it is 0.4 high either side of the middle and about 0.85 wide, so the
             // pupil of radius 0.3 fits inside.
             Shape lens = u.circle(0, 0.7f, 1.1f) & u.circle(0, -0.7f, 1.1f);
             return Parts{lens, u.circle(0, 0, 0.3f)};
         }},
        {"fist",
         [](const Unit& u) {
             return Parts{
                 u.box(-0.6f, -0.45f, 0.6f, 0.35f, 0.2f) | u.box(-0.45f, 0.2f, 0.35f, 0.85f, 0.15f),
                 u.line(-0.2f, -0.45f, -0.2f, -0.05f, 0.06f) | u.line(0.15f, -0.45f, 0.15f, -0.05f, 0.06f)};
         }},
        {"wave",
         [](const Unit& u) {
             // A circle less a smaller one set up and to the right leaves a crescent, thick at the
             // lower left. The second crest is the same shape moved right by 0.8.
             Shape w = u.circle(-0.4f, 0.2f, 0.5f) - u.circle(-0.25f, 0.05f, 0.36f);
             w = w | (u.circle(0.4f, 0.2f, 0.5f) - u.circle(0.55f, 0.05f, 0.36f));
             // The bar from v 0.5 to 0.75 covers the crests' lowest points at 0.7 and ties them
             // into one body.
             return Parts{w | u.box(-0.9f, 0.5f, 0.9f, 0.75f, 0.1f)};
         }},
        {"skull",
         [](const Unit& u) {
             return Parts{u.circle(0, -0.15f, 0.7f) | u.box(-0.4f, 0.3f, 0.4f, 0.85f, 0.12f),
                          u.circle(-0.28f, -0.1f, 0.2f) | u.circle(0.28f, -0.1f, 0.2f) |
                              u.poly({{0, 0.15f}, {0.1f, 0.35f}, {-0.1f, 0.35f}})};
         }},
        // Mail, notices and the pictures of things that are no item kind
        {"mail",
         [](const Unit& u) {
             // A closed envelope: its flap folded down to the middle.
             return Parts{u.box(-0.95f, -0.6f, 0.95f, 0.65f, 0.1f),
                          u.line(-0.85f, -0.5f, 0, 0.12f, 0.06f) | u.line(0, 0.12f, 0.85f, -0.5f, 0.06f)};
         }},
        {"mailOpen",
         [](const Unit& u) {
             // An opened envelope: the flap raised above it, a letter showing.
             Shape body = u.box(-0.95f, -0.15f, 0.95f, 0.85f, 0.1f) | u.poly({{-0.95f, -0.1f}, {0, -0.85f}, {0.95f, -0.1f}});
             // The letter's upper corners stand slightly outside the raised flap: at v -0.45 the
             // flap is about 0.51 wide either side, the letter 0.55. They survive because the clip
             // allows half a rim beyond the body.
             return Parts{body, u.box(-0.55f, -0.45f, 0.55f, 0.3f, 0.04f) |
                                    u.line(-0.85f, 0.75f, 0, 0.2f, 0.05f) | u.line(0, 0.2f, 0.85f, 0.75f, 0.05f)};
         }},
        {"exclaim",
         [](const Unit& u) {
             return Parts{u.circle(0, 0, 0.95f), u.box(-0.13f, -0.62f, 0.13f, 0.22f, 0.1f) | u.circle(0, 0.5f, 0.15f)};
         }},
        {"gear",
         [](const Unit& u) {
             // A toothed wheel with its hub: parts and tools that strengthen equipment.
             return Parts{u.star(0, 0, 0.95f, 0.72f, 16) | u.circle(0, 0, 0.78f), u.circle(0, 0, 0.3f)};
         }},
        {"chart",
         [](const Unit& u) {
             // Rising bars with an arrow over them: points that grow a business.
             return Parts{u.box(-0.85f, 0.2f, -0.45f, 0.9f, 0.06f) | u.box(-0.25f, -0.15f, 0.15f, 0.9f, 0.06f) |
                              u.box(0.35f, -0.5f, 0.75f, 0.9f, 0.06f) | u.line(-0.85f, -0.2f, 0.45f, -0.85f, 0.09f) |
                              u.poly({{0.2f, -0.98f}, {0.75f, -0.95f}, {0.5f, -0.5f}})};
         }},
        {"people",
         [](const Unit& u) {
             // Two heads and shoulders: friends, a social account.
             return Parts{u.circle(-0.38f, -0.35f, 0.3f) | u.ellipse(-0.38f, 0.55f, 0.55f, 0.45f) |
                          u.circle(0.42f, -0.25f, 0.26f) | u.ellipse(0.42f, 0.6f, 0.48f, 0.4f)};
         }},
    };
    return table;
}

}  // namespace

// Matches exactly, case included, and needs no canvas, so a name can be checked before anything is
// drawn.
bool knownGlyph(std::string_view name) {
    return glyphs().count(name) > 0;
}

// Draws in three layers whose order matters: rim, body, details. `size` is the full side of the
// box around (cx, cy). An unknown name returns false before the canvas is touched.
bool drawGlyph(Canvas& c, std::string_view name, float cx, float cy, float size, Rgba color, Rgba ink) {
    const auto& table = glyphs();
    auto it = table.find(name);
    if (it == table.end()) return false;
    // Half the size, because unit coordinates run both ways from the centre.
    Unit u{cx, cy, size / 2};
    Parts parts = it->second(u);
    // The rim grows with the glyph but never falls below one canvas unit: size 44 gives 2, size 16
    // would give 0.73 and gets 1. It lies outside the body, so a glyph that fills its box spills
    // over by up to this much, and callers need to leave room.
    const float rim = std::max(1.f, size / 22);
    // Filled first and larger than the body, so that only its outer band stays visible. The ink's
    // alpha is capped at 220, leaving the rim slightly see-through: 255 becomes 220, 100 stays
    // 100. An alpha of zero means no rim at all.
    if (ink.a > 0) c.fill(parts.body.grow(rim), ink.withAlpha(std::min<uint8_t>(ink.a, 220)));
    // Shades of the one colour give the flat shape some depth. This has to follow the rim, which
    // would otherwise cover the body.
    c.vertical(parts.body, color.shade(0.25f), color.shade(-0.2f));
    if (parts.detail) {
        // Details are cut in the rim colour, or in a darker body colour when there is no rim.
        const Rgba cut = ink.a > 0 ? ink.withAlpha(std::min<uint8_t>(ink.a, 200)) : color.shade(-0.4f);
        // The clip lets a detail run half a rim past the body, so it meets the rim without a seam
        // and still cannot leave the glyph's outline. From size 22 up that is about 0.045 in unit
        // coordinates.
        c.fill(*parts.detail & parts.body.grow(rim * 0.5f), cut);
    }
    return true;
}

}  // namespace artgen
