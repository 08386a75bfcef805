/*
 * Turns skeleton descriptions into drawn, animated rigs. planRigs collects the looks of the
 * figures from the design data into one shared Context, then makes one job for each readable
 * description in the rigs folder. A job parses its text with readDescription, picks a builder by
 * folder and then by id or name, and returns the rig. A builder adds bones, slots and parts, whose
 * pictures are passed as drawing functions, and then keys the animations already in the rig.
 * Names, durations and hit times therefore have to be read before a builder runs, because the
 * motions are laid out in fractions of them.
 */
#include "tools/artgen/Rigs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/assets/FileUtils.h"
#include "engine/core/Math.h"
#include "game/config/CfgMgr.h"
#include "game/config/SkillCfg.h"
#include "game/config/StageCfg.h"
#include "game/config/StoryCfg.h"
#include "tools/artgen/Pictures.h"
#include "tools/artgen/Plan.h"

namespace artgen {

namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;
using eng::Vec2;

// As a colour key on a slot this means the picture's own colours at full strength, so the fades
// and pulses below can pass it whatever the picture is painted in.
constexpr Rgba kWhite{255, 255, 255, 255};

// The colours of the kinds of strike an effect without a caster takes: fire, frost, venom, shadow,
// light and steel.
constexpr Rgba kStrikeKinds[] = {{255, 138, 48, 255},  {96, 190, 255, 255},  {128, 232, 96, 255},
                                 {186, 104, 255, 255}, {255, 222, 110, 255}, {210, 220, 236, 255}};

// The remainder keeps the index inside the table for every seed: 20 gives 20 % 6 = 2, the third
// colour. Equal seeds give equal colours, so an id or a name keeps its colour wherever it is asked
// for.
Rgba strikeColor(uint32_t seed) {
    return kStrikeKinds[seed % std::size(kStrikeKinds)];
}

Rgba alpha(Rgba c, float a) {
    return c.withAlpha(static_cast<uint8_t>(std::clamp(a, 0.f, 1.f) * 255));
}

// Joins the digits of a name and skips every other character: "a12" gives 12 and a name without
// digits gives 0. Builders use it to read an animation's number, so they have to cope with 0 as
// well.
int number(const std::string& name) {
    int n = 0;
    for (char ch : name)
        if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
    return n;
}

// ---- Region drawings (canvas pixels, y down) -------------------------------------------------------------

float cw(const Canvas& c) {
    return static_cast<float>(c.width());
}
float ch(const Canvas& c) {
    return static_cast<float>(c.height());
}

// Fades to alpha 0 of the same colour, not to transparent black, so the rim does not darken on its
// way out. The radius is half the shorter side, which ends the fade inside the canvas.
void softDisc(Canvas& c, Rgba color) {
    const float r = std::min(cw(c), ch(c)) / 2;
    c.radial(everything(c.width(), c.height()), cw(c) / 2, ch(c) / 2, r, color, color.withAlpha(0));
}

void crescent(Canvas& c, Rgba color) {
    // The second circle is cut out of the first to leave a blade on the right. Its right edge lies
    // at 0.9 - 0.32 = 0.58 of r from the centre, so the blade is about 0.42 r thick at its widest:
    // some 19 pixels on a canvas of 100, where r is 46.
    const float r = std::min(cw(c), ch(c)) / 2 - 4;
    Shape moon =
        circle(cw(c) / 2, ch(c) / 2, r) - circle(cw(c) / 2 - r * 0.32f, ch(c) / 2 + r * 0.1f, r * 0.9f);
    c.glow(moon, r * 0.12f, color.withAlpha(150));
    c.radial(moon, cw(c) / 2 + r * 0.8f, ch(c) / 2, r * 1.3f, color.shade(0.65f), color);
}

void burstStar(Canvas& c, Rgba color, int points, uint32_t seed) {
    const float r = std::min(cw(c), ch(c)) / 2 - 3;
    softDisc(c, color.withAlpha(90));
    // The seed turns the star by 0 to 6 steps of 0.13 radians, so two bursts with the same number
    // of points need not stand at the same angle.
    Shape s = star(cw(c) / 2, ch(c) / 2, r * 0.92f, r * 0.3f, points, static_cast<float>(seed % 7) * 0.13f);
    c.radial(s, cw(c) / 2, ch(c) / 2, r, color.shade(0.6f), color.withAlpha(230));
}

void ringShape(Canvas& c, Rgba color, float widthFraction) {
    // Both radii shrink by the same fraction, so on a flat canvas the band is thinner above and
    // below than at the sides and looks like a ring lying on the ground. On 106 by 46 with 0.3,
    // the radii are 50 and 20 and the band is 15 wide at the sides and 6 at the top.
    const float rx = cw(c) / 2 - 3, ry = ch(c) / 2 - 3;
    Shape ring = ellipse(cw(c) / 2, ch(c) / 2, rx, ry) -
                 ellipse(cw(c) / 2, ch(c) / 2, rx * (1 - widthFraction), ry * (1 - widthFraction));
    c.glow(ring, 3, color.withAlpha(140));
    c.fill(ring, color.withAlpha(220));
}

void orbWithTail(Canvas& c, Rgba color) {
    // Everything is measured from the height and the orb sits at the right end, so the canvas has
    // to be clearly wider than it is high. On 300 by 75, r is 34.5: the orb is centred at 263.5
    // and the tail narrows from x = 231 to 4. It flies to the right, the way buildEffect moves it.
    const float r = ch(c) / 2 - 3;
    Shape tail = polygon(
        {{cw(c) - r * 2, ch(c) / 2 - r * 0.7f}, {4, ch(c) / 2}, {cw(c) - r * 2, ch(c) / 2 + r * 0.7f}});
    c.radial(tail, cw(c) - r, ch(c) / 2, cw(c), color.withAlpha(200), color.withAlpha(0));
    Shape orb = circle(cw(c) - r - 2, ch(c) / 2, r * 0.8f);
    c.glow(orb, r * 0.2f, color.withAlpha(200));
    c.radial(orb, cw(c) - r - 2, ch(c) / 2, r, kWhite, color);
}

void sparkShape(Canvas& c, Rgba color) {
    const float r = std::min(cw(c), ch(c)) / 2 - 1;
    softDisc(c, color.withAlpha(90));
    c.fill(star(cw(c) / 2, ch(c) / 2, r, r * 0.22f, 4), color.shade(0.5f));
}

void puff(Canvas& c, Rgba color) {
    const float r = std::min(cw(c), ch(c)) / 2 - 2;
    // Three overlapping circles are joined into one shape before the fill, so a single gradient
    // runs over the whole cloud and no seams show between them.
    Shape cloud = circle(cw(c) / 2, ch(c) / 2 + r * 0.15f, r * 0.7f) |
                  circle(cw(c) / 2 - r * 0.4f, ch(c) / 2, r * 0.5f) |
                  circle(cw(c) / 2 + r * 0.35f, ch(c) / 2 - r * 0.2f, r * 0.55f);
    c.radial(cloud, cw(c) / 2 - r * 0.3f, ch(c) / 2 - r * 0.3f, r * 1.4f, color.shade(0.3f),
             color.shade(-0.2f));
}

void raysShape(Canvas& c, Rgba color, int count) {
    const float r = std::min(cw(c), ch(c)) / 2;
    Vec2 o{cw(c) / 2, ch(c) / 2};
    for (int i = 0; i < count; ++i) {
        // The angle w is half a ray's width. Rays stand 2 pi / count apart and are pi / count
        // wide, so rays and gaps are equal: 12 rays stand every 30 degrees and are 15 degrees wide
        // each. A count of 0 draws nothing and never reaches the division.
        const float a = static_cast<float>(i) * 2 * eng::kPi / static_cast<float>(count),
                    w = eng::kPi / count * 0.5f;
        Shape ray = polygon({o,
                             {o.x + std::cos(a - w) * r, o.y + std::sin(a - w) * r},
                             {o.x + std::cos(a + w) * r, o.y + std::sin(a + w) * r}});
        c.radial(ray, o.x, o.y, r, color, color.withAlpha(0));
    }
}

void veil(Canvas& c, Rgba color) {
    Shape all = everything(c.width(), c.height());
    // Clear at the top and densest at the bottom; the faint white stripes scale with the height,
    // so the pattern looks alike at any size.
    c.vertical(all, color.withAlpha(0), color.withAlpha(170));
    c.stripes(all, ch(c) / 6, ch(c) / 40, 0.12f, Rgba{255, 255, 255, 40});
}

// An outlined rounded block with a lit top: chests, buildings, signs.
void block(Canvas& c, float x, float y, float w, float h, float r, Rgba color, Rgba ink) {
    // The ink goes down first as a copy grown by 1.5 pixels, and the body then covers all but its
    // rim. The outline thus reaches past the given box: a box set 2 pixels in from the canvas edge
    // keeps it whole.
    Shape b = roundBox(x, y, w, h, r);
    c.fill(b.grow(1.5f), ink);
    c.vertical(b, color.shade(0.25f), color.shade(-0.3f));
}

// ---- Motions ----------------------------------------------------------------------------------------------

// A value that leaves its setup and comes back: the setup at the start and end, `peak` at `at` of the way.
void swing(RigAnimation& a, const std::string& bone, float angle, float at = 0.5f) {
    // Three keys in rising time. The first and last are equal, so the animation can loop without a
    // jump; `at` has to lie between 0 and 1, or the middle key would fall on or past an end.
    a.rotate(bone, 0, 0);
    a.rotate(bone, a.duration * at, angle);
    a.rotate(bone, a.duration, 0);
}
void drift(RigAnimation& a, const std::string& bone, float dx, float dy, float at = 0.5f) {
    // The offsets are added to the bone's setup place, and y points up here, unlike on the
    // canvases: a positive dy lifts the bone.
    a.translate(bone, 0, 0, 0);
    a.translate(bone, a.duration * at, dx, dy);
    a.translate(bone, a.duration, 0, 0);
}
void pulse(RigAnimation& a, const std::string& bone, float from, float peak, float at = 0.5f) {
    // Unlike swing and drift, this starts and ends at `from`, which need not be the setup size of
    // 1. With 0.9 and 1.25 the bone is a little small at both ends and largest in the middle.
    a.scale(bone, 0, from, from);
    a.scale(bone, a.duration * at, peak, peak);
    a.scale(bone, a.duration, from, from);
}
// Grows from `from` to `to` over the whole animation, quickly at first.
void grow(RigAnimation& a, const std::string& bone, float from, float to) {
    // Three quarters of the growth are done by half time: from 0.35 to 1.3 the middle key is 0.35
    // + 0.95 * 0.75 = 1.0625, and the second half adds only the rest.
    a.scale(bone, 0, from, from, "ease");
    a.scale(bone, a.duration * 0.5f, from + (to - from) * 0.75f, from + (to - from) * 0.75f, "linear");
    a.scale(bone, a.duration, to, to);
}
// Full at the start and through `hold` of the way, then fading to `end` of its alpha.
void fadeOut(RigAnimation& a, const std::string& slot, Rgba c, float hold, float end) {
    // `end` is a share of the colour's own alpha, so a colour that is half clear from the start
    // fades from there and does not jump up. A hold of 0.6 on a two-second animation keeps it full
    // for 1.2 seconds. The hold has to stay below 1 to leave time for the fade.
    a.color(slot, 0, c);
    a.color(slot, a.duration * hold, c);
    a.color(slot, a.duration, alpha(c, end * c.a / 255.f));
}
void glowPulse(RigAnimation& a, const std::string& slot, Rgba c, float low) {
    // `low` is a share of the colour's own alpha, reached at half time. The first and last keys
    // are the same, so the glow loops without a blink.
    a.color(slot, 0, c);
    a.color(slot, a.duration * 0.5f, alpha(c, low * c.a / 255.f));
    a.color(slot, a.duration, c);
}
// A turn that keeps going: quarter steps, so the runtime never takes a short way round.
void spin(RigAnimation& a, const std::string& bone, float degrees) {
    // Five linear keys give an even speed over the whole length: -360 is laid down as 0, -90,
    // -180, -270 and -360. With only a first and a last key the two angles would be the same
    // direction, and nothing would turn.
    for (int q = 0; q <= 4; ++q)
        a.rotate(bone, a.duration * static_cast<float>(q) / 4, degrees * static_cast<float>(q) / 4, "linear");
}

// ---- What a skeleton is -----------------------------------------------------------------------------------

struct FigureLook {
    HeroLook hero;
    bool fromHero = false;
    float scale = 1;  // a boss's own figure stands larger
};

// Filled completely by planRigs before a job can run, and only read by the jobs afterwards. The
// palette is held by reference, so the Look it comes from has to live as long as any job that may
// still be called.
struct Context {
    const Palette& pal;
    std::map<int64_t, FigureLook> figures;  // by fight animation id
    std::map<int64_t, int64_t> moves;       // the staging row's Move by id
};

// ---- Figures ----------------------------------------------------------------------------------------------

constexpr float kFigureScale = 1.15f;  // pixels a figure unit
// The height of the soles in figure units, which count downwards. buildFigure subtracts from it,
// so the soles land on the root at 0.
constexpr float kSoleY = 252;

void buildFigure(Rig& rig, const Context& ctx, const HeroLook& hero, float scale) {
    const Palette& pal = ctx.pal;
    const float S = kFigureScale * scale;
    auto box = [&](HeroPart p) { return heroPartBox(pal, hero, p); };
    // Turns a figure height, counted downwards, into a bone height, counted upwards from the
    // soles. For the hips at scale 1, (252 - 150) * 1.15 = 117.3 pixels above the root.
    auto Y = [&](float uy) { return (kSoleY - uy) * S; };
    const PartBox torso = box(HeroPart::Torso), head = box(HeroPart::Head);
    const float sw = (torso.w - 6) / 2;
    const Rgba faction = heroFactionColor(pal, hero);

    rig.bone("root", "", 0, 0);
    rig.bone("body", "root", 0, 0);
    rig.bone("hips", "body", 0, Y(150)).length = 20 * S;
    // The torso turns at the hips, which stand at figure height 150. The bones hung on it are
    // therefore placed by 150 minus their own joint's height: the arms, at 66, sit (150 - 66) * S
    // above it, or 96.6 pixels at scale 1. Moving the hips means changing 150 in each of these
    // lines.
    rig.bone("torso", "hips", 0, 0, 0).length = 90 * S;
    rig.bone("head", "torso", 0, (150 - head.jy) * S).length = 40 * S;
    rig.bone("armBack", "torso", -(sw - 6) * S, (150 - 66) * S).length = 62 * S;
    rig.bone("armFront", "torso", (sw - 6) * S, (150 - 66) * S).length = 62 * S;
    // The prop hangs on the front arm, so each arm swing carries it along, while the effect, aura
    // and shadow bones hang on the root and stay put when the body lunges or hops.
    rig.bone("prop", "armFront", 0, -66 * S);
    rig.bone("legBack", "hips", -9 * S, 0).length = 90 * S;
    rig.bone("legFront", "hips", 9 * S, 0).length = 90 * S;
    rig.bone("fx", "root", 70 * S, Y(100));
    rig.bone("aura", "root", 0, 10);
    rig.bone("shadow", "root", 0, 0);

    auto addPart = [&](const std::string& slot, HeroPart p, const std::string& bone) {
        const PartBox b = box(p);
        rig.slot(slot, bone, slot);
        // The distance from the joint to the middle of the part's box: the bone sits on the joint,
        // so the picture has to be moved by this much for a limb to turn about its shoulder or
        // hip. For y = 60, h = 80 and a joint at 66, cy is 34, and the picture's middle hangs 34 *
        // S below the bone; hence the minus sign below.
        const float cx = b.x + b.w / 2 - b.jx, cy = b.y + b.h / 2 - b.jy;
        const Palette* pp = &pal;
        // Sizes are rounded up so that no part loses its last row or column. The drawing function
        // keeps a copy of the look but only a pointer to the palette, so the palette has to
        // outlive every drawing that is still to be made.
        rig.part(slot, slot, static_cast<int>(std::ceil(b.w * S)), static_cast<int>(std::ceil(b.h * S)),
                 cx * S, -cy * S, [pp, hero, p, S](Canvas& c) { drawHeroPart(c, *pp, hero, p, S); });
    };
    // Slots go in from back to front: shadow and aura under the figure, the far leg and arm behind
    // the torso, the near arm and its prop before it, and the slash over all.
    rig.slot("shadow", "shadow", "shadow");
    rig.part("shadow", "shadow", static_cast<int>(110 * S), static_cast<int>(22 * S), 0, 0, [](Canvas& c) {
        softDisc(c, Rgba{0, 0, 0, 120});
    });
    // The empty setup picture leaves the aura unseen until an animation shows it, which only the
    // lasting cast does. The slash slot further down works the same way; the names given to show
    // have to match the part names here.
    rig.slot("aura", "aura", "", true);
    rig.part("aura", "aura", static_cast<int>(150 * S), static_cast<int>(46 * S), 0, 0,
             [faction](Canvas& c) { ringShape(c, faction.shade(0.35f), 0.3f); });
    addPart("legBack", HeroPart::BackLeg, "legBack");
    addPart("armBack", HeroPart::BackArm, "armBack");
    addPart("legFront", HeroPart::FrontLeg, "legFront");
    addPart("torso", HeroPart::Torso, "torso");
    addPart("head", HeroPart::Head, "head");
    addPart("armFront", HeroPart::FrontArm, "armFront");
    addPart("prop", HeroPart::Prop, "prop");
    rig.slot("fx", "fx", "", true);
    rig.part("fx", "slash", static_cast<int>(120 * S), static_cast<int>(120 * S), 0, 0,
             [faction](Canvas& c) { crescent(c, faction.shade(0.25f)); });

    const Rgba fxColor = kWhite;
    for (RigAnimation& a : rig.animations) {
        const float d = a.duration;
        // A leading 'b' is dropped, so "b1000" moves exactly as "1000" does. The seeded choice at
        // the end also uses the stripped name, so both variants make the same gesture there.
        const std::string base = !a.name.empty() && a.name[0] == 'b' ? a.name.substr(1) : a.name;
        if (base == "1002") {  // standing: breathing, a slow sway of the arms
            // All the motions here return to where they began, so the standing figure can loop.
            // The shadow widens a little as the hips sink.
            drift(a, "hips", 0, -3 * S);
            swing(a, "torso", 2.5f);
            swing(a, "head", -5);
            swing(a, "armFront", 9);
            swing(a, "armBack", -7);
            pulse(a, "shadow", 1, 1.06f);
        } else if (base == "1000") {  // the strike: wind up, lunge at the hit, the slash over the target
            // The clamp keeps the key times in order whatever the hit time is: 0 < wind < hit <
            // back < duration. With a length of 1 and a hit at 0.5, the wind-up ends at 0.275 and
            // the recovery begins at 0.8; a hit of 0 counts as 0.2, so the wind-up never shrinks
            // to nothing.
            const float hit = std::clamp(a.hitOr(0.5f), d * 0.2f, d * 0.9f), wind = hit * 0.55f;
            const float back = std::min(d, hit + (d - hit) * 0.6f);
            a.translate("body", 0, 0, 0);
            a.translate("body", wind, -10 * S, 0);
            a.translate("body", hit, 30 * S, 4 * S, "linear");
            a.translate("body", back, 24 * S, 0);
            a.translate("body", d, 0, 0);
            // For each bone, first the angle at the end of the wind-up, then the angle at the hit.
            // At `back` 60 percent of the hit angle is left, so the front arm goes 0, -150, 75,
            // 45, 0 and follows through before it comes to rest.
            for (auto [bone, w, h] :
                 std::initializer_list<std::tuple<const char*, float, float>>{{"torso", 12, -14},
                                                                              {"armFront", -150, 75},
                                                                              {"armBack", 30, -35},
                                                                              {"legFront", -10, 28},
                                                                              {"legBack", 10, -22},
                                                                              {"head", 8, -10}}) {
                a.rotate(bone, 0, 0);
                a.rotate(bone, wind, w);
                a.rotate(bone, hit, h, "linear");
                a.rotate(bone, back, h * 0.6f);
                a.rotate(bone, d, 0);
            }
            // The slash is hidden at 0 and again at `back`, so it is seen only from the end of the
            // wind-up through the hit. Its turn, growth and fade are keyed on the same two times;
            // shifting one of them without the others would show it in mid-change.
            a.show("fx", 0, std::nullopt);
            a.show("fx", wind, std::string("slash"));
            a.show("fx", back, std::nullopt);
            a.rotate("fx", wind, 60, "linear");
            a.rotate("fx", back, -70);
            a.scale("fx", wind, 0.6f, 0.6f, "linear");
            a.scale("fx", back, 1.3f, 1.3f);
            a.color("fx", wind, fxColor);
            a.color("fx", back, alpha(fxColor, 0.2f));
        } else if (base == "1001") {  // the lasting cast: arms up, afloat over a pulsing aura
            a.show("aura", 0, std::string("aura"));
            pulse(a, "aura", 0.9f, 1.25f);
            glowPulse(a, "aura", kWhite, 0.45f);
            // The arms begin and end raised and never go through the setup pose, so a looped cast
            // holds them up and only sways them by 20 degrees.
            a.rotate("armFront", 0, 130);
            a.rotate("armFront", d * 0.5f, 150);
            a.rotate("armFront", d, 130);
            a.rotate("armBack", 0, -120);
            a.rotate("armBack", d * 0.5f, -140);
            a.rotate("armBack", d, -120);
            drift(a, "body", 0, 8 * S);
            swing(a, "head", 6);
            // The shadow shrinks while the body rises and is back to full size when it comes down,
            // which makes the lift readable.
            pulse(a, "shadow", 1, 0.85f);
        } else if (base == "1003") {  // struck: knocked back and up again
            // The peak comes at 0.4 of the way in every part, so the whole figure is thrown back
            // together and takes longer to recover than to fall.
            drift(a, "body", -16 * S, 2 * S, 0.4f);
            swing(a, "torso", 16, 0.4f);
            swing(a, "head", 14, 0.4f);
            swing(a, "armFront", 35, 0.4f);
            swing(a, "armBack", 45, 0.4f);
            swing(a, "legFront", -12, 0.4f);
        } else {
            // An animation with any other name gets one of four gestures by its seed. The choice
            // depends on the name alone, so it is the same for every figure that has that
            // animation.
            switch (seedOf(base) % 4) {
                case 0:  // a hop
                    drift(a, "body", 0, 26 * S);
                    swing(a, "legFront", 22);
                    swing(a, "legBack", -18);
                    swing(a, "armFront", 40);
                    swing(a, "armBack", -40);
                    pulse(a, "shadow", 1, 0.7f);
                    break;
                case 1:  // a wave of the arm
                    swing(a, "armFront", 160);
                    swing(a, "head", 6);
                    swing(a, "torso", -4);
                    break;
                case 2:  // the prop twirled
                    spin(a, "prop", -360);
                    swing(a, "armFront", 60);
                    drift(a, "hips", 0, -4 * S);
                    break;
                default:  // a bow
                    swing(a, "torso", -18);
                    swing(a, "head", -12);
                    swing(a, "armBack", 25);
                    swing(a, "armFront", -20);
                    break;
            }
        }
    }
}

// ---- Fight effects ----------------------------------------------------------------------------------------

enum class Effect { Slash, Burst, Projectile, Aura, Dust, Veil, Flash, Spirit, Stars };

// Glow, core and four sparks, all on bones under the root; `size` the core's pixels.
void buildEffect(Rig& rig, Effect kind, Rgba color, uint32_t seed, int size) {
    // Dust and veil are laid over the picture in the normal way; everything else is added as
    // light. Added light can only brighten, so a dark veil would be invisible if it were added.
    const bool additive = kind != Effect::Dust && kind != Effect::Veil;
    rig.bone("root", "", 0, 0);
    // Dust and auras lie near the ground, 20 above the root; other effects start at 60. Glow and
    // sparks hang on the core and follow wherever it is moved, turned or scaled.
    rig.bone("core", "root", 0, kind == Effect::Dust || kind == Effect::Aura ? 20.f : 60.f);
    rig.bone("glow", "core", 0, 0);
    for (int i = 0; i < (kind == Effect::Veil ? 0 : 4); ++i)
        rig.bone("spark" + std::to_string(i), "core", 0, 0);
    const int g = size * 3 / 2;
    // Veil and dust have a glow bone but no glow slot, so their animations below must not colour
    // that slot. The glow is half as large again as the core, 225 pixels for a core of 150, and
    // goes in first so that it lies behind.
    if (kind != Effect::Veil && kind != Effect::Dust) {
        rig.slot("glow", "glow", "glow", true);
        rig.softPart("glow", "glow", g, g, 0, 0, [color](Canvas& c) { softDisc(c, color.withAlpha(150)); });
    }
    rig.slot("core", "core", "core", additive);
    switch (kind) {
        case Effect::Slash:
            rig.part("core", "core", size, size, 0, 0, [color](Canvas& c) { crescent(c, color); });
            break;
        case Effect::Burst:
            // The seed gives 6, 8, 10 or 12 points.
            rig.part("core", "core", size, size, 0, 0, [color, seed](Canvas& c) {
                burstStar(c, color, 6 + static_cast<int>(seed % 4) * 2, seed);
            });
            break;
        case Effect::Projectile:
            // A canvas four times as wide as it is high, as orbWithTail needs. It is shifted left
            // by half the core's size, so the bone sits near the orb at the head and the tail
            // trails behind it.
            rig.part("core", "core", size * 2, size / 2, -size / 2.f, 0,
                     [color](Canvas& c) { orbWithTail(c, color); });
            break;
        case Effect::Aura:
            rig.part("core", "core", size, size / 3, 0, 0,
                     [color](Canvas& c) { ringShape(c, color, 0.28f); });
            break;
        case Effect::Dust:
            rig.part("core", "core", size, size * 2 / 3, 0, 0, [color](Canvas& c) { puff(c, color); });
            break;
        case Effect::Veil:
            rig.softPart("core", "core", size, size * 9 / 16, 0, 0, [color](Canvas& c) { veil(c, color); });
            break;
        case Effect::Flash:
        case Effect::Stars:
            rig.softPart("core", "core", size, size, 0, 0, [color](Canvas& c) { raysShape(c, color, 14); });
            break;
        case Effect::Spirit:
            rig.part("core", "core", size / 2, size, 0, 0, [color](Canvas& c) {
                Shape wisp = ellipse(cw(c) / 2, ch(c) * 0.4f, cw(c) * 0.35f, ch(c) * 0.3f) |
                             polygon({{cw(c) * 0.2f, ch(c) * 0.5f},
                                      {cw(c) * 0.5f, ch(c) - 2},
                                      {cw(c) * 0.8f, ch(c) * 0.5f}});
                c.glow(wisp, 4, color.withAlpha(160));
                c.radial(wisp, cw(c) / 2, ch(c) * 0.35f, ch(c) * 0.7f, kWhite, color.withAlpha(120));
            });
            break;
    }
    // A fifth of the core's size, but at least 12 pixels, so that the sparks of a small effect do
    // not vanish: 150 gives 30, and anything below 60 gives 12.
    const int sp = std::max(12, size / 5);
    const int sparks = kind == Effect::Veil ? 0 : 4;
    for (int i = 0; i < sparks; ++i) {
        const std::string s = "spark" + std::to_string(i);
        rig.slot(s, s, s, additive);
        if (kind == Effect::Dust)
            rig.part(s, s, sp * 2, sp * 2, 0, 0, [color](Canvas& c) { puff(c, color.shade(0.15f)); });
        else
            rig.part(s, s, sp, sp, 0, 0, [color](Canvas& c) { sparkShape(c, color); });
    }

    for (RigAnimation& a : rig.animations) {
        // The clamp leaves at least 15 percent of the length on either side of the hit, so the
        // approach and the aftermath both have time.
        const float d = a.duration, hit = std::clamp(a.hitOr(0.5f), d * 0.15f, d * 0.85f);
        // Mixes the animation's name with the effect's seed, so the animations of one skeleton
        // differ from each other, and so do equally named animations of two skeletons.
        const uint32_t v = seedOf(a.name) ^ seed;
        // Between 0.55 and 0.87 of the core's size: a core of 150 throws its sparks 82.5 to 130.5
        // pixels far.
        const float reach = static_cast<float>(size) * (0.55f + static_cast<float>(v % 5) * 0.08f);
        for (int i = 0; i < sparks; ++i) {  // sparks fly out from the core
            // The four sparks leave a quarter turn apart, and v turns the whole cross by 0 to 89
            // degrees. They cover 70 percent of the way in the first half and then slow down while
            // they fade.
            const float ang = (static_cast<float>(i) * 90 + static_cast<float>(v % 90)) * eng::kPi / 180;
            const std::string s = "spark" + std::to_string(i);
            a.translate(s, 0, 0, 0);
            a.translate(s, d * 0.5f, std::cos(ang) * reach * 0.7f, std::sin(ang) * reach * 0.7f);
            a.translate(s, d, std::cos(ang) * reach, std::sin(ang) * reach);
            a.scale(s, 0, 0.6f, 0.6f);
            a.scale(s, d, 1.1f, 1.1f);
            fadeOut(a, s, kWhite, 0.5f, 0.1f);
        }
        switch (kind) {
            case Effect::Slash:
                // The blade sweeps 120 degrees, from 55 to -65, and is almost level at the moment
                // of the hit, with the growth and the fade running along.
                a.rotate("core", 0, 55, "linear");
                a.rotate("core", hit, -5);
                a.rotate("core", d, -65);
                grow(a, "core", 0.7f, 1.25f);
                fadeOut(a, "core", kWhite, 0.6f, 0.15f);
                fadeOut(a, "glow", kWhite, 0.4f, 0);
                break;
            case Effect::Projectile: {
                // The orb crosses from 1.6 sizes left to 1.6 sizes right of its place and arrives
                // exactly at the hit: -240 to 240 for a size of 150. The second key at `to` holds
                // it there while the glow, which travels with the core, swells to 1.4 as the
                // impact.
                const float from = -static_cast<float>(size) * 1.6f, to = static_cast<float>(size) * 1.6f;
                a.translate("core", 0, from, 0, "linear");
                a.translate("core", hit, to, 0);
                a.translate("core", d, to, 0);
                a.scale("glow", 0, 0.5f, 0.5f);
                a.scale("glow", hit, 0.7f, 0.7f, "linear");
                a.scale("glow", d, 1.4f, 1.4f);
                // The hit lies at 0.85 of the length at the latest, so the hold ends at 0.95 or
                // earlier and the orb still fades out after it has arrived.
                fadeOut(a, "core", kWhite, std::min(1.f, hit / d + 0.1f), 0.2f);
                break;
            }
            case Effect::Aura:
                pulse(a, "core", 0.9f, 1.2f);
                a.rotate("glow", 0, 0);
                a.rotate("glow", d, 40);
                glowPulse(a, "core", kWhite, 0.5f);
                glowPulse(a, "glow", kWhite, 0.3f);
                break;
            case Effect::Dust:
                grow(a, "core", 0.5f, 1.3f);
                fadeOut(a, "core", kWhite, 0.3f, 0.05f);
                break;
            case Effect::Veil:
                a.color("core", 0, alpha(kWhite, 0.5f));
                a.color("core", d * 0.5f, kWhite);
                a.color("core", d, alpha(kWhite, 0.6f));
                a.scale("core", 0, 1, 0.9f);
                a.scale("core", d * 0.5f, 1.05f, 1);
                a.scale("core", d, 1, 0.95f);
                break;
            case Effect::Spirit:
                // Rises by 0.9 of its size without coming back, so this one is meant to be gone by
                // its end; the fade takes it down to a tenth.
                a.translate("core", 0, 0, 0);
                a.translate("core", d, 0, static_cast<float>(size) * 0.9f);
                pulse(a, "core", 0.8f, 1.1f);
                fadeOut(a, "core", kWhite, 0.5f, 0.1f);
                break;
            case Effect::Flash:
            case Effect::Stars:
                // Odd and even values of v turn opposite ways, so that neighbouring animations do
                // not all rotate alike.
                spin(a, "core", v % 2 ? 90.f : -90.f);
                pulse(a, "core", 0.6f, 1.2f);
                glowPulse(a, "glow", kWhite, 0.4f);
                break;
            case Effect::Burst:
            default:
                // The core grows from 0.35 to 1.3 and the glow from 0.5 to 1.4, and the glow is
                // gone entirely at the end while a tenth of the core remains. `default` shares
                // this, so a kind without a case of its own would also burst.
                grow(a, "core", 0.35f, 1.3f);
                a.rotate("core", 0, 0);
                a.rotate("core", d, v % 2 ? 30.f : -30.f);
                grow(a, "glow", 0.5f, 1.4f);
                fadeOut(a, "core", kWhite, 0.55f, 0.1f);
                fadeOut(a, "glow", kWhite, 0.3f, 0);
                break;
        }
    }
}

// ---- Interface, city and map pieces -----------------------------------------------------------------------

// Rays behind a core with a glow: the light bursts and glows of the screens.
void buildRays(Rig& rig, Rgba color, int size, uint32_t seed) {
    rig.bone("root", "", 0, 0);
    rig.bone("rays", "root", 0, 0);
    rig.bone("core", "root", 0, 0);
    rig.slot("glow", "root", "glow", true);
    rig.softPart("glow", "glow", size, size, 0, 0, [color](Canvas& c) { softDisc(c, color.withAlpha(140)); });
    rig.slot("rays", "rays", "rays", true);
    // Gives 10, 12 or 14 rays, the same for every animation of the skeleton, as they share one
    // picture.
    const int rays = 10 + static_cast<int>(seed % 3) * 2;
    rig.softPart("rays", "rays", size, size, 0, 0,
                 [color, rays](Canvas& c) { raysShape(c, color.shade(0.3f), rays); });
    rig.slot("core", "core", "core", true);
    rig.part("core", "core", size / 3, size / 3, 0, 0,
             [color](Canvas& c) { sparkShape(c, color.shade(0.4f)); });
    for (RigAnimation& a : rig.animations) {
        const uint32_t v = seedOf(a.name);
        spin(a, "rays", v % 2 ? 60.f : -60.f);
        pulse(a, "rays", 0.85f, 1.15f);
        pulse(a, "core", 0.8f, 1.3f);
        glowPulse(a, "glow", kWhite, 0.5f);
        glowPulse(a, "core", kWhite, 0.6f);
    }
}

// The summon card's effect layers, one skeleton played on each: the entries ("21", "22", "23") and the
// fogs ("12", "13") burst over the card and are gone by their end, while the loops ("1", "2", "3") stay on
// the revealed card as its tier glow, so they light its edge and leave the hero's face clear.
void buildCardGlow(Rig& rig, float w, float h) {
    rig.bone("root", "", 0, 0);
    rig.bone("rim", "root", 0, 0);
    rig.bone("burst", "root", 0, 0);
    rig.slot("rim", "rim", "rim", true);
    // The picture is 24 pixels larger than the card, and the edge is drawn 12 pixels in, so the
    // bright line falls on the card's own border and the glow has room outside it.
    const int rimW = static_cast<int>(w) + 24, rimH = static_cast<int>(h) + 24;
    // Rim and burst are painted white and get their tier's colour from the animations, so one
    // picture serves all three tiers.
    rig.part("rim", "rim", rimW, rimH, 0, 0, [](Canvas& c) {
        const Shape edge = roundBox(12, 12, cw(c) - 24, ch(c) - 24, 10).ring(5);
        c.glow(edge, 9, kWhite.withAlpha(150));
        c.fill(edge, kWhite.withAlpha(230));
    });
    rig.slot("burst", "burst", "burst", true);
    const int side = static_cast<int>(std::min(w, h));
    rig.softPart("burst", "burst", side, side, 0, 0, [](Canvas& c) {
        softDisc(c, kWhite.withAlpha(120));
        raysShape(c, kWhite, 12);
    });
    for (RigAnimation& a : rig.animations) {
        // The tier is the name's last digit: 1 green, 2 blue, 3 purple.
        const char tier = a.name.empty() ? '3' : a.name.back();
        // Any ending other than 1 or 2, and an empty name, gets the purple of the third tier.
        const Rgba color = tier == '1'   ? Rgba{120, 235, 130, 255}
                           : tier == '2' ? Rgba{110, 180, 255, 255}
                                         : Rgba{205, 130, 255, 255};
        // One character means a loop. The burst is in its slot by default, so a loop has to take
        // it out at time 0.
        if (a.name.size() == 1) {
            a.show("burst", 0, std::nullopt);
            glowPulse(a, "rim", color, 0.55f);
            pulse(a, "rim", 1, 1.02f);
        } else {
            a.show("burst", 0, std::string("burst"));
            grow(a, "burst", 0.3f, 1.5f);
            spin(a, "burst", 40);
            fadeOut(a, "burst", color, 0.3f, 0);
            // The rim comes up from clear to the full tier colour, the same colour the loop of
            // that tier begins with. "21" therefore ends as "1" starts, and the change between the
            // two does not show.
            a.color("rim", 0, alpha(color, 0));
            a.color("rim", a.duration, color);
        }
    }
}

// A chest with a lid on a hinge, a glow inside and a sparkle: the task, rank and map chests.
void buildChest(Rig& rig, const Palette& pal, Rgba color, int size) {
    const float s = static_cast<float>(size);
    rig.bone("root", "", 0, 0);
    rig.bone("chest", "root", 0, 0);
    // The hinge is at the left end of the lid, level with the top of the base. The lid's picture
    // is moved right by the same 0.36 s, so it sits centred on the chest but turns about its left
    // end; both numbers have to be changed together.
    rig.bone("lid", "chest", -s * 0.36f, s * 0.1f);
    rig.bone("spark", "chest", s * 0.22f, s * 0.3f);
    rig.bone("glow", "chest", 0, 0);
    // No picture by default: the light appears only in the opening animation, and its slot comes
    // before the base, so it shines out from behind the chest.
    rig.slot("glow", "glow", "", true);
    rig.softPart("glow", "glow", size, size, 0, s * 0.12f, [](Canvas& c) {
        softDisc(c, Rgba{255, 226, 140, 220});
    });
    const Rgba ink = pal.ink, gold = pal.gold;
    rig.slot("base", "chest", "base");
    rig.part("base", "base", static_cast<int>(s * 0.8f), static_cast<int>(s * 0.48f), 0, -s * 0.14f,
             [color, ink, gold](Canvas& c) {
                 block(c, 2, 2, cw(c) - 4, ch(c) - 4, 6, color, ink);
                 c.fill(roundBox(cw(c) * 0.44f, 2, cw(c) * 0.12f, ch(c) * 0.5f, 2), gold);
                 c.fill(roundBox(2, ch(c) * 0.35f, cw(c) - 4, ch(c) * 0.1f, 0), color.shade(-0.45f));
             });
    rig.slot("lid", "lid", "lid");
    rig.part("lid", "lid", static_cast<int>(s * 0.84f), static_cast<int>(s * 0.3f), s * 0.36f, s * 0.12f,
             [color, ink, gold](Canvas& c) {
                 block(c, 2, 2, cw(c) - 4, ch(c) - 4, ch(c) * 0.4f, color.shade(0.1f), ink);
                 c.fill(roundBox(cw(c) * 0.42f, ch(c) * 0.45f, cw(c) * 0.16f, ch(c) * 0.5f, 2), gold);
             });
    rig.slot("spark", "spark", "spark", true);
    rig.part("spark", "spark", static_cast<int>(s * 0.3f), static_cast<int>(s * 0.3f), 0, 0, [](Canvas& c) {
        sparkShape(c, Rgba{255, 240, 180, 255});
    });
    for (RigAnimation& a : rig.animations) {
        // The motion is picked by the seed of the animation's name, so chests that share an
        // animation name also share its motion.
        switch (seedOf(a.name) % 3) {
            case 0:  // shaking, about to open
                a.rotate("chest", 0, 0);
                a.rotate("chest", a.duration * 0.25f, 6);
                a.rotate("chest", a.duration * 0.5f, -6);
                a.rotate("chest", a.duration * 0.75f, 4);
                a.rotate("chest", a.duration, 0);
                pulse(a, "spark", 0.6f, 1.1f);
                break;
            case 1:  // opening, light spilling out
                a.rotate("lid", 0, 0);
                // A positive angle raises the free right end of the lid. Most of the opening is
                // over by half time, and the lid stays open at the end.
                a.rotate("lid", a.duration * 0.5f, 35);
                a.rotate("lid", a.duration, 40);
                a.show("glow", 0, std::string("glow"));
                grow(a, "glow", 0.4f, 1.1f);
                spin(a, "spark", 90);
                break;
            default:  // waiting, a glint going round
                pulse(a, "chest", 1, 1.06f);
                spin(a, "spark", -90);
                glowPulse(a, "spark", kWhite, 0.3f);
                break;
        }
    }
}

// A ribbon with wings and a star, no words: the level-up title and the other banners. The screen prints the
// title on the ribbon's plate, so the star and its halo stand above the plate and nothing glows across it.
void buildBanner(Rig& rig, const Palette& pal, Rgba color, float w, float h) {
    rig.bone("root", "", 0, 0);
    rig.bone("banner", "root", 0, 0);
    rig.bone("wingLeft", "banner", -w * 0.34f, 0);
    rig.bone("wingRight", "banner", w * 0.34f, 0);
    // At a height of 100 the star's picture reaches from 24 to 58, while the plate ends at 19, so
    // the star stays clear of the title. The halo is slightly larger and reaches down to 23. A
    // larger star or a taller plate needs this number checked again.
    rig.bone("star", "banner", 0, h * 0.41f);
    rig.bone("halo", "star", 0, 0);
    const Rgba ink = pal.ink, gold = pal.gold;
    rig.slot("halo", "halo", "halo", true);
    rig.softPart("halo", "halo", static_cast<int>(h * 0.36f), static_cast<int>(h * 0.36f), 0, 0,
                 [gold](Canvas& c) { raysShape(c, gold.shade(0.3f), 16); });
    for (const char* side : {"wingLeft", "wingRight"}) {
        // The fifth letter tells "wingLeft" from "wingRight".
        const bool left = side[4] == 'L';
        rig.slot(side, side, side);
        rig.part(side, side, static_cast<int>(w * 0.3f), static_cast<int>(h * 0.36f),
                 left ? -w * 0.1f : w * 0.1f, -h * 0.08f, [color, ink, left](Canvas& c) {
                     // x0 is the outer end and x1 the inner one, so a single outline serves both
                     // wings, with the notch cut a fifth of the width into the outer end. The
                     // inner end runs to the canvas edge: the ribbon, added later, covers it,
                     // overlapping each wing by 0.08 w.
                     const float x0 = left ? 2 : cw(c) - 2, x1 = left ? cw(c) : 0;
                     Shape tail = polygon({{x1, 2},
                                           {x0, 2},
                                           {x0 + (left ? 1 : -1) * cw(c) * 0.2f, ch(c) / 2},
                                           {x0, ch(c) - 2},
                                           {x1, ch(c) - 2}});
                     c.fill(tail.grow(1.5f), ink);
                     c.vertical(tail, color.shade(-0.1f), color.shade(-0.45f));
                 });
    }
    rig.slot("ribbon", "banner", "ribbon");
    // The plate is wide enough for a title of a dozen letters at the size the screens print it.
    rig.part("ribbon", "ribbon", static_cast<int>(w * 0.74f), static_cast<int>(h * 0.42f), 0, -h * 0.02f,
             [color, ink, gold](Canvas& c) {
                 block(c, 2, 2, cw(c) - 4, ch(c) - 4, ch(c) * 0.2f, color, ink);
                 c.fill(roundBox(6, 5, cw(c) - 12, 3, 1), gold.withAlpha(220));
                 c.fill(roundBox(6, ch(c) - 8, cw(c) - 12, 3, 1), gold.withAlpha(220));
             });
    rig.slot("star", "star", "star");
    rig.part("star", "star", static_cast<int>(h * 0.34f), static_cast<int>(h * 0.34f), 0, 0,
             [ink, gold](Canvas& c) {
                 // The angle of -pi / 2 puts a point at the top, since y runs down on the canvas.
                 Shape s = star(cw(c) / 2, ch(c) / 2, cw(c) / 2 - 2, cw(c) * 0.2f, 5, -eng::kPi / 2);
                 c.fill(s.grow(1.5f), ink);
                 c.radial(s, cw(c) * 0.4f, ch(c) * 0.35f, cw(c) * 0.7f, gold.shade(0.5f), gold.shade(-0.2f));
             });
    for (RigAnimation& a : rig.animations) {
        const float d = a.duration;
        if (a.name == "1" || a.name == "3") {  // arriving: dropped in large, settling
            a.scale("banner", 0, 1.6f, 1.6f);
            a.scale("banner", d * 0.5f, 0.95f, 0.95f);
            a.scale("banner", d, 1, 1);
            a.color("ribbon", 0, alpha(kWhite, 0.4f));
            a.color("ribbon", d * 0.4f, kWhite);
            // A fifth of a full turn brings the five-pointed outline back onto itself, so the star
            // ends in the attitude it has at rest and the next animation can start from 0.
            spin(a, "star", 72);
            pulse(a, "halo", 0.3f, 1);
        } else {  // on show: the wings beat, the star turns, the halo breathes
            swing(a, "wingLeft", 8);
            swing(a, "wingRight", -8);
            swing(a, "star", 12);
            pulse(a, "halo", 0.85f, 1);
            spin(a, "halo", 40);
        }
    }
}

// Small pips on a disc, `count` of them shown by each animation: the tower's chamber numbers.
void buildPips(Rig& rig, const Palette& pal, Rgba color, float size) {
    rig.bone("root", "", 0, 0);
    rig.bone("disc", "root", 0, 0);
    rig.bone("glow", "disc", 0, 0);
    // The halo is blended, not added: it shows round the disc, and the number printed on the disc keeps
    // the disc's own colour behind it.
    rig.slot("glow", "glow", "glow", false);
    rig.softPart("glow", "glow", static_cast<int>(size * 1.3f), static_cast<int>(size * 1.3f), 0, 0,
                 [color](Canvas& c) { softDisc(c, color.withAlpha(150)); });
    const Rgba ink = pal.ink;
    rig.slot("disc", "disc", "disc");
    rig.part("disc", "disc", static_cast<int>(size * 0.8f), static_cast<int>(size * 0.8f), 0, 0,
             [color, ink](Canvas& c) {
                 Shape d = circle(cw(c) / 2, ch(c) / 2, cw(c) / 2 - 2);
                 c.fill(d.grow(1.5f), ink);
                 c.radial(d, cw(c) * 0.4f, ch(c) * 0.35f, cw(c) * 0.7f, color.shade(0.3f),
                          color.shade(-0.4f));
             });
    // Six places round the disc, the first at the top and the others clockwise in steps of 60
    // degrees. Their slots are empty by default, so an animation shows only the pips it asks for.
    for (int i = 0; i < 6; ++i) {
        const float ang = eng::kPi / 2 - static_cast<float>(i) * eng::kPi / 3;
        const std::string bone = "pip" + std::to_string(i + 1);
        rig.bone(bone, "disc", std::cos(ang) * size * 0.22f, std::sin(ang) * size * 0.22f);
        rig.slot(bone, bone, "", false);
        rig.part(bone, "pip", static_cast<int>(size * 0.16f), static_cast<int>(size * 0.16f), 0, 0,
                 [](Canvas& c) {
                     c.fill(circle(cw(c) / 2, ch(c) / 2, cw(c) / 2 - 1), Rgba{255, 246, 220, 255});
                 });
    }
    for (RigAnimation& a : rig.animations) {
        // Brings every number into 1 to 6: 6 stays 6, 7 becomes 1 and 12 becomes 6. A name without
        // digits reads as 0 and is treated as 1. Numbers above 6 therefore repeat the counts of
        // the first six, and only the glow below sets them apart.
        const int n = number(a.name), count = (std::max(1, n) - 1) % 6 + 1;
        for (int i = 0; i < count; ++i) {
            a.show("pip" + std::to_string(i + 1), 0, std::string("pip"));
            pulse(a, "pip" + std::to_string(i + 1), 0.7f, 1.25f);
        }
        if (n > 6) {  // the chamber in reach: glowing
            pulse(a, "glow", 0.9f, 1.3f);
            glowPulse(a, "glow", kWhite, 0.4f);
        } else {
            // Pops in from 0.6, overshoots to 1.1 and settles at its setup size, so a following
            // animation takes over without a jump.
            a.scale("disc", 0, 0.6f, 0.6f);
            a.scale("disc", a.duration * 0.5f, 1.1f, 1.1f);
            a.scale("disc", a.duration, 1, 1);
        }
    }
}

// An emblem on rays: the tower's, the factions' picks, the labyrinth's nodes.
void buildEmblem(Rig& rig, const Palette& pal, Rgba color, float size, uint32_t seed) {
    rig.bone("root", "", 0, 0);
    rig.bone("rays", "root", 0, 0);
    rig.bone("emblem", "root", 0, 0);
    rig.bone("gem", "emblem", 0, 0);
    rig.slot("rays", "rays", "rays", true);
    rig.softPart("rays", "rays", static_cast<int>(size), static_cast<int>(size), 0, 0,
                 [color](Canvas& c) { raysShape(c, color.shade(0.35f), 12); });
    const Rgba ink = pal.ink, gold = pal.gold;
    const int points = 5 + static_cast<int>(seed % 3);
    rig.slot("emblem", "emblem", "emblem");
    rig.part("emblem", "emblem", static_cast<int>(size * 0.6f), static_cast<int>(size * 0.6f), 0, 0,
             [color, ink, gold, points](Canvas& c) {
                 Shape shield =
                     star(cw(c) / 2, ch(c) / 2, cw(c) / 2 - 2, cw(c) * 0.36f, points * 2, -eng::kPi / 2);
                 c.fill(shield.grow(1.5f), ink);
                 c.radial(shield, cw(c) * 0.4f, ch(c) * 0.35f, cw(c) * 0.7f, color.shade(0.3f),
                          color.shade(-0.45f));
                 c.fill(circle(cw(c) / 2, ch(c) / 2, cw(c) * 0.3f).ring(2), gold);
             });
    rig.slot("gem", "gem", "gem", true);
    rig.part("gem", "gem", static_cast<int>(size * 0.26f), static_cast<int>(size * 0.26f), 0, 0,
             [color](Canvas& c) { sparkShape(c, color.shade(0.5f)); });
    for (RigAnimation& a : rig.animations) {
        const uint32_t v = seedOf(a.name);
        // Half of the names make the emblem pop in and end at its setup size; the other half rock
        // it by 10 degrees and back.
        if (v % 2) {
            a.scale("emblem", 0, 0.7f, 0.7f);
            a.scale("emblem", a.duration * 0.5f, 1.15f, 1.15f);
            a.scale("emblem", a.duration, 1, 1);
        } else {
            swing(a, "emblem", 10);
        }
        spin(a, "rays", v % 3 ? 45.f : -45.f);
        pulse(a, "gem", 0.7f, 1.3f);
        glowPulse(a, "rays", kWhite, 0.4f);
    }
}

// The camp pools' emblem: each slot's animations (the slot's number first: "11" ... "43") show the emblem of
// that slot's camp over rays of its colour, so every camp card wears its own faction.
void buildCampEmblems(Rig& rig, const Palette& pal, float size) {
    // The camp for each slot number, counted from 1. The order is not that of the camp ids: slot 3
    // shows camp 8 and slot 4 shows camp 4. An entry added here also needs a wider range in the
    // test on the animation names below.
    static constexpr std::array<int64_t, 4> kSlotCamps = {1, 2, 8, 4};
    rig.bone("root", "", 0, 0);
    rig.bone("rays", "root", 0, 0);
    rig.bone("emblem", "root", 0, 0);
    // One slot holds the pictures of all the camps, and the first camp's is the default. An
    // animation exchanges the picture by name, so "31" shows "rays3" and "emblem3".
    rig.slot("rays", "rays", "rays1", true);
    rig.slot("emblem", "emblem", "emblem1");
    for (size_t i = 0; i < kSlotCamps.size(); ++i) {
        const int64_t camp = kSlotCamps[i];
        const Rgba color = pal.faction(camp);
        const std::string n = std::to_string(i + 1);
        rig.softPart("rays", "rays" + n, static_cast<int>(size), static_cast<int>(size), 0, 0,
                     [color](Canvas& c) { raysShape(c, color.shade(0.45f), 12); });
        // The drawing function takes its own copy of the palette and the camp, as both loop
        // variable and arguments may be gone when the picture is drawn.
        rig.part("emblem", "emblem" + n, static_cast<int>(size * 0.6f), static_cast<int>(size * 0.6f), 0, 0,
                 [pal, camp](Canvas& c) {
                     drawFactionEmblem(c, pal, camp, cw(c) / 2, ch(c) / 2, cw(c) / 2 - 2, true);
                 });
    }
    for (RigAnimation& a : rig.animations) {
        const std::string n = a.name.substr(0, 1);
        // Names that do not begin with 1 to 4 keep the default pictures and get no motion. An
        // empty name also stops here, which the calls of back() below rely on.
        if (n < "1" || n > "4") continue;
        a.show("rays", 0, "rays" + n);
        a.show("emblem", 0, "emblem" + n);
        // Names ending in 1 grow in from 0.7; the others start at full size and only beat
        // slightly. Both end at 1.
        a.scale("emblem", 0, a.name.back() == '1' ? 0.7f : 1.f, a.name.back() == '1' ? 0.7f : 1.f);
        a.scale("emblem", a.duration * 0.5f, 1.08f, 1.08f);
        a.scale("emblem", a.duration, 1, 1);
        spin(a, "rays", 45.f);
        glowPulse(a, "rays", kWhite, 0.4f);
    }
}

// A pointing arrow that bobs over a pulsing ring: the hands of the guides and the map.
void buildPointer(Rig& rig, const Palette& pal, Rgba color, float size) {
    rig.bone("root", "", 0, 0);
    rig.bone("ring", "root", 0, 0);
    // The arrow's picture is half of `size` high and centred on this bone, so its tip rests about
    // 0.1 of `size` above the ring: 28 - 20 = 8 pixels for a size of 80. The bob only lifts it
    // from there, so it never pierces the ring.
    rig.bone("arrow", "root", 0, size * 0.35f);
    rig.slot("ring", "ring", "ring", true);
    rig.part("ring", "ring", static_cast<int>(size * 0.7f), static_cast<int>(size * 0.3f), 0, 0,
             [color](Canvas& c) { ringShape(c, color.shade(0.3f), 0.3f); });
    const Rgba ink = pal.ink;
    rig.slot("arrow", "arrow", "arrow");
    rig.part("arrow", "arrow", static_cast<int>(size * 0.4f), static_cast<int>(size * 0.5f), 0, 0,
             [color, ink](Canvas& c) {
                 // Begins at the tip, which lies at the bottom of the canvas, so the arrow points
                 // down at the ring.
                 Shape arrow = polygon({{cw(c) / 2, ch(c) - 2},
                                        {2, ch(c) * 0.45f},
                                        {cw(c) * 0.32f, ch(c) * 0.45f},
                                        {cw(c) * 0.32f, 2},
                                        {cw(c) * 0.68f, 2},
                                        {cw(c) * 0.68f, ch(c) * 0.45f},
                                        {cw(c) - 2, ch(c) * 0.45f}});
                 c.fill(arrow.grow(1.5f), ink);
                 c.vertical(arrow, color.shade(0.4f), color.shade(-0.1f));
             });
    for (RigAnimation& a : rig.animations) {
        drift(a, "arrow", 0, size * 0.15f);
        pulse(a, "ring", 0.7f, 1.2f);
        glowPulse(a, "ring", kWhite, 0.3f);
    }
}

// A small aeroplane, banking as it flies, its propeller a spinning blur: the login's.
void buildPlane(Rig& rig, const Palette& pal, Rgba color, float w) {
    rig.bone("root", "", 0, 0);
    rig.bone("plane", "root", 0, 0);
    // The plane faces right: the propeller sits at the front and the trail hangs behind, brightest
    // at its right end where it meets the tail. Both hang on the plane and bank with it.
    rig.bone("prop", "plane", w * 0.34f, 0);
    rig.bone("trail", "plane", -w * 0.55f, 0);
    const Rgba ink = pal.ink;
    rig.slot("trail", "trail", "trail", true);
    rig.part("trail", "trail", static_cast<int>(w * 0.6f), static_cast<int>(w * 0.08f), 0, 0, [](Canvas& c) {
        c.radial(everything(c.width(), c.height()), cw(c), ch(c) / 2, cw(c), Rgba{255, 255, 255, 170},
                 Rgba{255, 255, 255, 0});
    });
    rig.slot("fin", "plane", "fin");
    rig.part("fin", "fin", static_cast<int>(w * 0.14f), static_cast<int>(w * 0.16f), -w * 0.26f, w * 0.09f,
             [color, ink](Canvas& c) {
                 Shape fin =
                     polygon({{2, ch(c) - 2}, {cw(c) * 0.25f, 2}, {cw(c) * 0.6f, 2}, {cw(c) - 2, ch(c) - 2}});
                 c.fill(fin.grow(1.5f), ink);
                 c.vertical(fin, color.shade(0.1f), color.shade(-0.35f));
             });
    rig.slot("body", "plane", "body");
    rig.part("body", "body", static_cast<int>(w * 0.7f), static_cast<int>(w * 0.14f), 0, 0,
             [color, ink](Canvas& c) {
                 Shape body = roundBox(2, 2, cw(c) - 4, ch(c) - 4, ch(c) / 2 - 2);
                 c.fill(body.grow(1.5f), ink);
                 c.vertical(body, color.shade(0.35f), color.shade(-0.2f));
                 c.fill(roundBox(cw(c) * 0.56f, ch(c) * 0.18f, cw(c) * 0.14f, ch(c) * 0.34f, 3),
                        Rgba{150, 210, 250, 255});
                 c.fill(roundBox(cw(c) * 0.2f, ch(c) * 0.46f, cw(c) * 0.3f, ch(c) * 0.08f, 1),
                        Rgba{255, 255, 255, 200});
             });
    rig.slot("wing", "plane", "wing");
    rig.part("wing", "wing", static_cast<int>(w * 0.34f), static_cast<int>(w * 0.07f), w * 0.03f, -w * 0.02f,
             [color, ink](Canvas& c) {
                 block(c, 2, 2, cw(c) - 4, ch(c) - 4, ch(c) / 2 - 2, color.shade(-0.15f), ink);
             });
    rig.slot("prop", "prop", "prop", true);
    rig.part("prop", "prop", static_cast<int>(w * 0.06f), static_cast<int>(w * 0.3f), 0, 0, [](Canvas& c) {
        softDisc(c, Rgba{230, 236, 246, 200});
    });
    for (RigAnimation& a : rig.animations) {
        const float d = a.duration;
        // Nine keys switch the propeller's height between full and a quarter, which reads as a
        // spin seen from the side. The last key has an even number and so equals the first, and
        // the loop closes.
        for (int q = 0; q <= 8; ++q)
            a.scale("prop", d * static_cast<float>(q) / 8, 1, q % 2 ? 0.25f : 1, "linear");
        drift(a, "plane", w * 0.04f, w * 0.05f);
        // Odd numbers bank the nose up and even ones down.
        swing(a, "plane", number(a.name) % 2 ? 6.f : -6.f);
        pulse(a, "trail", 0.8f, 1.2f);
    }
}

// Two birds beating their wings as they cross: the city's.
void buildBirds(Rig& rig, const Palette& pal) {
    rig.bone("root", "", 0, 0);
    const Rgba ink = pal.ink;
    for (int b = 0; b < 2; ++b) {
        const std::string n = std::to_string(b);
        rig.bone("bird" + n, "root", b ? 30.f : -24.f, b ? -10.f : 8.f);
        rig.bone("wingUp" + n, "bird" + n, 0, 2);
        rig.bone("wingDown" + n, "bird" + n, 0, -2);
        rig.slot("body" + n, "bird" + n, "body");
        rig.part("body" + n, "body", 22, 10, 0, 0, [ink](Canvas& c) {
            c.fill(ellipse(cw(c) / 2, ch(c) / 2, cw(c) / 2 - 1, ch(c) / 2 - 1), ink.shade(0.2f));
        });
        for (const char* side : {"wingUp", "wingDown"}) {
            const bool up = side[4] == 'U';
            rig.slot(side + n, side + n, "wing");
            // The picture is set 5 pixels above or below the wing's bone, so scaling its height
            // folds it towards the body, and a negative scale carries it over to the other side.
            rig.part(side + n, "wing", 26, 10, -2, up ? 5.f : -5.f, [ink, up](Canvas& c) {
                c.fill(polygon({{2, up ? ch(c) - 1 : 1.f},
                                {cw(c) / 2, up ? 1.f : ch(c) - 1},
                                {cw(c) - 2, up ? ch(c) - 1 : 1.f}}),
                       ink.shade(0.3f));
            });
        }
    }
    for (RigAnimation& a : rig.animations) {
        // Only the animation named "2" flies to the left; all others fly to the right.
        const float d = a.duration, dir = a.name == "2" ? -1.f : 1.f;
        for (int b = 0; b < 2; ++b) {
            const std::string n = std::to_string(b);
            // Offsets from each bird's own place, the same for both, so they keep their distance
            // while they cross 80 pixels and climb 12.
            a.translate("bird" + n, 0, -40 * dir, 0, "linear");
            a.translate("bird" + n, d, 40 * dir, 12, "linear");
            // About three beats a second, and never fewer than two. Each beat takes two steps, so
            // a length of 2 gives 6 beats and 13 keys. The count of steps is even, which makes the
            // last key equal the first.
            const int beats = std::max(2, static_cast<int>(d * 3));
            for (int k = 0; k <= beats * 2; ++k) {
                const float t = d * static_cast<float>(k) / static_cast<float>(beats * 2);
                // The two wings are keyed in opposition: when one is spread at 1, the other is
                // folded over at -0.4.
                a.scale("wingUp" + n, t, 1, k % 2 ? -0.4f : 1, "linear");
                a.scale("wingDown" + n, t, 1, k % 2 ? 1.f : -0.4f, "linear");
            }
        }
    }
}

// A car with turning wheels, rolling as it goes: the city's traffic.
constexpr float kCarReach = 520;  // half the cross street's length, past the view on either side
void buildCar(Rig& rig, const Palette& pal, Rgba color) {
    rig.bone("root", "", 0, 0);
    rig.bone("car", "root", 0, 12);
    // The wheels hang on the car, so they travel with it and are mirrored with it.
    rig.bone("wheelBack", "car", -18, -6);
    rig.bone("wheelFront", "car", 18, -6);
    const Rgba ink = pal.ink;
    // The shadow rides under the car (its bone stands 12 above the root), so the drawn car stays one
    // small rectangle wherever it is on its way.
    rig.slot("shadow", "car", "shadow");
    rig.part("shadow", "shadow", 66, 10, 0, -10, [](Canvas& c) { softDisc(c, Rgba{0, 0, 0, 110}); });
    rig.slot("body", "car", "body");
    rig.part("body", "body", 64, 26, 0, 4, [color, ink](Canvas& c) {
        Shape body = roundBox(2, ch(c) * 0.4f, cw(c) - 4, ch(c) * 0.55f, 4) |
                     roundBox(cw(c) * 0.22f, 2, cw(c) * 0.5f, ch(c) * 0.6f, 5);
        c.fill(body.grow(1.5f), ink);
        c.vertical(body, color.shade(0.3f), color.shade(-0.3f));
        c.fill(roundBox(cw(c) * 0.28f, 5, cw(c) * 0.17f, ch(c) * 0.3f, 2) |
                   roundBox(cw(c) * 0.5f, 5, cw(c) * 0.17f, ch(c) * 0.3f, 2),
               Rgba{160, 214, 246, 255});
    });
    for (const char* w : {"wheelBack", "wheelFront"}) {
        rig.slot(w, w, "wheel");
        // Drawn with fixed numbers for a canvas of 14 by 14, so a change of the size here has to
        // be carried into the circles and the spoke. The spoke is what makes the turning visible.
        rig.part(w, "wheel", 14, 14, 0, 0, [ink](Canvas& c) {
            c.fill(circle(7, 7, 6.5f), ink);
            c.fill(circle(7, 7, 3), Rgba{180, 184, 190, 255});
            c.fill(roundBox(6, 1, 2, 12, 1), Rgba{90, 94, 100, 255});
        });
    }
    // Each drive crosses the city's cross street from verge to verge, odd ones to the right, even ones to
    // the left (mirrored), so a car is seen the whole way along its lane.
    for (RigAnimation& a : rig.animations) {
        const float dir = number(a.name) % 2 ? 1.f : -1.f;
        // The same negative angle serves both directions: it rolls a car going right, and the
        // mirroring of the whole car reverses it for one going left.
        spin(a, "wheelBack", -720);
        spin(a, "wheelFront", -720);
        // Stepped and keyed at 0, so the car is mirrored from the first moment and is never seen
        // shrinking through zero width.
        a.scale("car", 0, dir, 1, "stepped");
        // Four legs of 260 pixels in equal times keep the speed constant over the 1040 pixels of
        // the way; the 1.5 in between is only a small bounce.
        a.translate("car", 0, -dir * kCarReach, 0, "linear");
        a.translate("car", a.duration * 0.25f, -dir * kCarReach / 2, 1.5f, "linear");
        a.translate("car", a.duration * 0.5f, 0, 0, "linear");
        a.translate("car", a.duration * 0.75f, dir * kCarReach / 2, 1.5f, "linear");
        a.translate("car", a.duration, dir * kCarReach, 0, "linear");
    }
}

// A lifting bridge: two decks that rise and fall.
void buildBridge(Rig& rig, const Palette& pal, float w, float h) {
    rig.bone("root", "", 0, 0);
    // Each deck is hinged at its outer end, and its picture is moved inwards by half its length.
    // At a width of 200 the left hinge is at -90 and the deck spans -90 to 0, so the two meet in
    // the middle when they are down.
    rig.bone("deckLeft", "root", -w * 0.45f, 0);
    rig.bone("deckRight", "root", w * 0.45f, 0);
    const Rgba ink = pal.ink, wood{150, 104, 66, 255}, stone{128, 132, 140, 255};
    rig.slot("piers", "root", "piers");
    rig.part("piers", "piers", static_cast<int>(w), static_cast<int>(h * 0.5f), 0, -h * 0.2f,
             [stone, ink](Canvas& c) {
                 block(c, 2, 2, cw(c) * 0.14f, ch(c) - 4, 3, stone, ink);
                 block(c, cw(c) * 0.86f - 2, 2, cw(c) * 0.14f, ch(c) - 4, 3, stone, ink);
             });
    for (const char* side : {"deckLeft", "deckRight"}) {
        const bool left = side[4] == 'L';
        rig.slot(side, side, "deck");
        rig.part(side, "deck", static_cast<int>(w * 0.45f), static_cast<int>(h * 0.14f),
                 left ? w * 0.225f : -w * 0.225f, 0, [wood, ink](Canvas& c) {
                     block(c, 1, 1, cw(c) - 2, ch(c) - 2, 2, wood, ink);
                     c.stripes(roundBox(1, 1, cw(c) - 2, ch(c) - 2, 2), 10, 2, 1.5f, wood.shade(-0.4f));
                 });
    }
    for (RigAnimation& a : rig.animations) {
        const int n = number(a.name);
        // Animations 1 and 4 lift the decks higher than the others do. The right deck turns by the
        // negative angle, as its free end points the other way.
        const float lift = n == 1 || n == 4 ? 30.f : 18.f;
        swing(a, "deckLeft", lift);
        swing(a, "deckRight", -lift);
    }
}

// Wave crests drifting over water, with a glint: the sea and the harbour pieces.
void buildWaves(Rig& rig, Rgba color, float w, float h) {
    rig.bone("root", "", 0, 0);
    for (int i = 0; i < 3; ++i) {
        const std::string n = "wave" + std::to_string(i);
        // The crests stand side by side with the middle one 0.3 h above its neighbours, so they do
        // not form a straight line.
        rig.bone(n, "root", (static_cast<float>(i) - 1) * w * 0.28f,
                 (static_cast<float>(i % 2) - 0.5f) * h * 0.3f);
        rig.slot(n, n, "crest", true);
        rig.part(n, "crest", static_cast<int>(w * 0.3f), static_cast<int>(h * 0.16f), 0, 0,
                 [color](Canvas& c) {
                     for (int k = 0; k < 3; ++k) {
                         const float x = cw(c) * (0.2f + 0.3f * static_cast<float>(k));
                         // Subtracting a second ellipse set lower leaves only the upper arc, the
                         // foam line of a crest.
                         c.fill(ellipse(x, ch(c) * 0.55f, cw(c) * 0.14f, ch(c) * 0.3f) -
                                    ellipse(x, ch(c) * 0.8f, cw(c) * 0.14f, ch(c) * 0.32f),
                                color.withAlpha(200));
                     }
                 });
    }
    rig.bone("glint", "root", 0, 0);
    rig.slot("glint", "glint", "glint", true);
    rig.part("glint", "glint", static_cast<int>(h * 0.4f), static_cast<int>(h * 0.4f), 0, 0, [](Canvas& c) {
        sparkShape(c, Rgba{255, 255, 240, 255});
    });
    for (RigAnimation& a : rig.animations) {
        for (int i = 0; i < 3; ++i) {
            const std::string n = "wave" + std::to_string(i);
            // Neighbouring crests drift in opposite directions and dim to different depths, 0.35,
            // 0.5 and 0.65, so the water does not pulse as one block.
            drift(a, n, (i % 2 ? -1.f : 1.f) * w * 0.05f, h * 0.03f);
            glowPulse(a, n, kWhite, 0.35f + 0.15f * static_cast<float>(i));
        }
        drift(a, "glint", w * 0.2f, 0);
        pulse(a, "glint", 0.4f, 1.1f);
    }
}

// A street building with lit windows and a flag: the city's street models.
void buildBuilding(Rig& rig, const Palette& pal, Rgba color, float w, float h) {
    rig.bone("root", "", 0, 0);
    rig.bone("house", "root", 0, 0);
    // Just below the tip of the roof, as the house's picture ends at 0.7 h. That picture is
    // centred at half its height, so its foot stands on the root and the small pulse of the house
    // grows from the street upwards.
    rig.bone("flag", "house", 0, h * 0.69f);
    const Rgba ink = pal.ink;
    rig.slot("house", "house", "house");
    rig.part("house", "house", static_cast<int>(w * 0.7f), static_cast<int>(h * 0.7f), 0, h * 0.35f,
             [color, ink](Canvas& c) {
                 block(c, 2, ch(c) * 0.25f, cw(c) - 4, ch(c) * 0.75f - 2, 4, color, ink);
                 Shape roof = polygon({{0, ch(c) * 0.28f}, {cw(c) / 2, 2}, {cw(c), ch(c) * 0.28f}});
                 c.fill(roof.grow(1.5f), ink);
                 c.vertical(roof, color.shade(-0.2f), color.shade(-0.5f));
                 // The panes are painted dark. Their light is the separate additive slot that
                 // follows, which the animations can dim without touching the walls.
                 for (int r = 0; r < 2; ++r)
                     for (int k = 0; k < 3; ++k)
                         c.fill(roundBox(cw(c) * (0.14f + 0.27f * static_cast<float>(k)),
                                         ch(c) * (0.4f + 0.26f * static_cast<float>(r)), cw(c) * 0.16f,
                                         ch(c) * 0.14f, 2),
                                Rgba{60, 70, 90, 255});
             });
    rig.slot("windows", "house", "windows", true);
    rig.part("windows", "windows", static_cast<int>(w * 0.6f), static_cast<int>(h * 0.36f), 0, h * 0.3f,
             [](Canvas& c) {
                 softDisc(c, Rgba{255, 214, 120, 160});
             });
    rig.slot("flag", "flag", "flag");
    // Moved by half its own size, so the pole at the picture's left edge stands on the bone. The
    // fluttering below then narrows and widens the cloth from the pole and leaves the pole in
    // place.
    rig.part("flag", "flag", static_cast<int>(w * 0.18f), static_cast<int>(h * 0.2f), w * 0.09f, h * 0.1f,
             [color, ink](Canvas& c) {
                 c.fill(roundBox(1, 1, 3, ch(c) - 2, 1), ink);
                 c.fill(polygon({{4, 2}, {cw(c) - 1, ch(c) * 0.22f}, {4, ch(c) * 0.45f}}), color.shade(0.4f));
             });
    for (RigAnimation& a : rig.animations) {
        a.scale("flag", 0, 1, 1);
        a.scale("flag", a.duration * 0.25f, 0.7f, 1.1f);
        a.scale("flag", a.duration * 0.5f, 1.05f, 0.9f);
        a.scale("flag", a.duration * 0.75f, 0.8f, 1.05f);
        a.scale("flag", a.duration, 1, 1);
        // Number 7 lets the windows almost go out, down to a tenth; the others dim them to 0.4.
        glowPulse(a, "windows", kWhite, number(a.name) == 7 ? 0.1f : 0.4f);
        if (number(a.name) == 5) pulse(a, "house", 1, 1.03f);
    }
}

// The map's big-node markers: an emblem on a post. An animation's last digit names the node's class (1
// material, 2 money, 3 troops, 4 an enemy, 5 a boss), its first the state: 1 locked, 2 and 3 current and
// cleared (the enemy skeleton numbers them the other way round), 4 the unlock and 5 the clear. Each class
// and state is a picture of its own, so a marker tells its node apart from the others at a glance.
void buildMarker(Rig& rig, const Palette& pal, float size, bool enemies) {
    struct Class {
        int digit;
        std::string_view glyph;
        Rgba color;
    };
    // The glyph names are views of literals, so copies of an entry stay usable after this array is
    // gone, which the drawing functions below depend on.
    const Class classes[] = {{1, "flask", Rgba{70, 160, 210, 255}},
                             {2, "coins", Rgba{222, 170, 50, 255}},
                             {3, "troops", Rgba{90, 160, 90, 255}},
                             {4, "fist", Rgba{200, 80, 60, 255}},
                             {5, "skull", Rgba{150, 40, 50, 255}}};
    const std::pair<NodeLook, std::string_view> looks[] = {
        {NodeLook::Locked, "locked"}, {NodeLook::Current, "current"}, {NodeLook::Cleared, "cleared"}};
    const int emblem = static_cast<int>(size * 0.62f);
    rig.bone("root", "", 0, 0);
    rig.bone("emblem", "root", 0, size * 0.14f);
    // The current node's halo rings its emblem; below the emblem it would run into the node's name plate.
    rig.slot("ring", "emblem", "ring", true);
    rig.part("ring", "ring", static_cast<int>(size * 0.84f), static_cast<int>(size * 0.84f), 0, 0,
             [](Canvas& c) {
                 ringShape(c, Rgba{255, 240, 190, 255}, 0.16f);
             });
    // Starts empty because every animation picks a picture at time 0. The names joined below, such
    // as "4_current", have to be built in the same way where they are shown.
    rig.slot("emblem", "emblem", "");
    for (const Class& k : classes)
        for (const auto& [look, name] : looks)
            rig.part("emblem", std::to_string(k.digit) + "_" + std::string(name), emblem, emblem, 0, 0,
                     [pal, k, look](Canvas& c) { drawNodeMarker(c, pal, k.color, k.glyph, look); });
    for (RigAnimation& a : rig.animations) {
        // The clamp maps odd numbers onto existing pictures instead of asking for one that is not
        // there: a name without digits counts as state 1 and class 1.
        const int n = number(a.name), stateDigit = std::clamp(n / 10, 1, 5),
                  classDigit = std::clamp(n % 10, 1, 5);
        // The number that stands for the current state. "34" therefore shows "4_current" on the
        // enemy skeleton, but "4_cleared" on the other one, and "24" does the reverse.
        const int current = enemies ? 3 : 2;
        std::string_view from, to;
        if (stateDigit == 1)
            from = to = "locked";
        else if (stateDigit == 4)
            from = "locked", to = "current";
        else if (stateDigit == 5)
            from = "current", to = "cleared";
        else
            from = to = stateDigit == current ? "current" : "cleared";
        const std::string shown = std::to_string(classDigit) + "_";
        a.show("emblem", 0, shown + std::string(from));
        // The picture changes at half time, which is also the peak of the bounce below, so the
        // exchange happens while the emblem is largest.
        if (to != from) a.show("emblem", a.duration * 0.5f, shown + std::string(to));
        // Only the node to play next glows and beats; a change bounces as it turns over.
        a.color("ring", 0, to == "current" ? kWhite : alpha(kWhite, 0));
        if (from != to)
            pulse(a, "emblem", 1, 1.25f);
        else if (to == "current")
            pulse(a, "emblem", 1, 1.08f);
        else
            drift(a, "emblem", 0, size * 0.02f);
    }
}

// A pin that stands or hops to the next place on a district road.
void buildPin(Rig& rig, const Palette& pal, Rgba color, float size) {
    rig.bone("root", "", 0, 0);
    rig.bone("pin", "root", 0, 0);
    rig.bone("shadow", "root", 0, 0);
    const Rgba ink = pal.ink;
    rig.slot("shadow", "shadow", "shadow");
    rig.part("shadow", "shadow", static_cast<int>(size * 0.6f), static_cast<int>(size * 0.16f), 0, 0,
             [](Canvas& c) {
                 softDisc(c, Rgba{0, 0, 0, 130});
             });
    rig.slot("pin", "pin", "pin");
    // The picture is 0.7 of `size` high and raised by half of that, so the tip of the pin stands
    // on the root. The squash below then presses it against its tip.
    rig.part("pin", "pin", static_cast<int>(size * 0.5f), static_cast<int>(size * 0.7f), 0, size * 0.35f,
             [color, ink](Canvas& c) {
                 // Measured by the width for the head and by the height for the tip, so the head
                 // stays round on this taller canvas.
                 Shape pin =
                     circle(cw(c) / 2, cw(c) / 2, cw(c) / 2 - 2) | polygon({{cw(c) * 0.12f, cw(c) * 0.7f},
                                                                            {cw(c) / 2, ch(c) - 1},
                                                                            {cw(c) * 0.88f, cw(c) * 0.7f}});
                 c.fill(pin.grow(1.5f), ink);
                 c.radial(pin, cw(c) * 0.4f, cw(c) * 0.35f, cw(c), color.shade(0.4f), color.shade(-0.3f));
                 c.fill(circle(cw(c) / 2, cw(c) / 2, cw(c) * 0.18f), Rgba{255, 255, 255, 230});
             });
    for (RigAnimation& a : rig.animations) {
        // Names that begin with 'a' hop high and let the shadow shrink on the way; the others, an
        // empty name included, only bob in place.
        if (!a.name.empty() && a.name[0] == 'a') {  // on the way: a hop
            drift(a, "pin", 0, size * 0.4f);
            a.scale("shadow", 0, 1, 1);
            a.scale("shadow", a.duration * 0.5f, 0.6f, 0.6f);
            a.scale("shadow", a.duration, 1, 1);
        } else {
            drift(a, "pin", 0, size * 0.12f);
            a.scale("pin", 0, 1, 1);
            a.scale("pin", a.duration * 0.5f, 1.05f, 0.95f);
            a.scale("pin", a.duration, 1, 1);
        }
    }
}

// A padlock that shakes and springs open, its pieces flying: the city's lock break.
void buildLock(Rig& rig, const Palette& pal, float size) {
    rig.bone("root", "", 0, 0);
    rig.bone("lock", "root", 0, 0);
    // The foot of the shackle on the right. The picture is moved left by the same 0.18 of `size`,
    // so it sits centred on the lock but tilts about that foot. The bone hangs on the lock and
    // falls with it.
    rig.bone("shackle", "lock", size * 0.18f, size * 0.1f);
    rig.bone("flash", "root", 0, 0);
    const Rgba ink = pal.ink, gold = pal.gold;
    rig.slot("flash", "flash", "flash", true);
    rig.softPart("flash", "flash", static_cast<int>(size), static_cast<int>(size), 0, 0,
                 [gold](Canvas& c) { raysShape(c, gold.shade(0.4f), 10); });
    rig.slot("shackle", "shackle", "shackle");
    rig.part("shackle", "shackle", static_cast<int>(size * 0.44f), static_cast<int>(size * 0.36f),
             -size * 0.18f, size * 0.12f, [ink](Canvas& c) {
                 // An ellipse minus a narrower one leaves a band, and cutting off everything below
                 // 0.7 of the height leaves an arch with two legs. The lock's body is added later
                 // and covers their ends.
                 Shape s = (ellipse(cw(c) / 2, ch(c) * 0.6f, cw(c) / 2 - 2, ch(c) * 0.55f) -
                            ellipse(cw(c) / 2, ch(c) * 0.65f, cw(c) / 2 - 8, ch(c) * 0.45f)) -
                           roundBox(0, ch(c) * 0.7f, cw(c), ch(c), 0);
                 c.fill(s.grow(1.5f), ink);
                 c.fill(s, Rgba{190, 196, 206, 255});
             });
    rig.slot("lock", "lock", "lock");
    rig.part("lock", "lock", static_cast<int>(size * 0.5f), static_cast<int>(size * 0.4f), 0, -size * 0.1f,
             [gold, ink](Canvas& c) {
                 block(c, 2, 2, cw(c) - 4, ch(c) - 4, 5, gold, ink);
                 c.fill(circle(cw(c) / 2, ch(c) * 0.45f, cw(c) * 0.08f) |
                            roundBox(cw(c) * 0.46f, ch(c) * 0.45f, cw(c) * 0.08f, ch(c) * 0.3f, 1),
                        ink);
             });
    for (RigAnimation& a : rig.animations) {
        const float d = a.duration;
        if (a.name == "2") {  // open: the shackle springs up, the lock drops away
            a.translate("shackle", 0, 0, 0);
            a.translate("shackle", d * 0.4f, 0, size * 0.16f);
            a.rotate("shackle", d * 0.4f, 25);
            a.translate("lock", 0, 0, 0);
            a.translate("lock", d, 0, -size * 0.3f);
            a.rotate("lock", d, -30);
            fadeOut(a, "lock", kWhite, 0.4f, 0.1f);
            grow(a, "flash", 0.3f, 1.2f);
            fadeOut(a, "flash", kWhite, 0.5f, 0);
        } else {  // shaking
            a.rotate("lock", 0, 0);
            // Five linear keys from 8 to -8 and back, ending on 8, and then the return to 0, which
            // keeps the shaking loopable.
            for (int k = 1; k < 6; ++k)
                a.rotate("lock", d * static_cast<float>(k) / 6, k % 2 ? 8.f : -8.f, "linear");
            a.rotate("lock", d, 0);
            pulse(a, "flash", 0.3f, 0.6f);
        }
    }
}

// ---- Choosing ---------------------------------------------------------------------------------------------

int64_t numericStem(const std::string& path) {
    // Also works for a path without a slash: rfind then gives npos, and npos + 1 wraps to 0, which
    // takes the whole string.
    const std::string stem = path.substr(path.rfind('/') + 1);
    // Only digits count as an id, so "431103" is read as a number while "taskChest" gives 0.
    // buildUi goes by the name for that reason.
    if (stem.empty() || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoll(stem);
}

float described(const ojson& doc, int i, float fallback) {
    // Asks for the key before reading it, because operator[] on a const json object needs the key
    // to exist. `i` is 0 for the width and 1 for the height. A size that is missing, malformed,
    // zero or negative gives the fallback, so builders always get a positive number.
    if (doc.contains("size") && doc["size"].is_array() && doc["size"].size() == 2 &&
        doc["size"][i].is_number()) {
        const float v = doc["size"][i].get<float>();
        if (v > 0) return v;
    }
    return fallback;
}

void buildFight(Rig& rig, const Context& ctx, int64_t id) {
    // Figures come before everything else: an id that planRigs has given a look is built as a
    // figure, even if it also matches one of the cases below.
    if (auto it = ctx.figures.find(id); it != ctx.figures.end()) {
        buildFigure(rig, ctx, it->second.hero, it->second.scale);
        return;
    }
    const uint32_t seed = seedOf(id);
    // A caster's effects (the 45, 46 and 47 rows of its 44 animation) take its faction's colour.
    Rgba color = strikeColor(seed);
    // The first digits name the family and the last four the caster: 451234 is of family 45 and
    // looks for the figure 441234. Without such a figure the colour drawn from the seed stays.
    const int64_t family = id / 10000;
    if (family >= 45 && family <= 47)
        if (auto it = ctx.figures.find(440000 + id % 10000); it != ctx.figures.end())
            color = heroFactionColor(ctx.pal, it->second.hero).shade(0.2f);
    // What an id gets when nothing below matches it, so every description of a fight skeleton
    // yields a rig.
    Effect kind = Effect::Burst;
    int size = 150;
    switch (id) {
        case 440002:  // the fury glow round a card
            kind = Effect::Aura, color = ctx.pal.gold, size = 200;
            break;
        case 440004:  // dust where a card lands
            kind = Effect::Dust, color = Rgba{176, 164, 148, 255}, size = 130;
            break;
        case 440006:  // the backdrop a cast darkens the field with
        case 431096:
            kind = Effect::Veil, color = Rgba{20, 16, 40, 255}, size = 720;
            break;
        case 431090:  // a boss's flash
        case 431095:
            kind = Effect::Flash, color = Rgba{255, 236, 170, 255}, size = 300;
            break;
        case 431094:
            kind = Effect::Stars, color = ctx.pal.gold, size = 120;
            break;
        case 440309:  // a card's soul leaving it and coming back
            kind = Effect::Spirit, color = Rgba{200, 230, 255, 255}, size = 160;
            break;
        default:
            if (id / 100 == 4401) {
                // Looks before it reads, as `at` throws for an unknown id; an id without a staging
                // row counts as move 0. Only the tens matter: 21 becomes a slash, 13 a projectile
                // and 0 a burst.
                const int64_t move = ctx.moves.count(id) ? ctx.moves.at(id) : 0;
                kind = move / 10 == 2 ? Effect::Slash : move / 10 == 1 ? Effect::Projectile : Effect::Burst;
            } else if (id / 100 == 4403 || id == 401129 || id == 401127) {
                kind = Effect::Aura, size = 180;
            } else if (family == 45) {
                kind = seed % 2 ? Effect::Burst : Effect::Slash, size = 200;
            } else if (family == 46 || family == 47) {
                kind = seed % 2 ? Effect::Projectile : Effect::Aura;
            } else if (id == 401128 || id == 401131) {
                kind = Effect::Slash;
            }
            break;
    }
    buildEffect(rig, kind, color, seed, size);
}

void buildUi(Rig& rig, const Context& ctx, const std::string& name) {
    const Palette& pal = ctx.pal;
    const float w = described(rig.described, 0, 120), h = described(rig.described, 1, 120);
    // The shorter side, so that square pieces fit inside the described box.
    const float m = std::min(w, h);
    const uint32_t seed = seedOf(name);
    // The seed's colour with 40 percent gold mixed in, which gives the pieces different tints
    // within one range.
    const Rgba tint = strikeColor(seed).mix(pal.gold, 0.4f);
    if (name == "431103" || name == "431104" || name == "victoryBanner")
        buildBanner(rig, pal, Rgba{196, 52, 60, 255}, w, h);
    else if (name == "taskChest" || name == "431045" || name == "431108")
        buildChest(rig, pal, Rgba{170, 110, 60, 255}, static_cast<int>(m));
    else if (name == "towerNum")
        buildPips(rig, pal, Rgba{90, 120, 200, 255}, m);
    else if (name == "towerEmblem")
        buildEmblem(rig, pal, tint, m, seed);
    else if (name == "summonCamp")
        // A camp's card prints its name above the emblem and its price below: the emblem and its rays keep
        // to the card's middle.
        buildCampEmblems(rig, pal, m * 0.55f);
    else if (name == "431069" || name == "431106")
        buildPointer(rig, pal, pal.gold, std::max(m, 80.f));
    else if (name == "431101")
        buildPlane(rig, pal, Rgba{226, 80, 70, 255}, w);
    else if (name == "431092")
        buildLock(rig, pal, m);
    else if (name == "summonCardFx")
        buildCardGlow(rig, w, h);
    else if (name == "431107")
        // A labyrinth card's highlight: a glow just round its face, clear of the power printed below.
        buildRays(rig, tint, static_cast<int>(m * 0.65f), seed);
    else
        buildRays(rig, tint, static_cast<int>(m), seed);
}

void buildCity(Rig& rig, const Context& ctx, int64_t id) {
    const Palette& pal = ctx.pal;
    const float w = described(rig.described, 0, 160), h = described(rig.described, 1, 120);
    const uint32_t seed = seedOf(id);
    if (id == 431064)
        buildBirds(rig, pal);
    else if (id == 431082)
        buildBridge(rig, pal, w, h);
    else if (id >= 431110 && id <= 431114)
        buildCar(rig, pal, strikeColor(seed));
    else if (id == 431063 || id == 431065 || id == 431066)
        buildWaves(rig, Rgba{210, 236, 255, 255}, w, h);
    else if (id >= 112000 && id < 113000)
        buildBuilding(rig, pal, strikeColor(seed).mix(Rgba{140, 120, 100, 255}, 0.5f), w, h);
    else
        buildRays(rig, strikeColor(seed), static_cast<int>(std::min(w, h)), seed);
}

void buildMap(Rig& rig, const Context& ctx, int64_t id) {
    const float m = std::min(described(rig.described, 0, 110), described(rig.described, 1, 110));
    // Both markers share one builder; the flag tells it which of the two numbers states 2 and 3
    // the other way round.
    if (id == 431051 || id == 431052)
        buildMarker(rig, ctx.pal, m, id == 431051);
    else if (id == 431070)
        buildChest(rig, ctx.pal, Rgba{120, 90, 180, 255}, static_cast<int>(m * 0.8f));
    else
        buildPointer(rig, ctx.pal, ctx.pal.gold, m);
}

// Reads a description into a rig with its animations; false with the reason when it is malformed.
bool readDescription(const std::string& text, Rig& rig, std::string& why) {
    // With exceptions turned off the parser returns a discarded value for broken text, which the
    // next line turns into a reason. The document stays in the rig because the builders read the
    // size from it.
    rig.described = ojson::parse(text, nullptr, false);
    if (rig.described.is_discarded() || !rig.described.is_object()) return why = "not JSON", false;
    if (!rig.described.contains("animations") || !rig.described["animations"].is_object())
        return why = "no animations", false;
    // The ordered json keeps the animations in the order of the text. The first malformed entry
    // ends the reading with those before it already in the rig, so after a false the rig should be
    // dropped, as planRigs does with its probe.
    for (auto& [name, entry] : rig.described["animations"].items()) {
        if (!entry.is_object() || !entry.contains("duration") || !entry["duration"].is_number())
            return why = "animation " + name + " has no duration", false;
        RigAnimation a;
        a.name = name;
        a.duration = entry["duration"].get<float>();
        // Keeps the whole entry beside the values taken from it, so nothing else written there is
        // lost.
        a.kept = entry;
        if (entry.contains("events") && entry["events"].is_array())
            for (const ojson& e : entry["events"])
                if (e.is_object() && e.value("name", "") == "hit" && e.contains("time") &&
                    e["time"].is_number())
                    a.hits.push_back(e["time"].get<float>());
        // The order in the text is not relied on: after this the earliest hit comes first.
        std::sort(a.hits.begin(), a.hits.end());
        rig.animations.push_back(std::move(a));
    }
    return true;
}

// The skeletons the design data and the layouts name, as resource paths without extension.
std::set<std::string> namedByData(const zq::CfgMgr& cfg, const std::string& resDir) {
    // A set, since many rows name the same skeleton and each should be reported once. The names
    // serve only for the warnings at the end of planRigs; they do not decide what is built.
    std::set<std::string> out;
    auto fight = [&](int64_t id) {
        // Zero and negative ids are left out here, so the callers below can pass a column as it
        // is.
        if (id > 0) out.insert("spine/fight/" + std::to_string(id));
    };
    for (const auto& s : cfg.t_kd_cfg_skill()) fight(s.Comic);
    for (const auto& r : cfg.t_kd_cfg_skill_comic()) {
        fight(r.Id);
        for (const auto& phase : r.Spine)
            for (const auto& part : phase)
                if (!part.empty()) fight(part[0]);
    }
    for (const auto& e : cfg.t_kd_cfg_effect()) fight(e.Spine);
    for (const auto& l : cfg.t_kd_cfg_story_line()) fight(zq::storyFigure(l));
    fight(zq::kStandInAttackComic);
    fight(zq::kStandInCastComic);
    for (const auto& s : cfg.t_kd_cfg_street_spine()) out.insert("spine/city/" + std::to_string(s.Spine));
    // Each row has three pairs of type and picture; a pair of type 1 or with picture 0 names no
    // skeleton.
    for (const auto& s : cfg.t_kd_cfg_street_set())
        for (auto [type, pic] : {std::pair{s.Type1, s.Pic1}, {s.Type2, s.Pic2}, {s.Type3, s.Pic3}})
            if (type != 1 && pic != 0) out.insert("spine/city/" + std::to_string(pic));
    for (const auto& n : cfg.t_kd_cfg_stage_point())
        if (const auto marker = zq::nodeMarker(n.Type, n.Comic, zq::NodeMarkState::Current))
            out.insert(marker->animation);
    for (const auto& s : cfg.t_kd_cfg_stage())
        if (!s.Pic.empty() && s.Pic[0] != 0)
            out.insert("image/special/map/" + std::to_string(s.Pic[0]) + "/" + std::to_string(s.Pic[0]));
    // The layouts' skeletons: "spine:<folder>.<name>[:...]".
    std::error_code ec;
    // With the error code a missing layouts folder gives an empty walk instead of an exception.
    for (const auto& entry : fs::directory_iterator(fs::path(resDir) / "layouts", ec)) {
        if (entry.path().extension() != ".json") continue;
        auto text = eng::FileUtils::readFile(entry.path().string());
        if (!text) continue;
        for (size_t at = text->find("\"spine:"); at != std::string::npos;
             at = text->find("\"spine:", at + 1)) {
            // Seven characters are skipped, the opening quote and "spine:". The name ends at the
            // next colon or quote, so "spine:ui.taskChest:idle" gives ui.taskChest and then
            // spine/ui/taskChest. The text is searched, not parsed, so the nesting of the layout
            // does not matter.
            const size_t start = at + 7, end = text->find_first_of(":\"", start);
            if (end == std::string::npos) break;
            std::string name = text->substr(start, end - start);
            std::replace(name.begin(), name.end(), '.', '/');
            if (!name.empty()) out.insert("spine/" + name);
        }
    }
    return out;
}

}  // namespace

RigPlan planRigs(const zq::CfgMgr& cfg, const Look& look, const std::string& rigsDir,
                 const std::string& resDir) {
    RigPlan plan;
    // Shared by all the jobs, each of which holds a pointer to it, so it lives until the last job
    // is gone.
    auto ctx = std::make_shared<Context>(Context{look.palette, {}, {}});

    // Figures: a hero's cast animation in the look of the first line (by id) that casts it, a boss line
    // only when no other does; the casters of the staging rows that stay in place, and the dialogue
    // figures, in a look of their own.
    std::set<int64_t> bosses;
    for (const auto& b : cfg.t_kd_cfg_boss_guild()) bosses.insert(b.Hero);
    for (const auto& b : cfg.t_kd_cfg_boss_force()) bosses.insert(b.Hero);
    std::map<int64_t, const zq::conf::t_kd_cfg_hero_row*> heroes;  // by id, so the lowest comes first
    for (const auto& h : cfg.t_kd_cfg_hero()) heroes[h.Id] = &h;
    auto lookOf = [&](const zq::conf::t_kd_cfg_hero_row& h) {
        // A hero without a text gets an empty short name instead of a null access.
        const auto* name = cfg.get_lang_by(h.Name);
        return HeroLook{heroShortName(name ? name->en.asString() : std::string()), h.Force, h.Type,
                        seedOf(h.PicId)};
    };
    // Two passes over the same heroes, ordinary ones first. The first hero to claim an animation
    // keeps it, so if heroes 10 and 25 cast the same one, it looks like 10. A boss gets in only
    // where nobody else did, and then stands 1.4 times as large.
    for (bool bossPass : {false, true})
        for (const auto& [id, h] : heroes) {
            if (bosses.count(id) != static_cast<size_t>(bossPass)) continue;
            const auto* skill = cfg.get_t_kd_cfg_skill_by(h->SkillActive);
            if (skill && skill->Comic != 0 && !ctx->figures.count(skill->Comic))
                ctx->figures[skill->Comic] = FigureLook{lookOf(*h), true, bossPass ? 1.4f : 1.f};
        }
    auto ownLook = [&](int64_t id) {
        // Never replaces a look that is already there, so this has to run after the heroes have
        // claimed theirs.
        if (ctx->figures.count(id)) return;
        const uint32_t seed = seedOf(id);
        const int64_t forces[] = {1, 2, 4, 8, 16};
        ctx->figures[id] =
            FigureLook{HeroLook{"", forces[seed % 5], int64_t{1} << ((seed >> 4) % 4), seed}, false};
    };
    for (const auto& r : cfg.t_kd_cfg_skill_comic()) {
        // Recorded for every row before the filter below, because buildFight needs the move of the
        // rows that are skipped here.
        ctx->moves[r.Id] = r.Move;
        if (r.Move != 99) continue;
        for (const auto& phase : r.Spine)
            for (const auto& part : phase)
                if (part.size() >= 2 && part[1] == 1) ownLook(part[0]);
    }
    for (const auto& l : cfg.t_kd_cfg_story_line()) ownLook(zq::storyFigure(l));

    // The descriptions, in path order.
    std::vector<std::string> paths;
    std::error_code ec;
    // Walks with an error code and not with exceptions. On an error the loop ends, what was found
    // so far is still used, and the warning below tells why the list may be short.
    for (auto it = fs::recursive_directory_iterator(rigsDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".skel")
            paths.push_back(fs::relative(it->path(), rigsDir).generic_string());
    if (ec) plan.warnings.push_back("cannot read the rigs folder " + rigsDir + ": " + ec.message());
    // The file system gives no fixed order; sorting makes the order of jobs and warnings the same
    // each time.
    std::sort(paths.begin(), paths.end());
    std::set<std::string> have;
    for (const std::string& file : paths) {
        // Cuts off the five characters of ".skel", which the walk above has made sure of.
        const std::string path = file.substr(0, file.size() - 5);
        auto text = eng::FileUtils::readFile(rigsDir + "/" + file);
        Rig probe;
        std::string why;
        // A trial reading into a rig that is thrown away, so that a broken description becomes a
        // warning now and not a failure in the job. Without a text the second test is not run, and
        // the reason given is "no file".
        if (!text || !readDescription(*text, probe, why)) {
            plan.warnings.push_back("the description " + file + " is unreadable (" +
                                    (text ? why : "no file") + "); no rig");
            continue;
        }
        // Only readable descriptions count as present.
        have.insert(path);
        const std::string dir = path.substr(0, path.rfind('/'));
        const std::string stem = path.substr(path.rfind('/') + 1);
        const int64_t id = numericStem(path);
        // Everything the job needs is captured by value, the text included, so it can run after
        // this function has returned. It parses the text afresh, and the result need not be
        // checked, because the same text has just passed the trial.
        plan.jobs.push_back(RigJob{path, [ctx, path, dir, stem, id, text = *text] {
                                       Rig rig;
                                       rig.path = path;
                                       std::string why;
                                       readDescription(text, rig, why);
                                       if (dir == "spine/fight")
                                           buildFight(rig, *ctx, id);
                                       else if (dir == "spine/ui")
                                           buildUi(rig, *ctx, stem);
                                       else if (dir.rfind("spine/city", 0) == 0)
                                           buildCity(rig, *ctx, id);
                                       else if (dir == "spine/map")
                                           buildMap(rig, *ctx, id);
                                       else
                                           buildPin(rig, ctx->pal, ctx->pal.gold,
                                                    std::min(described(rig.described, 0, 60),
                                                             described(rig.described, 1, 60)));
                                       return rig;
                                   }});
    }
    // Runs after the loop because it needs the complete set. A skeleton that is named but not
    // described costs a warning, and the plan is returned all the same.
    for (const std::string& name : namedByData(cfg, resDir))
        if (!have.count(name))
            plan.warnings.push_back("the skeleton " + name + " is named but has no description in " +
                                    rigsDir);
    return plan;
}

}  // namespace artgen
