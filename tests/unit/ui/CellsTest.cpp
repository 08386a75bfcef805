// The standard cell fillers over the shipped world and the sample art: head cells, item cells, cards,
// star rows, the skill cell, the halo bar, the picture setters' guards and the player labels.

#include <gtest/gtest.h>

#include "engine/assets/Skeleton.h"
#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/HaloBar.h"
#include "game/ui/HeroCards.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Icons.h"
#include "game/ui/ItemCells.h"
#include "game/ui/StarRows.h"
#include "game/ui/UserLabels.h"
#include "unit/ui/CellWorld.h"

namespace zq {
namespace {

using test::picOf;
using test::shown;

// These prefixes end in a slash because the checks join them directly to a file name, as in
// kFrames + "mink05.png".
const std::string kFrames = "image/special_plist/hero/hero_other/";
const std::string kHeads = "ui/image/special/hero/hero_head/";
const std::string kElse = "ui/image/special/ui_else/";
// Fills that name this hero by gid alone, with no held record and no numLevel, are expected to
// print its MaxLev, "Lv.122".
constexpr int64_t kHero5 = 1010104;   // star 5, PicId 322503, Force 1, MaxLev 122
constexpr int64_t kHero12 = 1010111;  // star 12

std::string textOf(eng::Node* cell, std::string_view child) {
    auto* t = cell ? dynamic_cast<eng::Text*>(cell->findChildByName(child)) : nullptr;
    return t ? t->getString() : "<none>";
}

// Reads the frame of the first Timeline among the row's animators and gives -1 when there is none.
// The row itself is dereferenced unchecked, so callers must pass a node that exists.
int frameOf(eng::Node* row) {
    for (const auto& a : row->getAnimators())
        if (auto* t = dynamic_cast<eng::Timeline*>(a.get())) return t->getCurrentFrame();
    return -1;
}

// Each comparison adds 0 or 1, so the sum counts the Timeline animators and ignores the other
// kinds. HeldHeroLevelRules uses it to see that repeated fills do not pile up timelines.
int timelinesOn(eng::Node* row) {
    int n = 0;
    for (const auto& a : row->getAnimators()) n += dynamic_cast<eng::Timeline*>(a.get()) != nullptr;
    return n;
}

// Puts a minimal held hero into the store. The number serves both as the key under my_hero and as
// the record's own seqno, so a lookup by either finds the same hero.
void addHero(dataMgr& data, int64_t seqno, int64_t gid, int64_t level) {
    Value hero = Value::newTable();
    hero.set("seqno", seqno);
    hero.set("gid", gid);
    hero.set("level", level);
    data.set("my_hero", seqno, hero);
}

// The answers a cell environment without any gives (its own store's heroes, "no" to the rest), for a test
// to override the one it sets.
class NoAnswers : public CellAnswers {
public:
    // Keeps a reference, not a copy, so heroes added to the store later are found too. The store
    // has to outlive this object.
    explicit NoAnswers(dataMgr& store) : store_(store) {}
    bool isHeroTrainStudent(int64_t) const override { return false; }
    // A number the store does not hold yields a view over a fresh empty table, so the caller still
    // gets a view to read from instead of a failure.
    HeroView getOneHeroDataBySeqno(int64_t seqno) const override {
        if (auto own = findHero(store_, seqno)) return *own;
        return HeroView(Value::newTable());
    }
    bool isHaveBonusedFromHeroGain(int64_t) const override { return false; }
    std::optional<GiftIcon> checkGiftIcon(Gift&) const override { return std::nullopt; }
    HeroQualityText heroQuality(int64_t) const override { return {}; }
    int64_t showBood() const override { return 0; }

private:
    dataMgr& store_;
};

// GoogleTest builds a new fixture for each test, so heroes added to w.data and answers replaced on
// w.env in one test do not reach the next.
class Cells : public ::testing::Test {
protected:
    test::CellWorld w;
    // Dereferences w.env at each call, so a fill made after a test swaps the answers works with
    // the new ones.
    const CellEnv& env() { return *w.env; }
};

// ---- Head cells -------------------------------------------------------------------------------------------

TEST_F(Cells, EmptyMaterialSlotShowsTheNeededStarAndCamp) {
    eng::Node* cell = w.cell("headBag01", "pnl01_headBag01");
    // The star becomes a two-digit suffix, 5 giving mink05 and mind05, and force 2 gives icon
    // 320012. The opacity of 127.5 is expected to read back as 127, so the fraction is dropped.
    fillHeroHead(env(), cell,
                 HeadParams{.gid = 0, .star = 5, .forceType = 2, .isShowPlus = true, .numOpactioy = 127.5});
    EXPECT_EQ(picOf(cell, "nodeCardImg"), getResPathInfo("BlackHead")->path);
    EXPECT_EQ(picOf(cell, "imgCardFrame_head"), kFrames + "mink05.png");
    EXPECT_EQ(picOf(cell, "imgQualityBg_head"), kFrames + "mind05.png");
    EXPECT_EQ(picOf(cell, "imgForceIcon_head"), kFrames + "320012.png");
    EXPECT_TRUE(shown(cell, "imgForceIcon_head"));
    EXPECT_FALSE(shown(cell, "lblLevel_headBag00"));
    EXPECT_FALSE(shown(cell, "imgRedPoint_headBag00"));
    EXPECT_TRUE(shown(cell, "imgPlus_headBag00"));
    EXPECT_EQ(cell->findChildByName("imgPlus_headBag00")->getScaleX(), 2);
    EXPECT_EQ(cell->getOpacity(), 127);

    // Refills the same cell with nearly default parameters to show that nothing lingers: star 0
    // gives the 00 pictures, the force icon and plus mark are hidden again, and opacity returns to
    // 255.
    fillHeroHead(env(), cell, HeadParams{.gid = 0});
    EXPECT_EQ(picOf(cell, "imgCardFrame_head"), kFrames + "mink00.png");
    EXPECT_EQ(picOf(cell, "imgQualityBg_head"), kFrames + "mind00.png");
    EXPECT_FALSE(shown(cell, "imgForceIcon_head"));
    EXPECT_FALSE(shown(cell, "nodeHeroStar"));
    EXPECT_FALSE(shown(cell, "imgPlus_headBag00"));
    EXPECT_EQ(cell->getOpacity(), 255);
}

TEST_F(Cells, HeldHeroLevelRules) {
    // The stored level of 80 differs from the numLevel values passed below and from the 122 of
    // kHero5, so the text on the label tells which source won.
    addHero(w.data, 7, kHero12, 80);
    bool trainee = true;
    struct Trainee final : NoAnswers {
        Trainee(dataMgr& store, const bool& on) : NoAnswers(store), on(on) {}
        // Only number 7 counts as a trainee, so the later fill by gid alone is not affected by
        // this answer.
        bool isHeroTrainStudent(int64_t seqno) const override { return on && seqno == 7; }
        const bool& on;
    };
    w.env->answers = std::make_shared<Trainee>(w.data, trainee);
    eng::Node* cell = w.cell("headBag01", "pnl01_headBag01");
    // The label is looked up once and read after each fill, which relies on the filler updating
    // the existing widget and not replacing it.
    auto* level = dynamic_cast<eng::Text*>(cell->findChildByName("lblLevel_headBag00"));

    // A given numLevel of 1 wins over the stored 80, and the trainee answer picks the colour. Star
    // 12 is the first tier with a star row of its own, hence frame 1.
    fillHeroHead(env(), cell, HeadParams{.seqno = 7, .numLevel = 1});
    EXPECT_EQ(level->getString(), "Lv.1");
    EXPECT_EQ(level->getTextColor(), kLevelTrainee);
    EXPECT_EQ(picOf(cell, "nodeCardImg"), kHeads + "322503.png");
    EXPECT_TRUE(shown(cell, "nodeHeroStar"));
    EXPECT_EQ(frameOf(cell->findChildByName("nodeHeroStar")), 1);

    // Without numLevel the record's 80 is used. The answers still call this hero a trainee, so
    // white shows that the flag switches the colour rule off.
    fillHeroHead(env(), cell, HeadParams{.seqno = 7, .isConsiderLevelColor = false});
    EXPECT_EQ(level->getString(), "Lv.80");
    EXPECT_EQ(level->getTextColor(), kLevelWhite);

    // Hiding the level takes precedence even when a numLevel is supplied.
    fillHeroHead(env(), cell, HeadParams{.seqno = 7, .numLevel = 5, .isShowLevel = false});
    EXPECT_FALSE(level->isVisible());

    // Follows a fill that hid the label, so the filler has to show it again. There is no record to
    // read a level from, and star 5 lies below the tiers of the star row, which must therefore
    // disappear.
    fillHeroHead(env(), cell, HeadParams{.gid = kHero5});
    EXPECT_TRUE(level->isVisible());
    EXPECT_EQ(level->getString(), "Lv.122");
    EXPECT_FALSE(shown(cell, "nodeHeroStar"));
    // One timeline on the row however often it is filled.
    EXPECT_LE(timelinesOn(cell->findChildByName("nodeHeroStar")), 1);
}

TEST_F(Cells, MissingRecordsAndRowsFillAsEmptySlots) {
    eng::Node* cell = w.cell("headBag01", "pnl01_headBag01");
    // Draws a real hero first, so that the empty-slot checks that follow prove the old portrait
    // and level were cleared and not merely never set.
    fillHeroHead(env(), cell, HeadParams{.gid = kHero5});
    // A number nobody holds, and an id without a row, draw the empty slot.
    fillHeroHead(env(), cell, HeadParams{.seqno = 99});
    EXPECT_EQ(picOf(cell, "nodeCardImg"), getResPathInfo("BlackHead")->path);
    EXPECT_FALSE(shown(cell, "lblLevel_headBag00"));
    // An id without a row still honours the star passed with it: 3 gives frame mink03.
    fillHeroHead(env(), cell, HeadParams{.gid = 4242, .star = 3});
    EXPECT_EQ(picOf(cell, "imgCardFrame_head"), kFrames + "mink03.png");
    fillHeroHead(env(), cell, HeadParams{.gid = 4242, .star = 3});
    // The two identical fills above leave one log line, so a cell refilled again and again does
    // not flood the log with the same missing id.
    EXPECT_EQ(w.logged("4242"), 1);
    // No record: only the four pictures are blanked.
    fillHeroHead(env(), cell, HeadParams{.gid = kHero5, .isShowRedPoint = true});
    // The previous fill turned the red point on. It stays on here while the pictures turn blank,
    // which shows that an absent record does not run the normal reset of the cell.
    fillHeroHead(env(), cell, std::nullopt);
    EXPECT_EQ(picOf(cell, "nodeCardImg"), getAlpha());
    EXPECT_EQ(picOf(cell, "imgCardFrame_head"), getAlpha());
    EXPECT_TRUE(shown(cell, "imgRedPoint_headBag00"));
    fillHeroHead(env(), nullptr, HeadParams{});  // no cell: nothing
}

TEST_F(Cells, GreyStateFollowsEveryFillAndSparesThePlusMark) {
    eng::Node* cell = w.cell("headBag01", "pnl01_headBag01");
    eng::Node* frame = cell->findChildByName("imgCardFrame_head");
    eng::Node* plus = cell->findChildByName("imgPlus_headBag00");
    // Greys the whole head while the plus mark keeps its colours. The following fill omits the
    // flag and must undo the grey, since cells are filled repeatedly.
    fillHeroHead(env(), cell, HeadParams{.gid = kHero5, .isGray = true});
    EXPECT_TRUE(frame->isGrey());
    EXPECT_FALSE(plus->isGrey());
    fillHeroHead(env(), cell, HeadParams{.gid = kHero5});
    EXPECT_FALSE(frame->isGrey());
    EXPECT_FALSE(plus->isGrey());
    // This flag greys the portrait alone, and the frame around it stays coloured.
    fillHeroHead(env(), cell, HeadParams{.gid = kHero5, .isGray_heroAvatar = true});
    EXPECT_TRUE(cell->findChildByName("nodeCardImg")->isGrey());
    EXPECT_FALSE(frame->isGrey());
}

TEST_F(Cells, ListHeadLockSelectionAndBorrowedMarker) {
    eng::Node* cell = w.cell("headBag02", "pnlHeadBag02");
    // The first three fields are the arguments of the call, the last three the expected visibility
    // of the lock, the tip and the shade.
    struct LockCase {
        bool locked, maxStar, maxStarBg;
        bool lock, tip, shade;
    };
    // In these rows the lock follows locked, the tip needs maxStar without locked, and the shade
    // needs either locked or both maxStar and maxStarBg. The last row shows that maxStarBg without
    // maxStar changes nothing.
    for (const LockCase& c : std::vector<LockCase>{{true, true, true, true, false, true},
                                                   {false, true, false, false, true, false},
                                                   {false, true, true, false, true, true},
                                                   {false, false, true, false, false, false}}) {
        setListHeroHeadLocked(env(), cell, c.locked, c.maxStar, c.maxStarBg);
        // The flags are streamed without separators, so a failure in the second row prints 010.
        EXPECT_EQ(shown(cell, "imgLock02_A"), c.lock) << c.locked << c.maxStar << c.maxStarBg;
        EXPECT_EQ(shown(cell, "lblTips02_A"), c.tip) << c.locked << c.maxStar << c.maxStarBg;
        EXPECT_EQ(shown(cell, "nodeShadow02_A"), c.shade) << c.locked << c.maxStar << c.maxStarBg;
    }
    // The test adds no record for this number; being above MercenaryHeroMinSeqno is enough for the
    // borrowed marker. Selecting the head also dims the inner panel to 178 of 255.
    fillListHeroHead(env(), cell, HeadParams{.seqno = MercenaryHeroMinSeqno + 1, .isSelected = true});
    EXPECT_TRUE(shown(cell, "imgBattle_A"));
    EXPECT_TRUE(shown(cell, "nodeCheckOn"));
    EXPECT_EQ(cell->findChildByName("pnlHeadBag02_A")->getOpacity(), 178);
    addHero(w.data, 3, kHero5, 10);
    // An ordinary held number on the same cell must remove the marker and the check, and bring the
    // panel back to full opacity.
    fillListHeroHead(env(), cell, HeadParams{.seqno = 3});
    EXPECT_FALSE(shown(cell, "imgBattle_A"));
    EXPECT_FALSE(shown(cell, "nodeCheckOn"));
    EXPECT_EQ(cell->findChildByName("pnlHeadBag02_A")->getOpacity(), 255);
}

TEST_F(Cells, PlayerArenaAndWishHeads) {
    eng::Node* player = w.cell("headBag03", "pnl01_a1");
    fillPlayerHead(env(), player, PlayerHeadParams{.picType = 4});
    EXPECT_EQ(picOf(player, "imgHead_a1"), kHeads + "329054.png");  // avatar 1: the code 1 line's head
    EXPECT_FALSE(shown(player, "lvBarBg"));
    EXPECT_EQ(textOf(player, "lblLevel_a1"), "");
    // A picType of -1 asks for no portrait and gets the black head, while the level and the
    // selection are still applied.
    fillPlayerHead(env(), player, PlayerHeadParams{.numLevel = 9, .picType = -1, .isSelected = true});
    EXPECT_EQ(picOf(player, "imgHead_a1"), getResPathInfo("BlackHead")->path);
    EXPECT_EQ(textOf(player, "lblLevel_a1"), "Lv.9");
    EXPECT_TRUE(shown(player, "nodeCheckOn"));

    // An arena head on a hand-made cell with the children the filler uses.
    auto arena = eng::Widget::create(w.ui);
    // The filler finds its children by name, so each needs its name set before the fill. These
    // four are Text nodes because the filler writes strings to them; the pictures and panels below
    // are image views.
    for (const char* name : {"lblArenaRank_a3", "lblPlayerName_a3", "lblUnionName_a3", "lblPlayerLevel_a3"}) {
        auto t = eng::Text::create("", "", 20);
        t->setName(name);
        arena->addChild(t);
    }
    for (const char* name : {"imgPlayerHead_a3", "imgHeadFrame_a3", "pnlPlayerLevel_a3", "btnVideo_a3"}) {
        auto i = eng::ImageView::create(w.ui);
        i->setName(name);
        arena->addChild(i);
    }
    // With default parameters the whole head counts as empty, so its rank, portrait, name, frame,
    // video button and level panel are all expected to be hidden.
    fillArenaPlayerHead(env(), arena.get(), ArenaHeadParams{});
    for (const char* name : {"lblArenaRank_a3", "imgPlayerHead_a3", "lblPlayerName_a3", "imgHeadFrame_a3",
                             "btnVideo_a3", "pnlPlayerLevel_a3"})
        EXPECT_FALSE(shown(arena.get(), name)) << name;
    // The name carries markup on purpose: it has to reach the label as plain characters. No level
    // is passed and "Lv.1" is expected, and head frame 4 leaves the frame hidden.
    fillArenaPlayerHead(env(), arena.get(),
                        ArenaHeadParams{.numAvatarId = 1, .strUserName = "<b>Ann</b>", .numHeadFrameId = 4});
    EXPECT_EQ(textOf(arena.get(), "lblPlayerName_a3"), "<b>Ann</b>");
    EXPECT_FALSE(shown(arena.get(), "imgHeadFrame_a3"));
    EXPECT_EQ(textOf(arena.get(), "lblPlayerLevel_a3"), "Lv.1");

    eng::Node* featured = w.cell("headBagttWish", "pnl01_e3");
    // The type that hides the tip runs first and the one that shows it second, on the same cell,
    // so the filler has to set the visibility both ways.
    fillWheelWishHead(env(), featured, WishHeadParams{.gid = kHero5, .mType = 2});
    EXPECT_FALSE(shown(featured, "lblTips_e3"));
    fillWheelWishHead(env(), featured, WishHeadParams{.gid = kHero5, .mType = 1});
    EXPECT_TRUE(shown(featured, "lblTips_e3"));
    EXPECT_EQ(picOf(featured, "nodeCardImg"), kHeads + "322503.png");
}

// ---- Star rows, skill cell, halo bar ----------------------------------------------------------------------

TEST_F(Cells, StarRowsPauseOnTheirFrames) {
    eng::Node* row = w.cell("heroStar", "");
    // For the rows that expect a hidden star row, the frame value is a filler that is never
    // compared.
    struct HeroCase {
        int64_t tier;
        bool visible;
        int frame;
    };
    // Tiers 12 to 16 use frames 1 to 5, so the frame is the tier minus 11: tier 16 pauses on frame
    // 5. The neighbours 11 and 17 check that the row is hidden on both sides of the range.
    for (const HeroCase& c :
         std::vector<HeroCase>{{11, false, -1}, {12, true, 1}, {16, true, 5}, {17, false, 5}}) {
        showHeroTierStars(env(), row, c.tier);
        EXPECT_EQ(row->isVisible(), c.visible) << c.tier;
        // A hidden row may keep the frame of an earlier fill, so its frame is checked only when it
        // is visible.
        if (c.visible) {
            EXPECT_EQ(frameOf(row), c.frame) << c.tier;
        }
    }

    eng::Node* equip = w.cell("equipStar2", "");
    // A level of 9 must stop on frame 6 and not run on to a frame of its own number.
    showEquipStars(env(), equip, 9);
    EXPECT_EQ(frameOf(equip), 6);

    struct MaxCase {
        int64_t level, max;
        int frame;
    };
    // The frames form one block per maximum, from 6 down to 0, each holding maximum plus one
    // frames. Maximum 6 takes 1 to 7 and maximum 5 takes 8 to 13, so 2 of 5 is 8 + 2 = 10, and 0
    // of 0 is frame 28. Out-of-range input is clamped: 3 of 8 counts as 3 of 6 on frame 4, and 7
    // of 5 as 5 of 5 on frame 13.
    for (const MaxCase& c :
         std::vector<MaxCase>{{0, 6, 1}, {6, 6, 7}, {2, 5, 10}, {0, 0, 28}, {3, 8, 4}, {7, 5, 13}}) {
        EXPECT_EQ(equipStarsOfMaxFrame(c.level, c.max), c.frame) << c.level << " of " << c.max;
    }
    eng::Node* block = w.cell("equipStar", "");
    // Checks what frame 10 really draws: two lit stars over five slots, so star3 and slot6 are the
    // first ones hidden.
    showEquipStarsOfMax(env(), block, 2, 5);
    EXPECT_EQ(frameOf(block), 10);
    EXPECT_TRUE(block->findChildByName("star2")->isVisible());
    EXPECT_FALSE(block->findChildByName("star3")->isVisible());
    EXPECT_TRUE(block->findChildByName("slot5")->isVisible());
    EXPECT_FALSE(block->findChildByName("slot6")->isVisible());

    eng::Node* task = w.cell("taskDispatchStar", "");
    // The value 9 is beyond what the row can show and ends on frame 5. The call is repeated to see
    // that the complaint is logged once and not at each fill.
    showStarRow(env(), task, "taskDispatchStar", 9, "dispatch");
    showStarRow(env(), task, "taskDispatchStar", 9, "dispatch");
    EXPECT_EQ(frameOf(task), 5);
    EXPECT_EQ(w.logged("taskDispatchStar"), 1);

    eng::Node* up = w.cell("upIcon", "");
    // Value 2 pauses the arrow on frame 1, whereas 4 has no arrow and hides the node.
    showUpgradeArrow(env(), up, 2);
    EXPECT_EQ(frameOf(up), 1);
    showUpgradeArrow(env(), up, 4);
    EXPECT_FALSE(up->isVisible());
}

TEST_F(Cells, SkillCell) {
    eng::Node* cell = w.cell("skillItem", "pnlSkillItem");
    // Asks for the name, the lock and the unlock level but not for the skill's own level, which is
    // why the level badge is expected to be hidden.
    fillSkillCell(
        env(), cell,
        SkillCellParams{.skillId = 7000111, .isShowName = true, .isShowLock = true, .numShowUnlockLevel = 2});
    EXPECT_EQ(picOf(cell, "imgSkillIcon_m"), "ui/image/special/hero/hero_skill/330003.jpg");
    EXPECT_TRUE(shown(cell, "imgSkillLock_m"));
    EXPECT_TRUE(shown(cell, "pnlUnlockLevel"));
    EXPECT_EQ(textOf(cell, "lblUnlockLevel"), "Lv.2");
    EXPECT_EQ(textOf(cell, "lblSkillName_m"), "text430001");
    EXPECT_FALSE(shown(cell, "imgSkillLevelBg_m"));
    // Without a row: the default icon and no name.
    fillSkillCell(env(), cell, SkillCellParams{.skillId = 123, .isShowName = true});
    EXPECT_EQ(picOf(cell, "imgSkillIcon_m"), "ui/image/special/hero/hero_skill/330001.jpg");
    EXPECT_EQ(textOf(cell, "lblSkillName_m"), "");
    // Skill 0 leaves the cell.
    fillSkillCell(env(), cell, SkillCellParams{.skillId = 0, .isShowName = false});
    EXPECT_TRUE(shown(cell, "lblSkillName_m"));
}

TEST_F(Cells, BloodSettingPicksTheSkillPicture) {
    auto image = eng::ImageView::create(w.ui);
    for (int64_t blood : {0, 1}) {
        setSkillIconPic(image.get(), 330026, blood);
        // Setting 0 selects the file with the b prefix and setting 1 the plain one, so the same
        // skill id leads to two pictures.
        const std::string want = blood ? "330026" : "b330026";
        EXPECT_EQ(image->getPicture().name, "ui/image/special/hero/hero_skill/" + want + ".jpg");
    }
}

TEST_F(Cells, HaloBar) {
    // An empty optional among the lights means that light is dark; otherwise the string is the
    // name of the animation it plays. Each row needs five entries, as the loop below reads them by
    // index.
    struct Case {
        std::optional<HaloLights> state;
        std::string bg;
        std::vector<std::optional<std::string>> lights;
    };
    const std::optional<std::string> off;
    // Values 1, 2 and 3 light animations 21, 22 and 23, and 4 shares 22 with 2. The background
    // does not follow the number of lights: two lights of value 1 give "2", while a single 4 gives
    // "3". An absent state looks the same as all zeros.
    for (const Case& c : std::vector<Case>{{std::nullopt, "1", {off, off, off, off, off}},
                                           {HaloLights{0, 0, 0, 0, 0}, "1", {off, off, off, off, off}},
                                           {HaloLights{3, 3, 3, 1, 0}, "2", {"23", "23", "23", "21", off}},
                                           {HaloLights{3, 3, 3, 2, 2}, "3", {"23", "23", "23", "22", "22"}},
                                           {HaloLights{1, 1}, "2", {"21", "21", off, off, off}},
                                           {HaloLights{0, 4, 0, 0, 0}, "3", {off, "22", off, off, off}}}) {
        const HaloLook look = haloLook(c.state);
        EXPECT_EQ(look.background, c.bg);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(look.lights[i], c.lights[i]) << i;
    }
    eng::Node* bar = w.cell("haloBag", "nodeHalo");
    // Starts once from a dark bar and once from a fully lit one. The end state has to be the same,
    // so what the bar showed before must not leak into the result.
    for (const HaloLights& previous : {HaloLights{}, HaloLights{1, 1, 1, 1, 1}}) {
        fillHaloBar(env(), bar, previous, HaloLights{3, 3, 3, 1, 0});
        // The skeleton hangs below its slot under the name nodeSpine. The cast gives null if it
        // was never created, hence the assertion before the animation on track 0 is read.
        auto* bg =
            dynamic_cast<eng::SkeletonNode*>(bar->findChildByName("spBg")->getChildByName("nodeSpine"));
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(*bg->getCurrentAnimation(0), "2");
        auto* light4 =
            dynamic_cast<eng::SkeletonNode*>(bar->findChildByName("sp4")->getChildByName("nodeSpine"));
        ASSERT_NE(light4, nullptr);
        EXPECT_EQ(*light4->getCurrentAnimation(0), "21");
        // In the second pass the fifth light was lit in the previous state, so its skeleton has to
        // be hidden and not just left playing.
        EXPECT_FALSE(bar->findChildByName("sp5")->getChildByName("nodeSpine")->isVisible());
    }
}

// ---- Item cells -------------------------------------------------------------------------------------------

TEST_F(Cells, ItemCounts) {
    eng::Node* cell = w.cell("bagItem", "nodeBagBg");
    // Category 2 writes the full number with separators, while the item of category 1 below
    // shortens the same number. 1234567 becomes 1234K, cut and not rounded, since rounding would
    // give 1235K.
    fillItemCell(env(), cell, ItemParams{.cat = 2, .showNum = 1234567, .isShowNum = true});
    EXPECT_EQ(textOf(cell, "nodeNum"), "1,234,567");
    EXPECT_EQ(picOf(cell, "nodePropImg"), getResPathInfo("DiamondIcon")->path);
    fillItemCell(env(), cell, ItemParams{.cat = 1, .itemId = 1002, .showNum = 1234567, .isShowNum = true});
    EXPECT_EQ(textOf(cell, "nodeNum"), "1234K");
    EXPECT_EQ(picOf(cell, "imgQualityFrame"), kElse + "349007.png");
    // The flag asks for a number but none is supplied, so the label is hidden instead of showing a
    // zero or the previous text.
    fillItemCell(env(), cell, ItemParams{.cat = 1, .itemId = 1002, .isShowNum = true});
    EXPECT_FALSE(shown(cell, "nodeNum"));
    struct Unload {
        int64_t total, selected;
        std::string text;
    };
    // With the unload button the text is selected over total, and the selection is capped by the
    // total: 30 of 12 reads "12/12". A total of 0 hides the text but keeps the button.
    for (const Unload& u : std::vector<Unload>{{12, 30, "12/12"}, {12, 3, "3/12"}, {0, 3, ""}}) {
        fillItemCell(env(), cell,
                     ItemParams{.cat = 1,
                                .itemId = 1002,
                                .showNum = u.total,
                                .isShowNum = true,
                                .isShowUnloadBtn = true,
                                .selectNum = u.selected});
        EXPECT_EQ(shown(cell, "nodeNum"), !u.text.empty());
        if (!u.text.empty()) {
            EXPECT_EQ(textOf(cell, "nodeNum"), u.text);
        }
        EXPECT_TRUE(shown(cell, "Button_2"));
    }
    // The category and the count come from the gift here, with cat and showNum left unset. The
    // button shown by the loop above must be gone again.
    fillItemCell(
        env(), cell,
        ItemParams{.gift = Gift{.category = 2, .id = 0, .count = 500, .extra = {}}, .isShowNum = true});
    EXPECT_EQ(textOf(cell, "nodeNum"), "500");
    EXPECT_FALSE(shown(cell, "Button_2"));
}

TEST_F(Cells, ItemIconsByCategory) {
    eng::Node* cell = w.cell("bagItem", "nodeBagBg");
    // An equipGid of 0 means an empty equipment slot, whose shadow picture depends on the type: 4
    // gives EqOff3, and type 3 below gives PropShadow. The star nodes must be hidden as there is
    // no piece.
    fillItemCell(env(), cell, ItemParams{.cat = 8, .equipGid = 0, .equipType = 4});
    EXPECT_EQ(picOf(cell, "nodePropImg"), getResPathInfo("EqOff3")->path);
    EXPECT_EQ(picOf(cell, "imgQualityFrame"), getResPathInfo("Bag01Off")->path);
    EXPECT_FALSE(shown(cell, "nodeEquipStar"));
    EXPECT_FALSE(shown(cell, "nodeStarBox"));
    fillItemCell(env(), cell, ItemParams{.cat = 8, .equipGid = 0, .equipType = 3});
    EXPECT_EQ(picOf(cell, "nodePropImg"), getResPathInfo("PropShadow")->path);
    for (int64_t cat : {21, 100}) {
        fillItemCell(env(), cell, ItemParams{.cat = cat});
        EXPECT_EQ(picOf(cell, "imgQualityFrame"), kElse + "349007.png") << cat;
    }
    // Reads the picture left by the last pass of the loop, category 100. The fill for category 77
    // is expected to show the same picture, but in the 349001 frame.
    EXPECT_EQ(picOf(cell, "nodePropImg"), "ui/image/special/ui_game/310305.png");
    fillItemCell(env(), cell, ItemParams{.cat = 77});
    EXPECT_EQ(picOf(cell, "nodePropImg"), "ui/image/special/ui_game/310305.png");
    EXPECT_EQ(picOf(cell, "imgQualityFrame"), kElse + "349001.png");
    EXPECT_FALSE(shown(cell, "nodeJobIc"));
    // An item without a row: the fallback icon in the plainest frame.
    fillItemCell(env(), cell, ItemParams{.cat = 1, .itemId = 99999});
    EXPECT_EQ(picOf(cell, "nodePropImg"), "ui/image/special/ui_property/320000.png");
    EXPECT_EQ(picOf(cell, "imgQualityFrame"), kElse + "349001.png");
    // A piece by its number, and a number the store does not hold.
    Value piece = Value::newTable();
    piece.set("gid", 2121101);
    piece.set("level", 3);
    w.data.set("my_equip", 55, piece);
    // The cell has only the number of the piece, so the icon must come from the gid of the stored
    // record and the star frame from its level, 3.
    fillItemCell(env(), cell, ItemParams{.cat = 8, .equipUUID = 55});
    EXPECT_EQ(picOf(cell, "nodePropImg"), "ui/image/special/ui_property/201201.png");
    EXPECT_TRUE(shown(cell, "nodeEquipStar"));
    EXPECT_EQ(frameOf(cell->findChildByName("nodeEquipStar")), 3);
    // Nothing is stored under 56, so the slot falls back to an empty one and the stars of piece 55
    // are hidden.
    fillItemCell(env(), cell, ItemParams{.cat = 8, .equipUUID = 56});
    EXPECT_EQ(picOf(cell, "nodePropImg"), getResPathInfo("EqOff1")->path);
    EXPECT_FALSE(shown(cell, "nodeEquipStar"));
    // Categories 11 to 13 show the gift check's icon, or keep theirs without one.
    struct GiftIcons final : NoAnswers {
        using NoAnswers::NoAnswers;
        std::optional<GiftIcon> checkGiftIcon(Gift& g) const override {
            // Answers for category 12 alone, so that 11 can stand for a gift without an icon.
            if (g.category == 12) return GiftIcon{.icon = "ui/image/special/ui_property/341002.png"};
            return std::nullopt;
        }
    };
    w.env->answers = std::make_shared<GiftIcons>(w.data);
    fillItemCell(env(), cell, ItemParams{.cat = 12});
    EXPECT_EQ(picOf(cell, "nodePropImg"), "ui/image/special/ui_property/341002.png");
    // Has to come after the fill for category 12: finding that picture still in place is what
    // shows that a missing icon leaves the cell's own alone.
    fillItemCell(env(), cell, ItemParams{.cat = 11});
    EXPECT_EQ(picOf(cell, "nodePropImg"), "ui/image/special/ui_property/341002.png");
    fillItemCell(env(), cell, std::nullopt);
    EXPECT_EQ(picOf(cell, "nodePropImg"), getAlpha());
}

TEST_F(Cells, EquipmentCellPlusMarkAndOverlays) {
    eng::Node* base = w.cell("bagItemBase", "nodeBagBg");
    // The two pieces differ in whether they have a type icon. The one with an icon goes first, so
    // the second fill also has to hide it.
    fillEquipCell(env(), base, EquipCellParams{.equipId = 2121101});
    EXPECT_TRUE(shown(base, "nodeTypeIc"));
    // The type icon is loaded from a path without the leading "ui/", so kElse cannot be used for
    // it.
    EXPECT_EQ(picOf(base, "nodeTypeIc"), "image/special/ui_else/349011a.png");
    EXPECT_EQ(picOf(base, "imgQualityFrame"), kElse + "349011.png");
    fillEquipCell(env(), base, EquipCellParams{.equipId = 2111101});
    EXPECT_FALSE(shown(base, "nodeTypeIc"));
    EXPECT_FALSE(shown(base, "imgForceIcon_head"));

    eng::Node* track = w.cell("bagCkOn", "pnl01");
    fillCheckableItemCell(env(), track, ItemParams{.cat = 2, .isSelected = true});
    EXPECT_TRUE(shown(track, "effect"));
    // Leaving isSelected out must switch the effect off again, not merely fail to start it.
    fillCheckableItemCell(env(), track, ItemParams{.cat = 2});
    EXPECT_FALSE(shown(track, "effect"));
}

// ---- Cards
// --------------------------------------------------------------------------------------------------

TEST_F(Cells, HeroCards) {
    addHero(w.data, 4, kHero5, 60);
    eng::Node* card = w.cell("card", "pnl01");
    // The card follows the same precedence as the head cells: the given 30 wins over the held 60,
    // and a gid alone shows the maximum level.
    fillHeroCard(env(), card, CardParams{.seqno = 4, .numLevel = 30});
    EXPECT_EQ(textOf(card, "lblLevel_card"), "Lv.30");
    fillHeroCard(env(), card, CardParams{.gid = kHero5});
    EXPECT_EQ(textOf(card, "lblLevel_card"), "Lv.122");
    EXPECT_EQ(picOf(card, "imgHeroHalf_card"), "image/special/hero/hero_half/322503.png");
    EXPECT_EQ(picOf(card, "imgCardFrame_card"), kFrames + "maxk05.png");

    eng::Node* place = w.cell("card3", "nodeTeam1");
    // The team card writes the bare number, without the "Lv." of the other cards.
    fillTeamCard(env(), place, CardParams{.gid = kHero5, .numLevel = 120});
    EXPECT_EQ(textOf(place, "level"), "120");

    eng::Node* gallery = w.cell("card2", "pnl01_card2");
    struct Elite final : NoAnswers {
        using NoAnswers::NoAnswers;
        HeroQualityText heroQuality(int64_t) const override { return {.name = "Elite", .color = {1, 2, 3}}; }
    };
    // The quality name comes from the answers, so they are replaced before the card is filled.
    w.env->answers = std::make_shared<Elite>(w.data);
    // A hero that is not unlocked gets the tip and a grey picture, yet its quality name is still
    // written.
    fillGalleryCard(env(), gallery, GalleryCardParams{.gid = 1000100, .isUnlock = false});
    EXPECT_TRUE(shown(gallery, "imgTipsBg_card2"));
    EXPECT_TRUE(gallery->findChildByName("imgHeroPokedex_card2")->isGrey());
    EXPECT_EQ(textOf(gallery, "lblQuality_card2"), "Elite");
    EXPECT_FALSE(shown(gallery, "imgRedPoint"));

    eng::Node* summon = w.cell("summonCard", "pnlSmCard");
    // Recruit type 2 selects its own backing, 320080; the next fill leaves the type out and must
    // return to 320079.
    fillSummonCard(env(), summon, SummonCardParams{.gid = kHero5, .recruitType = 2});
    EXPECT_EQ(picOf(summon, "pnl2"), "image/special/hero/hero_other/320080.png");
    fillSummonCard(env(), summon, SummonCardParams{.gid = kHero5});
    EXPECT_EQ(picOf(summon, "pnl2"), "image/special/hero/hero_other/320079.png");
}

// ---- Setters and labels
// -------------------------------------------------------------------------------------

TEST_F(Cells, SettersKeepOrFallBack) {
    auto image = eng::ImageView::create(w.ui);
    // A picture name that no setter would choose, so finding it later proves the setter left the
    // widget alone.
    image->loadTexture("keep.png");
    // An unknown piece of equipment keeps the present picture, whereas an unknown item or union
    // flag is replaced by a fixed fallback.
    setEquipIconPic(image.get(), 987654);
    EXPECT_EQ(image->getPicture().name, "keep.png");
    setItemIconPic(image.get(), 987654);
    EXPECT_EQ(image->getPicture().name, "ui/image/special/ui_property/320000.png");
    setUnionFlagPic(image.get(), 9999);
    EXPECT_EQ(image->getPicture().name, "ui/image/special/ui_badge/310151.png");
    // The fallbacks above replaced the marker picture, so it is loaded again before the next
    // setters are tested for leaving it.
    image->loadTexture("keep.png");
    setPlayerIconPic(w.world.cfg, image.get(), 0);
    setPlayerIconPic(w.world.cfg, image.get(), 1, 3);
    EXPECT_EQ(image->getPicture().name, "keep.png");
    // An id of -1 with type 2 explicitly draws the black head, unlike id 0 or type 3 above, which
    // change nothing.
    setPlayerIconPic(w.world.cfg, image.get(), -1, 2);
    EXPECT_EQ(image->getPicture().name, getResPathInfo("BlackHead")->path);
    setItemIconPic(nullptr, 1);  // no widget: nothing
}

TEST(UserLabels, NamesAndTags) {
    test::NoTextLang lang;
    TextLookup text(lang, "en");
    // Ids 0 to 9 are reserved for arena guards, so the stored name "Bob" is ignored for them. Id
    // 10 is the first whose own name is used.
    for (int64_t id = 0; id <= 10; ++id) {
        Value user = Value::newTable();
        user.set("user_id", id);
        user.set("name", "Bob");
        EXPECT_EQ(getGameUserInfo(text, user).name, id < 10 ? "竞技场守卫" : "Bob") << id;
    }
    // A missing record also reports id 0 but gets the new-player name, not the guard's, so absence
    // has to be checked before the id.
    const GameUserInfo none = getGameUserInfo(text, Value());
    EXPECT_EQ(none.user_id, 0);
    EXPECT_EQ(none.name, "新玩家");
    const GameAllyInfo ally = getGameAllyInfo(Value());
    EXPECT_EQ(ally.name, "--");
    EXPECT_EQ(ally.flag, "");
    // An empty short name becomes "--" even though a full name is available. Mode 1 returns the
    // tag bare and mode 2 puts it in brackets; without a mode the bracketed tag is followed by the
    // full name.
    EXPECT_EQ(getUnionNameByParams("", "Wolves", 2), "[--]");
    EXPECT_EQ(getUnionNameByParams("", "Wolves", 1), "--");
    EXPECT_EQ(getUnionNameByParams("WLF", "Wolves", 2), "[WLF]");
    EXPECT_EQ(getUnionNameByParams("WLF", "Wolves"), "[WLF]Wolves");
    EXPECT_EQ(getOtherUserName(text, ""), "新玩家");
    // The percent sign and the tag must come back unchanged, so a player's name is treated neither
    // as a format string nor as markup.
    EXPECT_EQ(getOtherUserName(text, "%s<b>"), "%s<b>");
}

}  // namespace
}  // namespace zq
