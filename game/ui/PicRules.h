#pragma once
// Picture rules: which picture a game object shows. Each rule is a pure function from the object's value
// (a picture id, a star tier, a faction, a quality, a code ...) and, where it says so, the catalogue, to a
// picture path and its load kind. A rule never looks at files or caches.
//
// Sections
//   Values          picValue: the whole number a rule reads from a dynamic value
//   Hero pictures   half-body, handbook, head and story pictures; star frames and backgrounds; job icons
//   Factions        camp icons, camp backgrounds, card backs
//   Items           item and equipment icons, quality frames, plus marks, wearer marks, skills, attributes
//   Players         avatars, union badges, tech icons, flags, task icons, chests, arena places, mall tabs
//   Places          the ground a fight stands on, the traffic of a district map
//   By id           the pictures of a hero, item, equipment piece or skill given by its configuration id
//
// Setters. The setter of each kind (setHeroIconPic, setItemIconPic ...) is built on these rules by the
// widget toolkit: it does nothing without a widget, tests that the picture exists (a file through the file
// search, a frame in the sprite-frame cache) and only then loads it; a missing picture leaves the widget as
// it was, except for the kinds below that name a fallback (item icons, union badges, tech icons, country
// flags), whose setter then loads that fallback untested. The rules here already put a kind's default in
// place of a missing or 0 value.
//
// Numbers. A number that builds a path (a picture id, an avatar code, a badge number) must be a whole
// number from 0 to kPicNumberMax, and so must the number it builds; any other value takes the kind's
// default or fallback, or, for a kind that has neither, gives no picture (nullopt), which the setter
// treats like a missing one. Star, job, faction and quality values are only compared, so every value
// (nullopt included) lands on a row of their tables.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/ui/ResPaths.h"

namespace zq {

class CfgMgr;
class Value;

// ---------------------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------------------

// A value as a rule reads it; nullopt for a missing value.
using PicNum = std::optional<int64_t>;

inline constexpr int64_t kPicNumberMax = 2147483647;

// An Int, or a Double that holds a whole number within int64; nullopt for anything else.
PicNum picValue(const Value& v);

// The defaults and fallbacks the rules name.
inline constexpr int64_t kHeroPicDefault = 321509;        // hero half-body, handbook and head pictures
inline constexpr int64_t kDialogHeroPicDefault = 440100;  // hero story pictures
inline constexpr int64_t kSkillPicDefault = 330001;
inline constexpr int64_t kItemIconFallback = 320000;
inline constexpr int64_t kUnionFlagBase = 310150;  // badge n is the picture 310150 + n
inline constexpr int64_t kTechIconFallback = 377101;
inline constexpr int64_t kCountryFallback = 1;
inline constexpr int64_t kBossChestDefault = 310222;

// The folder of every sprite frame of the hero cells and cards.
inline constexpr std::string_view kHeroFrameFolder = "image/special_plist/hero/hero_other/";

// ---------------------------------------------------------------------------------------------------------
// Hero pictures
// ---------------------------------------------------------------------------------------------------------

// Files by picture id (the hero row's PicId); a missing, 0 or invalid id takes the default.
PicPath heroHalfPic(PicNum picId);        // "image/special/hero/hero_half/<id>.png", default 321509
PicPath heroHandbookPic(PicNum picId);    // "image/special/hero/hero_handbook/<id>.png", default 321509
PicPath heroIconPic(PicNum picId);        // "ui/image/special/hero/hero_head/<id>.png", default 321509
PicPath dialogheroHalfPic(PicNum picId);  // "ui/image/special/hero/hero_story/<id>.png", default 440100

// Frames and backgrounds by star tier. All are sprite frames of kHeroFrameFolder except the battle card
// frame, a file in "image/battle/". A value no range names (nullopt included) takes the rule's last entry.
PicPath cardQualityByStar_card2Csd(PicNum star);     // pb1 / pb7 / pb9 / pb11
PicPath cardQualityFrameStar_card2Csd(PicNum star);  // pt1 / pt7 / pt9 / pt11
PicPath cardLockBgStar_card2Csd(PicNum star);        // na1 / na7 / na9 / na11
PicPath cardQualityByStar2_card2Csd(PicNum star);    // hn1 / hn7 / hn9
PicPath cardFrameByStar_headCsd(PicNum star);        // mink00, mink01, mink03 ... mink10, mink11
PicPath cardQualityBgByStar_headCsd(PicNum star);    // mind00, mind01 ... mind11 (odd)
PicPath cardFrameByStar_cardCsd(PicNum star);        // maxk01, maxk03 ... maxk10, maxk11
PicPath cardQualityBgByStar_cardCsd(PicNum star);    // maxd01 ... maxd11 (odd)
PicPath heroQualityBgByStar(PicNum star);            // t01, t03 ... t10, t11
PicPath cardFrameByStar_card3Csd(PicNum star);  // file: cg1, bg1, bg2, pg1, pg2, cgd1, cgd2, cr1, cr2, og1

// Job icons by the hero row's Type.
PicPath heroTypePic(PicNum heroType);            // frame 310050 ... 310053, any other 0
PicPath heroTypePicForLabyrinth(PicNum heroType);  // file "image/special/ui_game/limited_<11..14|all>.png"

// ---------------------------------------------------------------------------------------------------------
// Factions
// ---------------------------------------------------------------------------------------------------------

// By the hero row's Force, a single bit; a combined or unknown value takes the rule's "any other" entry.
PicPath forceTypePic(PicNum force);        // frame 320031 ... 320036, any other 0
PicPath forceTypeBigPic(PicNum force);     // frame 320011 ... 320016, any other 320020
PicPath froceBg_campTitCsd(PicNum force);  // frame t1 ... t6, any other t1
PicPath forceBgMaxPic(PicNum force);       // file smBg1 ... smBg4, personBg5, personBg6 (.jpg), any other 0
PicPath summonCardBackForceBgPic(PicNum force);   // file 320081 ... 320086, hidden faction 320079 / 320080
PicPath forceTypeBigPicForLabyrinth(PicNum force);  // file "image/special/ui_game/limited_<01..06|all>.png"
PicPath cardForceBgPic(PicNum force);             // frame 320001 ... 320006, any other 0
PicPath headForceBgPic(PicNum force);             // frame 320021 ... 320026, any other 0

// ---------------------------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------------------------

// Item icon by picture number: "ui/image/special/ui_property/<n>.png"; an invalid number gives the fallback.
PicPath itemIconPic(PicNum picId);
// What the item icon setter loads, untested, when the icon is missing.
PicPath itemIconFallbackPic();
// Equipment icon, same folder; nullopt for an invalid number (the setter then keeps its picture).
std::optional<PicPath> equipIconPic(PicNum picId);
// Quality frame "ui/image/special/ui_else/<349000 + step>.png": the largest of 16, 11, 7, 4, 2 that the
// quality reaches, else 1 (also for a missing quality).
PicPath itemQualityPic(PicNum quality);
// The plus mark of the "+1" qualities, a frame: 8 349007a, 12 349011a, 17 349016a, any other 349004a.
PicPath QualityTypeIcOnEquip(PicNum quality);
// Whether an equipment cell shows the plus mark: qualities 5, 8, 12 and 17.
bool qualityHasPlusMark(PicNum quality);
// The wearer's job on an equipment cell: file "image/special/ui_else/<310050 ... 310053 | 0>.png".
PicPath JobTypeOnEquip(PicNum heroType);
// Skill icon "ui/image/special/hero/hero_skill/<name>.jpg"; a missing, 0 or invalid number takes 330001.
// While the blood setting "showBood" is 0 the pictures 330026, 330011 and 331254 take their bloodless
// versions "b" + number.
PicPath skillIconPic(PicNum picId, int64_t showBood);
// Attribute icon "ui/image/special/ui_else/<n>.png" by attribute key; a missing or unknown key shows HP.
PicPath attriIconByKey(std::optional<std::string_view> key);

// ---------------------------------------------------------------------------------------------------------
// Players and features
// ---------------------------------------------------------------------------------------------------------

// A player's avatar: a hero code (the head of its 1-star row for picType 1, the half-body picture for 2),
// or -1 for the black head. picType defaults to 1; nullopt when nothing is drawn: another picType, picType
// 2 without a code, a code without a 1-star row or an invalid code.
std::optional<PicPath> playerIconPic(const CfgMgr& cfg, PicNum heroCodeId, PicNum picType = 1);
// Union badge "ui/image/special/ui_badge/<310150 + n>.png"; an invalid number, or one whose picture number
// would pass kPicNumberMax, gives the first badge. The setter loads either with its caller's load kind.
PicPath unionFlagPic(PicNum avatar);
PicPath unionFlagFallbackPic();  // badge 1, 310151
// Tech icon by the tech row's Pic: "ui/image/special/ui_tech/<pic>.png", invalid: the fallback 377101.
PicPath setTechIcon(PicNum pic);
PicPath techIconFallbackPic();
// Country flag by the country entry's pic: "ui/image/special/ui_country/<pic>.png", invalid: flag 1.
PicPath setCountryIcon(PicNum pic);
PicPath countryFallbackPic();
// Daily task icon "ui/image/special/ui_task/<n>.png"; nullopt for an invalid number.
std::optional<PicPath> taskIconPic(PicNum picId);
// Boss chest "image/special/ui_else/<n>.png"; a missing, 0 or invalid number takes 310222.
PicPath bossChestPic(PicNum picId);
// Arena place frame "image/match/<bagFirst|bagSecond|bagThird>.png"; a missing place reads 1, any
// other place bagFirst.
PicPath arenaHeadFramePic(PicNum place);
// Mall and shop pictures in "image/special/ui_activity/"; nullopt for an invalid number.
std::optional<PicPath> mallGold_goldChargeIcon(PicNum iconId);  // "gold" + n
std::optional<PicPath> mallTopBgPic(PicNum picId);              // "bg" + n
std::optional<PicPath> mallBottomIconPic(PicNum labelId);       // "label" + n
std::optional<PicPath> mallItemIconPic(PicNum item);            // "item" + n
std::optional<PicPath> shopBottomIconPic(PicNum picId);         // "shop" + n
// Not a path: the animation a corner-menu button plays; "1" for a function type without a picId.
std::string TopFuncTypePic(PicNum topFuncType);
// The symbol tile a corner-menu button wears, "ui/image/city/topFunc<picId>.png" by the same picId.
PicPath topFuncTypeIconPic(PicNum topFuncType);

// ---------------------------------------------------------------------------------------------------------
// Places
// ---------------------------------------------------------------------------------------------------------

// The picture under a fight, "ui/image/battle/bg/<place>.png": a campaign fight and its replay stand in the
// street of their district (`districtPic`, the district's Pic2, "block_<Pic2>"; 0 or invalid: the first
// district's 130001), the arena and the championship in the ring, the tower on its roof, the labyrinth in
// its maze, the union and faction bosses in their hideouts. A fight of any other kind (a hero's trial, a
// show, a replay of any other fight) stands on the plain stage "ui/image/battle/stage.png".
PicPath battleBackdropPic(int64_t battleType, PicNum districtPic);
// The places battleBackdropPic names besides the districts' streets.
inline constexpr std::string_view kBattlePlaces[] = {"arena", "tower", "pillage", "union_boss", "camp_boss"};
inline constexpr int64_t kFirstDistrictPic = 130001;
// A car driving on a district map, seen from above: "image/special/map/traffic/car<n>.png", n from 1 to
// kDistrictCars (any other n reads as 1).
inline constexpr int64_t kDistrictCars = 4;
PicPath districtCarPic(int64_t n);

// ---------------------------------------------------------------------------------------------------------
// By id
// ---------------------------------------------------------------------------------------------------------

// The pictures of an object given by its configuration id, for ids that may have no row (other players'
// data, rewards of a newer server). Rows are read quietly: a missing row is a display case here.

// A hero's head; without a row the empty slot's black head (the frame stays that of the cell's star).
PicPath heroIconPicByGid(const CfgMgr& cfg, int64_t heroId);
// An item's icon and frame; without a row the fallback icon in the plainest frame.
PicPath itemIconPicById(const CfgMgr& cfg, int64_t itemId);
PicPath itemQualityPicById(const CfgMgr& cfg, int64_t itemId);
// A piece's icon and frame; without a row (id 0 included) the empty slot of `equipType` in the empty
// slot's frame "Bag01Off".
PicPath equipIconPicById(const CfgMgr& cfg, int64_t equipId, PicNum equipType = std::nullopt);
PicPath equipQualityPicById(const CfgMgr& cfg, int64_t equipId);
// The empty equipment slot by part: weapon, coat, trousers, shoes "EqOff1" ... "EqOff4", a missing part
// the weapon's, any other "PropShadow".
PicPath equipEmptySlotPic(PicNum equipType);
// A skill's icon; without a row the default icon 330001.
PicPath skillIconPicById(const CfgMgr& cfg, int64_t skillId, int64_t showBood);

}  // namespace zq
