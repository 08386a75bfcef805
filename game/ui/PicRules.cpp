/*
 * Turns the numbers of game objects into picture paths. A rule first narrows its value (a range
 * check, a default, or a position in a faction or job table), then builds a name from it, and
 * file, frame or named wraps that name with its load kind. The rules by id read a configuration
 * row and hand its column to the plain rule of the same kind, adding their own answer for a
 * missing row. No rule keeps state, so they can be called in any order.
 */
#include "game/ui/PicRules.h"

#include <fmt/format.h>
#include <array>
#include <utility>

#include "game/config/CfgMgr.h"
#include "game/config/HeroCfg.h"
#include "game/core/Define.h"
#include "game/core/Value.h"

namespace zq {

namespace {

// A number that may build a path, and the number it builds.
bool inRange(int64_t n) {
    // 0 counts as in range. Rules that use pathNumber alone therefore build a picture 0, while
    // those that go through orDefault replace it: itemIconPic(0) names 0.png, heroIconPic(0) names
    // 321509.png.
    return n >= 0 && n <= kPicNumberMax;
}
PicNum pathNumber(PicNum n) {
    return n && inRange(*n) ? n : std::nullopt;
}
// The value, or the default for a missing, 0 or invalid one.
int64_t orDefault(PicNum n, int64_t def) {
    PicNum v = pathNumber(n);
    return v && *v != 0 ? *v : def;
}

PicPath file(std::string path) {
    return {std::move(path), kLoadFile};
}
// Callers pass the bare frame name; the folder and extension are added here, so a frame from
// another folder has to build its PicPath itself, as QualityTypeIcOnEquip does.
PicPath frame(std::string_view name) {
    return {std::string(kHeroFrameFolder) + std::string(name) + ".png", kLoadFrame};
}

std::string num(int64_t n) {
    return std::to_string(n);
}
// Two digits: 3 -> "03".
std::string twoDigits(int64_t n) {
    // The callers here pass only 1 to 10. A negative number would come out malformed, -3 as "0-3".
    return n < 10 ? "0" + num(n) : num(n);
}

// Both ends are included, and a missing value is in no range, so the star rules fall through to
// their last line for it.
bool between(PicNum v, int64_t lo, int64_t hi) {
    return v && *v >= lo && *v <= hi;
}

// The four card2 rules share their steps: up to 3 (0 and below included), 4-8, 9-10, 11-16, any other.
std::string card2Name(std::string_view prefix, PicNum star, bool hasTop) {
    std::string p(prefix);
    if (star && *star <= 3) return p + "1";
    if (between(star, 4, 8)) return p + "7";
    if (between(star, 9, 10)) return p + "9";
    // Without hasTop, stars 11 to 16 drop to the last line: star 12 gives pb11 for the "pb" prefix
    // but hn1 for "hn".
    if (hasTop && between(star, 11, 16)) return p + "11";
    return p + "1";
}

// The head and card quality backgrounds: 1-2 01, 3-4 03, 5-6 05, 7-8 07, 9-10 09, 11-16 11, any other.
std::string oddStepName(std::string_view prefix, PicNum star, std::string_view other) {
    // Integer division rounds down to the odd star of each pair: star 6 gives 5 / 2 * 2 + 1 = 5,
    // so "05", and star 10 gives 9 / 2 * 2 + 1 = 9, so "09".
    if (between(star, 1, 10)) return std::string(prefix) + twoDigits((*star - 1) / 2 * 2 + 1);
    if (between(star, 11, 16)) return std::string(prefix) + "11";
    return std::string(prefix) + std::string(other);
}

// The frames that change at every star: 1, 3-10 by star, 11-16 11, any other `other`.
std::string everyStarName(std::string_view prefix, PicNum star, std::string_view other) {
    // Star 2 is left out on purpose of the range and lands on `other`. Every caller passes "01"
    // there, so star 2 shares the picture of star 1, while star 7 gets its own "07".
    if (star && (*star == 1 || between(star, 3, 10))) return std::string(prefix) + twoDigits(*star);
    if (between(star, 11, 16)) return std::string(prefix) + "11";
    return std::string(prefix) + std::string(other);
}

// The index 0 to 5 of a single faction bit in the table order, or -1.
int factionIndex(PicNum force) {
    // The match is by equality, not by bit test, so a value with two faction bits set finds no
    // entry and gives -1. The callers add the index to a base picture number or look it up in a
    // name list, so the order of ForceTypeTable decides which picture each faction gets.
    if (!force) return -1;
    for (size_t i = 0; i < ForceTypeTable.size(); ++i)
        if (*force == static_cast<int64_t>(ForceTypeTable[i])) return static_cast<int>(i);
    return -1;
}

// Works like factionIndex: the position in HeroTypeTable is added to a base number by the job
// rules, so reordering that table would swap the job icons.
int jobIndex(PicNum heroType) {
    if (!heroType) return -1;
    for (size_t i = 0; i < HeroTypeTable.size(); ++i)
        if (*heroType == static_cast<int64_t>(HeroTypeTable[i])) return static_cast<int>(i);
    return -1;
}

PicPath named(std::string_view key) {
    // Every key the rules name is a row of the registry (a test holds the table to it).
    return getResPathInfo(key).value_or(PicPath{});
}

// Shared by the mall and shop rules, which differ only in prefix. There is no default: a missing,
// negative or too large number gives nullopt, but 0 still builds a name such as "gold0.png".
std::optional<PicPath> activityPic(std::string_view prefix, PicNum n) {
    PicNum v = pathNumber(n);
    if (!v) return std::nullopt;
    return file("image/special/ui_activity/" + std::string(prefix) + num(*v) + ".png");
}

}  // namespace

PicNum picValue(const Value& v) {
    if (v.isInt()) return v.asInt();
    if (!v.isDouble()) return std::nullopt;
    // asInt answers its fallback unless the double holds a whole number: two fallbacks tell them apart.
    const int64_t a = v.asInt(0), b = v.asInt(1);
    // For 7.0 both calls answer 7 and the number stands. For 2.5 they answer 0 and 1, which
    // differ, so there is no number. A real 0.0 answers 0 twice and is kept as 0.
    return a == b ? PicNum(a) : std::nullopt;
}

// ---- Hero pictures ---------------------------------------------------------------------------------------

PicPath heroHalfPic(PicNum picId) {
    return file("image/special/hero/hero_half/" + num(orDefault(picId, kHeroPicDefault)) + ".png");
}

PicPath heroHandbookPic(PicNum picId) {
    return file("image/special/hero/hero_handbook/" + num(orDefault(picId, kHeroPicDefault)) + ".png");
}

PicPath heroIconPic(PicNum picId) {
    return file(uiImagePath("special/hero/hero_head/" + num(orDefault(picId, kHeroPicDefault)) + ".png"));
}

PicPath dialogheroHalfPic(PicNum picId) {
    return file(
        uiImagePath("special/hero/hero_story/" + num(orDefault(picId, kDialogHeroPicDefault)) + ".png"));
}

PicPath cardQualityByStar_card2Csd(PicNum star) {
    return frame(card2Name("pb", star, true));
}

PicPath cardQualityFrameStar_card2Csd(PicNum star) {
    return frame(card2Name("pt", star, true));
}

PicPath cardLockBgStar_card2Csd(PicNum star) {
    return frame(card2Name("na", star, true));
}

PicPath cardQualityByStar2_card2Csd(PicNum star) {
    return frame(card2Name("hn", star, false));
}

PicPath cardFrameByStar_headCsd(PicNum star) {
    // Star 0 needs its own test: everyStarName would send it to "01", the frame of star 1.
    if (star && *star == 0) return frame("mink00");
    return frame(everyStarName("mink", star, "01"));
}

PicPath cardQualityBgByStar_headCsd(PicNum star) {
    return frame(oddStepName("mind", star, "00"));
}

PicPath cardFrameByStar_cardCsd(PicNum star) {
    return frame(everyStarName("maxk", star, "01"));
}

// Differs from the head version in its last entry as well as its prefix: star 0 or a missing star
// gives maxd01 here, but mind00 there.
PicPath cardQualityBgByStar_cardCsd(PicNum star) {
    return frame(oddStepName("maxd", star, "01"));
}

PicPath heroQualityBgByStar(PicNum star) {
    return frame(everyStarName("t", star, "01"));
}

PicPath cardFrameByStar_card3Csd(PicNum star) {
    // Indexed directly by star, so slot 0 is a filler that the range test below keeps from being
    // read. Stars 1 and 2 share cg1, and star 10 reads the last slot, cr2.
    static constexpr std::array<std::string_view, 11> kNames = {"",    "cg1",  "cg1",  "bg1", "bg2", "pg1",
                                                                "pg2", "cgd1", "cgd2", "cr1", "cr2"};
    // The range must stay within kNames. Star 11 and above, 0, negative and missing stars all take
    // og1.
    std::string_view name = between(star, 1, 10) ? kNames[static_cast<size_t>(*star)] : "og1";
    return file("image/battle/" + std::string(name) + ".png");
}

PicPath heroTypePic(PicNum heroType) {
    int i = jobIndex(heroType);
    // The third job in the table has index 2 and gives 310052; no match gives the frame named 0.
    return frame(num(i < 0 ? 0 : 310050 + i));
}

PicPath heroTypePicForLabyrinth(PicNum heroType) {
    int i = jobIndex(heroType);
    // The same index counts from 11 here, so the third job gives limited_13.
    return file("image/special/ui_game/limited_" + (i < 0 ? std::string("all") : num(11 + i)) + ".png");
}

// ---- Factions --------------------------------------------------------------------------------------------

PicPath forceTypePic(PicNum force) {
    int i = factionIndex(force);
    return frame(num(i < 0 ? 0 : 320031 + i));
}

PicPath forceTypeBigPic(PicNum force) {
    int i = factionIndex(force);
    return frame(num(i < 0 ? 320020 : 320011 + i));
}

PicPath froceBg_campTitCsd(PicNum force) {
    int i = factionIndex(force);
    // The fallback is also the first faction's own picture, so an unknown faction can't be told
    // from it on screen.
    return frame("t" + num(i < 0 ? 1 : 1 + i));
}

PicPath forceBgMaxPic(PicNum force) {
    static constexpr std::array<std::string_view, 6> kNames = {"smBg1", "smBg2",     "smBg3",
                                                               "smBg4", "personBg5", "personBg6"};
    // The index goes straight into kNames, so ForceTypeTable must not grow past six entries
    // without a new name here.
    int i = factionIndex(force);
    std::string name = i < 0 ? "0" : std::string(kNames[static_cast<size_t>(i)]);
    return file("image/special/hero/hero_other/" + name + ".jpg");
}

PicPath summonCardBackForceBgPic(PicNum force) {
    int i = factionIndex(force);
    // The faction table is asked first; the two hidden faction values are compared only when it
    // has no entry for the value. Anything else, a missing faction included, gives picture 0.
    int64_t n = i >= 0                                                                 ? 320081 + i
                : force && *force == static_cast<int64_t>(ForceType::ForceTypeUnKnow1) ? 320079
                : force && *force == static_cast<int64_t>(ForceType::ForceTypeUnKnow2) ? 320080
                                                                                       : 0;
    return file("image/special/hero/hero_other/" + num(n) + ".png");
}

PicPath forceTypeBigPicForLabyrinth(PicNum force) {
    int i = factionIndex(force);
    return file("image/special/ui_game/limited_" + (i < 0 ? std::string("all") : twoDigits(1 + i)) + ".png");
}

PicPath cardForceBgPic(PicNum force) {
    int i = factionIndex(force);
    return frame(num(i < 0 ? 0 : 320001 + i));
}

PicPath headForceBgPic(PicNum force) {
    int i = factionIndex(force);
    return frame(num(i < 0 ? 0 : 320021 + i));
}

// ---- Items -----------------------------------------------------------------------------------------------

PicPath itemIconPic(PicNum picId) {
    PicNum v = pathNumber(picId);
    return file(uiImagePath("special/ui_property/" + num(v ? *v : kItemIconFallback) + ".png"));
}

PicPath itemIconFallbackPic() {
    return itemIconPic(kItemIconFallback);
}

// Unlike itemIconPic it has no fallback number, so callers must handle nullopt; equipIconPicById
// answers it with the empty slot.
std::optional<PicPath> equipIconPic(PicNum picId) {
    PicNum v = pathNumber(picId);
    if (!v) return std::nullopt;
    return file(uiImagePath("special/ui_property/" + num(*v) + ".png"));
}

PicPath itemQualityPic(PicNum quality) {
    int64_t step = 1;
    // The steps must run from high to low, because the first one reached ends the loop. Quality 9
    // fails 16 and 11, stops at 7 and gives 349007; in rising order it would already stop at 2.
    for (int64_t s : {16, 11, 7, 4, 2})
        if (quality && *quality >= s) {
            step = s;
            break;
        }
    return file(uiImagePath("special/ui_else/" + num(349000 + step) + ".png"));
}

PicPath QualityTypeIcOnEquip(PicNum quality) {
    // An empty optional equals no number, so a missing quality takes the last entry. Quality 5,
    // which qualityHasPlusMark also counts, gets 349004a by the same way.
    const char* name = quality == 8    ? "349007a"
                       : quality == 12 ? "349011a"
                       : quality == 17 ? "349016a"
                                       : "349004a";
    // Built by hand because this frame lies in ui_else, not in the hero folder that frame() puts
    // in front.
    return {"image/special/ui_else/" + std::string(name) + ".png", kLoadFrame};
}

bool qualityHasPlusMark(PicNum quality) {
    return quality == 5 || quality == 8 || quality == 12 || quality == 17;
}

PicPath JobTypeOnEquip(PicNum heroType) {
    int i = -1;
    if (heroType)
        for (size_t k = 0; k < EquipTypeTable.size(); ++k)
            if (*heroType == static_cast<int64_t>(EquipTypeTable[k])) i = static_cast<int>(k);
    return file("image/special/ui_else/" + num(i < 0 ? 0 : 310050 + i) + ".png");
}

PicPath skillIconPic(PicNum picId, int64_t showBood) {
    // The default is applied before the bloodless test, so the test sees the number that will
    // really be drawn. With showBood 0, picture 330011 becomes b330011.jpg; with any other setting
    // it stays 330011.jpg.
    const int64_t n = orDefault(picId, kSkillPicDefault);
    const bool bloodless = showBood == 0 && (n == 330026 || n == 330011 || n == 331254);
    return file(
        uiImagePath("special/hero/hero_skill/" + std::string(bloodless ? "b" : "") + num(n) + ".jpg"));
}

PicPath attriIconByKey(std::optional<std::string_view> key) {
    static constexpr std::array<std::pair<std::string_view, int64_t>, 14> kIcons = {{
        {"numHp", 310002},
        {"numAtk", 310001},
        {"numSpd", 310003},
        {"numCom", 310004},
        {"numDef", 310012},
        {"numDex", 310006},
        {"numAgl", 310007},
        {"numCri", 310008},
        {"numCriDmg", 310009},
        {"numDefBreak", 310011},
        {"numResist", 310013},
        {"numDmgReduce", 310012},
        {"numSkillDmg", 310005},
        {"numSoulDmg", 310004},
    }};
    // Starts at the HP icon, so a key that matches no row keeps it. Several keys share an icon,
    // such as numDef and numDmgReduce with 310012.
    int64_t n = 310002;
    if (key)
        for (const auto& [k, icon] : kIcons)
            if (k == *key) n = icon;
    return file(uiImagePath("special/ui_else/" + num(n) + ".png"));
}

// ---- Players and features --------------------------------------------------------------------------------

std::optional<PicPath> playerIconPic(const CfgMgr& cfg, PicNum heroCodeId, PicNum picType) {
    const int64_t shape = picType.value_or(1);
    const bool hasCode = heroCodeId && *heroCodeId != 0;
    // Shape 1 passes even without a code; the pathNumber test further down then turns the missing
    // code into nullopt.
    if (!(shape == 1 || (shape == 2 && hasCode))) return std::nullopt;
    // Must come before pathNumber, which rejects negative numbers and would lose the black head.
    // It holds for both shapes, since -1 also counts as a code for shape 2.
    if (heroCodeId == -1) return named("BlackHead");
    PicNum code = pathNumber(heroCodeId);
    if (!code) return std::nullopt;
    // The code is not a row id itself: it is first turned into the id of the hero's 1-star row,
    // and 0 means there is none.
    const int64_t gid = heroFirstStarId(cfg, *code);
    const auto* row = gid != 0 ? cfg.get_t_kd_cfg_hero_by(gid) : nullptr;
    // A row without a picture id would name the picture 0, which no hero has.
    if (!row || !pathNumber(row->PicId) || row->PicId == 0) return std::nullopt;
    // The picture id was checked just above, so the default hero inside these two rules can't step
    // in and show a wrong avatar.
    return shape == 1 ? heroIconPic(row->PicId) : heroHalfPic(row->PicId);
}

PicPath unionFlagPic(PicNum avatar) {
    PicNum v = pathNumber(avatar);
    // Comparing against the limit minus the base keeps the sum below within kPicNumberMax: the
    // largest avatar accepted is 2147483647 - 310150 = 2147173497. Avatar 3 gives 310153.
    if (!v || *v > kPicNumberMax - kUnionFlagBase) return unionFlagFallbackPic();
    return file(uiImagePath("special/ui_badge/" + num(kUnionFlagBase + *v) + ".png"));
}

PicPath unionFlagFallbackPic() {
    return file(uiImagePath("special/ui_badge/" + num(kUnionFlagBase + 1) + ".png"));
}

PicPath setTechIcon(PicNum pic) {
    PicNum v = pathNumber(pic);
    return file(uiImagePath("special/ui_tech/" + num(v ? *v : kTechIconFallback) + ".png"));
}

PicPath techIconFallbackPic() {
    return setTechIcon(kTechIconFallback);
}

PicPath setCountryIcon(PicNum pic) {
    PicNum v = pathNumber(pic);
    return file(uiImagePath("special/ui_country/" + num(v ? *v : kCountryFallback) + ".png"));
}

PicPath countryFallbackPic() {
    return setCountryIcon(kCountryFallback);
}

std::optional<PicPath> taskIconPic(PicNum picId) {
    PicNum v = pathNumber(picId);
    if (!v) return std::nullopt;
    return file(uiImagePath("special/ui_task/" + num(*v) + ".png"));
}

PicPath bossChestPic(PicNum picId) {
    return file("image/special/ui_else/" + num(orDefault(picId, kBossChestDefault)) + ".png");
}

PicPath arenaHeadFramePic(PicNum place) {
    const int64_t p = place.value_or(1);
    // The value is only compared, so a place such as 4 also gets bagFirst.
    const char* name = p == 2 ? "bagSecond" : p == 3 ? "bagThird" : "bagFirst";
    return file("image/match/" + std::string(name) + ".png");
}

std::optional<PicPath> mallGold_goldChargeIcon(PicNum iconId) {
    return activityPic("gold", iconId);
}

std::optional<PicPath> mallTopBgPic(PicNum picId) {
    return activityPic("bg", picId);
}

std::optional<PicPath> mallBottomIconPic(PicNum labelId) {
    return activityPic("label", labelId);
}

std::optional<PicPath> mallItemIconPic(PicNum item) {
    return activityPic("item", item);
}

std::optional<PicPath> shopBottomIconPic(PicNum picId) {
    return activityPic("shop", picId);
}

std::string TopFuncTypePic(PicNum topFuncType) {
    // Checked before the cast to int, which would otherwise cut a large value down to another
    // type's number: 4294967297 would become 1 and find that row.
    if (!topFuncType || *topFuncType < INT32_MIN || *topFuncType > INT32_MAX) return "1";
    const TopFuncTypeCfg* row = findTopFuncTypeCfg(static_cast<int>(*topFuncType));
    return row && !row->picId.empty() ? std::string(row->picId) : "1";
}

PicPath topFuncTypeIconPic(PicNum topFuncType) {
    return file("ui/image/city/topFunc" + TopFuncTypePic(topFuncType) + ".png");
}

// ---- Places ---------------------------------------------------------------------------------------------

PicPath battleBackdropPic(int64_t battleType, PicNum districtPic) {
    using T = BattleType;
    auto place = [](std::string_view name) { return file(fmt::format("ui/image/battle/bg/{}.png", name)); };
    switch (static_cast<T>(battleType)) {
        case T::BattleTypeBlock:
        case T::BattleTypeBlockVideo: {
            // Tests the range itself because pathNumber lets 0 through, and here 0 must mean the
            // first district: it gives block_130001.
            const int64_t pic = districtPic && *districtPic > 0 && *districtPic <= kPicNumberMax
                                    ? *districtPic
                                    : kFirstDistrictPic;
            return place(fmt::format("block_{}", pic));
        }
        case T::BattleTypeArena:
        case T::BattleTypeArenaVideo:
        case T::BattleTypeMatchVideo:
            return place("arena");
        case T::BattleTypeTower:
        case T::BattleTypeTowerVideo:
            return place("tower");
        case T::BattleTypePillage:
        case T::BattleTypePillageBoss:
            return place("pillage");
        case T::BattleTypeUnionBoss:
        case T::BattleTypeUnionBossVideo:
            return place("union_boss");
        case T::BattleTypeForceBoss:
        case T::BattleTypeForceBossVideo:
            return place("camp_boss");
        // Also catches numbers that are no battle type at all, so every fight gets a backdrop.
        default:
            return file("ui/image/battle/stage.png");
    }
}

PicPath districtCarPic(int64_t n) {
    return file(fmt::format("image/special/map/traffic/car{}.png", n >= 1 && n <= kDistrictCars ? n : 1));
}

// ---- By id -----------------------------------------------------------------------------------------------

PicPath heroIconPicByGid(const CfgMgr& cfg, int64_t heroId) {
    const auto* row = cfg.get_t_kd_cfg_hero_by(heroId);
    // Two different fallbacks meet here: no row gives the black head, while a row whose PicId is 0
    // or invalid gives heroIconPic's default, 321509.
    return row ? heroIconPic(row->PicId) : named("BlackHead");
}

PicPath itemIconPicById(const CfgMgr& cfg, int64_t itemId) {
    const auto* row = cfg.get_t_kd_cfg_props_by(itemId);
    return row ? itemIconPic(row->Pic) : itemIconFallbackPic();
}

PicPath itemQualityPicById(const CfgMgr& cfg, int64_t itemId) {
    const auto* row = cfg.get_t_kd_cfg_props_by(itemId);
    // Quality 0 reaches no step, so a missing row ends on 349001, the same frame as quality 1.
    return itemQualityPic(row ? PicNum(row->Quality) : PicNum(0));
}

PicPath equipIconPicById(const CfgMgr& cfg, int64_t equipId, PicNum equipType) {
    // Id 0 stands for an empty slot and is answered without a lookup.
    const auto* row = equipId != 0 ? cfg.get_t_kd_cfg_equip_by(equipId) : nullptr;
    if (row)
        if (auto icon = equipIconPic(row->Pic)) return *icon;
    // Reached without a row and also when the row's Pic is invalid. In the second case
    // equipQualityPicById still finds the row and gives the frame of its quality, not the empty
    // slot's.
    return equipEmptySlotPic(equipType);
}

PicPath equipQualityPicById(const CfgMgr& cfg, int64_t equipId) {
    const auto* row = equipId != 0 ? cfg.get_t_kd_cfg_equip_by(equipId) : nullptr;
    return row ? itemQualityPic(row->Quality) : named("Bag01Off");
}

PicPath equipEmptySlotPic(PicNum equipType) {
    if (!equipType) return named("EqOff1");
    // The key is the position in EquipTypeTable plus one, so the table's order must match the
    // EqOff keys, and an added part needs a registry row of its own.
    for (size_t k = 0; k < EquipTypeTable.size(); ++k)
        if (*equipType == static_cast<int64_t>(EquipTypeTable[k])) return named("EqOff" + num(k + 1));
    return named("PropShadow");
}

PicPath skillIconPicById(const CfgMgr& cfg, int64_t skillId, int64_t showBood) {
    const auto* row = cfg.get_t_kd_cfg_skill_by(skillId);
    // The default number is not one of the three with a bloodless version, so a missing skill
    // looks the same under either blood setting.
    return skillIconPic(row ? PicNum(row->Pic) : PicNum(kSkillPicDefault), showBood);
}

}  // namespace zq
