// The strengthening, bag and quantity-chooser rules without their screens: the level preview of a choice
// over the shipped level costs, the one-key fill, the material order, the bag's lists and rows, the
// tutorial's gold cell, and the chooser's counts and clamping.

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "game/core/Formats.h"
#include "game/equip/BagRules.h"
#include "game/equip/StrengthenRules.h"
#include "game/tutorial/GuideTargets.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Fixture shared by the strengthening and bag tests. Its constructor writes the config tables into
// a RuleWorld, and gtest builds a new fixture object for every test, so pieces and items stored by
// one test cannot change the counts of another.
struct Strengthen : ::testing::Test {
    RuleWorld w;

    Strengthen() {
        // 41 and 42 are a quality 4 pair, 71 and 72 a quality 7 pair, each differing in Type. 91
        // has quality 9, which gets no row in the level table below; the missing-row test depends
        // on that gap.
        w.rows("t_kd_cfg_equip", {{{"Id", 41}, {"Type", 1}, {"Quality", 4}, {"MaxLev", 3}, {"HeroTpye", 1}},
                                  {{"Id", 71}, {"Type", 1}, {"Quality", 7}, {"MaxLev", 4}, {"HeroTpye", 1}},
                                  {{"Id", 72}, {"Type", 2}, {"Quality", 7}, {"MaxLev", 4}, {"HeroTpye", 1}},
                                  {{"Id", 42}, {"Type", 2}, {"Quality", 4}, {"MaxLev", 3}, {"HeroTpye", 1}},
                                  {{"Id", 91}, {"Type", 1}, {"Quality", 9}, {"MaxLev", 2}, {"HeroTpye", 1}}});
        // The shipped costs and yields of qualities 4 and 7.
        std::vector<nlohmann::json> levels;
        // Each inner pair is {Cost, Recycle} and its position is the level it belongs to. Cost is
        // what leaving that level takes: quality 7 at level 1 needs 1000 points to reach level 2.
        // Recycle is what a spare piece at that level yields, 160 for quality 4 at level 1. The
        // last row costs 0 because no level follows it.
        const std::vector<std::pair<int64_t, std::vector<std::pair<int64_t, int64_t>>>> shipped = {
            {4, {{60, 100}, {120, 160}, {180, 280}, {0, 460}}},
            {7, {{500, 500}, {1000, 1000}, {1500, 2000}, {1800, 3500}, {0, 5300}}}};
        // Star is the zero-based level and Level is one more, so quality 7 at level 0 becomes Id
        // 300701 with Level 1 and Star 0.
        for (const auto& [q, rows] : shipped)
            for (size_t l = 0; l < rows.size(); ++l)
                levels.push_back({{"Id", 300000 + q * 100 + static_cast<int64_t>(l) + 1},
                                  {"Quality", q},
                                  {"Level", l + 1},
                                  {"Star", l},
                                  {"Cost", rows[l].first},
                                  {"Recycle", rows[l].second}});
        w.rowList("t_kd_cfg_equip_level", levels);
        // For the strengthening items Param1 is the number of points one unit gives: 10 for 1029
        // and 100 for 1030. Order decides their place in the material list.
        std::vector<nlohmann::json> props = {
            {{"Id", 1001}, {"Type", 2}, {"Param1", 0}, {"Order", 50}, {"BagType", 24}},
            {{"Id", 1029}, {"Type", 2}, {"Param1", 10}, {"Order", 480}, {"BagType", 24}},
            {{"Id", 1030}, {"Type", 2}, {"Param1", 100}, {"Order", 490}, {"BagType", 24}},
            // The bag's: a gold chest, a fragment, items of hidden bag types, consumables of Order 100-105.
            {{"Id", 1061}, {"Type", 12}, {"Order", 270}, {"BagType", 24}},
            {{"Id", 1101},
             {"Type", 3},
             {"Param3", 10},
             {"Param4", {7}},
             {"BagType", 21},
             {"Use", 0},
             {"SellNo", 5},
             {"Order", 2101}},
            {{"Id", 2001}, {"Type", 12}, {"Order", 1}, {"BagType", 5}},
            {{"Id", 2002}, {"Type", 12}, {"Order", 1}, {"BagType", 22}},
            {{"Id", 2003}, {"Type", 12}, {"Order", 1}, {"BagType", 0}},
            {{"Id", 2004}, {"Type", 12}, {"Order", 1}, {"BagType", 25}},
            {{"Id", 2005}, {"Type", 12}, {"Use", 10}, {"Order", 2}, {"BagType", 24}}};
        // Ids 3000 to 3005 get Orders 100 to 105. That puts six cells ahead of 1061, whose Order
        // is 270, and the tutorial cell test counts on exactly six.
        for (int64_t i = 0; i < 6; ++i)
            props.push_back({{"Id", 3000 + i}, {"Type", 12}, {"Order", 100 + i}, {"BagType", 24}});
        w.rowList("t_kd_cfg_props", props);
    }
    // Stores one owned piece as JSON text under its seqno. The level is the one already reached,
    // and point is the progress made beyond it.
    void piece(int64_t seqno, int64_t gid, int64_t level = 0, int64_t point = 0) {
        w.set("my_equip", seqno,
              "{\"seqno\":" + std::to_string(seqno) + ",\"gid\":" + std::to_string(gid) +
                  ",\"level\":" + std::to_string(level) + ",\"point\":" + std::to_string(point) + "}");
    }
    void item(int64_t gid, int64_t cur) {
        w.set("items", gid, "{\"gid\":" + std::to_string(gid) + ",\"cur\":" + std::to_string(cur) + "}");
    }
    // Chains the two rule calls: the piece is resolved from gid, level and points first, then
    // previewed with the points of the chosen materials.
    StrengthenPreview preview(int64_t gid, int64_t level, int64_t point, int64_t chosen) {
        return strengthenPreview(w.ctx, strengthenPiece(w.ctx, gid, level, point), chosen);
    }
};

TEST_F(Strengthen, PreviewStatesOverTheShippedCosts) {
    struct Case {
        const char* what;
        int64_t gid, level, point, chosen;
        PreviewState state;
        int64_t shown;
        std::string left, right, bar;
        int percent;
        bool full;
    };
    // With 200 points held at level 1, choosing 800 gives exactly the 1000 needed. The bar then
    // stays at 1000/1000 instead of starting the next level at 0/1500. For piece 41 at level 2,
    // 180 lands exactly on MaxLev 3 and 300 overshoots it; the texts are equal and the state alone
    // tells them apart. A piece already at level 3 still shows 2 on the left, so the pair of
    // labels keeps its from-to form.
    const Case cases[] = {
        {"nothing chosen", 71, 1, 200, 0, PreviewState::Part, 1, "强化等级:1", "强化等级:2", "200/1000", 20,
         false},
        {"one spare of 500", 71, 1, 200, 500, PreviewState::Part, 1, "强化等级:1", "强化等级:2", "700/1000",
         70, false},
        {"exactly 800", 71, 1, 200, 800, PreviewState::Exact, 2, "强化等级:1", "强化等级:2", "1000/1000", 100,
         false},
        {"exact at the top", 41, 2, 0, 180, PreviewState::Exact, 3, "强化等级:2", "强化等级:3(MAX)", "MAX",
         100, true},
        {"past the top", 41, 2, 0, 300, PreviewState::Top, 3, "强化等级:2", "强化等级:3(MAX)", "MAX", 100,
         true},
        {"already at the top", 41, 3, 0, 0, PreviewState::Top, 3, "强化等级:2", "强化等级:3(MAX)", "MAX", 100,
         true},
        {"level 0", 41, 0, 0, 30, PreviewState::Part, 0, "未强化", "强化等级:1", "30/60", 50, false},
    };
    for (const Case& c : cases) {
        const StrengthenPreview p = preview(c.gid, c.level, c.point, c.chosen);
        EXPECT_EQ(p.state, c.state) << c.what;
        EXPECT_EQ(p.level, c.shown) << c.what;
        EXPECT_EQ(p.left, c.left) << c.what;
        EXPECT_EQ(p.right, c.right) << c.what;
        EXPECT_EQ(p.bar, c.bar) << c.what;
        EXPECT_EQ(p.percent, c.percent) << c.what;
        EXPECT_EQ(p.full, c.full) << c.what;
    }
    // Ties the gold price per point to the unit formatter, so a change to the constant or to the K
    // abbreviation shows up here.
    EXPECT_EQ(getFormatUnit(500 * kStrengthenGoldPerPoint), "50K");
}

// Two item kinds and four pieces must give five entries. The identical pieces 3 and 4 merge into
// one, piece 2 stands alone because it has a level and points, and gold is dropped.
TEST_F(Strengthen, MaterialsItemsByHighestOrderThenSparesLowestQualityFirst) {
    item(1001, 99999);  // gold: a strengthen-kind item worth nothing, never listed
    item(1029, 5);
    item(1030, 2);
    // The quality 7 piece has the lowest seqno, so its last place in the list proves that quality
    // decides and not the storage order.
    piece(1, 72, 0);
    piece(2, 42, 1, 150);  // 160 + 150
    piece(3, 42, 0);
    piece(4, 42, 0);
    const auto list = strengthenMaterials(w.ctx);
    // A fatal check, because the lines below index up to list[4] and would read out of bounds on a
    // shorter list.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].itemId, 1030) << "Order 490 first";
    EXPECT_EQ(list[1].itemId, 1029);
    EXPECT_EQ(list[2].group.cnt, 2) << "two identical level-0 pieces, one cell";
    EXPECT_EQ(list[2].pointsPerUnit, 100);
    EXPECT_EQ(list[3].pointsPerUnit, 310);
    EXPECT_EQ(list[4].group.gid, 72) << "quality 7 last";
    // Work on a copy, so that list keeps its unselected entries for the comparison with the
    // request.
    auto chosen = list;
    // Taking one of a group of two must put a single seqno in the request, not both members of the
    // group.
    chosen[2].selectNum = 1;
    const StrengthenRequest req = strengthenRequest(chosen);
    EXPECT_TRUE(req.items.empty());
    EXPECT_EQ(req.pieces, (std::vector<int64_t>{list[2].group.equipUUIDs.front()}))
        << "the group's first seqno";
}

// The progress between presses lives in selectNum of the materials, which oneKeyFill changes in
// place; the piece itself stays the same. Each further press starts from the points already
// chosen.
TEST_F(Strengthen, OneKeyFillAimsOneLevelFurtherEachPress) {
    item(1029, 100);  // 10 points each
    piece(9, 72, 0);  // 500 points after the items
    auto materials = strengthenMaterials(w.ctx);
    const StrengthenPiece p = strengthenPiece(w.ctx, 71, 1, 200);
    // Level 2 needs 1000 points and 200 are held, so 800 are missing: 80 units of 10 points.
    ASSERT_EQ(oneKeyFill(w.ctx, p, materials), FillResult::Filled);
    EXPECT_EQ(materials[0].selectNum, 80) << "toward level 2";
    // Level 3 needs 1000 + 1500 = 2500 in all, so 2300 must be chosen. The items give 1000 and the
    // one spare 500, which falls short of the target. The press still returns Filled because it
    // added something; Short comes back when there is nothing left to add.
    ASSERT_EQ(oneKeyFill(w.ctx, p, materials), FillResult::Filled);
    EXPECT_EQ(materials[0].selectNum, 100);
    EXPECT_EQ(materials[1].selectNum, 1) << "then the spare piece, aiming at 2500 in all";
    EXPECT_EQ(oneKeyFill(w.ctx, p, materials), FillResult::Short);

    auto none = std::vector<StrengthenMaterial>{};
    EXPECT_EQ(oneKeyFill(w.ctx, p, none), FillResult::Short);
    // AtMax means that the piece itself stands at MaxLev. Full, checked below, means that the
    // piece is lower but the current choice already carries it there.
    EXPECT_EQ(oneKeyFill(w.ctx, strengthenPiece(w.ctx, 41, 3, 0), materials), FillResult::AtMax);
    // A choice reaching the top: nothing more, and the fill never aims past MaxLev.
    auto top = strengthenMaterials(w.ctx);
    const StrengthenPiece nearTop = strengthenPiece(w.ctx, 41, 2, 0);
    ASSERT_EQ(oneKeyFill(w.ctx, nearTop, top), FillResult::Filled);
    // Going from level 2 to 3 costs 180 points for quality 4, which is 18 units of 10. The other
    // 82 units and the spare stay unused.
    EXPECT_EQ(top[0].selectNum, 18);
    EXPECT_EQ(oneKeyFill(w.ctx, nearTop, top), FillResult::Full);
}

// MaxLev 2 would allow piece 91 to rise, but quality 9 has no cost row. The 100 chosen points must
// therefore leave it at level 0 with full set, so that no more material is accepted.
TEST_F(Strengthen, MissingLevelRowStopsThePreviewFull) {
    const StrengthenPreview p = preview(91, 0, 0, 100);
    EXPECT_EQ(p.state, PreviewState::Part);
    EXPECT_TRUE(p.full);
    EXPECT_EQ(p.level, 0);
}

using Bag = Strengthen;

TEST_F(Bag, ListsByTabSortedAndOnlyShownBagTypes) {
    // These four carry the bag types 5, 22, 0 and 25. The one with type 22 matters most: 22 is
    // also the key of the equipment list, and an item must not slip in among the pieces.
    for (int64_t gid : {2001, 2002, 2003, 2004}) item(gid, 3);
    EXPECT_TRUE(buildBagLists(w.ctx)[kBagTypeConsumables].empty()) << "hidden bag types only";
    EXPECT_TRUE(buildBagLists(w.ctx)[22].empty()) << "bag type 22 items never show";
    item(1061, 1);
    for (int64_t i = 0; i < 6; ++i) item(3000 + i, 1);
    item(1030, 0);  // a count of 0 is not listed
    piece(1, 42, 1);
    piece(2, 41, 2);
    piece(3, 41, 0);
    piece(4, 72, 0);
    auto lists = buildBagLists(w.ctx);
    const auto& consumables = lists[kBagTypeConsumables];
    ASSERT_EQ(consumables.size(), 7u);
    EXPECT_EQ(consumables[6].gid, 1061) << "Order 270 after the six of 100-105";
    // 1061 has index 6. With five cells a row and both numbers counted from 1, that is row 6 / 5 +
    // 1 = 2 and column 6 % 5 + 1 = 2.
    const auto cell = tutorialGoldCell(consumables);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->row, 2);
    EXPECT_EQ(cell->column, 2);
    // The tutorial's highlight: that cell of the built row, none for a row not built.
    auto row = eng::Node::create();
    auto target = eng::Node::create();
    target->setName("item2");
    row->addChild(target);
    // The map goes from row number to the built row node, and the column is looked up as a child
    // named "item" plus its number. The map holds raw pointers, so row and target must outlive it.
    const std::map<int64_t, eng::Node*> built = {{2, row.get()}};
    EXPECT_EQ(bagGoldCellTarget(built, cell->row, cell->column), target.get());
    EXPECT_EQ(bagGoldCellTarget(built, 3, 2), nullptr);
    // Expected order: 72 for its quality, then the two 41 pieces with star 2 before star 0, then
    // 42. The gid is compared before the star, and higher stars come first within a gid.
    const auto& equip = lists[22];
    ASSERT_EQ(equip.size(), 4u);
    EXPECT_EQ(equip[0].gid, 72) << "quality descending";
    EXPECT_EQ(equip[1].gid, 41) << "then gid ascending before star";
    EXPECT_EQ(equip[1].equip->equipStar, 2);
    EXPECT_EQ(equip[2].equip->equipStar, 0);
    EXPECT_EQ(equip[3].gid, 42);
}

TEST(BagRows, FiveARowAndTheFillerAtTheViewHeight) {
    struct Case {
        size_t entries;
        float view;
        int64_t rows;
        bool filler;
    };
    // Six entries need a second row because five fit in one. Twenty entries fill four rows, and
    // there the filler depends on the view height: it appears at 570 and is gone at 571.
    const Case cases[] = {
        {0, 600, 0, false}, {5, 600, 1, false}, {6, 600, 2, false}, {20, 570, 4, true}, {20, 571, 4, false}};
    for (const Case& c : cases) {
        const BagRows r = bagRows(c.entries, c.view);
        EXPECT_EQ(r.itemRows, c.rows) << c.entries;
        EXPECT_EQ(r.filler, c.filler) << c.entries << " in " << c.view;
    }
    // The tag is not always the number passed in: 3 becomes 4 while 1 stays 1.
    EXPECT_EQ(bagCurTag(3), 4);
    EXPECT_EQ(bagCurTag(1), 1);
}

TEST_F(Bag, ChooserCountsByActionAndClamping) {
    item(1101, 25);
    // Composing takes Param3 = 10 fragments a time, so 25 allow two rounds and leave 5 over. The
    // result of 20 is the two rounds multiplied by 10.
    ChooserCounts compose = chooserCounts(w.ctx, 1101, ChooserAction::Compose, 0);
    EXPECT_EQ(compose.numMax, 2);
    EXPECT_EQ(chooserResult(compose, ChooserAction::Compose), 20);
    item(1101, 8);
    // Eight are owned, but SellNo caps a single sale at 5.
    EXPECT_EQ(chooserCounts(w.ctx, 1101, ChooserAction::Sell, 0).numMax, 5) << "SellNo 5";
    item(1101, 8);
    const ChooserCounts few = chooserCounts(w.ctx, 1101, ChooserAction::Compose, 0);
    EXPECT_EQ(few.numUse, 0) << "fewer than Param3";
    item(2005, 40);
    // Owning 40 does not lift the maximum above the use limit of 10.
    EXPECT_EQ(chooserCounts(w.ctx, 2005, ChooserAction::Use, 10).numMax, 10);

    struct Parse {
        std::string_view text;
        int64_t most, count;
    };
    // A number too long for 64 bits ends at the maximum instead of wrapping round. Zero and text
    // without digits become 1, the smallest choice. A maximum of 0 beats that minimum, so "9"
    // gives 0.
    const Parse parses[] = {{"123456789012345678901234567890", 2, 2},
                            {"0", 7, 1},
                            {"abc", 7, 1},
                            {"5", 7, 5},
                            {"9", 0, 0},
                            {"", 3, 1}};
    for (const Parse& p : parses) EXPECT_EQ(chooserParse(p.text, p.most), p.count) << p.text;
    EXPECT_EQ(chooserClamp(-1, 0), 0) << "a most of 0 keeps 0";
    // Half of 5 is 2.5 and goes up to 3. The low end of the slider still chooses 1, never 0.
    EXPECT_EQ(chooserFromPercent(50, 5), 3);
    EXPECT_EQ(chooserFromPercent(0, 5), 1);
}

}  // namespace
}  // namespace zq
