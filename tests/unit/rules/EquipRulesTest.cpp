// The equipment and item rules without any screen: quality words and colours, the spare and type lists,
// scores and the one-key proposal, the heroes a piece or material serves, strengthening, item lists and
// the wheels' daily dots.

#include <gtest/gtest.h>

#include "game/city/CityRedDots.h"
#include "game/rules/EquipRules.h"
#include "game/rules/UnionRules.h"
#include "unit/data/MemorySettings.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Each case builds its config tables and player records in memory, calls the rule functions and
// compares the returned lists, slots or flags. The Equip fixture loads the tables in its
// constructor. Tests then write heroes, pieces and items as JSON records and call w.index() before
// the first rule is asked. Later writes go straight to the store, and w.store.delAll() empties the
// player records between cases while the tables stay. Heroes point at pieces by seqno, and pieces
// point at their table row by gid, so those two numbers link everything the rules walk.
constexpr int64_t kWarriorClass = 1;
// Pieces carry this number in HeroTpye and heroes carry it in Type. A piece fits only when the two
// agree, so both tables must use the same constants.
constexpr int64_t kMage = 2;

// GoogleTest builds a new fixture for each TEST_F, so records, pushes and logs from one test never
// reach the next.
struct Equip : ::testing::Test {
    RuleWorld w;

    // Both weapons have base score 500, so most comparisons between them fall to quality or star.
    // Only a camp 2 hero sees a score gap: 12 then counts 600, which is 500 plus 200 thousandths
    // of 500.
    Equip() {
        // Weapons 11 (q7) and 12 (q17, camp 2 bonus), a body piece 21 of class mage, a head piece 31.
        w.rows("t_kd_cfg_equip",
               {{{"Id", 11},
                 {"Type", 1},
                 {"Quality", 7},
                 {"HeroTpye", kWarriorClass},
                 {"Score", 500},
                 {"MaxLev", 4}},
                {{"Id", 12},
                 {"Type", 1},
                 {"Quality", 17},
                 {"HeroTpye", kWarriorClass},
                 {"Score", 500},
                 {"ScoreAdd", 200},
                 {"Force", 2},
                 {"MaxLev", 6},
                 {"Next", 13},
                 {"NextCost", {{1, 1111, 2}}}},
                {{"Id", 21}, {"Type", 2}, {"Quality", 4}, {"HeroTpye", kMage}, {"Score", 100}},
                {{"Id", 31}, {"Type", 4}, {"Quality", 1}, {"HeroTpye", kWarriorClass}, {"Score", 10}}});
        // One row per quality and star, for the four qualities used by the pieces above. The Id
        // packs both: quality 17 at star 3 gives 300000 + 1700 + 3 + 1 = 301704. Level is the star
        // plus one, so star 0 still has a row.
        std::vector<nlohmann::json> levels;
        for (int64_t q : {1, 4, 7, 17})
            for (int64_t l = 0; l <= 6; ++l)
                levels.push_back(
                    {{"Id", 300000 + q * 100 + l + 1}, {"Quality", q}, {"Level", l + 1}, {"Star", l}});
        w.rowList("t_kd_cfg_equip_level", levels);
        // Heroes 100 and 200 share a class but not a camp, which isolates the camp bonus of piece
        // 12. Hero 300 is the only mage, so only piece 21 fits it.
        w.rows("t_kd_cfg_hero", {{{"Id", 100}, {"Type", kWarriorClass}, {"Force", 2}},
                                 {{"Id", 200}, {"Type", kWarriorClass}, {"Force", 1}},
                                 {{"Id", 300}, {"Type", kMage}, {"Force", 1}}});
        // Of these items only 1030 has a Param1, and it is the one that counts as strengthening
        // material below. 1001 shares its Type without being given points, and 1111 is the advance
        // cost of piece 12.
        w.rows("t_kd_cfg_props",
               {{{"Id", 1030}, {"Type", 2}, {"Param1", 100}, {"Order", 5}, {"BagType", 24}},
                {{"Id", 1001}, {"Type", 2}, {"Order", 490}, {"Quality", 3}},
                {{"Id", 1111}, {"Type", 4}, {"Order", 1}, {"Param4", {3, 5}}, {"Quality", 3}}});
        // The training base stays shut, so the equipment dots walk the own heroes.
        w.rows("t_kd_cfg_button_unlock",
               {{{"Button", num(FuncType::FuncType_HeroTrain)}, {"Unlock", 9999999}}});
    }
    // The seqno is both the record key and a field inside it, and the two must match. The level
    // written here is what the rules return as equipStar. The gid is not checked, so a test can
    // store a piece without a table row.
    void piece(int64_t seqno, int64_t gid, int64_t level = 0, int64_t point = 0) {
        w.set("my_equip", seqno,
              "{\"seqno\":" + std::to_string(seqno) + ",\"gid\":" + std::to_string(gid) +
                  ",\"level\":" + std::to_string(level) + ",\"point\":" + std::to_string(point) + "}");
    }
    // Each slot holds the seqno of a worn piece, with 0 for an empty slot. Nothing checks that the
    // piece exists, which the mage cases use by wearing 7 without a record for it.
    void hero(int64_t seqno, int64_t gid, std::array<int64_t, 4> slots = {}) {
        std::string json = "{\"seqno\":" + std::to_string(seqno) + ",\"gid\":" + std::to_string(gid);
        // Array index 0 becomes field equip_1, so slots {5, 0, 0, 0} put piece 5 in the first
        // slot.
        for (int i = 0; i < 4; ++i)
            json += ",\"equip_" + std::to_string(i + 1) + "\":" + std::to_string(slots[i]);
        w.set("my_hero", seqno, json + "}");
    }
    void item(int64_t gid, int64_t cur) {
        w.set("items", gid, "{\"gid\":" + std::to_string(gid) + ",\"cur\":" + std::to_string(cur) + "}");
    }
};

TEST(EquipQuality, WordsAndColoursOfEveryNumber) {
    struct Case {
        int64_t quality;
        std::string_view word;
        Rgb colour;
    };
    // The numbers straddle the places where a word or a colour changes, because the two do not
    // change together: 5 and 6 share a colour but not a word, while 6 and 7 share a word but not a
    // colour.
    const Case cases[] = {
        {0, "粗糙", {231, 220, 240}}, {1, "粗糙", {231, 220, 240}},  {2, "普通", {64, 188, 28}},
        {4, "稀有", {108, 127, 207}}, {5, "稀有+", {108, 127, 207}}, {6, "精英", {108, 127, 207}},
        {7, "精英", {150, 103, 188}}, {8, "精英+", {150, 103, 188}}, {11, "史诗", {212, 110, 6}},
        {12, "史诗+", {212, 110, 6}}, {16, "传说", {231, 70, 70}},   {17, "传说+", {231, 70, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(qualityWordKey(c.quality), c.word);
        EXPECT_EQ(getFontColorByQuality(c.quality), c.colour);
    }
    // 300000 + 17 * 100 + 3 + 1, the same formula the fixture uses for its level rows.
    EXPECT_EQ(getEquipLevelId(3, 17), 301704);
}

// Of eight pieces, 5 is worn and 8 has no row. The six left form five groups, because only 1 and 2
// are equal and carry no points.
TEST_F(Equip, SpareGroupsJoinOnlyPointlessTwinsAndSortByStarQualityPoint) {
    hero(1, 100, {5, 0, 0, 0});
    piece(1, 11);
    piece(2, 11);
    // Pieces 3 and 4 are identical too, but their points keep them apart, each with its own count
    // of 1.
    piece(3, 11, 0, 30);
    piece(4, 11, 0, 30);
    piece(5, 11);     // worn
    piece(6, 12, 2);  // higher star first
    piece(7, 21);     // other type
    piece(8, 999);    // no row: left out
    w.index();
    const auto all = getNotUsedEquipList(w.ctx);
    // This must stop the test when it fails, since the lines below index up to element 4.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].gid, 12);
    EXPECT_EQ(all[0].equipStar, 2);
    // Same star 0: quality 7 before quality 4, then the 30-point pieces before the pointless group.
    EXPECT_EQ(all[1].equipPoint, 30);
    EXPECT_EQ(all[1].cnt, 1);
    EXPECT_EQ(all[2].equipPoint, 30);
    // A joined group keeps all its seqnos in order, and equipUUID stands for the first of them.
    EXPECT_EQ(all[3].equipUUIDs, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(all[3].cnt, 2);
    EXPECT_EQ(all[3].equipUUID, 1);
    EXPECT_EQ(all[4].gid, 21);
    EXPECT_EQ(getNotUsedEquipList(w.ctx, 2).size(), 1u);
}

// Unlike the spare list, worn pieces take part here: worn piece 1 and spare piece 2 become one
// group of two that names hero 1 as wearer. Star 1 puts piece 3 first, and its wearer stays 0
// because nobody wears it.
TEST_F(Equip, TypeListGroupsWornWithSpareAndKeepsTheFirstWearer) {
    hero(1, 100, {1, 0, 0, 0});
    piece(1, 11);
    piece(2, 11);
    piece(3, 12, 1);
    w.index();
    const auto list = getAllEquipByType(w.ctx, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].gid, 12);
    EXPECT_EQ(list[0].equipStar, 1);
    EXPECT_EQ(list[0].belogHeroSeqno, 0);
    EXPECT_EQ(list[1].cnt, 2);
    EXPECT_EQ(list[1].belogHeroSeqno, 1);
    EXPECT_EQ(list[1].belogHeroGid, 100);
    EXPECT_TRUE(getAllEquipByType(w.ctx, 3).empty());
}

TEST_F(Equip, CampScoreAndOneKeyProposal) {
    w.index();
    EXPECT_DOUBLE_EQ(getEquipScoreByHeroForce(w.ctx, 12, 2), 600);
    EXPECT_DOUBLE_EQ(getEquipScoreByHeroForce(w.ctx, 12, 1), 500);
    // A gid without a table row scores 0 instead of failing.
    EXPECT_DOUBLE_EQ(getEquipScoreByHeroForce(w.ctx, 999, 2), 0);

    struct Case {
        const char* name;
        int64_t wornGid, wornLevel, spareGid, spareLevel;
        bool change;
    };
    // The hero is of camp 1, so both weapons count 500 and the tie-breaks decide. Quality comes
    // before star: a quality 7 piece at star 3 still loses to a quality 17 piece at star 0. An
    // equal star is no reason to change.
    const Case cases[] = {
        {"same score and quality, lower worn star", 11, 0, 11, 1, true},
        {"same score and quality, equal star", 11, 1, 11, 1, false},
        {"same score and quality, higher worn star", 11, 2, 11, 1, false},
        {"higher quality at the same score", 11, 3, 12, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.store.delAll();
        hero(1, 200, {10, 0, 0, 0});  // camp 1: no bonus for 12
        piece(10, c.wornGid, c.wornLevel);
        piece(11, c.spareGid, c.spareLevel);
        const AutoEquip a = getIsCanAutoEquip(w.ctx, 1);
        EXPECT_EQ(a.can, c.change);
        // The slots describe the whole outfit after the proposal, not just the changes, so a
        // refused change still shows the worn piece 10.
        EXPECT_EQ(a.slots[0], c.change ? 11 : 10);
    }

    w.store.delAll();
    hero(1, 300, {0, 0, 7, 0});  // a mage: no weapon fits
    piece(11, 11);
    piece(12, 21);
    const AutoEquip mage = getIsCanAutoEquip(w.ctx, 1);
    EXPECT_TRUE(mage.can);
    // Piece 12 has Type 2 and lands in the second slot. The weapon is left out for its class, and
    // the 7 already worn is carried over untouched.
    EXPECT_EQ(mage.slots, (std::array<int64_t, 4>{0, 12, 7, 0}));
    // A proposal entry pairs the slot number, counted from 1, with the seqno to put on.
    EXPECT_EQ(mage.proposal, (std::vector<std::pair<int, int64_t>>{{2, 12}}));
    w.store.delAll();
    hero(1, 300, {0, 0, 7, 0});
    piece(11, 11);
    const AutoEquip none = getIsCanAutoEquip(w.ctx, 1);
    EXPECT_FALSE(none.can);
    EXPECT_EQ(none.slots, (std::array<int64_t, 4>{0, 0, 7, 0}));
    EXPECT_FALSE(getIsCanAutoEquip(w.ctx, 42).can);
    EXPECT_TRUE(isExistEquip_hero(w.ctx, 1));
}

// The hero list asks the spare pieces once for all its heroes: every answer must be the one-hero walk's.
TEST_F(Equip, SpareViewAnswersEveryHeroAsTheOneHeroWalk) {
    struct Piece {
        int64_t seqno, gid, level;
    };
    struct Case {
        const char* name;
        std::array<int64_t, 4> warrior1, warrior2, mage;  // heroes 1 (gid 200), 2 (gid 100), 3 (gid 300)
        std::vector<Piece> pieces;
        std::vector<int64_t> dotted;
    };
    // In the first case hero 2 keeps weapon 12, worth 600 in its camp against 500, while hero 1
    // has an empty slot to fill. In the second, both warriors gain and the mage finds nothing of
    // its class. In the third, every piece sits in some slot, so no hero has a dot.
    const Case cases[] = {
        {"the worn piece beats the spare",
         {0, 0, 0, 0},
         {12, 0, 0, 0},
         {0, 0, 0, 0},
         {{12, 12, 0}, {13, 11, 0}},
         {1}},
        {"a spare better than the worn one",
         {10, 0, 0, 0},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {{10, 11, 0}, {11, 12, 0}, {14, 11, 2}, {15, 11, 1}, {16, 31, 0}},
         {1, 2}},
        {"none spare",
         {10, 0, 16, 0},
         {12, 0, 0, 0},
         {0, 17, 0, 0},
         {{10, 11, 0}, {12, 12, 0}, {16, 31, 0}, {17, 21, 0}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.store.delAll();
        hero(1, 200, c.warrior1);
        hero(2, 100, c.warrior2);
        hero(3, 300, c.mage);
        for (const Piece& p : c.pieces) piece(p.seqno, p.gid, p.level);
        w.index();
        const SpareEquipView view(w.ctx);
        // 42 is no hero, and the view must refuse it just as the walk does.
        for (int64_t seqno : {1, 2, 3, 42}) {
            SCOPED_TRACE(seqno);
            const AutoEquip walked = getIsCanAutoEquip(w.ctx, seqno);
            const AutoEquip viewed = view.autoEquip(seqno);
            EXPECT_EQ(viewed.can, walked.can);
            EXPECT_EQ(viewed.slots, walked.slots);
            EXPECT_EQ(viewed.proposal, walked.proposal);
        }
        EXPECT_EQ(CityRedDots(w.ctx, {}).heroListHeroesWithDot({1, 2, 3, 42}), c.dotted);
    }
}

// The list and the view are kept between calls, so each kind of write must make them fresh: a
// single field, a removed record, a replaced table and a full clear.
TEST_F(Equip, TheKeptSpareListAndViewFollowEveryWriteToHeroesAndPieces) {
    hero(1, 100);
    piece(1, 11);
    piece(2, 12);
    w.index();
    // Asks the rule again on each call, so a stale kept list would show up here. Only the first
    // seqno of each group is returned.
    const auto seqnos = [this] {
        std::vector<int64_t> out;
        for (const SpareEquipGroup& g : getNotUsedEquipList(w.ctx)) out.push_back(g.equipUUID);
        return out;
    };
    EXPECT_EQ(seqnos(), (std::vector<int64_t>{2, 1}));
    const auto before = spareEquipView(w.ctx);
    EXPECT_TRUE(before->autoEquip(1).can);
    EXPECT_EQ(spareEquipView(w.ctx), before) << "asked again without a write: the same view";

    // Writes one field deep inside the hero record instead of replacing the record, so the kept
    // list has to notice nested writes too.
    w.store.setOneValue("my_hero", {KeyRef(1), KeyRef("equip_1")}, Value(2));
    EXPECT_EQ(seqnos(), (std::vector<int64_t>{1})) << "a piece put on is no longer spare";
    EXPECT_FALSE(spareEquipView(w.ctx)->autoEquip(1).can) << "the worn piece beats the spare one";

    // Writing nil removes piece 1. Piece 2 is worn, so nothing spare is left.
    w.store.setType("my_equip", 1, Value(), true);
    EXPECT_TRUE(seqnos().empty());
    piece(3, 11, 2);
    EXPECT_EQ(seqnos(), (std::vector<int64_t>{3}));
    w.store.setDataByField("my_equip", Value::newTable());
    EXPECT_TRUE(seqnos().empty());
    // The new piece is cleared before the list is asked again, so two writes in a row must still
    // end in an empty list.
    piece(4, 11);
    w.store.delAll();
    EXPECT_TRUE(seqnos().empty());
    EXPECT_EQ(getNotUsedEquipList(w.ctx, 1).size(), 0u);
}

TEST_F(Equip, StrengthenNeedsRoomAndAnyMaterial) {
    hero(1, 100, {1, 2, 0, 0});
    // Piece 1 has no room left, so it is refused although a point item is held, while piece 2
    // stands at star 1 of 6.
    piece(1, 11, 4);  // at MaxLev 4
    piece(2, 12, 1);
    w.index();
    item(1030, 1);
    EXPECT_FALSE(isCanStrengthen_equip(w.ctx, 1));
    EXPECT_TRUE(isCanStrengthen_equip(w.ctx, 2)) << "one point item is enough";
    w.store.delAll();
    hero(1, 100, {2, 0, 0, 0});
    piece(2, 12, 1);
    item(1111, 3);  // not a point item
    EXPECT_FALSE(isCanStrengthen_equip(w.ctx, 2));
    // A head piece feeds a weapon, so material need not share the type of the piece being
    // strengthened.
    piece(3, 31);
    EXPECT_TRUE(isCanStrengthen_equip(w.ctx, 2)) << "a spare piece is material";
    EXPECT_FALSE(isCanStrengthen_equip(w.ctx, 99));
}

TEST_F(Equip, HeroesAPieceOrAnAdvanceMaterialServes) {
    hero(1, 100, {0, 0, 0, 0});  // empty weapon slot
    hero(2, 200, {5, 0, 0, 0});  // wears quality 7
    hero(3, 100, {6, 0, 0, 0});  // wears quality 17 with the 1111 advance
    hero(4, 300, {0, 0, 0, 0});  // a mage
    piece(5, 11);
    piece(6, 12);
    w.index();
    // Sorts a copy, because the order of the returned heroes is not part of what is tested.
    auto sorted = [](std::vector<int64_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(getIsForHero(w.ctx, 11)), (std::vector<int64_t>{1})) << "same quality is no gain";
    // Hero 1 has an empty weapon slot and hero 2 rises from quality 7 to 17. Hero 3 already wears
    // 17, and the mage's class does not fit.
    EXPECT_EQ(sorted(getIsForHero(w.ctx, 12)), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(sorted(getIsForHero(w.ctx, 31)), (std::vector<int64_t>{1, 2, 3}))
        << "quality 1 fills empty slots";
    EXPECT_TRUE(getIsForHero(w.ctx, 999).empty());
    // Hero 3 is named although no 1111 is held: wearing a piece whose NextCost lists the item is
    // enough.
    EXPECT_EQ(isShowItemRedForEquip(w.ctx, 1111), (std::vector<int64_t>{3}));
    EXPECT_TRUE(isShowItemRedForEquip(w.ctx, 1030).empty());
}

TEST_F(Equip, ItemListsSortByOrder) {
    w.index();
    item(1111, 2);
    item(1030, 4);
    item(1001, 9);
    item(777, 1);  // no props row
    // An entry reads gid, held count, Order. The smaller Order comes first, so 5 precedes 490
    // whatever the counts are.
    EXPECT_EQ(getItemListByItemType(w.ctx, {2}), (std::vector<ItemEntry>{{1030, 4, 5}, {1001, 9, 490}}));
    EXPECT_EQ(getItemListByItemType(w.ctx).size(), 3u);
    // Item 1111 matches both asked types through its Param4 but is listed once.
    EXPECT_EQ(getItemListByShopBuyType(w.ctx, {5, 3}), (std::vector<ItemEntry>{{1111, 2, 1}}));
    EXPECT_EQ(getItemListByQuality(w.ctx, getItemListByItemType(w.ctx), 3).size(), 2u);
    EXPECT_EQ(getItemListByBagType(w.ctx, 24), (std::vector<ItemEntry>{{1030, 4, 5}}));
    // A missing argument gives false and leaves a log line, which the next check looks for.
    EXPECT_FALSE(isHaveEquip(w.ctx, std::nullopt));
    EXPECT_TRUE(w.logged("isHaveEquip"));
}

TEST(BagFragments, ComposableWhenTheHeldCountCoversOneRecipe) {
    RuleWorld w;
    w.rows("t_kd_cfg_props", {{{"Id", 5001}, {"BagType", 21}, {"Param3", 10}},
                              {{"Id", 5002}, {"BagType", 24}, {"Param3", 10}},
                              {{"Id", 5003}, {"BagType", 21}, {"Param3", 0}}});
    w.index();
    struct Case {
        int64_t id, cur;
        bool can;
    };
    // Item 5001 needs 10 pieces, so 9 is refused while 10 and 25 pass. 5002 has the wrong BagType,
    // 5003 a recipe size of 0, and 777 no row; a count of 50 helps none of them.
    const Case cases[] = {{5001, 9, false},  {5001, 10, true},  {5001, 25, true},
                          {5002, 50, false}, {5003, 50, false}, {777, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " x" + std::to_string(c.cur));
        w.store.delAll();
        w.set("items", c.id, "{\"gid\":" + std::to_string(c.id) + ",\"cur\":" + std::to_string(c.cur) + "}");
        EXPECT_EQ(isComposeHeroInBag(w.ctx, c.id), c.can);
        // Without an id the whole bag is searched. The store holds just this one item, so both
        // answers must agree.
        EXPECT_EQ(isComposeHeroInBag(w.ctx), c.can);
    }
}

TEST_F(Equip, WheelDotsFollowTheServerDay) {
    w.index();
    test::MemorySettings settings;
    WheelDotFlags flags;
    // Shut: no dot.
    EXPECT_FALSE(getTurnTableNormalShowRed(w.ctx, settings, flags));
    w.set("block", "clr_node", "1010981");
    w.set("block", "cur_node", "1020131");
    // Effect 9769 opens the normal wheel and 9770 the advanced one, each needing its own record.
    w.set("userPlus", 9769, R"({"id":9769,"val":1})");
    w.set("userPlus", 9770, R"({"id":9770,"val":1})");
    EXPECT_FALSE(getTurnTableNormalShowRed(w.ctx, settings, flags)) << "no new-day push yet";
    // Without the push nothing is decided, and the flag stays unset instead of being stored as
    // false.
    EXPECT_FALSE(flags.isShowTurnTableNormal.has_value());
    w.push.NtfNewDay = Value::record({{"today_ends", Value(int64_t(5000))}});
    EXPECT_TRUE(getTurnTableNormalShowRed(w.ctx, settings, flags));
    EXPECT_TRUE(getTurnTableHeighShowRed(w.ctx, settings, flags));
    // The stored text equals today_ends, which marks the normal wheel as seen for this day. The
    // other wheel keeps its dot because only this key was written.
    settings.setStringForKey("TurnTableNormal", "5000");
    EXPECT_FALSE(getTurnTableNormalShowRed(w.ctx, settings, flags));
    EXPECT_TRUE(getTurnTableHeighShowRed(w.ctx, settings, flags));
    // 91400 is 5000 plus the 86400 seconds of a day, so the stored 5000 no longer matches.
    w.push.NtfNewDay = Value::record({{"today_ends", Value(int64_t(91400))}});
    EXPECT_TRUE(getTurnTableNormalShowRed(w.ctx, settings, flags)) << "the dot returns on a new day";
}

}  // namespace
}  // namespace zq
