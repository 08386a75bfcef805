/*
 * Builds resource names by joining strings and answers named-image lookups from a constant table.
 * The rows may be written in any order: a copy is sorted while compiling, a static assertion then
 * proves its keys unique, and getResPathInfo depends on both when it searches by halves. The path
 * rules take a name exactly as given, without checking or normalising it. No function here changes
 * shared data, so they can be called in any order. Paths are returned as strings the caller owns,
 * while ResPathTable returns a view of the static rows.
 */
#include "game/ui/ResPaths.h"

#include <algorithm>
#include <array>

namespace zq {

// The path is complete with folder and extension but carries no load kind, so the caller has to
// supply that itself, unlike with uiPath.
std::string getAlpha() {
    return "ui/image/special/ui_other/alpha.png";
}

std::string csbPath(std::string_view name) {
    // The name may hold subfolders but must come without its extension: "city/main" gives
    // "ui/csb/city/main.csb", while "main.csb" would give "ui/csb/main.csb.csb". The view is
    // turned into a string first so that + can join it to the literals.
    return "ui/csb/" + std::string(name) + ".csb";
}

// Differs from csbPath in the folder alone, so one name given to both rules yields two different
// resources, and a layout and its timeline must be asked for through the same rule.
std::string csbPathEx(std::string_view name) {
    return "ui/animation/" + std::string(name) + ".csb";
}

// An empty name is not rejected here: it gives "ui/json/.ExportJson", and finding out that nothing
// is there is left to the loader.
std::string jsonPath(std::string_view name) {
    return "ui/json/" + std::string(name) + ".ExportJson";
}

std::string armaturePath(std::string_view name) {
    // The name serves as both folder and file stem, so it has to be a single path segment: "fire"
    // gives "ui/effects/fire/fire.ExportJson", but "a/b" would give
    // "ui/effects/a/b/a/b.ExportJson".
    return "ui/effects/" + std::string(name) + "/" + std::string(name) + ".ExportJson";
}

PicPath uiPath(std::string_view name) {
    // The load kind must travel on with the path. A PicPath rebuilt from the path alone falls back
    // to kLoadFile, and the frame name would then be looked for as a picture file.
    return {"image/" + std::string(name), kLoadFrame};
}

// The name brings its own extension: "a.png" gives "ui/image/a.png" here, where uiPath gives the
// frame name "image/a.png".
std::string uiImagePath(std::string_view name) {
    return "ui/image/" + std::string(name);
}

// No extension is appended, so the picture name must already include one if the file has it.
std::string iconPath(std::string_view pic) {
    return "icon/" + std::string(pic);
}

namespace {

// The first rows are the fixed ones (written with their load kind); the shared chrome that screens ask for
// by key lives in ui_other under the key's own name and is written without one.
constexpr std::array kRows = std::to_array<ResPathRow>({
    {"AttriIcon_CommandSoldier", "ui/image/special/ui_else/310041.png", 0},
    {"AttriIcon_0Gradation", "ui/image/special/ui_else/310020.png", 0},
    {"AttriIcon_1Gradation", "ui/image/special/ui_else/310021.png", 0},
    {"AttriIcon_2Gradation", "ui/image/special/ui_else/310022.png", 0},
    {"AttriIcon_3Gradation", "ui/image/special/ui_else/310023.png", 0},
    {"AttriIcon_4Gradation", "ui/image/special/ui_else/310024.png", 0},
    {"AttriIcon_5Gradation", "ui/image/special/ui_else/310025.png", 0},
    {"DiamondIcon", "ui/image/special/ui_property/341004.png", 0},
    {"PlayerExpIcon", "ui/image/special/ui_property/341028.png", 0},
    {"VipPointIcon", "ui/image/special/ui_property/341041.png", 0},
    {"MedalPointIcon", "ui/image/special/ui_property/341062.png", 0},
    {"UnionPointIcon", "ui/image/special/ui_property/341003.png", 0},
    {"FriendPointIcon", "ui/image/special/ui_property/341064.png", 0},
    {"Gift_99_Icon", "ui/image/special/ui_property/341063.png", 0},
    {"HeroExpIcon", "ui/image/special/ui_property/341009.png", 0},
    {"MonthCardIcon1", "ui/image/special/ui_property/343101.png", 0},
    {"MonthCardIcon2", "ui/image/special/ui_property/343102.png", 0},
    {"GloryPointIcon", "ui/image/special/ui_property/341021.png", 0},
    {"ResType_11", "ui/image/special/ui_property/resType11.png", 0},
    {"ResType_12", "ui/image/special/ui_property/resType12.png", 0},
    {"ResType_14", "ui/image/special/ui_property/resType14.png", 0},
    {"BarIcon", "ui/image/special/ui_other/ckBag01Bar.png", 0},
    {"BlockBarIcon1", "ui/image/special/ui_other/roundGrey.png", 0},

    {"ArenaHd01", "ui/image/special/ui_other/ArenaHd01.png", std::nullopt},
    {"ArenaHd03", "ui/image/special/ui_other/ArenaHd03.png", std::nullopt},
    {"ArenaHd04", "ui/image/special/ui_other/ArenaHd04.png", std::nullopt},
    {"ArenaHd05", "ui/image/special/ui_other/ArenaHd05.png", std::nullopt},
    {"ArenaHd06", "ui/image/special/ui_other/ArenaHd06.png", std::nullopt},
    {"ArenaHd07", "ui/image/special/ui_other/ArenaHd07.png", std::nullopt},
    {"Back", "ui/image/special/ui_other/Back.png", std::nullopt},
    {"Bag01Off", "ui/image/special/ui_other/Bag01Off.png", std::nullopt},
    {"BlackBlock", "ui/image/special/ui_other/BlackBlock.png", std::nullopt},
    {"BlackHead", "ui/image/special/ui_other/BlackHead.png", std::nullopt},
    {"Btn01Blue", "ui/image/special/ui_other/Btn01Blue.png", std::nullopt},
    {"Btn01Green", "ui/image/special/ui_other/Btn01Green.png", std::nullopt},
    {"Btn01Purple", "ui/image/special/ui_other/Btn01Purple.png", std::nullopt},
    {"Btn01Red", "ui/image/special/ui_other/Btn01Red.png", std::nullopt},
    {"Btn01Yellow", "ui/image/special/ui_other/Btn01Yellow.png", std::nullopt},
    {"Btn02Green", "ui/image/special/ui_other/Btn02Green.png", std::nullopt},
    {"Btn02Purple", "ui/image/special/ui_other/Btn02Purple.png", std::nullopt},
    {"BtnSpeed02", "ui/image/special/ui_other/BtnSpeed02.png", std::nullopt},
    {"CardBack2", "ui/image/special/ui_other/CardBack2.png", std::nullopt},
    {"Close", "ui/image/special/ui_other/Close.png", std::nullopt},
    {"DownArrow", "ui/image/special/ui_other/DownArrow.png", std::nullopt},
    {"EqOff1", "ui/image/special/ui_other/EqOff1.png", std::nullopt},
    {"EqOff2", "ui/image/special/ui_other/EqOff2.png", std::nullopt},
    {"EqOff3", "ui/image/special/ui_other/EqOff3.png", std::nullopt},
    {"EqOff4", "ui/image/special/ui_other/EqOff4.png", std::nullopt},
    {"FullProg", "ui/image/special/ui_other/FullProg.png", std::nullopt},
    {"Gemstone1", "ui/image/special/ui_other/Gemstone1.png", std::nullopt},
    {"Gemstone2", "ui/image/special/ui_other/Gemstone2.png", std::nullopt},
    {"GemstoneBg1", "ui/image/special/ui_other/GemstoneBg1.png", std::nullopt},
    {"GemstoneBg2", "ui/image/special/ui_other/GemstoneBg2.png", std::nullopt},
    {"HeadGray", "ui/image/special/ui_other/HeadGray.png", std::nullopt},
    {"Lose", "ui/image/special/ui_other/Lose.png", std::nullopt},
    {"Menu01Sm", "ui/image/special/ui_other/Menu01Sm.png", std::nullopt},
    {"Menu02Sm", "ui/image/special/ui_other/Menu02Sm.png", std::nullopt},
    {"Menu03Sm", "ui/image/special/ui_other/Menu03Sm.png", std::nullopt},
    {"Menu04Sm", "ui/image/special/ui_other/Menu04Sm.png", std::nullopt},
    {"Menu05Sm", "ui/image/special/ui_other/Menu05Sm.png", std::nullopt},
    {"Menu06Sm", "ui/image/special/ui_other/Menu06Sm.png", std::nullopt},
    {"MenuCheckPoint", "ui/image/special/ui_other/MenuCheckPoint.png", std::nullopt},
    {"MenuCity", "ui/image/special/ui_other/MenuCity.png", std::nullopt},
    {"MenuHero", "ui/image/special/ui_other/MenuHero.png", std::nullopt},
    {"MenuManor", "ui/image/special/ui_other/MenuManor.png", std::nullopt},
    {"MenuPackage", "ui/image/special/ui_other/MenuPackage.png", std::nullopt},
    {"PowerIcon", "ui/image/special/ui_other/PowerIcon.png", std::nullopt},
    {"PropShadow", "ui/image/special/ui_other/PropShadow.png", std::nullopt},
    {"Rank01", "ui/image/special/ui_other/Rank01.png", std::nullopt},
    {"Rank02", "ui/image/special/ui_other/Rank02.png", std::nullopt},
    {"Rank03", "ui/image/special/ui_other/Rank03.png", std::nullopt},
    {"SmBg1", "ui/image/special/ui_other/SmBg1.png", std::nullopt},
    {"SmBg2", "ui/image/special/ui_other/SmBg2.png", std::nullopt},
    {"SmBg3", "ui/image/special/ui_other/SmBg3.png", std::nullopt},
    {"SmBg4", "ui/image/special/ui_other/SmBg4.png", std::nullopt},
    {"SmBg5", "ui/image/special/ui_other/SmBg5.png", std::nullopt},
    {"SmBg6", "ui/image/special/ui_other/SmBg6.png", std::nullopt},
    {"SmPerson1", "ui/image/special/ui_other/SmPerson1.png", std::nullopt},
    {"SmPerson2", "ui/image/special/ui_other/SmPerson2.png", std::nullopt},
    {"SmPerson3", "ui/image/special/ui_other/SmPerson3.png", std::nullopt},
    {"SmPerson4", "ui/image/special/ui_other/SmPerson4.png", std::nullopt},
    {"UpArrow", "ui/image/special/ui_other/UpArrow.png", std::nullopt},
    {"Win", "ui/image/special/ui_other/Win.png", std::nullopt},
    {"btmM2", "ui/image/special/ui_other/btmM2.png", std::nullopt},
    {"btnTest", "ui/image/special/ui_other/btnTest.png", std::nullopt},
    {"btnVideo", "ui/image/special/ui_other/btnVideo.png", std::nullopt},
    {"menu2", "ui/image/special/ui_other/menu2.png", std::nullopt},
    {"speed1", "ui/image/special/ui_other/speed1.png", std::nullopt},
});

// The lambda runs once, at compile time, on a copy, because a constexpr array cannot be sorted in
// place. Keys compare by character code, so capitals come before small letters: "Win" stands
// before "btmM2", and "ArenaHd01" before "AttriIcon_0Gradation".
constexpr auto kSorted = [] {
    auto rows = kRows;
    std::sort(rows.begin(), rows.end(),
              [](const ResPathRow& a, const ResPathRow& b) { return a.key < b.key; });
    return rows;
}();

// Comparing neighbours is enough only because sorting has put equal keys side by side. A repeated
// key stops the build; otherwise the search would return whichever of the two rows the sort
// happened to place first.
static_assert(std::adjacent_find(kSorted.begin(), kSorted.end(),
                                 [](const ResPathRow& a, const ResPathRow& b) { return a.key == b.key; }) ==
                  kSorted.end(),
              "a registry key appears twice");

}  // namespace

// The span points into static storage and its string views into literals, so a caller may keep
// either without copying.
std::span<const ResPathRow> ResPathTable() {
    return kSorted;
}

std::optional<PicPath> getResPathInfo(std::string_view key) {
    // This comparison must order keys the same way as the sort that made kSorted, or the search
    // can miss rows that are present.
    auto it = std::lower_bound(kSorted.begin(), kSorted.end(), key,
                               [](const ResPathRow& r, std::string_view k) { return r.key < k; });
    // lower_bound returns the first key not less than the one asked for, which for an unknown key
    // is a neighbour or the end: "Bag" lands on "Bag01Off" and "zzz" on the end. The end test must
    // come first, since that iterator cannot be dereferenced.
    if (it == kSorted.end() || it->key != key) return std::nullopt;
    // "Win" has no load kind and gets kLoadFile from value_or, while "DiamondIcon" passes on the 0
    // written in its row.
    return PicPath{std::string(it->path), it->loadType.value_or(kLoadFile)};
}

// With "res" and "gen" the result is "res", "res/ui", "gen", "gen/res", "gen/res/ui". The order
// decides which file wins when several roots hold the same name.
std::vector<std::string> resSearchRoots(std::string_view resDir, std::string_view genDir) {
    // art is built from gen, so gen has to be declared before it. The slashes are added here, so
    // the arguments should come without a trailing one.
    const std::string res(resDir), gen(genDir), art = gen + "/res";
    return {res, res + "/ui", gen, art, art + "/ui"};
}

}  // namespace zq
