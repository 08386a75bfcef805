/*
 * Paints game art onto a Canvas by code: hero portraits and body parts, item and skill icons,
 * frames, backdrops and interface pieces. Shapes are built in pixels, filled in layers from back
 * to front, and the usual order is an ink copy grown by a pixel or so, then a gradient, then
 * highlights, then a glyph. A hero's look comes from variantOf, which cuts one seed into hair,
 * eyes, build and colours, and both drawFigure and drawHeroPart rely on it so that a whole hero
 * and his loose parts match. Pictures asked for by kind enter at drawNamed, which hands them to
 * drawNamedKind and may then grey the finished pixels. Seeded choices go through hashes rather
 * than a random source, so equal input gives an equal picture.
 */
#include "tools/artgen/Pictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Math.h"
#include "tools/artgen/Controls.h"
#include "tools/artgen/Icons.h"

namespace artgen {

namespace {

using eng::Vec2;

// The canvas size as a float, because layouts multiply and divide it by fractions: H(c) / 3 on
// whole numbers would drop the remainder and shift the art.
float W(const Canvas& c) {
    return static_cast<float>(c.width());
}
float H(const Canvas& c) {
    return static_cast<float>(c.height());
}
// The shorter side. Radii, borders and glyph sizes are fractions of it, so they keep their
// proportions and still fit when the canvas is long or tall.
float M(const Canvas& c) {
    return std::min(W(c), H(c));
}

// ---- Faction and job symbols -----------------------------------------------------------------------------

// The glyph of each faction bit; unknown values get a question mark.
std::string_view factionGlyph(int64_t force) {
    switch (force) {
        case 1:
            return "diamond";
        case 2:
            return "shield";
        case 4:
            return "star";
        case 8:
            return "power";
        case 16:
            return "eye";
        case 32:
            return "arena";
        default:
            return "question";
    }
}

// Jobs are single bits like the factions. Job 0, which means all jobs at once in drawJobIcon,
// would fall to the question mark here, so that function has to catch it before calling.
std::string_view jobGlyph(int64_t job) {
    switch (job) {
        // A brawler's fist: crossed bats on a red disc read as the close button.
        case 1:
            return "fist";
        case 2:
            return "gun";
        case 4:
            return "dagger";
        case 8:
            return "cross";
        default:
            return "question";
    }
}

// ---- Hero figure -----------------------------------------------------------------------------------------

// Figure units: the figure stands in a box 100 wide, the head's centre at (50, 36), the waist near 140.
struct Figure {
    float ox, oy, s;
    Vec2 p(float x, float y) const { return {ox + x * s, oy + y * s}; }
    // The namespace is spelled out because the member has the same name and the same three floats:
    // an unqualified call would find the member again and never end.
    Shape circle(float x, float y, float r) const { return artgen::circle(ox + x * s, oy + y * s, r * s); }
    Shape ellipse(float x, float y, float rx, float ry) const {
        return artgen::ellipse(ox + x * s, oy + y * s, rx * s, ry * s);
    }
    Shape box(float x, float y, float w, float h, float r) const {
        return roundBox(ox + x * s, oy + y * s, w * s, h * s, r * s);
    }
    // Takes a literal list of unit points. A list built in a loop can't be passed this way, so the
    // spiked hair in drawFace maps its points through p and calls polygon directly.
    Shape poly(std::initializer_list<std::pair<float, float>> pts) const {
        std::vector<Vec2> out;
        for (auto [x, y] : pts) out.push_back(p(x, y));
        return polygon(std::move(out));
    }
    Shape line(float x0, float y0, float x1, float y1, float w) const {
        return capsule(p(x0, y0), p(x1, y1), w * s);
    }
};

// One hero's looks, filled in by variantOf. The numbers noted beside the fields are the cases that
// drawFace, drawFigure and drawHeroPart test, so a new value needs its branch there and a wider
// modulus in variantOf.
struct Variant {
    int hair;     // 0 short, 1 long, 2 hat, 3 shaved, 4 spikes, 5 bun, 6 cap, 7 curls
    float build;  // shoulder width factor
    float head;   // head size factor
    int eyes;     // 0 dots, 1 slits, 2 visor
    int extra;    // 0 none, 1 scarf, 2 collar, 3 earring
    Rgba skin, hairColor, accent;
};

// Each trait reads the seed from a different shift, so heroes that share one trait can still
// differ in the others. Seed 1000 gives hair 1000 % 8 = 0, build 0.86 + 6 * 0.045 = 1.13, head
// 0.92, eyes 1 and extra 0. Changing a shift or a modulus redraws existing heroes. The palette's
// skins, hair and accents must not be empty, since a modulus by zero is undefined.
Variant variantOf(const Palette& pal, uint32_t seed) {
    Variant v;
    v.hair = static_cast<int>(seed % 8);
    v.build = 0.86f + static_cast<float>((seed >> 3) % 7) * 0.045f;
    // Head factors run from 0.92 to 1.08, which makes the head radius 14 * head run from 12.88 to
    // 15.12 units. The fixed boxes that trim the hair in drawFace and the margins in heroPartBox
    // count on that range.
    v.head = 0.92f + static_cast<float>((seed >> 6) % 5) * 0.04f;
    v.eyes = static_cast<int>((seed >> 9) % 3);
    v.extra = static_cast<int>((seed >> 11) % 4);
    v.skin = pal.skins[(seed >> 13) % pal.skins.size()];
    v.hairColor = pal.hair[(seed >> 16) % pal.hair.size()];
    v.accent = pal.accents[(seed >> 19) % pal.accents.size()];
    return v;
}

// Eyes, mouth, hair or hat and the small extras, over a head drawn at (50, 36).
void drawFace(Canvas& c, const Palette& pal, const Variant& v, Rgba suit, const Figure& f, float hr) {
    // Eyes.
    const float ey = 36, ex = hr * 0.42f;
    if (v.eyes == 0) {
        c.fill(f.circle(50 - ex, ey, 1.8f) | f.circle(50 + ex, ey, 1.8f), pal.ink);
    } else if (v.eyes == 1) {
        // The two slits mirror each other, with the inner ends 0.8 units higher than the outer
        // ones.
        c.fill(f.line(50 - ex - 2.5f, ey, 50 - ex + 2.5f, ey - 0.8f, 1.8f) |
                   f.line(50 + ex - 2.5f, ey - 0.8f, 50 + ex + 2.5f, ey, 1.8f),
               pal.ink);
    } else {
        c.fill(f.box(50 - hr * 0.8f, ey - 3, hr * 1.6f, 6, 3), pal.ink);
        c.fill(f.box(50 - hr * 0.7f, ey - 1.5f, hr * 1.4f, 2.4f, 1.2f), v.accent);
    }
    // Mouth.
    c.fill(f.line(47, 44, 53, 44, 1.2f), v.skin.shade(-0.45f));

    // Hair and hats.
    const Rgba hairC = v.hairColor;
    // Most hair starts as an ellipse around the skull whose lower part is cut away by a box,
    // leaving a cap above the brow. The box spans x 30 to 70; the widest ellipse, long hair at
    // 15.12 + 2.5 = 17.62 units from the middle, stays inside it, so no sliver is left at the
    // sides. A larger head range would need a wider box.
    switch (v.hair) {
        case 0:
            c.fill((f.ellipse(50, 31, hr + 1.5f, hr * 0.85f) - f.box(30, 31, 40, 30, 0)) |
                       f.box(50 - hr - 1, 28, 4, 8, 2) | f.box(50 + hr - 3, 28, 4, 8, 2),
                   hairC);
            break;
        // This is just the front of the long hair, the cap and two side locks. The mass behind the
        // shoulders must already be on the canvas, so the callers paint it before the body.
        case 1:
            c.fill((f.ellipse(50, 30, hr + 2.5f, hr * 0.9f) - f.box(30, 32, 40, 30, 0)) |
                       f.box(50 - hr - 2.5f, 28, 5, 26, 2.5f) | f.box(50 + hr - 2.5f, 28, 5, 26, 2.5f),
                   hairC);
            break;
        case 2:  // a brimmed hat with a band
            // Brim first, then the crown over it, then the band over the crown: the crown spans y
            // 8 to 26 and so hides the middle of the brim, which is centred at 25.
            c.fill(f.ellipse(50, 25, hr + 10, 4.2f), suit.shade(-0.2f));
            c.fill(f.box(50 - hr + 1, 8, 2 * hr - 2, 18, 6), suit.shade(-0.1f));
            c.fill(f.box(50 - hr + 1, 19, 2 * hr - 2, 4, 0), v.accent);
            break;
        // A shaved head gets no hair, just a pale shine on the upper left, the side the body is
        // lit from.
        case 3:
            c.fill(f.ellipse(50 - hr * 0.35f, 27, hr * 0.3f, hr * 0.15f), v.skin.shade(0.35f));
            break;
        case 4: {
            std::vector<std::pair<float, float>> pts;
            pts.push_back({50 - hr, 33});
            // Seven points from ear to ear: the even ones are valleys at y 24, the odd ones peaks
            // at y 10, and the middle one, i = 3, rises to y 6. With a radius of 14 the x values
            // are 36, 40.67, 45.33, 50 and so on. The ends drop to y 33 so that the box cut at 32
            // trims a straight hairline.
            for (int i = 0; i <= 6; ++i) {
                float x = 50 - hr + i * (2 * hr / 6);
                pts.push_back({x, i % 2 == 0 ? 24.f : 10.f - (i == 3 ? 4.f : 0.f)});
            }
            pts.push_back({50 + hr, 33});
            std::vector<Vec2> out;
            for (auto [x, y] : pts) out.push_back(f.p(x, y));
            c.fill(polygon(out) - f.box(30, 32, 40, 20, 0), hairC);
            break;
        }
        case 5:
            c.fill((f.ellipse(50, 30, hr + 1, hr * 0.8f) - f.box(30, 31, 40, 30, 0)) | f.circle(50, 15, 7),
                   hairC);
            break;
        case 6:  // a cap with a visor
            c.fill(f.ellipse(50, 29, hr + 1.5f, hr * 0.8f) - f.box(30, 29, 40, 30, 0), v.accent.shade(-0.2f));
            c.fill(f.ellipse(50 + hr * 0.55f, 29, hr * 0.9f, 3), v.accent.shade(-0.45f));
            break;
        case 7:
            // Seven curls along an arc from 1.05 pi to 1.95 pi. With y pointing down the sine is
            // negative over that range, so the curls run over the top of the head from its left
            // side to its right.
            for (int i = 0; i < 7; ++i) {
                float a = eng::kPi * (1.05f + i * 0.15f);
                c.fill(f.circle(50 + std::cos(a) * hr * 0.95f, 33 + std::sin(a) * hr * 0.95f, 5.5f), hairC);
            }
            break;
        default:
            break;
    }

    // The scarf starts at y 42 and is painted last, so it covers the mouth at 44. Extra 2, the
    // collar, is missing here because it lies on the torso, and drawFigure and drawHeroPart paint
    // it there.
    if (v.extra == 1) c.fill(f.box(50 - hr * 0.9f, 42, hr * 1.8f, 10, 5), v.accent.shade(-0.15f));
    if (v.extra == 3) c.fill(f.circle(50 + hr + 0.5f, 40, 1.8f), pal.gold);
}

// Paints the whole hero in figure units, from the back hair to a prop held in front. The order
// carries the overlaps: each layer hides what should be behind it. partLookOf repeats the suit,
// rim light, head radius and shoulder width worked out here, so a change to one must be made in
// both.
void drawFigure(Canvas& c, const Palette& pal, const HeroLook& hero, const Figure& f) {
    const Variant v = variantOf(pal, hero.seed);
    const Rgba faction = pal.faction(hero.force);
    const Rgba suit = faction.mix(pal.ink, 0.72f);
    const Rgba rimLight = faction.shade(0.55f);
    const float hr = 14 * v.head;
    // Half the shoulder width: the torso box runs from 50 - sw to 50 + sw. Builds of 0.86 to 1.13
    // give 23.22 to 30.51 units.
    const float sw = 27 * v.build;

    // The hair that falls behind the head and shoulders.
    if (v.hair == 1) c.fill(f.box(50 - hr - 3, 24, 2 * hr + 6, 40, 12), v.hairColor.shade(-0.25f));

    Shape torso = f.box(50 - sw, 56, 2 * sw, 110, 17);
    Shape arms =
        f.line(50 - sw + 5, 66, 50 - sw - 1, 132, 14) | f.line(50 + sw - 5, 66, 50 + sw + 1, 132, 14);
    Shape neck = f.box(44, 44, 12, 16, 4);
    Shape head = f.ellipse(50, 36, hr, hr * 1.08f);

    // The job's prop, behind or in front of the body.
    Shape prop = f.circle(0, 0, 0);
    bool propInFront = true;
    switch (hero.job) {
        case 1:  // a bat over the shoulder
            prop = f.line(72, 128, 92, 36, 7) | f.circle(92, 36, 5);
            // The bat leans behind the shoulder, so it has to be painted before the body instead
            // of after the face.
            propInFront = false;
            break;
        case 2:  // a raised pistol
            prop = f.line(70, 96, 84, 58, 11) |
                   f.poly({{80, 60}, {90, 60}, {90, 30}, {84, 30}, {84, 52}, {80, 52}});
            break;
        case 4:  // a blade held low
            prop = f.poly({{18, 128}, {24, 124}, {10, 82}, {7, 80}}) | f.line(20, 128, 26, 138, 5);
            break;
        case 8:  // a case
            // The handle is a box with a smaller box cut out of it, which leaves a loop over the
            // case.
            prop = f.box(8, 112, 30, 24, 4) | (f.box(16, 104, 14, 12, 4) - f.box(19, 107, 8, 9, 2));
            break;
        default:
            break;
    }

    Shape body = torso | arms | neck | head;
    // The comma keeps both fills under the one condition: the ink silhouette first, then the prop
    // over it, so that just the outer 1.2 units of ink remain visible.
    if (!propInFront) c.fill(prop.grow(f.s * 1.2f), pal.ink), c.fill(prop, suit.shade(0.1f));

    // Body, then a lit edge on the upper left.
    c.fill(body.grow(f.s * 1.2f), pal.ink);
    c.vertical(torso | arms, suit.shade(0.12f), suit.shade(-0.25f));
    c.fill(neck, v.skin.shade(-0.18f));
    c.vertical(head, v.skin.shade(0.08f), v.skin.shade(-0.12f));
    // Subtracting a copy moved right and down leaves a thin strip along the upper left edges. At
    // two pixels per unit the copy moves 4.4 px right and 3 px down. The union is used again so
    // that no strip appears where an arm meets the torso.
    c.fill((torso | arms) - (torso | arms).moved(f.s * 2.2f, f.s * 1.5f), rimLight.withAlpha(200));

    // Shirt and tie.
    c.fill(f.poly({{50 - 9, 56}, {50, 80}, {50 + 9, 56}}), Rgba{235, 235, 230, 255});
    c.fill(f.poly({{48, 60}, {52, 60}, {54, 84}, {50, 90}, {46, 84}}), v.accent.shade(-0.1f));
    if (v.extra == 2)
        c.fill(f.poly({{50 - 16, 52}, {50 - 6, 60}, {50 - 12, 70}}) |
                   f.poly({{50 + 16, 52}, {50 + 6, 60}, {50 + 12, 70}}),
               suit.shade(0.3f));

    // The face comes after the shirt and collar, so a scarf or long side locks fall over the
    // clothes.
    drawFace(c, pal, v, suit, f, hr);

    // Job 0 carries nothing, so its placeholder shape is skipped. Props in front are steel grey
    // with a pale upper left edge made by the same shifted copy as the rim light, which sets them
    // apart from the suit behind them.
    if (propInFront && hero.job != 0) {
        c.fill(prop.grow(f.s * 1.2f), pal.ink);
        c.fill(prop, Rgba{70, 74, 82, 255});
        c.fill(prop - prop.moved(f.s * 1.5f, f.s * 1.5f), Rgba{170, 176, 186, 255});
    }
}

// A dark band across the bottom, where the screens print the hero's name or level over the picture: the
// picture itself carries no text, which would run into theirs.
void shadeBand(Canvas& c, float bandH) {
    c.vertical(roundBox(0, H(c) - bandH, W(c), bandH, 0), Rgba{10, 12, 16, 0}, Rgba{10, 12, 16, 200});
}

// The faction's backdrop, with a glow centred on the given pixel. drawHero passes the head's own
// position, so the light follows the head from one framing to another. The glyph in the upper
// right is faint and has no outline, so it stays behind the figure.
void heroBackdrop(Canvas& c, const Palette& pal, const HeroLook& hero, float headX, float headY) {
    const Rgba faction = pal.faction(hero.force);
    Shape all = everything(c.width(), c.height());
    c.vertical(all, faction.shade(0.18f), faction.shade(-0.55f));
    c.radial(all, headX, headY, M(c) * 0.75f, faction.shade(0.45f).withAlpha(170), faction.withAlpha(0));
    c.stripes(all, M(c) / 5, M(c) / 14, 0.9f, Rgba{255, 255, 255, 18});
    drawGlyph(c, factionGlyph(hero.force), W(c) * 0.8f, H(c) * 0.22f, M(c) * 0.32f,
              faction.shade(0.3f).withAlpha(90), Rgba{0, 0, 0, 0});
}

}  // namespace

// Hashes the bytes by FNV-1a and then mixes the result. Callers take small remainders such as seed
// % 8, which depend on the low bits, so the closing shifts fold high bits down into them. Empty
// text gives a fixed non-random value. Any change to the constants changes every picture whose
// seed comes from here.
uint32_t seedOf(std::string_view text) {
    uint32_t h = 2166136261u;
    // The cast to unsigned char keeps bytes above 127 from being sign-extended, which would give
    // other hashes on platforms where char is signed.
    for (char ch : text) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

// Hashes the decimal digits, so neighbouring numbers such as 41 and 42 give unrelated seeds, and
// seedOf(42) equals seedOf("42").
uint32_t seedOf(int64_t n) {
    return seedOf(std::to_string(n));
}

// Turns a framing into a scale and an offset, then paints backdrop, figure and band in that order
// so that the band darkens both of the others.
void drawHero(Canvas& c, const Palette& pal, const HeroLook& hero, HeroFraming framing) {
    // The part of the figure each framing shows: its left edge, top and width in figure units.
    float fx = 0, fy = 0, fw = 100, band = 0;
    bool backdrop = true;
    switch (framing) {
        case HeroFraming::Head:
            fx = 14, fy = 6, fw = 72, band = H(c) * 0.26f;
            break;
        case HeroFraming::Half:
            fx = -6, fy = -2, fw = 112, band = H(c) * 0.13f;
            break;
        case HeroFraming::Handbook:
            fx = -6, fy = -4, fw = 112, band = H(c) * 0.15f;
            break;
        case HeroFraming::Story:
            fx = -2, fy = 0, fw = 104, band = H(c) * 0.12f, backdrop = false;
            break;
    }
    // The scale comes from the width alone; the height decides how far down the figure is seen.
    // Head framing on a canvas 144 px wide gives 144 / 72 = 2 px per unit and moves unit (14, 6)
    // to the canvas corner, so the head's centre lands at (72, 60).
    const float s = W(c) / fw;
    Figure f{-fx * s, -fy * s, s};
    if (backdrop) heroBackdrop(c, pal, hero, f.p(50, 36).x, f.p(50, 36).y);
    drawFigure(c, pal, hero, f);
    shadeBand(c, band);
}

// ---- Hero parts ------------------------------------------------------------------------------------------

namespace {

// The colours and sizes every part of one hero shares, as drawFigure reckons them.
struct PartLook {
    Variant v;
    Rgba faction, suit, rimLight;
    float hr, sw;
};

// The suit and the rim light need the faction colour, so they start empty and are filled in once
// it is known. The factors 14, 27, 0.72 and 0.55 must stay equal to those in drawFigure, or loose
// parts stop matching the portrait.
PartLook partLookOf(const Palette& pal, const HeroLook& hero) {
    PartLook p{variantOf(pal, hero.seed), pal.faction(hero.force), {}, {}, 0, 0};
    p.suit = p.faction.mix(pal.ink, 0.72f);
    p.rimLight = p.faction.shade(0.55f);
    p.hr = 14 * p.v.head;
    p.sw = 27 * p.v.build;
    return p;
}

// A limb hanging down from its joint at (0, 0): an outlined capsule lit on its left edge.
void drawLimb(Canvas& c, const Palette& pal, const Figure& f, float length, float width, Rgba color,
              Rgba lit) {
    Shape limb = f.line(0, 0, 0, length, width);
    c.fill(limb.grow(f.s * 1.2f), pal.ink);
    c.vertical(limb, color.shade(0.12f), color.shade(-0.25f));
    // The copy moves sideways only, because a hanging limb is lit along its length and not on its
    // top. A caller that wants no bright edge passes the limb's own colour as lit, as the back arm
    // and back leg do.
    c.fill(limb - limb.moved(f.s * 2.2f, 0), lit.withAlpha(180));
}

}  // namespace

// The area each part needs, in figure units; drawHeroPart puts its corner at pixel (0, 0). The
// boxes leave room for outlines and for what sticks out, so a larger shape there needs a larger
// box here. Head and torso keep the coordinates of the whole figure, while limbs and props are
// laid out around a joint at (0, 0).
PartBox heroPartBox(const Palette& pal, const HeroLook& hero, HeroPart part) {
    const PartLook p = partLookOf(pal, hero);
    switch (part) {
        case HeroPart::Head: {
            // The widest thing on a head is the hat's brim at hr + 10 units from the middle, so 13
            // leaves 3 to spare. The box runs from y 2 to 64, which takes in the tallest spike at
            // y 6 and the neck's end at y 60 with its outline.
            const float half = p.hr + 13;
            return {50 - half, 2, 2 * half, 62, 50, 58};
        }
        case HeroPart::Torso:
            return {50 - p.sw - 3, 51, 2 * p.sw + 6, 110, 50, 150};
        case HeroPart::FrontArm:
        case HeroPart::BackArm:
            return {-10, -10, 20, 86, 0, 0};
        case HeroPart::FrontLeg:
        case HeroPart::BackLeg:
            // Wider to the right than to the left, from -12 to 18, because the shoe points that
            // way: it is centred at x 4 with a half width of 12, so its toe reaches 16 and the
            // outline 17.2.
            return {-12, -10, 30, 114, 0, 0};
        case HeroPart::Prop:
            switch (hero.job) {
                case 1:
                    return {-9, -88, 18, 104, 0, 0};
                case 2:
                    return {-8, -12, 44, 26, 0, 0};
                case 4:
                    return {-8, -86, 16, 100, 0, 0};
                case 8:
                    return {-18, -4, 36, 36, 0, 0};
                default:
                    // The charm has a radius of 8 in a box reaching 12 each way, which leaves the
                    // 4 units that its glow is given.
                    return {-12, -12, 24, 24, 0, 0};
            }
    }
    return {};
}

// Paints one part alone, with scale as pixels per unit. The canvas should measure the box from
// heroPartBox times that scale. For an arm at scale 2 the box corner (-10, -10) becomes pixel (0,
// 0), so the joint sits at (20, 20) and the hand's centre, 66 units below, at (20, 152).
void drawHeroPart(Canvas& c, const Palette& pal, const HeroLook& hero, HeroPart part, float scale) {
    const PartLook p = partLookOf(pal, hero);
    const PartBox box = heroPartBox(pal, hero, part);
    const Figure f{-box.x * scale, -box.y * scale, scale};
    const Variant& v = p.v;
    switch (part) {
        case HeroPart::Head: {
            const float hr = p.hr;
            // Two units shorter than in drawFigure: the hair ends at y 62, inside the head box,
            // whose lower edge is at 64.
            if (v.hair == 1) c.fill(f.box(50 - hr - 3, 24, 2 * hr + 6, 38, 12), v.hairColor.shade(-0.25f));
            Shape neck = f.box(44, 44, 12, 16, 4);
            Shape head = f.ellipse(50, 36, hr, hr * 1.08f);
            c.fill((neck | head).grow(f.s * 1.2f), pal.ink);
            c.fill(neck, v.skin.shade(-0.18f));
            c.vertical(head, v.skin.shade(0.08f), v.skin.shade(-0.12f));
            drawFace(c, pal, v, p.suit, f, hr);
            break;
        }
        case HeroPart::Torso: {
            const float sw = p.sw;
            // Starts higher and ends sooner than the portrait's torso, at y 54 to 158, because
            // here both ends show: with its outline it must fit the box from 51 to 161.
            Shape torso = f.box(50 - sw, 54, 2 * sw, 104, 17);
            c.fill(torso.grow(f.s * 1.2f), pal.ink);
            c.vertical(torso, p.suit.shade(0.12f), p.suit.shade(-0.25f));
            c.fill(torso - torso.moved(f.s * 2.2f, f.s * 1.5f), p.rimLight.withAlpha(200));
            c.fill(f.poly({{50 - 9, 56}, {50, 80}, {50 + 9, 56}}), Rgba{235, 235, 230, 255});
            c.fill(f.poly({{48, 60}, {52, 60}, {54, 84}, {50, 90}, {46, 84}}), v.accent.shade(-0.1f));
            if (v.extra == 2)
                c.fill(f.poly({{50 - 16, 52}, {50 - 6, 60}, {50 - 12, 70}}) |
                           f.poly({{50 + 16, 52}, {50 + 6, 60}, {50 + 12, 70}}),
                       p.suit.shade(0.3f));
            // The belt, in the faction's colour.
            c.fill(f.box(50 - sw + 2, 140, 2 * sw - 4, 7, 2), p.faction.shade(-0.1f));
            c.fill(f.box(47, 139, 6, 9, 1.5f), pal.gold);
            break;
        }
        case HeroPart::FrontArm:
        case HeroPart::BackArm: {
            const bool back = part == HeroPart::BackArm;
            // The back arm is shaded darker and gets its own colour as the lit edge, so it reads
            // as the far side of the body. The hand below is darkened to match.
            const Rgba sleeve = back ? p.suit.shade(-0.2f) : p.suit;
            drawLimb(c, pal, f, 60, 14, sleeve, back ? sleeve : p.rimLight);
            Shape hand = f.circle(0, 66, 6.5f);
            c.fill(hand.grow(f.s * 1.2f), pal.ink);
            c.fill(hand, v.skin.shade(back ? -0.2f : 0));
            // Painted after the hand and the sleeve, so that it hides the place where they meet.
            c.fill(f.box(-7.5f, 52, 15, 5, 2), v.accent.shade(-0.15f));  // the cuff
            break;
        }
        case HeroPart::FrontLeg:
        case HeroPart::BackLeg: {
            const bool back = part == HeroPart::BackLeg;
            const Rgba trousers = p.suit.mix(pal.ink, back ? 0.55f : 0.35f);
            drawLimb(c, pal, f, 86, 17, trousers, back ? trousers : p.rimLight.mix(trousers, 0.5f));
            Shape shoe = f.ellipse(4, 95, 12, 6.5f);
            c.fill(shoe.grow(f.s * 1.2f), pal.ink);
            c.vertical(shoe, Rgba{70, 60, 54, 255}, Rgba{30, 26, 24, 255});
            break;
        }
        case HeroPart::Prop: {
            Shape prop = f.circle(0, 0, 0);
            switch (hero.job) {
                case 1:  // a bat
                    prop = f.line(0, 8, 0, -76, 7) | f.circle(0, -78, 5);
                    break;
                case 2:  // a pistol pointing ahead
                    prop = f.box(-5, -4, 12, 18, 3) | f.box(-5, -8, 40, 9, 2);
                    break;
                case 4:  // a blade
                    prop = f.poly({{-3, -4}, {3, -4}, {2, -80}, {0, -84}, {-2, -80}}) |
                           f.box(-7, -6, 14, 4, 1) | f.line(0, -2, 0, 8, 5);
                    break;
                case 8:  // a case
                    prop = f.box(-15, 10, 30, 22, 4) | (f.box(-7, 0, 14, 12, 4) - f.box(-4, 3, 8, 9, 2));
                    break;
                // A job without a weapon still gets something to hold, unlike in drawFigure, where
                // job 0 draws nothing. The charm paints its own outline and colours and returns at
                // once, because the steel fill after the switch would cover it.
                default: {  // a glowing charm
                    Shape orb = f.circle(0, 0, 8);
                    c.glow(orb, 4 * f.s, p.faction.shade(0.4f).withAlpha(200));
                    c.fill(orb.grow(f.s), pal.ink);
                    c.radial(orb, f.p(-2, -2).x, f.p(-2, -2).y, 10 * f.s, p.faction.shade(0.7f), p.faction);
                    return;
                }
            }
            c.fill(prop.grow(f.s * 1.2f), pal.ink);
            c.fill(prop, Rgba{70, 74, 82, 255});
            c.fill(prop - prop.moved(f.s * 1.5f, f.s * 1.5f), Rgba{170, 176, 186, 255});
            break;
        }
    }
}

Rgba heroFactionColor(const Palette& pal, const HeroLook& hero) {
    return pal.faction(hero.force);
}

// Goes through variantOf so that the colour is the same accent the hero's tie, cuff or hat band is
// based on.
Rgba heroAccentColor(const Palette& pal, const HeroLook& hero) {
    return variantOf(pal, hero.seed).accent;
}

// ---- Tiers ----------------------------------------------------------------------------------------------

void drawTierFrame(Canvas& c, const Palette& pal, Rgba color, bool glow, bool plus, bool empty) {
    const float m = M(c), border = std::max(3.f, m * 0.045f), r = m * 0.12f, pad = glow ? m * 0.035f : 1.f;
    Shape outer = roundBox(pad, pad, W(c) - 2 * pad, H(c) - 2 * pad, r);
    // Taking the border off the radius keeps the inner corner parallel to the outer one. On tiny
    // canvases the border exceeds the radius (20 px: 2.4 - 3), so the result is held at 1.
    Shape inner = roundBox(pad + border, pad + border, W(c) - 2 * (pad + border), H(c) - 2 * (pad + border),
                           std::max(1.f, r - border));
    Shape band = outer - inner;
    if (glow) c.glow(outer, pad, color.shade(0.3f).withAlpha(200));
    c.fill(band.grow(1), pal.ink);
    Rgba main = empty ? color.mix(pal.ink, 0.35f) : color;
    c.vertical(band, main.shade(0.45f), main.shade(-0.3f));
    c.fill(inner.ring(std::max(1.f, border * 0.25f)), main.shade(-0.5f).withAlpha(200));
    if (plus || glow) {
        // Ornaments at the corners and the top middle.
        const float o = border * 1.1f;
        for (auto [x, y] : std::array<std::pair<float, float>, 4>{{{pad + o, pad + o},
                                                                   {W(c) - pad - o, pad + o},
                                                                   {pad + o, H(c) - pad - o},
                                                                   {W(c) - pad - o, H(c) - pad - o}}}) {
            Shape gem = star(x, y, o * 1.2f, o * 0.5f, 4);
            c.fill(gem.grow(1), pal.ink);
            // Corner gems appear for either flag and plus decides their colour: gold with it, a
            // lighter tone of the frame without it. The star in the top middle needs plus.
            c.fill(gem, plus ? pal.gold : main.shade(0.6f));
        }
        if (plus) {
            Shape top = star(W(c) / 2, pad + border / 2, border * 1.4f, border * 0.6f, 4);
            c.fill(top.grow(1), pal.ink);
            c.fill(top, pal.gold.shade(0.3f));
        }
    }
}

void drawTierBackground(Canvas& c, const Palette& pal, Rgba color, bool glow) {
    Shape all = roundBox(0, 0, W(c), H(c), M(c) * 0.1f);
    c.vertical(all, color.mix(pal.ink, 0.35f), color.mix(pal.ink, 0.75f));
    c.radial(all, W(c) / 2, H(c) * 0.4f, M(c) * 0.7f, color.shade(0.25f).withAlpha(200), color.withAlpha(0));
    if (glow) {
        // Twelve rays, one every 30 degrees, each 0.18 radians wide (about 10 degrees). They start
        // 0.4 of the way down, from where no corner is farther than about 0.78 of the longer side,
        // so a length equal to that side always reaches the edge. The intersection with the tile
        // keeps them out of its rounded corners.
        for (int i = 0; i < 12; ++i) {
            float a = i * eng::kPi / 6 + 0.15f, len = std::max(W(c), H(c));
            Vec2 o{W(c) / 2, H(c) * 0.4f};
            Shape ray = polygon({o,
                                 {o.x + std::cos(a) * len, o.y + std::sin(a) * len},
                                 {o.x + std::cos(a + 0.18f) * len, o.y + std::sin(a + 0.18f) * len}});
            c.fill(ray & all, color.shade(0.6f).withAlpha(40));
        }
    }
    c.stripes(all, M(c) / 8, M(c) / 30, -0.8f, Rgba{255, 255, 255, 12});
}

void drawQualityFrame(Canvas& c, const Palette& pal, Rgba color, bool glow) {
    drawTierFrame(c, pal, color, glow, false, false);
}

void drawPlusMark(Canvas& c, const Palette& pal, Rgba color) {
    Shape disc = roundBox(1, 1, W(c) - 2, H(c) - 2, M(c) * 0.3f);
    c.fill(disc.grow(1), pal.ink);
    c.vertical(disc, color.shade(0.35f), color.shade(-0.25f));
    const float m = M(c);
    // Two crossed bars, 0.6 long and 0.16 thick, both centred on 0.5 of the shorter side; their
    // union gets one outline, so no ink line crosses the middle.
    Shape plus = roundBox(m * 0.42f, m * 0.2f, m * 0.16f, m * 0.6f, 1) |
                 roundBox(m * 0.2f, m * 0.42f, m * 0.6f, m * 0.16f, 1);
    c.fill(plus.grow(1), pal.ink);
    c.fill(plus, Rgba{255, 255, 255, 255});
}

// ---- Factions -------------------------------------------------------------------------------------------

void drawFactionEmblem(Canvas& c, const Palette& pal, int64_t force, float cx, float cy, float r, bool disc) {
    const bool known = pal.factions.count(static_cast<int>(force)) > 0;
    const Rgba col = known ? pal.faction(force) : pal.factionOther;
    if (disc) {
        Shape d = circle(cx, cy, r);
        c.fill(d.grow(std::max(1.f, r * 0.08f)), pal.ink);
        c.radial(d, cx - r * 0.3f, cy - r * 0.3f, r * 1.6f, col.shade(0.35f), col.shade(-0.45f));
        c.fill(circle(cx, cy, r * 0.84f).ring(std::max(1.f, r * 0.06f)), col.shade(0.6f).withAlpha(200));
    }
    drawGlyph(c, factionGlyph(known ? force : 0), cx, cy, r * (disc ? 1.15f : 1.9f), Rgba{250, 246, 236, 255},
              pal.ink);
}

void drawFactionTitle(Canvas& c, const Palette& pal, int64_t force) {
    const Rgba col = pal.faction(force);
    Shape strip = roundBox(0, 0, W(c), H(c), H(c) * 0.3f);
    c.vertical(strip, col.shade(0.2f), col.shade(-0.35f));
    c.stripes(strip, H(c) * 0.6f, H(c) * 0.18f, 0.8f, Rgba{255, 255, 255, 22});
    c.fill(strip.ring(2), col.shade(0.5f));
    // The emblem spans 0.2 to 1.0 of the strip's height from the left end, and the rest of the
    // strip stays free.
    drawFactionEmblem(c, pal, force, H(c) * 0.6f, H(c) / 2, H(c) * 0.4f, true);
}

void drawFactionBackdrop(Canvas& c, const Palette& pal, int64_t force) {
    const Rgba col = pal.faction(force);
    Shape all = everything(c.width(), c.height());
    c.vertical(all, col.mix(pal.ink, 0.3f), col.mix(pal.ink, 0.85f));
    c.radial(all, W(c) / 2, H(c) * 0.35f, H(c) * 0.55f, col.shade(0.25f).withAlpha(190), col.withAlpha(0));
    // Tower sizes come from hashes of the faction and the index, so each faction keeps its own
    // skyline. Widths are 0.7 to 0.95 of a ninth of the canvas, which leaves a gap before the next
    // tower; heights run from 0.12 to 0.42 of the canvas.
    for (int i = 0; i < 9; ++i) {
        // City towers along the bottom.
        float x = W(c) * (i / 9.f), w = W(c) / 9.f * (0.7f + 0.25f * ((seedOf(force * 10 + i) % 5) / 4.f));
        float h = H(c) * (0.12f + 0.06f * (seedOf(force * 31 + i) % 6));
        // Four pixels taller than needed, which pushes the rounded lower corners, also of radius
        // 4, below the canvas edge so that the towers stand flat.
        c.fill(roundBox(x, H(c) - h, w, h + 4, 4), col.mix(pal.ink, 0.9f).withAlpha(230));
    }
    drawGlyph(c, factionGlyph(force), W(c) / 2, H(c) * 0.3f, W(c) * 0.55f, col.shade(0.35f).withAlpha(60),
              Rgba{0, 0, 0, 0});
}

void drawCardBack(Canvas& c, const Palette& pal, int64_t force, Rgba color) {
    Shape card = roundBox(2, 2, W(c) - 4, H(c) - 4, M(c) * 0.08f);
    c.fill(card.grow(2), pal.ink);
    c.vertical(card, color.shade(0.15f), color.shade(-0.45f));
    // The same stripes are laid twice with opposite slants, so they cross into a lattice.
    c.stripes(card, M(c) / 7, M(c) / 20, 0.78f, Rgba{255, 255, 255, 20});
    c.stripes(card, M(c) / 7, M(c) / 20, -0.78f, Rgba{255, 255, 255, 20});
    c.fill(roundBox(10, 10, W(c) - 20, H(c) - 20, M(c) * 0.06f).ring(3), pal.gold.withAlpha(220));
    drawFactionEmblem(c, pal, force, W(c) / 2, H(c) / 2, M(c) * 0.27f, true);
}

void drawFactionBackground(Canvas& c, const Palette& pal, int64_t force) {
    const Rgba col = pal.faction(force);
    Shape all = roundBox(0, 0, W(c), H(c), M(c) * 0.08f);
    c.vertical(all, col.shade(0.1f), col.mix(pal.ink, 0.6f));
    c.stripes(all, M(c) / 6, M(c) / 18, 0.9f, Rgba{255, 255, 255, 20});
    drawGlyph(c, factionGlyph(force), W(c) / 2, H(c) / 2, M(c) * 0.6f, col.shade(0.35f).withAlpha(70),
              Rgba{0, 0, 0, 0});
}

void drawJobIcon(Canvas& c, const Palette& pal, int64_t job, bool disc) {
    const float m = M(c), cx = W(c) / 2, cy = H(c) / 2;
    const Rgba col = job == 0 ? pal.gold : pal.job(job);
    if (disc) {
        // The radius stops 1.5 px short of the edge to leave room for the 1.2 px outline.
        Shape d = circle(cx, cy, m / 2 - 1.5f);
        c.fill(d.grow(1.2f), pal.ink);
        c.radial(d, cx - m * 0.15f, cy - m * 0.15f, m * 0.8f, col.shade(0.3f), col.shade(-0.45f));
    }
    // Every job at once is a group, not a word: the screens print the names themselves.
    drawGlyph(c, job == 0 ? "troops" : jobGlyph(job), cx, cy, m * 0.6f, Rgba{250, 246, 236, 255}, pal.ink);
}

// ---- Objects --------------------------------------------------------------------------------------------

void drawTokenIcon(Canvas& c, const Palette& pal, std::string_view glyph, Rgba color,
                   std::string_view label) {
    const float m = M(c);
    if (m >= 48) {
        Shape tile = roundBox(m * 0.06f, m * 0.06f, W(c) - m * 0.12f, H(c) - m * 0.12f, m * 0.16f);
        c.radial(tile, W(c) / 2, H(c) * 0.4f, m * 0.7f, color.mix(pal.ink, 0.55f),
                 color.mix(pal.ink, 0.85f).withAlpha(200));
    }
    const bool labelled = !label.empty();
    drawGlyph(c, glyph, W(c) / 2, H(c) * (labelled && m >= 48 ? 0.44f : 0.5f), m * (m >= 48 ? 0.66f : 0.86f),
              color, pal.ink);
    if (labelled) {
        const int size = std::max(9, static_cast<int>(m * (m >= 48 ? 0.24f : 0.42f)));
        c.text(label, W(c) / 2, m >= 48 ? H(c) * 0.8f : H(c) * 0.55f, TextLook{.size = size, .outline = 2},
               W(c) - 4);
    }
}

namespace {

// What a currency token is spent on, read from its name, so that the shop currencies tell apart.
std::string_view tokenMark(std::string_view name, uint32_t seed) {
    struct Word {
        std::string_view word, glyph;
    };
    static constexpr Word kWords[] = {{"Contract", "book"}, {"Training", "fist"}, {"Labyrinth", "maze"},
                                      {"Raid", "dagger"},   {"Union", "flag"},    {"Arena", "arena"},
                                      {"Tower", "tower"}};
    for (const Word& w : kWords)
        if (name.find(w.word) != std::string_view::npos) return w.glyph;
    static constexpr std::string_view kOthers[] = {"star", "heart", "bolt", "spark", "shield"};
    return kOthers[seed % std::size(kOthers)];
}

}  // namespace

// The type picks the glyph and colour; the name matters for types 2 and 10 and in the default
// case, the seed for type 10 and the default case. The icon is painted first and the small mark
// over its middle, so types 7, 19 and 20 can share the card shape and still differ.
void drawItemIcon(Canvas& c, const Palette& pal, int64_t type, Rgba quality, std::string_view name,
                  uint32_t seed) {
    std::string_view glyph = "gift";
    Rgba col = quality;
    // A smaller symbol over the item's own, telling apart items of one shape.
    std::string_view mark;
    switch (type) {
        case 2:
            // The strengthen-point kind: gold is a coin, every other piece a part that strengthens gear.
            if (name == "Gold")
                glyph = "coins", col = pal.gold;
            else
                glyph = "gear", col = quality.mix(Rgba{170, 180, 195, 255}, 0.4f);
            break;
        case 5:
            glyph = "flask", col = Rgba{90, 210, 110, 255};
            break;
        case 6:
            glyph = "crystal", col = Rgba{186, 120, 255, 255};
            break;
        case 7:
            glyph = "card", col = quality;
            mark = "swirl";
            break;
        case 8:
            glyph = "ticket", col = Rgba{240, 110, 80, 255};
            break;
        case 9:
            glyph = "chip", col = quality;
            break;
        case 10:
            glyph = "token", col = pal.accents[seed % pal.accents.size()];
            mark = tokenMark(name, seed);
            break;
        case 14:
            glyph = "sack", col = Rgba{205, 160, 95, 255};
            break;
        case 19:
            glyph = "card", col = quality;
            mark = "flag";
            break;
        case 20:
            glyph = "card", col = quality;
            mark = "hero";
            break;
        default: {
            // Kind 12 and the rest: chests, emblems, coupons and stones by what the name says they are.
            auto has = [&](std::string_view w) { return name.find(w) != std::string_view::npos; };
            // The order decides when a name holds several words: a "Relic Stone" becomes a chest
            // because the chest words are tested before Stone.
            if (has("Chest") || has("Box") || has("Crate") || has("Treasure") || has("Relic"))
                glyph = "chest";
            else if (has("Emblem") || has("Seal") || has("Crest") || has("Badge"))
                glyph = "emblem";
            else if (has("Coupon") || has("Certificate") || has("Token"))
                glyph = "coupon";
            else if (has("Stone"))
                glyph = "gem";
            else
                glyph = "gift";
            col = quality.mix(pal.accents[seed % pal.accents.size()], 0.3f);
            break;
        }
    }
    drawTokenIcon(c, pal, glyph, col, "");
    if (!mark.empty())
        drawGlyph(c, mark, W(c) / 2, H(c) * 0.5f, M(c) * 0.3f, Rgba{250, 246, 236, 255}, pal.ink);
}

// Paints just the upper left corner, 0.42 of the shorter side along both edges with a jagged line
// between, so that it can lie over an item picture.
void drawFragmentCorner(Canvas& c, const Palette& pal, Rgba quality) {
    const float m = M(c);
    Shape corner = polygon({{0, 0},
                            {m * 0.42f, 0},
                            {m * 0.3f, m * 0.1f},
                            {m * 0.2f, m * 0.08f},
                            {m * 0.1f, m * 0.22f},
                            {m * 0.09f, m * 0.3f},
                            {0, m * 0.42f}});
    c.fill(corner.grow(1.5f), pal.ink);
    c.vertical(corner, quality.shade(0.4f), quality.shade(-0.2f));
    drawGlyph(c, "spark", m * 0.13f, m * 0.13f, m * 0.16f, Rgba{255, 255, 255, 255}, pal.ink);
}

void drawEquipIcon(Canvas& c, const Palette& pal, int64_t part, Rgba quality, bool plus) {
    std::string_view glyph = part == 1   ? "weapon"
                             : part == 2 ? "coat"
                             : part == 4 ? "trousers"
                             : part == 8 ? "shoes"
                                         : "question";
    const float m = M(c);
    Shape tile = roundBox(m * 0.06f, m * 0.06f, W(c) - m * 0.12f, H(c) - m * 0.12f, m * 0.16f);
    c.radial(tile, W(c) / 2, H(c) * 0.45f, m * 0.7f, quality.mix(pal.ink, 0.45f),
             quality.mix(pal.ink, 0.85f).withAlpha(210));
    drawGlyph(c, glyph, W(c) / 2, H(c) / 2, m * 0.68f, quality.mix(Rgba{230, 230, 230, 255}, 0.35f), pal.ink);
    // Two sparks on opposite corners, given as fractions of the canvas, so that the gear between
    // them stays visible.
    if (plus)
        for (auto [x, y] : std::array<std::pair<float, float>, 2>{{{0.78f, 0.24f}, {0.24f, 0.74f}}})
            drawGlyph(c, "spark", W(c) * x, H(c) * y, m * 0.2f, Rgba{255, 250, 210, 255}, pal.ink);
}

void drawSkillIcon(Canvas& c, const Palette& pal, uint32_t seed, bool blood) {
    static constexpr std::array<std::string_view, 10> kGlyphs = {
        "burst", "sword", "bolt", "flame", "eye", "fist", "wave", "shield", "skull", "spark"};
    // The first entry of the palette's jobs tints the accent, so that map must not be empty. For
    // seed 1000 the tint is (31 % 5) / 6, about 0.17, the stripes slant by 0.5 + 6 * 0.2 = 1.7 and
    // the glyph is number 1, the sword.
    const Rgba a = pal.accents[seed % pal.accents.size()], b = pal.jobs.begin()->second;
    const Rgba base = a.mix(b, static_cast<float>((seed >> 5) % 5) / 6.f);
    Shape all = everything(c.width(), c.height());
    c.vertical(all, base.mix(pal.ink, 0.35f), base.mix(pal.ink, 0.8f));
    c.radial(all, W(c) / 2, H(c) / 2, M(c) * 0.6f, base.shade(0.3f).withAlpha(180), base.withAlpha(0));
    c.stripes(all, M(c) / 5, M(c) / 16, 0.5f + static_cast<float>(seed % 7) * 0.2f, Rgba{255, 255, 255, 16});
    drawGlyph(c, kGlyphs[(seed >> 9) % kGlyphs.size()], W(c) / 2, H(c) / 2, M(c) * 0.7f, base.shade(0.5f),
              pal.ink);
    if (blood)
        for (int i = 0; i < 5; ++i) {
            // Hashing the seed with the index scatters the drops but puts them in the same places
            // each time the icon is made. Positions run from 0.15 to about 0.84 of the canvas, and
            // the radius grows from 0.04 to 0.08 of the shorter side.
            float x = W(c) * (0.15f + 0.7f * ((seedOf(seed + i) % 100) / 100.f));
            float y = H(c) * (0.15f + 0.7f * ((seedOf(seed + 7 * i) % 100) / 100.f));
            c.fill(circle(x, y, M(c) * (0.04f + 0.01f * i)), Rgba{170, 14, 20, 230});
        }
    // The canvas minus a slightly smaller rounded box leaves a 2 px border with filled corners. It
    // comes last so that it also trims stripes and blood.
    c.fill(everything(c.width(), c.height()) - roundBox(2, 2, W(c) - 4, H(c) - 4, 4), pal.ink);
}

// Finds the glyph and colour by exact number and returns at the first hit. A number that isn't in
// the table, such as 310010, gets the silver question mark. The table's size is part of its type,
// so a new row needs the 12 raised.
void drawAttrIcon(Canvas& c, const Palette& pal, int64_t icon) {
    struct A {
        int64_t n;
        std::string_view glyph;
        Rgba color;
    };
    static const std::array<A, 12> kIcons = {{
        {310001, "sword", {240, 120, 70, 255}},
        {310002, "heart", {235, 70, 80, 255}},
        {310003, "wing", {120, 210, 240, 255}},
        {310004, "flag", {240, 190, 60, 255}},
        {310005, "spark", {200, 120, 255, 255}},
        {310006, "target", {120, 220, 120, 255}},
        {310007, "swirl", {110, 190, 255, 255}},
        {310008, "burst", {255, 200, 70, 255}},
        {310009, "burst2", {255, 130, 60, 255}},
        {310011, "broken", {200, 200, 210, 255}},
        {310012, "shield", {110, 150, 230, 255}},
        {310013, "ward", {170, 130, 240, 255}},
    }};
    for (const A& a : kIcons)
        if (a.n == icon) {
            drawGlyph(c, a.glyph, W(c) / 2, H(c) / 2, M(c) * 0.9f, a.color, pal.ink);
            return;
        }
    drawGlyph(c, "question", W(c) / 2, H(c) / 2, M(c) * 0.9f, pal.silver, pal.ink);
}

void drawUnionBadge(Canvas& c, const Palette& pal, int64_t badge) {
    static constexpr std::array<std::string_view, 10> kGlyphs = {
        "star", "diamond", "power", "eye", "arena", "flame", "skull", "heart", "laurel", "tower"};
    // The hash keeps neighbouring badges from getting neighbouring colours. The glyph is taken
    // from the number itself, so ten badges in a row show ten different glyphs; badge 12 gives 12
    // % 10 = 2, the power sign.
    const uint32_t s = seedOf(badge * 7919);
    const Rgba col =
        pal.accents[s % pal.accents.size()].mix(pal.factions.begin()->second, ((s >> 4) % 3) / 3.f);
    // Shifts 1 by 0 to 5 to get one of the faction bits 1 to 32.
    const Rgba field = pal.faction(1 << ((s >> 8) % 6));
    const float m = M(c);
    Shape shield = polygon({{m * 0.12f, m * 0.12f},
                            {m * 0.5f, m * 0.04f},
                            {m * 0.88f, m * 0.12f},
                            {m * 0.84f, m * 0.55f},
                            {m * 0.5f, m * 0.95f},
                            {m * 0.16f, m * 0.55f}});
    c.fill(shield.grow(2), pal.ink);
    c.vertical(shield, field.shade(0.25f), field.shade(-0.4f));
    c.fill(shield.grow(-m * 0.06f).ring(m * 0.03f), col.shade(0.3f));
    drawGlyph(c, kGlyphs[badge % kGlyphs.size()], m / 2, m * 0.5f, m * 0.48f, col.shade(0.2f), pal.ink);
}

void drawTechIcon(Canvas& c, const Palette& pal, int64_t factionIndex, int64_t row) {
    static constexpr std::array<std::string_view, 6> kTopics = {"sword",  "heart", "arrow",
                                                                "target", "wing",  "star"};
    static constexpr std::array<int, 4> kForces = {1, 2, 4, 8};
    // Turns a place in a list, counted from 1, into the faction bit: index 3 gives 4. The range
    // test comes before the lookup, so 0 or 5 becomes force 0 instead of reading outside the
    // table; the row is handled the same way further down.
    const int64_t force = factionIndex >= 1 && factionIndex <= 4 ? kForces[factionIndex - 1] : 0;
    const Rgba col = pal.faction(force);
    const float m = M(c);
    Shape hex = polygon({{m * 0.5f, m * 0.04f},
                         {m * 0.9f, m * 0.27f},
                         {m * 0.9f, m * 0.73f},
                         {m * 0.5f, m * 0.96f},
                         {m * 0.1f, m * 0.73f},
                         {m * 0.1f, m * 0.27f}});
    c.fill(hex.grow(2), pal.ink);
    c.radial(hex, m * 0.45f, m * 0.35f, m * 0.7f, col.shade(0.3f), col.mix(pal.ink, 0.6f));
    c.fill(hex.grow(-m * 0.05f).ring(m * 0.025f), col.shade(0.55f));
    std::string_view topic = row >= 1 && row <= 6 ? kTopics[row - 1] : "question";
    drawGlyph(c, topic, m / 2, m / 2, m * 0.5f, Rgba{250, 246, 236, 255}, pal.ink);
}

void drawBossChest(Canvas& c, const Palette& pal, int64_t grade) {
    static const std::array<Rgba, 5> kMetals = {Rgba{150, 100, 60, 255}, Rgba{150, 158, 170, 255}, pal.silver,
                                                pal.gold, Rgba{120, 220, 255, 255}};
    // Grades outside 0 to 4 take the nearest end, so grade 7 looks like grade 4. The cast is made
    // after the clamp, when the value can no longer be negative.
    const Rgba col = kMetals[static_cast<size_t>(std::clamp<int64_t>(grade, 0, 4))];
    if (grade >= 3)
        c.glow(ellipse(W(c) / 2, H(c) / 2, W(c) * 0.36f, H(c) * 0.3f), M(c) * 0.12f, col.withAlpha(160));
    drawGlyph(c, "chest", W(c) / 2, H(c) / 2, M(c) * 0.82f, col, pal.ink);
}

// Places 2 and 3 are silver and bronze, and any other number is gold. The frame always has its
// ornaments, but just place 1 has the glow.
void drawArenaFrame(Canvas& c, const Palette& pal, int64_t place) {
    const Rgba col = place == 2 ? pal.silver : place == 3 ? pal.bronze : pal.gold;
    drawTierFrame(c, pal, col, place == 1, true, false);
    Shape ribbon = roundBox(W(c) * 0.3f, H(c) * 0.78f, W(c) * 0.4f, H(c) * 0.2f, H(c) * 0.06f);
    c.fill(ribbon.grow(1.5f), pal.ink);
    c.vertical(ribbon, col.shade(0.3f), col.shade(-0.3f));
    // Pictures carry no text: the place shows as stars on the ribbon, three for the first.
    const int stars = static_cast<int>(4 - std::clamp<int64_t>(place, 1, 3));
    const float step = W(c) * 0.1f;
    for (int i = 0; i < stars; ++i)
        drawGlyph(c, "star", W(c) / 2 + (static_cast<float>(i) - static_cast<float>(stars - 1) / 2) * step,
                  H(c) * 0.88f, H(c) * 0.12f, Rgba{255, 246, 210, 255}, pal.ink);
}

namespace {

constexpr Rgba kDiamondBlue{67, 198, 232, 255};
constexpr Rgba kMonthCardBlue{58, 134, 230, 255};

// A diamond pack grows with its number: one diamond, two, a pile, a pouch, a chest, a full chest.
void drawDiamondPack(Canvas& c, const Palette& pal, int64_t n) {
    const float m = M(c), cx = W(c) / 2, cy = H(c) / 2;
    drawTokenIcon(c, pal, "", kDiamondBlue, "");
    const Rgba wood{176, 118, 62, 255};
    auto gem = [&](float x, float y, float size) {
        drawGlyph(c, "diamond", x, y, size, kDiamondBlue, pal.ink);
    };
    // Numbers below 1 draw the first pack and numbers above 6 the last. Packs 5 and 6 share the
    // default case, and the sixth adds a third gem and a gold chest.
    switch (std::clamp<int64_t>(n, 1, 6)) {
        case 1:
            gem(cx, cy, m * 0.6f);
            break;
        case 2:
            gem(cx - m * 0.14f, cy + m * 0.06f, m * 0.46f);
            gem(cx + m * 0.14f, cy - m * 0.06f, m * 0.46f);
            break;
        case 3:
            gem(cx - m * 0.18f, cy + m * 0.12f, m * 0.4f);
            gem(cx + m * 0.18f, cy + m * 0.12f, m * 0.4f);
            gem(cx, cy - m * 0.12f, m * 0.42f);
            break;
        case 4:
            drawGlyph(c, "sack", cx, cy + m * 0.06f, m * 0.62f, wood, pal.ink);
            // Painted after the sack, so that it shows in front of the sack's mouth; in the chest
            // packs the gems come first and the chest covers their lower halves.
            gem(cx, cy - m * 0.2f, m * 0.32f);
            break;
        default: {
            const bool full = n >= 6;
            gem(cx - m * 0.15f, cy - m * 0.14f, m * 0.3f);
            gem(cx + m * 0.15f, cy - m * 0.14f, m * 0.3f);
            if (full) gem(cx, cy - m * 0.24f, m * 0.32f);
            drawGlyph(c, "chest", cx, cy + m * 0.12f, m * 0.5f, full ? pal.gold : wood, pal.ink);
            break;
        }
    }
}

}  // namespace

// The kinds bg, gold and shop are settled first and return; for any other kind the number alone
// chooses the picture. The tests for 110 and 120 must stay before the general glyph choice, where
// both would end up as a badge.
void drawMallPicture(Canvas& c, const Palette& pal, std::string_view kind, int64_t n) {
    const Rgba col = pal.accents[seedOf(n) % pal.accents.size()];
    if (kind == "bg") {
        Shape all = everything(c.width(), c.height());
        c.vertical(all, pal.panel.shade(0.15f), pal.panel.shade(-0.4f));
        c.radial(all, W(c) * 0.7f, H(c) * 0.4f, W(c) * 0.5f, col.withAlpha(120), col.withAlpha(0));
        // No sign: every header draws its own art (imgItem, imgBuyFund) over this side of it.
        c.stripes(all, H(c) / 3, H(c) / 10, 0.7f, Rgba{255, 255, 255, 14});
        return;
    }
    if (kind == "gold") {
        drawDiamondPack(c, pal, n);
        return;
    }
    if (kind == "shop") {
        // Every shop tab its own sign (the black market, the hero shop, the labyrinth's shop, the union's
        // shop, the labyrinth's merchant): a colour alone would repeat, as the accents are few.
        static constexpr std::string_view kShopSigns[] = {"sack", "hero", "maze", "emblem", "chest"};
        // Tabs count from 1, so tab 1 takes sign 0; 0 and below also take the first sign, and tab
        // 6 starts over. The limit is applied before the cast, as a negative number cast to size_t
        // would become huge.
        const size_t i = static_cast<size_t>(std::max<int64_t>(n - 1, 0)) % std::size(kShopSigns);
        drawTokenIcon(c, pal, kShopSigns[i], pal.accents[i % pal.accents.size()], "");
        return;
    }
    // The diamond page's two tabs: the month cards and the diamond packs.
    if (n == 110) {
        drawTokenIcon(c, pal, "monthCard", kMonthCardBlue, "");
        return;
    }
    if (n == 120) {
        drawDiamondPack(c, pal, 3);
        return;
    }
    // The reward tracks (3xx): the growth fund (310) pays out as the campaign goes on, the passes are medals.
    std::string_view glyph = n / 100 == 2   ? "gift"
                             : n == 310     ? "growth"
                             : n / 100 == 3 ? "medal"
                                            : "badge";
    // The screens print the amount or the name beside the picture.
    drawTokenIcon(c, pal, glyph, col, "");
}

// ---- Campaign map ---------------------------------------------------------------------------------------

void drawNodeMarker(Canvas& c, const Palette& pal, Rgba color, std::string_view glyph, NodeLook look) {
    const float m = M(c), cx = W(c) / 2, cy = H(c) / 2;
    // A boss reads as a threat from afar: its disc is spiked.
    const bool spiked = glyph == "skull";
    const Rgba base = look == NodeLook::Locked ? color.mix(pal.ink, 0.45f) : color;
    Shape marker = spiked ? star(cx, cy, m * 0.48f, m * 0.38f, 12) : circle(cx, cy, m * 0.42f);
    c.fill(marker.grow(2), pal.ink);
    c.radial(marker, W(c) * 0.4f, H(c) * 0.38f, m * 0.6f, base.shade(0.4f), base.shade(-0.35f));
    // A gold ring 3 px wide, made by cutting the disc out of its grown copy. It follows the round
    // disc even when the marker is spiked.
    if (look == NodeLook::Current)
        c.fill(circle(cx, cy, m * 0.42f).grow(3) - circle(cx, cy, m * 0.42f), pal.gold);
    const Rgba face = look == NodeLook::Locked ? Rgba{150, 150, 158, 255} : Rgba{245, 240, 225, 255};
    if (!glyph.empty()) drawGlyph(c, glyph, cx, cy, m * 0.45f, face, pal.ink);
    if (look == NodeLook::Cleared) {
        // Without a class glyph the star is the whole mark; with one it sits on the corner.
        if (glyph.empty())
            drawGlyph(c, "star", cx, cy, m * 0.4f, pal.gold, pal.ink);
        else
            drawGlyph(c, "star", W(c) * 0.76f, H(c) * 0.76f, m * 0.34f, pal.gold, pal.ink);
    }
    // The veil goes on after the glyph, so the disc and its symbol are dimmed together.
    if (look == NodeLook::Locked) c.fill(marker, Rgba{20, 20, 24, 110});
}

// ---- Chrome ---------------------------------------------------------------------------------------------

namespace {
// Declared ahead because drawNamed calls it before its definition. Unnamed namespaces within one
// source file are the same namespace, so the later block defines this very function.
bool drawNamedKind(Canvas& c, const Palette& pal, const NamedPicture& p);
}

// Tells whether drawNamed can handle a kind, without needing a canvas. The list repeats the kinds
// tested in drawNamedKind, so a kind added there must be added here too; those of the controls and
// icons are asked from their own functions.
bool knownKind(std::string_view kind) {
    static constexpr std::string_view kKinds[] = {
        "alpha", "block",  "head",  "slot",     "frame",    "button", "arrow",
        "menu",  "banner", "panel", "cardback", "rank",     "bar",    "fill",
        "ring",  "icon",   "dot",   "tab",      "building", "street", "node"};
    return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds) ||
           knownControlKind(kind) || knownIconKind(kind);
}

bool drawNamed(Canvas& c, const Palette& pal, const NamedPicture& p) {
    // An unknown kind returns before the grey pass, so false means that no picture was made.
    if (!drawNamedKind(c, pal, p)) return false;
    if (p.look == "grey") {
        // The disabled look: the same picture in grey (premultiplied channels grey the same way).
        for (size_t i = 0; i + 3 < c.image().rgba.size(); i += 4) {
            uint8_t* px = c.image().rgba.data() + i;
            // The weights add up to 256, so the shift by 8 divides them out and the 128 rounds.
            // White stays 255 and a pure red of 200 becomes (15400 + 128) >> 8 = 60. The result is
            // never above the brightest channel, so premultiplied pixels stay within their alpha,
            // which is left alone.
            const auto l = static_cast<uint8_t>((px[0] * 77 + px[1] * 150 + px[2] * 29 + 128) >> 8);
            px[0] = px[1] = px[2] = l;
        }
    }
    return true;
}

namespace {

// Where a symbol stands over a caption band of `caption` pixels at the bottom: centred in what is left
// above, and shrunk to keep a gap to the band.
struct Above {
    float cy, size;
};
// With a canvas height of 100 and a caption of 28, 72 px remain: the symbol is centred at y 36 and
// its size is held to 51.84. Without a caption it sits in the middle at the size asked for.
Above above(const Canvas& c, int caption, float size) {
    if (caption <= 0) return {H(c) / 2, size};
    const float room = H(c) - static_cast<float>(caption);
    return {room / 2, std::min(size, room * 0.72f)};
}

// Tries the kinds in turn and returns true once one has painted. Controls and icons are asked
// first, so a kind they accept never reaches the tests below.
bool drawNamedKind(Canvas& c, const Palette& pal, const NamedPicture& p) {
    if (drawControl(c, pal, p) || drawIcon(c, pal, p)) return true;
    const float m = M(c);
    const Rgba col = p.color;
    const std::string& k = p.kind;
    // Paints nothing but still counts as drawn, so that the caller doesn't take it for an unknown
    // kind.
    if (k == "alpha") return true;
    if (k == "block") {
        c.fill(everything(c.width(), c.height()), col);
        return true;
    }
    if (k == "head") {
        // A bare silhouette: the empty slot's head and the small person marks.
        Shape all = roundBox(0, 0, W(c), H(c), m * 0.1f);
        c.vertical(all, col.shade(0.12f), col.shade(-0.35f));
        // The shoulders run past the bottom of the canvas (0.64 + 0.5 of its height), and the
        // intersection with the tile cuts them off along its rounded corners.
        Shape person = circle(W(c) / 2, H(c) * 0.4f, m * 0.2f) |
                       roundBox(W(c) * 0.2f, H(c) * 0.64f, W(c) * 0.6f, H(c) * 0.5f, m * 0.2f);
        c.fill(person & all, col.shade(-0.55f).withAlpha(230));
        return true;
    }
    if (k == "slot") {
        Shape tile = roundBox(m * 0.05f, m * 0.05f, W(c) - m * 0.1f, H(c) - m * 0.1f, m * 0.14f);
        c.fill(tile, col.withAlpha(220));
        c.fill(tile.ring(2), col.shade(0.25f));
        if (!p.glyph.empty()) drawGlyph(c, p.glyph, W(c) / 2, H(c) / 2, m * 0.6f, col.shade(0.35f), pal.ink);
        return true;
    }
    if (k == "frame") {
        drawTierFrame(c, pal, col, false, false, true);
        return true;
    }
    if (k == "button") {
        // Pressed: sunk by the shadow's depth, darker, without the shine.
        const bool pressed = p.look == "pressed";
        const float r = p.round ? m / 2 : m * 0.22f, dy = pressed ? 3.f : 0.f;
        // At rest the body covers y 2 to H - 4 and its shadow reaches H - 1. Pressed, the body
        // moves down by 3 to just where the shadow was, so the button sinks without leaving the
        // canvas. The glyph and label add the same dy to move along with it.
        Shape body = roundBox(2, 2 + dy, W(c) - 4, H(c) - 6, r);
        if (!pressed) c.fill(body.moved(0, 3), pal.ink.withAlpha(160));
        c.fill(body.grow(1.5f), pal.ink);
        const Rgba face = pressed ? col.shade(-0.18f) : col;
        c.vertical(body, face.shade(0.35f), face.shade(-0.3f));
        if (!pressed)
            c.fill(roundBox(6, 5, W(c) - 12, (H(c) - 6) * 0.42f, r * 0.8f), Rgba{255, 255, 255, 46});
        if (!p.glyph.empty())
            drawGlyph(c, p.glyph, W(c) / 2, H(c) / 2 - 1 + dy, m * 0.56f, Rgba{250, 250, 250, 255}, pal.ink);
        if (!p.label.empty())
            c.text(p.label, W(c) / 2, H(c) / 2 - 1 + dy,
                   TextLook{.size = static_cast<int>(m * 0.4f), .outline = 2}, W(c) - 12);
        return true;
    }
    if (k == "arrow") {
        drawGlyph(c, p.glyph, W(c) / 2, H(c) / 2, m * 0.95f, col, pal.ink);
        return true;
    }
    if (k == "menu") {
        Shape tile = roundBox(2, 2, W(c) - 4, H(c) - 4, m * 0.18f);
        c.fill(tile.grow(1.5f), pal.ink);
        c.vertical(tile, col.shade(0.2f), col.shade(-0.35f));
        c.fill(tile.ring(2), col.shade(0.5f).withAlpha(180));
        const Above a = above(c, p.caption, m * 0.62f);
        if (p.caption > 0)
            c.fill(tile & roundBox(0, H(c) - p.caption, W(c), p.caption, 0), pal.ink.withAlpha(150));
        drawGlyph(c, p.glyph, W(c) / 2, a.cy, a.size, Rgba{245, 240, 225, 255}, pal.ink);
        return true;
    }
    if (k == "banner") {
        // Two ribbon tails with notched outer ends. They reach in to 0.12 of the width while the
        // plate starts at 0.08, so the plate, painted later, hides their inner ends.
        Shape ribbon = polygon({{0, H(c) * 0.3f},
                                {W(c) * 0.12f, H(c) * 0.3f},
                                {W(c) * 0.12f, H(c) * 0.8f},
                                {0, H(c) * 0.8f},
                                {W(c) * 0.05f, H(c) * 0.55f}}) |
                       polygon({{W(c), H(c) * 0.3f},
                                {W(c) * 0.88f, H(c) * 0.3f},
                                {W(c) * 0.88f, H(c) * 0.8f},
                                {W(c), H(c) * 0.8f},
                                {W(c) * 0.95f, H(c) * 0.55f}});
        Shape plate = roundBox(W(c) * 0.08f, H(c) * 0.15f, W(c) * 0.84f, H(c) * 0.6f, H(c) * 0.12f);
        c.glow(plate, H(c) * 0.12f, col.shade(0.3f).withAlpha(150));
        c.fill(ribbon.grow(2), pal.ink);
        c.vertical(ribbon, col.shade(-0.2f), col.shade(-0.5f));
        c.fill(plate.grow(2), pal.ink);
        c.vertical(plate, col.shade(0.35f), col.shade(-0.3f));
        c.text(p.label, W(c) / 2, H(c) * 0.45f,
               TextLook{.size = static_cast<int>(H(c) * 0.34f), .outline = 3}, W(c) * 0.78f);
        return true;
    }
    if (k == "panel") {
        Shape box = roundBox(2, 2, W(c) - 4, H(c) - 4, std::min(18.f, m * 0.2f));
        c.fill(box.grow(1.5f), pal.ink);
        c.vertical(box, col.shade(0.1f), col.mix(pal.ink, 0.6f));
        c.stripes(box, m * 0.5f, m * 0.12f, 0.8f, Rgba{255, 255, 255, 14});
        c.fill(box.ring(2), col.shade(0.45f).withAlpha(200));
        return true;
    }
    if (k == "cardback") {
        // Force 0 has no glyph of its own, so this back shows the question mark.
        drawCardBack(c, pal, 0, col);
        return true;
    }
    if (k == "rank") {
        Shape medal = star(W(c) / 2, H(c) / 2, m * 0.48f, m * 0.38f, 12);
        c.fill(medal.grow(1.5f), pal.ink);
        c.radial(medal, W(c) * 0.4f, H(c) * 0.4f, m * 0.6f, col.shade(0.45f), col.shade(-0.35f));
        c.text(p.label, W(c) / 2, H(c) / 2, TextLook{.size = static_cast<int>(m * 0.5f), .outline = 2});
        return true;
    }
    if (k == "bar") {
        // A radius of half the track's height rounds the ends fully. The fill kind does the same
        // with a 3 px inset in place of 1, so it sits within a bar of equal size.
        Shape track = roundBox(1, 1, W(c) - 2, H(c) - 2, H(c) / 2 - 1);
        c.fill(track, col);
        c.fill(track.ring(2), col.shade(0.25f));
        return true;
    }
    if (k == "fill") {
        Shape bar = roundBox(3, 3, W(c) - 6, H(c) - 6, H(c) / 2 - 3);
        c.vertical(bar, col.shade(0.35f), col.shade(-0.25f));
        c.fill(roundBox(6, 4, W(c) - 12, (H(c) - 8) * 0.4f, H(c) / 4), Rgba{255, 255, 255, 60});
        return true;
    }
    if (k == "ring") {
        Shape ring = circle(W(c) / 2, H(c) / 2, m * 0.42f).ring(m * 0.1f);
        c.fill(ring.grow(1), pal.ink);
        c.fill(ring, col);
        return true;
    }
    if (k == "icon") {
        drawTokenIcon(c, pal, p.glyph, col, p.label);
        return true;
    }
    if (k == "dot") {
        // The radius is 1.5 px short of the edge, the exact width of the white outline.
        Shape dot = circle(W(c) / 2, H(c) / 2, m / 2 - 1.5f);
        c.fill(dot.grow(1.5f), Rgba{255, 255, 255, 255});
        c.radial(dot, W(c) * 0.4f, H(c) * 0.38f, m * 0.6f, col.shade(0.3f), col.shade(-0.25f));
        return true;
    }
    if (k == "tab") {
        // The box runs 18 px past the bottom of the canvas, so the tab looks open below; its lower
        // corners stay out of sight while the shorter side is at most 72 px.
        Shape tab = roundBox(2, 2, W(c) - 4, H(c) + 16, m * 0.25f);
        c.fill(tab.grow(1.5f), pal.ink);
        c.vertical(tab, col.shade(0.3f), col.shade(-0.2f));
        if (!p.glyph.empty()) {
            const Above a = above(c, p.caption, m * 0.5f);
            drawGlyph(c, p.glyph, W(c) / 2, a.cy, a.size, col.shade(0.45f), pal.ink);
        }
        if (!p.label.empty())
            c.text(p.label, W(c) / 2, H(c) / 2 + 2,
                   TextLook{.size = static_cast<int>(m * 0.4f), .outline = 2}, W(c) - 10);
        return true;
    }
    if (k == "building") {
        // A flat block with a roof, windows and a door, and no sign of its own: the city prints the
        // building's name on a plate it places itself, so a sign here would show as an empty plate.
        const float bw = W(c) * 0.8f, bh = H(c) * 0.6f, x0 = (W(c) - bw) / 2, y0 = H(c) - bh - 4;
        c.fill(ellipse(W(c) / 2, H(c) - 6, bw * 0.6f, 8), pal.ink.withAlpha(110));
        Shape wall = roundBox(x0, y0, bw, bh, 4);
        // The roof starts 4 px below the wall's top, which hides the wall's rounded upper corners,
        // and overhangs it by 8 px on both sides.
        Shape roof = polygon({{x0 - 8, y0 + 4}, {W(c) / 2, y0 - H(c) * 0.25f}, {x0 + bw + 8, y0 + 4}});
        c.fill((wall | roof).grow(2), pal.ink);
        c.vertical(wall, col.shade(0.15f), col.shade(-0.35f));
        c.vertical(roof, col.shade(-0.2f), col.shade(-0.5f));
        // The windows start at 0.12, 0.42 and 0.72 of the wall and are 0.16 wide, so the margins
        // on the left and right are equal.
        for (int i = 0; i < 3; ++i)
            c.fill(roundBox(x0 + bw * (0.12f + 0.3f * i), y0 + bh * 0.15f, bw * 0.16f, bh * 0.22f, 2),
                   Rgba{255, 226, 140, 230});
        c.fill(roundBox(W(c) / 2 - bw * 0.1f, y0 + bh * 0.55f, bw * 0.2f, bh * 0.45f, 3),
               pal.ink.shade(0.1f));
        return true;
    }
    if (k == "street") {
        Shape all = everything(c.width(), c.height());
        c.fill(all, col.mix(pal.ink, 0.5f));
        c.fill(roundBox(0, H(c) * 0.4f, W(c), H(c) * 0.2f, 0), col.mix(pal.ink, 0.2f));
        // Road markings 30 px long with gaps of 30, from x 10 on; the last one may run off the
        // right edge.
        for (float x = 10; x < W(c); x += 60)
            c.fill(roundBox(x, H(c) * 0.48f, 30, H(c) * 0.04f, 2), Rgba{240, 230, 180, 200});
        return true;
    }
    if (k == "node") {
        // The label carries the node's state here and isn't printed. Any text other than cleared
        // or locked, an empty one included, means the current node.
        const NodeLook look = p.label == "cleared"  ? NodeLook::Cleared
                              : p.label == "locked" ? NodeLook::Locked
                                                    : NodeLook::Current;
        drawNodeMarker(c, pal, col, p.glyph, look);
        return true;
    }
    return false;
}

}  // namespace

}  // namespace artgen
