// Path rules, the named-image registry and the picture rules of every kind, as tables of cases.

#include "game/ui/PicRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/ui/ResPaths.h"
#include "unit/config/CfgTestFiles.h"

namespace zq {
namespace {

// A std::string, so that frame() can build a full name with + from its folder, a picture name and
// the extension.
const std::string kFrameFolder(kHeroFrameFolder);

// Takes the whole expected path, extension included, whereas frame() takes a bare name. The string
// is passed by value and moved into the result, so both literals and joined prefixes can be given.
PicPath file(std::string p) {
    return {std::move(p), kLoadFile};
}
// Adds both folder and extension: frame("mink00") expects kHeroFrameFolder + "mink00.png" with the
// frame load kind. A picture that must load as a file needs file(), even if its folder were the
// same, because the load kind is compared too.
PicPath frame(const std::string& name) {
    return {kFrameFolder + name + ".png", kLoadFrame};
}

// One row of a table: a label, the call to make and the answer expected from it. The label is a
// plain pointer, so give it a string literal, which outlives the table.
struct Case {
    const char* what;
    // The call is wrapped so that rules with different parameters fit one table; it runs only when
    // expectAll reaches the row. The lambdas pass constants and capture nothing. Rules with an
    // optional result do not convert to this signature, so equipIconPic, taskIconPic and the mall
    // rules are compared one by one after the tables.
    std::function<PicPath()> got;
    PicPath want;
};

// Runs through the whole table even when a row fails, since EXPECT_EQ does not stop the test. A
// failure is reported at the lines in here and not at the row, so the label is what identifies the
// case; keep labels distinct.
void expectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Called once per row, so that path and load kind are checked on the same answer. Checking
        // the two apart shows which one is wrong.
        const PicPath got = c.got();
        EXPECT_EQ(got.path, c.want.path) << c.what;
        EXPECT_EQ(got.loadType, c.want.loadType) << c.what;
    }
}

// The helpers differ in what they add. csbPath, csbPathEx and jsonPath take a bare name and add
// folder and extension, while uiPath, uiImagePath and iconPath expect the extension in the name
// and add only a folder in front.
TEST(ResPaths, PathRules) {
    EXPECT_EQ(getAlpha(), "ui/image/special/ui_other/alpha.png");
    EXPECT_EQ(csbPath("login"), "ui/csb/login.csb");
    EXPECT_EQ(csbPathEx("levelUp"), "ui/animation/levelUp.csb");
    EXPECT_EQ(jsonPath("old"), "ui/json/old.ExportJson");
    // The only helper here that also chooses a load kind. Its path starts at "image/" and not at
    // "ui/image/" as uiImagePath's does; both forms occur throughout the picture rules, and
    // PictureRootsMeetInOneTree shows how they reach the same folder.
    EXPECT_EQ(uiPath("prog_queue.png"), (PicPath{"image/prog_queue.png", kLoadFrame}));
    EXPECT_EQ(uiImagePath("special/ui_else/310002.png"), "ui/image/special/ui_else/310002.png");
    EXPECT_EQ(iconPath("a.png"), "icon/a.png");
}

// A lookup gives an optional picture. A key without a row gives an empty result and no substitute
// picture, so a caller has to check before it dereferences, or use a key that is known to exist.
TEST(ResPaths, RegistryRowsKindsAndMisses) {
    EXPECT_EQ(getResPathInfo("DiamondIcon"), (PicPath{"ui/image/special/ui_property/341004.png", 0}));
    EXPECT_EQ(getResPathInfo("BlockBarIcon1"), (PicPath{"ui/image/special/ui_other/roundGrey.png", 0}));
    // A row written without a load kind loads as a file.
    auto black = getResPathInfo("BlackHead");
    // ASSERT and not EXPECT, because the next line dereferences the result and the test must stop
    // here if it is empty.
    ASSERT_TRUE(black);
    EXPECT_EQ(black->loadType, kLoadFile);
    EXPECT_FALSE(getResPathInfo("NoSuchKey"));
    EXPECT_FALSE(getResPathInfo(""));
    EXPECT_FALSE(getResPathInfo("diamondicon")) << "keys are exact";

    // Every key the screens ask for, the numbered families included.
    std::vector<std::string> keys = {"ArenaHd01",
                                     "ArenaHd03",
                                     "ArenaHd04",
                                     "ArenaHd05",
                                     "ArenaHd06",
                                     "ArenaHd07",
                                     "Back",
                                     "Bag01Off",
                                     "BlackBlock",
                                     "BlackHead",
                                     "Btn01Blue",
                                     "Btn01Green",
                                     "Btn01Purple",
                                     "Btn01Red",
                                     "Btn01Yellow",
                                     "Btn02Green",
                                     "Btn02Purple",
                                     "BtnSpeed02",
                                     "CardBack2",
                                     "Close",
                                     "DownArrow",
                                     "FullProg",
                                     "Gemstone1",
                                     "Gemstone2",
                                     "GemstoneBg1",
                                     "GemstoneBg2",
                                     "HeadGray",
                                     "Lose",
                                     "MenuCheckPoint",
                                     "MenuCity",
                                     "MenuHero",
                                     "MenuManor",
                                     "MenuPackage",
                                     "PowerIcon",
                                     "PropShadow",
                                     "UpArrow",
                                     "Win",
                                     "btmM2",
                                     "btnTest",
                                     "btnVideo",
                                     "menu2",
                                     "speed1",
                                     "AttriIcon_CommandSoldier",
                                     "PlayerExpIcon",
                                     "VipPointIcon",
                                     "MedalPointIcon",
                                     "UnionPointIcon",
                                     "FriendPointIcon",
                                     "Gift_99_Icon",
                                     "HeroExpIcon",
                                     "GloryPointIcon",
                                     "BarIcon"};
    // The numbered families are built in code and their numbering differs: the zero is part of the
    // name in Menu01Sm and Rank01, but not in EqOff1 or SmBg1.
    for (int i = 1; i <= 4; ++i) keys.push_back("EqOff" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) keys.push_back("Menu0" + std::to_string(i) + "Sm");
    for (int i = 1; i <= 3; ++i) keys.push_back("Rank0" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) keys.push_back("SmBg" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) keys.push_back("SmPerson" + std::to_string(i));
    // This family starts at 0, unlike the others: AttriIcon_0Gradation to AttriIcon_5Gradation.
    for (int i = 0; i <= 5; ++i) keys.push_back("AttriIcon_" + std::to_string(i) + "Gradation");
    for (int i = 1; i <= 2; ++i) keys.push_back("MonthCardIcon" + std::to_string(i));
    // The numbers have a gap: 13 is not among them, and the row count below leaves no room for a
    // ResType_13 row.
    for (int t : {11, 12, 14}) keys.push_back("ResType_" + std::to_string(t));
    for (const std::string& k : keys) EXPECT_TRUE(getResPathInfo(k)) << k;
    // Closes the check in the other direction: the loop proves that each key has a row, the count
    // that no row lacks a key. The list has 52 keys and the loops add 34, so with the two tested
    // above the table must hold 88 rows. Whoever adds a row must add its key here, and a key
    // listed twice would throw the count off.
    EXPECT_EQ(ResPathTable().size(), keys.size() + 2) << "DiamondIcon and BlockBarIcon1 are tested above";
}

// Two kinds of path are in use, "ui/image/a.png" and "image/a.png". As both "/r" and "/r/ui" are
// roots, the first is found from "/r" and the second from "/r/ui", and both end at
// "/r/ui/image/a.png". The same holds for "/g/res" and "/g/res/ui". The vectors are compared
// element by element, so the order of the roots is fixed as well.
TEST(ResPaths, PictureRootsMeetInOneTree) {
    EXPECT_EQ(resSearchRoots("/r", "/g"),
              (std::vector<std::string>{"/r", "/r/ui", "/g", "/g/res", "/g/res/ui"}));
}

// picValue turns a configuration value into the optional number that the picture rules take. Only
// numbers count: a string of digits is not parsed and a bool does not become 1. Whatever is
// refused comes back empty, which the rules then answer with their default or with no picture.
TEST(PicRules, ValuesAreWholeNumbersInRange) {
    EXPECT_EQ(picValue(Value(int64_t{3})), PicNum(3));
    EXPECT_EQ(picValue(Value(3.0)), PicNum(3));
    // A negative number passes through here unchanged. Refusing it is left to each rule, as
    // heroIconPic does with -4.
    EXPECT_EQ(picValue(Value(-1.0)), PicNum(-1));
    // A fraction is refused, neither rounded nor cut to 3.
    EXPECT_EQ(picValue(Value(3.5)), std::nullopt);
    // Far above the largest int64_t, about 9.2e18. The range has to be tested before the
    // conversion, since converting such a double to an integer is undefined in C++.
    EXPECT_EQ(picValue(Value(1e30)), std::nullopt);
    EXPECT_EQ(picValue(Value("3")), std::nullopt);
    EXPECT_EQ(picValue(Value(true)), std::nullopt);
    EXPECT_EQ(picValue(Value()), std::nullopt);
}

// A hero picture is named by its number, and a missing, zero or negative number, or one above
// kPicNumberMax, gives the default. The limit itself is still accepted: 2147483647 names its own
// picture, while 2147483648 falls back to 321509. The story picture has a default of its own,
// 440100.
TEST(PicRules, HeroPicturesTakeTheirDefaults) {
    // The half picture is given from "image/" and the head from "ui/image/". The prefix belongs to
    // each rule's answer, so the two must not be made alike here.
    const std::string half = "image/special/hero/hero_half/", head = "ui/image/special/hero/hero_head/";
    expectAll({
        {"half of 321502", [] { return heroHalfPic(321502); }, file(half + "321502.png")},
        {"half without id", [] { return heroHalfPic(std::nullopt); }, file(half + "321509.png")},
        {"half of 0", [] { return heroHalfPic(0); }, file(half + "321509.png")},
        {"handbook of 0", [] { return heroHandbookPic(0); },
         file("image/special/hero/hero_handbook/321509.png")},
        {"head of a negative id", [] { return heroIconPic(-4); }, file(head + "321509.png")},
        {"head past the range", [] { return heroIconPic(kPicNumberMax + 1); }, file(head + "321509.png")},
        {"head at the top of the range", [] { return heroIconPic(kPicNumberMax); },
         file(head + "2147483647.png")},
        {"story of 0", [] { return dialogheroHalfPic(0); },
         file("ui/image/special/hero/hero_story/440100.png")},
    });
}

// The number in a picture's name is often not the star count, because neighbouring counts share a
// picture: 2 stars show mink01, 4 show mind03, and 12, 14 and 16 end at pictures numbered 11. The
// counts run up to 16. Beyond that a rule returns its default and does not stay at the highest
// picture, so the head background goes from mind11 at 16 to mind00 at 17.
TEST(PicRules, StarFramesAndBackgrounds) {
    // Defaults and lower ends differ from rule to rule. The head pictures have one for 0 stars,
    // mink00 and mind00, while the card pictures answer 0 with maxd01 and maxk01. A missing count
    // gives the head frame mink01, not the mink00 of a real 0. The card2 rules each use their own
    // name prefix, and the battle card rule is the one in this table that loads files instead of
    // frames; for it, 0 stars and 11 stars give the same og1.png.
    expectAll({
        {"head frame 0", [] { return cardFrameByStar_headCsd(0); }, frame("mink00")},
        {"head frame 1", [] { return cardFrameByStar_headCsd(1); }, frame("mink01")},
        {"head frame 2", [] { return cardFrameByStar_headCsd(2); }, frame("mink01")},
        {"head frame 3", [] { return cardFrameByStar_headCsd(3); }, frame("mink03")},
        {"head frame 10", [] { return cardFrameByStar_headCsd(10); }, frame("mink10")},
        {"head frame 12", [] { return cardFrameByStar_headCsd(12); }, frame("mink11")},
        {"head frame 17", [] { return cardFrameByStar_headCsd(17); }, frame("mink01")},
        {"head frame missing", [] { return cardFrameByStar_headCsd(std::nullopt); }, frame("mink01")},
        {"head background 0", [] { return cardQualityBgByStar_headCsd(0); }, frame("mind00")},
        {"head background 2", [] { return cardQualityBgByStar_headCsd(2); }, frame("mind01")},
        {"head background 4", [] { return cardQualityBgByStar_headCsd(4); }, frame("mind03")},
        {"head background 16", [] { return cardQualityBgByStar_headCsd(16); }, frame("mind11")},
        {"head background 17", [] { return cardQualityBgByStar_headCsd(17); }, frame("mind00")},
        {"card background 0", [] { return cardQualityBgByStar_cardCsd(0); }, frame("maxd01")},
        {"card background 9", [] { return cardQualityBgByStar_cardCsd(9); }, frame("maxd09")},
        {"card frame 0", [] { return cardFrameByStar_cardCsd(0); }, frame("maxk01")},
        {"card frame 2", [] { return cardFrameByStar_cardCsd(2); }, frame("maxk01")},
        {"card frame 7", [] { return cardFrameByStar_cardCsd(7); }, frame("maxk07")},
        {"card frame 14", [] { return cardFrameByStar_cardCsd(14); }, frame("maxk11")},
        {"detail background 2", [] { return heroQualityBgByStar(2); }, frame("t01")},
        {"detail background 3", [] { return heroQualityBgByStar(3); }, frame("t03")},
        {"detail background 16", [] { return heroQualityBgByStar(16); }, frame("t11")},
        {"card2 background 3", [] { return cardQualityByStar_card2Csd(3); }, frame("pb1")},
        {"card2 background 4", [] { return cardQualityByStar_card2Csd(4); }, frame("pb7")},
        {"card2 background -2", [] { return cardQualityByStar_card2Csd(-2); }, frame("pb1")},
        {"card2 background 17", [] { return cardQualityByStar_card2Csd(17); }, frame("pb1")},
        {"card2 frame 10", [] { return cardQualityFrameStar_card2Csd(10); }, frame("pt9")},
        {"card2 lock 11", [] { return cardLockBgStar_card2Csd(11); }, frame("na11")},
        {"card2 second 12", [] { return cardQualityByStar2_card2Csd(12); }, frame("hn1")},
        {"battle card 2", [] { return cardFrameByStar_card3Csd(2); }, file("image/battle/cg1.png")},
        {"battle card 8", [] { return cardFrameByStar_card3Csd(8); }, file("image/battle/cgd2.png")},
        {"battle card 11", [] { return cardFrameByStar_card3Csd(11); }, file("image/battle/og1.png")},
        {"battle card 0", [] { return cardFrameByStar_card3Csd(0); }, file("image/battle/og1.png")},
    });
}

// Camps are numbered as single bits, 1, 2, 4, 8, 16 and 32, and some pictures are named by the
// bit's position: 32 is the sixth bit, hence t6 and personBg6.jpg, and 4 is the third, hence
// limited_03.png. A value with several bits set, such as 3 or 7, is no camp and gets the rule's
// default.
TEST(PicRules, JobsAndFactions) {
    // The second prefix ends inside the file name and not at a folder, so a row adds only the
    // rest: "13.png" completes limited_13.png.
    const std::string other = "image/special/hero/hero_other/", game = "image/special/ui_game/limited_";
    // What an unknown value gives depends on the rule: the picture named 0 for jobs, small camps
    // and the head background, 320020 for big camps, t1 for titles and the "all" picture in the
    // labyrinth. The card back also has pictures for the two ForceTypeUnKnow values, which are
    // cast to the plain number that the rule takes.
    expectAll({
        {"job 8", [] { return heroTypePic(8); }, frame("310053")},
        {"job 3", [] { return heroTypePic(3); }, frame("0")},
        {"labyrinth job 4", [] { return heroTypePicForLabyrinth(4); }, file(game + "13.png")},
        {"labyrinth job 3", [] { return heroTypePicForLabyrinth(3); }, file(game + "all.png")},
        {"big camp 16", [] { return forceTypeBigPic(16); }, frame("320015")},
        {"big camp 0", [] { return forceTypeBigPic(0); }, frame("320020")},
        {"big camp of two bits", [] { return forceTypeBigPic(3); }, frame("320020")},
        {"small camp 1", [] { return forceTypePic(1); }, frame("320031")},
        {"small camp 7", [] { return forceTypePic(7); }, frame("0")},
        {"camp title 99", [] { return froceBg_campTitCsd(99); }, frame("t1")},
        {"camp title 32", [] { return froceBg_campTitCsd(32); }, frame("t6")},
        {"backdrop 2", [] { return forceBgMaxPic(2); }, file(other + "smBg2.jpg")},
        {"backdrop 32", [] { return forceBgMaxPic(32); }, file(other + "personBg6.jpg")},
        {"backdrop 3", [] { return forceBgMaxPic(3); }, file(other + "0.jpg")},
        {"card back 8", [] { return summonCardBackForceBgPic(8); }, file(other + "320084.png")},
        {"card back hidden 1",
         [] { return summonCardBackForceBgPic(static_cast<int64_t>(ForceType::ForceTypeUnKnow1)); },
         file(other + "320079.png")},
        {"card back hidden 2",
         [] { return summonCardBackForceBgPic(static_cast<int64_t>(ForceType::ForceTypeUnKnow2)); },
         file(other + "320080.png")},
        {"labyrinth camp 4", [] { return forceTypeBigPicForLabyrinth(4); }, file(game + "03.png")},
        {"labyrinth camp 5", [] { return forceTypeBigPicForLabyrinth(5); }, file(game + "all.png")},
        {"card camp background 2", [] { return cardForceBgPic(2); }, frame("320002")},
        {"head camp background 64", [] { return headForceBgPic(64); }, frame("0")},
    });
}

// Zero is treated differently here than for heroes: item icon 0 is a real number and names 0.png,
// and only a missing or negative number falls back to 320000. For skills 0 does mean none and
// gives 330001.
TEST(PicRules, ItemsEquipmentSkillsAndAttributes) {
    const std::string prop = "ui/image/special/ui_property/", els = "ui/image/special/ui_else/",
                      skill = "ui/image/special/hero/hero_skill/";
    // From quality 3 to 17 the frame is 349000 + quality - 1, so 5 gives 349004 and 17 gives
    // 349016; 20 stays at 349016, and 0 or a missing quality gives 349001. Plus marks use the same
    // number with an "a" behind it, loaded as a frame. The "b" picture of a skill needs two
    // things: a skill that has one, such as 330026, and setting 0. With setting 1 or 2, or for
    // skill 330003, the plain picture is kept.
    expectAll({
        {"item icon", [] { return itemIconPic(341002); }, file(prop + "341002.png")},
        {"item icon 0 names the picture 0", [] { return itemIconPic(0); }, file(prop + "0.png")},
        {"item icon without a number", [] { return itemIconPic(std::nullopt); }, file(prop + "320000.png")},
        {"item icon negative", [] { return itemIconPic(-7); }, file(prop + "320000.png")},
        {"item fallback", [] { return itemIconFallbackPic(); }, file(prop + "320000.png")},
        {"quality 0", [] { return itemQualityPic(0); }, file(els + "349001.png")},
        {"quality 3", [] { return itemQualityPic(3); }, file(els + "349002.png")},
        {"quality 5", [] { return itemQualityPic(5); }, file(els + "349004.png")},
        {"quality 8", [] { return itemQualityPic(8); }, file(els + "349007.png")},
        {"quality 12", [] { return itemQualityPic(12); }, file(els + "349011.png")},
        {"quality 17", [] { return itemQualityPic(17); }, file(els + "349016.png")},
        {"quality 20", [] { return itemQualityPic(20); }, file(els + "349016.png")},
        {"quality missing", [] { return itemQualityPic(std::nullopt); }, file(els + "349001.png")},
        {"plus mark 5",
         [] { return QualityTypeIcOnEquip(5); },
         {"image/special/ui_else/349004a.png", kLoadFrame}},
        {"plus mark 17",
         [] { return QualityTypeIcOnEquip(17); },
         {"image/special/ui_else/349016a.png", kLoadFrame}},
        {"plus mark 2",
         [] { return QualityTypeIcOnEquip(2); },
         {"image/special/ui_else/349004a.png", kLoadFrame}},
        {"wearer 4", [] { return JobTypeOnEquip(4); }, file("image/special/ui_else/310052.png")},
        {"wearer 3", [] { return JobTypeOnEquip(3); }, file("image/special/ui_else/0.png")},
        {"skill 0", [] { return skillIconPic(0, 0); }, file(skill + "330001.jpg")},
        {"skill missing", [] { return skillIconPic(std::nullopt, 1); }, file(skill + "330001.jpg")},
        {"skill 330026 bloodless", [] { return skillIconPic(330026, 0); }, file(skill + "b330026.jpg")},
        {"skill 330026 with blood", [] { return skillIconPic(330026, 1); }, file(skill + "330026.jpg")},
        {"skill 331254 bloodless", [] { return skillIconPic(331254, 0); }, file(skill + "b331254.jpg")},
        {"skill 330011 at setting 2", [] { return skillIconPic(330011, 2); }, file(skill + "330011.jpg")},
        {"another skill is never replaced", [] { return skillIconPic(330003, 0); },
         file(skill + "330003.jpg")},
        {"attribute defence", [] { return attriIconByKey("numDef"); }, file(els + "310012.png")},
        {"attribute damage reduction", [] { return attriIconByKey("numDmgReduce"); },
         file(els + "310012.png")},
        {"attribute soul damage", [] { return attriIconByKey("numSoulDmg"); }, file(els + "310004.png")},
        {"attribute unlisted", [] { return attriIconByKey("numLuck"); }, file(els + "310002.png")},
        {"attribute missing", [] { return attriIconByKey(std::nullopt); }, file(els + "310002.png")},
    });
    EXPECT_EQ(equipIconPic(200101), file("ui/image/special/ui_property/200101.png"));
    // No default here, unlike itemIconPic: the result is empty and the caller picks the
    // substitute, as equipIconPicById does with a picture of the empty slot.
    EXPECT_FALSE(equipIconPic(-1));
    EXPECT_FALSE(equipIconPic(std::nullopt));
    // QualityTypeIcOnEquip returns a picture for quality 2 as well, so its answer does not tell
    // whether a mark applies; this function does.
    for (int64_t q : {5, 8, 12, 17}) EXPECT_TRUE(qualityHasPlusMark(q)) << q;
    // Apart from 0, these are the qualities just below the marked ones, so a test written as "from
    // 5 up" would fail here.
    for (int64_t q : {0, 4, 7, 11, 16}) EXPECT_FALSE(qualityHasPlusMark(q)) << q;
}

TEST(PicRules, FeaturePictures) {
    const std::string badge = "ui/image/special/ui_badge/", act = "image/special/ui_activity/";
    // A badge number is added to 310150: 1 gives 310151 and 20 gives 310170. The sum has to stay
    // in range too, so kPicNumberMax, valid by itself, gives the first badge. Boss chests work
    // differently: the number is the picture's own, and 0 stands for the default 310222. An arena
    // place without a frame of its own, such as 5, takes the first place's.
    expectAll({
        {"badge 1", [] { return unionFlagPic(1); }, file(badge + "310151.png")},
        {"badge 20", [] { return unionFlagPic(20); }, file(badge + "310170.png")},
        {"badge missing", [] { return unionFlagPic(std::nullopt); }, file(badge + "310151.png")},
        {"badge negative", [] { return unionFlagPic(-3); }, file(badge + "310151.png")},
        {"badge that would overflow", [] { return unionFlagPic(kPicNumberMax); }, file(badge + "310151.png")},
        {"tech icon", [] { return setTechIcon(377205); }, file("ui/image/special/ui_tech/377205.png")},
        {"tech icon missing", [] { return setTechIcon(std::nullopt); },
         file("ui/image/special/ui_tech/377101.png")},
        {"flag", [] { return setCountryIcon(114); }, file("ui/image/special/ui_country/114.png")},
        {"flag negative", [] { return setCountryIcon(-2); }, file("ui/image/special/ui_country/1.png")},
        {"boss chest 0", [] { return bossChestPic(0); }, file("image/special/ui_else/310222.png")},
        {"boss chest", [] { return bossChestPic(310224); }, file("image/special/ui_else/310224.png")},
        {"arena place 2", [] { return arenaHeadFramePic(2); }, file("image/match/bagSecond.png")},
        {"arena place 5", [] { return arenaHeadFramePic(5); }, file("image/match/bagFirst.png")},
        {"arena place missing", [] { return arenaHeadFramePic(std::nullopt); },
         file("image/match/bagFirst.png")},
    });
    // The ground under a fight: a campaign fight and its replay by their district, a replay of the arena's
    // or the championship's in the ring, a boss's replay where the boss fought, anything else the stage.
    using T = BattleType;
    const std::string bg = "ui/image/battle/bg/";
    // Only the campaign kinds look at the district. The arena row passes 130003 and still gets
    // arena.png, and kind 99 gets the stage although a district is given. A missing or negative
    // district falls back to 130001. The {} in the later rows is an empty number, so those kinds
    // must manage without one.
    expectAll({
        {"campaign", [] { return battleBackdropPic(num(T::BattleTypeBlock), 130004); },
         file(bg + "block_130004.png")},
        {"campaign replay", [] { return battleBackdropPic(num(T::BattleTypeBlockVideo), 130002); },
         file(bg + "block_130002.png")},
        {"campaign without a district",
         [] { return battleBackdropPic(num(T::BattleTypeBlock), std::nullopt); },
         file(bg + "block_130001.png")},
        {"campaign, invalid district", [] { return battleBackdropPic(num(T::BattleTypeBlock), -5); },
         file(bg + "block_130001.png")},
        {"arena", [] { return battleBackdropPic(num(T::BattleTypeArena), 130003); }, file(bg + "arena.png")},
        {"championship replay", [] { return battleBackdropPic(num(T::BattleTypeMatchVideo), {}); },
         file(bg + "arena.png")},
        {"tower replay", [] { return battleBackdropPic(num(T::BattleTypeTowerVideo), {}); },
         file(bg + "tower.png")},
        {"labyrinth boss", [] { return battleBackdropPic(num(T::BattleTypePillageBoss), {}); },
         file(bg + "pillage.png")},
        {"union boss replay", [] { return battleBackdropPic(num(T::BattleTypeUnionBossVideo), {}); },
         file(bg + "union_boss.png")},
        {"faction boss", [] { return battleBackdropPic(num(T::BattleTypeForceBoss), {}); },
         file(bg + "camp_boss.png")},
        {"any replay", [] { return battleBackdropPic(num(T::BattleTypeVideoForAll), {}); },
         file("ui/image/battle/stage.png")},
        {"a trial", [] { return battleBackdropPic(num(T::BattleTypeTest), {}); },
         file("ui/image/battle/stage.png")},
        {"unknown kind", [] { return battleBackdropPic(99, 130002); }, file("ui/image/battle/stage.png")},
        {"district car 3", [] { return districtCarPic(3); }, file("image/special/map/traffic/car3.png")},
        {"district car out of range", [] { return districtCarPic(9); },
         file("image/special/map/traffic/car1.png")},
    });
    EXPECT_EQ(taskIconPic(346101), file("ui/image/special/ui_task/346101.png"));
    // Empty like equipIconPic, with no default picture for tasks.
    EXPECT_FALSE(taskIconPic(-1));
    // The mall and shop rules share one folder and differ only in the word before the number:
    // gold, bg, label, item or shop.
    EXPECT_EQ(mallGold_goldChargeIcon(7), file(act + "gold7.png"));
    EXPECT_EQ(mallTopBgPic(110), file(act + "bg110.png"));
    EXPECT_EQ(mallBottomIconPic(220), file(act + "label220.png"));
    EXPECT_EQ(mallItemIconPic(310), file(act + "item310.png"));
    EXPECT_EQ(shopBottomIconPic(3), file(act + "shop3.png"));
    EXPECT_FALSE(mallItemIconPic(std::nullopt));
    // Returns just the number part of the name, as text. topFuncTypeIconPic below gives the
    // matching file: 220 maps to "6" and so to topFunc6.png. Types that are not listed map to "1".
    EXPECT_EQ(TopFuncTypePic(110), "2");
    EXPECT_EQ(TopFuncTypePic(220), "6");
    EXPECT_EQ(TopFuncTypePic(999), "1");
    // The type has to be compared at its full 64 bits: cut to 32 bits, this value would become 0
    // before the lookup.
    EXPECT_EQ(TopFuncTypePic(int64_t{1} << 40), "1");
    EXPECT_EQ(TopFuncTypePic(std::nullopt), "1");
    EXPECT_EQ(topFuncTypeIconPic(220), file("ui/image/city/topFunc6.png"));
    EXPECT_EQ(topFuncTypeIconPic(999), file("ui/image/city/topFunc1.png"));
}

// The catalogue-backed rules, over the shipped world.
class PicRulesWorld : public ::testing::Test {
protected:
    // Must stay declared before cfg, which refers to a member of it, because members are
    // initialised in the order of declaration. GoogleTest builds a new fixture for each test, so
    // the logs read at the end of one test hold nothing from another.
    ShippedCatalogue world{true};
    // A reference and not a copy: what the rules read through it is what world holds and logs.
    const CfgMgr& cfg = world.cfg;
};

// An avatar is given by a code and a shape, where 1 draws the head and 2 the half picture. The
// result is optional: a bad code or shape gives no picture at all, and only the special code -1
// gives the black head.
TEST_F(PicRulesWorld, AvatarsByCodeAndShape) {
    const PicPath black = *getResPathInfo("BlackHead");
    // -1 is answered before the shape matters, so both shapes give the same picture. Other
    // negative codes, such as -5 below, have no such meaning.
    EXPECT_EQ(playerIconPic(cfg, -1, 1), black);
    EXPECT_EQ(playerIconPic(cfg, -1, 2), black);
    EXPECT_EQ(playerIconPic(cfg, 102), heroIconPic(321502)) << "the head of the line's 1-star row";
    EXPECT_EQ(playerIconPic(cfg, 102, 2), heroHalfPic(321502));
    // An explicitly empty shape and an omitted one, as in the first check of code 102, must behave
    // alike.
    EXPECT_EQ(playerIconPic(cfg, 102, std::nullopt), heroIconPic(321502)) << "the shape defaults to 1";
    EXPECT_FALSE(playerIconPic(cfg, 102, 3)) << "shape 3 draws nothing";
    EXPECT_FALSE(playerIconPic(cfg, 0, 1)) << "code 0 has no 1-star row";
    EXPECT_FALSE(playerIconPic(cfg, std::nullopt, 1));
    EXPECT_FALSE(playerIconPic(cfg, 0, 2)) << "shape 2 needs a code";
    EXPECT_FALSE(playerIconPic(cfg, std::nullopt, 2));
    EXPECT_FALSE(playerIconPic(cfg, 99999, 1)) << "a code without rows";
    EXPECT_FALSE(playerIconPic(cfg, -5, 1)) << "not a code";
}

// These lookups start from a row's id and always return a picture, because each has a substitute
// for an id without a row. Id 42 serves as that id for heroes, items, equipment and skills.
TEST_F(PicRulesWorld, PicturesOfIdsWithoutRows) {
    const PicPath black = *getResPathInfo("BlackHead");
    EXPECT_EQ(heroIconPicByGid(cfg, 1010200), heroIconPic(321502));
    EXPECT_EQ(heroIconPicByGid(cfg, 42), black);
    EXPECT_EQ(itemIconPicById(cfg, 1002), itemIconPic(341002));
    EXPECT_EQ(itemIconPicById(cfg, 42), itemIconFallbackPic());
    EXPECT_EQ(itemQualityPicById(cfg, 1003), itemQualityPic(11));
    EXPECT_EQ(itemQualityPicById(cfg, 42), itemQualityPic(1)) << "the plainest frame";
    // equipIconPic returns an optional and is unwrapped here; equipIconPicById returns a plain
    // picture because it has a fallback.
    EXPECT_EQ(equipIconPicById(cfg, 2012101), equipIconPic(200101).value());
    // The last argument is the equipment part, used only when the id has no row. Part and slot
    // picture are numbered differently: part 4 shows EqOff3 and part 8 shows EqOff4.
    EXPECT_EQ(equipIconPicById(cfg, 42, 4), *getResPathInfo("EqOff3"));
    EXPECT_EQ(equipIconPicById(cfg, 0), *getResPathInfo("EqOff1")) << "an unknown part is the weapon's slot";
    EXPECT_EQ(equipEmptySlotPic(8), *getResPathInfo("EqOff4"));
    // Asked directly, a part that has no slot picture gives the shadow. That differs from the line
    // above it, where a lookup without any part ends at EqOff1.
    EXPECT_EQ(equipEmptySlotPic(3), *getResPathInfo("PropShadow"));
    EXPECT_EQ(equipQualityPicById(cfg, 2171101), itemQualityPic(17));
    // Equipment without a row gets the picture of an empty bag place, not the plainest frame that
    // items get.
    EXPECT_EQ(equipQualityPicById(cfg, 0), *getResPathInfo("Bag01Off"));
    EXPECT_EQ(skillIconPicById(cfg, 42, 1), skillIconPic(kSkillPicDefault, 1));
    // Kept last so that it covers all the missing ids above: a lookup that finds no row must not
    // write to the log. The message calls front() on the list, which is fine because GoogleTest
    // evaluates it only when the check fails, that is when there is an entry.
    EXPECT_TRUE(world.logs.empty()) << "rows are read quietly: " << world.logs.front();
}

}  // namespace
}  // namespace zq
