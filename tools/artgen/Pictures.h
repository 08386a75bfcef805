#pragma once
// The pictures of the sample art, each drawn to fill its canvas.
//
// Index
// - Glyphs         small symbols by name (weapon, coat, heart, star, coins ...) in a box
// - Heroes         a figure silhouette on the faction's colour (no name: the screens print it): head,
//                  half-body, handbook and story framings
// - Tiers          frames and backgrounds of the star tiers and qualities, plus marks
// - Factions       emblems and the pictures built on them (camp icons, titles, backdrops, card backs)
// - Objects        items, equipment, skills, attributes, badges, techs, flags, tasks, chests, arena places
// - Chrome         the named kinds of the description file: buttons, panels, banners, menus, bars ...
//
// Every drawing depends only on its arguments, so a picture comes out the same on every run.

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/artgen/Brush.h"
#include "tools/artgen/Look.h"

namespace artgen {

// A stable hash of a text or number, for choosing variants.
uint32_t seedOf(std::string_view text);
uint32_t seedOf(int64_t n);

// ---- Glyphs ---------------------------------------------------------------------------------------------

// Draws the named symbol centred on (cx, cy) within a box of `size`; false for a name it does not know.
bool drawGlyph(Canvas& c, std::string_view name, float cx, float cy, float size, Rgba color, Rgba ink);
bool knownGlyph(std::string_view name);

// ---- Heroes ---------------------------------------------------------------------------------------------

struct HeroLook {
    std::string shortName;
    int64_t force = 0;
    int64_t job = 0;
    uint32_t seed = 0;
};

enum class HeroFraming { Head, Half, Handbook, Story };

void drawHero(Canvas& c, const Palette& pal, const HeroLook& hero, HeroFraming framing);

// The parts of the standing figure a hero's rig is made of, in the look of its head and card pictures
// (the same palette, hair, eyes, outfit and prop). Figure units: the head's centre at (50, 36), the hips
// at (50, 150), the soles at y 252. A part's box is where it lies in those units with its arm, leg or
// prop hanging straight down from its joint; drawHeroPart fills a canvas of the box at `scale` pixels a
// unit.
enum class HeroPart { Head, Torso, FrontArm, BackArm, FrontLeg, BackLeg, Prop };
struct PartBox {
    float x = 0, y = 0, w = 0, h = 0;  // the box
    float jx = 0, jy = 0;              // the joint the part turns on
};
PartBox heroPartBox(const Palette& pal, const HeroLook& hero, HeroPart part);
void drawHeroPart(Canvas& c, const Palette& pal, const HeroLook& hero, HeroPart part, float scale);
// The hero's faction and accent colours, for the effects that go with its figure.
Rgba heroFactionColor(const Palette& pal, const HeroLook& hero);
Rgba heroAccentColor(const Palette& pal, const HeroLook& hero);

// ---- Tiers ----------------------------------------------------------------------------------------------

// A frame with a transparent middle: the border in the tier colour, ornaments for plus tiers, a halo when
// it glows. `empty` draws the dim frame of an empty slot.
void drawTierFrame(Canvas& c, const Palette& pal, Rgba color, bool glow, bool plus, bool empty);
// A filled background in the tier colour, with rays when it glows.
void drawTierBackground(Canvas& c, const Palette& pal, Rgba color, bool glow);
// The square frame of an item cell in a quality colour.
void drawQualityFrame(Canvas& c, const Palette& pal, Rgba color, bool glow);
void drawPlusMark(Canvas& c, const Palette& pal, Rgba color);

// ---- Factions -------------------------------------------------------------------------------------------

// The emblem of a faction (an unknown one shows a question mark) on a disc.
void drawFactionEmblem(Canvas& c, const Palette& pal, int64_t force, float cx, float cy, float r, bool disc);
// The long title strip of a faction's hero list.
void drawFactionTitle(Canvas& c, const Palette& pal, int64_t force);
// The full-screen backdrop of the hero detail screen.
void drawFactionBackdrop(Canvas& c, const Palette& pal, int64_t force);
// A card back (summon cards, hidden factions included) and the plain faction backgrounds.
void drawCardBack(Canvas& c, const Palette& pal, int64_t force, Rgba color);
void drawFactionBackground(Canvas& c, const Palette& pal, int64_t force);
// The job icon on a disc; `job` 0 draws every job (the "all" picture).
void drawJobIcon(Canvas& c, const Palette& pal, int64_t job, bool disc);

// ---- Objects --------------------------------------------------------------------------------------------

// A rounded tile with a glyph and an optional label: currencies, tokens and the named icons.
void drawTokenIcon(Canvas& c, const Palette& pal, std::string_view glyph, Rgba color, std::string_view label);
// An item by its kind (the item row's Type), quality and English name (which tells chests, seals and
// coupons apart among the kinds that share one number).
void drawItemIcon(Canvas& c, const Palette& pal, int64_t type, Rgba quality, std::string_view name,
                  uint32_t seed);
// The corner of a fragment, drawn over the head of the hero it composes.
void drawFragmentCorner(Canvas& c, const Palette& pal, Rgba quality);
// A piece of equipment by part (1, 2, 4, 8) and quality; plus qualities sparkle.
void drawEquipIcon(Canvas& c, const Palette& pal, int64_t part, Rgba quality, bool plus);
// A square skill picture; `blood` adds the red splashes that the bloodless version leaves out.
void drawSkillIcon(Canvas& c, const Palette& pal, uint32_t seed, bool blood);
void drawAttrIcon(Canvas& c, const Palette& pal, int64_t icon);
void drawUnionBadge(Canvas& c, const Palette& pal, int64_t badge);
void drawTechIcon(Canvas& c, const Palette& pal, int64_t factionIndex, int64_t row);
void drawBossChest(Canvas& c, const Palette& pal, int64_t grade);
void drawArenaFrame(Canvas& c, const Palette& pal, int64_t place);
void drawMallPicture(Canvas& c, const Palette& pal, std::string_view kind, int64_t n);

// ---- Campaign map ---------------------------------------------------------------------------------------

enum class NodeLook { Locked, Current, Cleared };

// A stage node's marker filling the canvas: a disc in `color` (spiked for the boss's "skull") with the
// node class's glyph, none for a plain marker; greyed while locked, ringed while current, starred once
// cleared.
void drawNodeMarker(Canvas& c, const Palette& pal, Rgba color, std::string_view glyph, NodeLook look);

// ---- Chrome ---------------------------------------------------------------------------------------------

// A named picture of the description file; false for a kind it does not know.
bool drawNamed(Canvas& c, const Palette& pal, const NamedPicture& p);
bool knownKind(std::string_view kind);

}  // namespace artgen
