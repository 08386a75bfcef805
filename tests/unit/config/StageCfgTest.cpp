// Stage nodes in campaign order: labels, next node, cleared chapters, node kinds and markers, idle income,
// the world and district map pictures, and story lines.

#include "game/config/StageCfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "game/config/StoryCfg.h"

namespace zq {
namespace {

// Checks campaign nodes and stages, the map pictures built from them, and story lines, on the
// economy fixture world. StageCfg methods search the catalogue, while the free functions work from
// a row or an id alone and so can't report anything missing. Progress is passed around as the id
// of a node, with 0 meaning that nothing is cleared. A lookup that fails on an unknown id logs,
// which is why several tests count the log lines at their end.
TEST(StageCfg, LabelsAndCampaignOrder) {
    EconomyWorld w;
    StageCfg stage(w.cfg(), w.log());
    const auto* n = stage.node(1010313);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(nodeLabel(*n), "1-3");
    EXPECT_TRUE(isBigNode(n->Type)) << "Type 23 is a big node";
    EXPECT_EQ(n->Comic, 14);
    EXPECT_EQ(stage.nodeLabel(1303084), "30-30");
    EXPECT_EQ(stage.nodeLabel(1999999), std::nullopt);

    // Looks the node up by its Total instead of its id. A Total that no node has gives 0-0 and no
    // log line, unlike the unknown id just above, which gives nullopt and logs.
    EXPECT_EQ(stage.labelByTotal(7), "1-7");
    EXPECT_EQ(stage.labelByTotal(5000), "0-0") << "no node has that Total";
    EXPECT_EQ(stage.labelByTotal(0), "0-0");

    // The next node follows campaign order and can't be computed by adding to the id: 1010313
    // leads to 1010431, and the last node of a stage leads into the following stage.
    EXPECT_EQ(stage.nextNode(1010313), 1010431);
    EXPECT_EQ(stage.nextNode(1010981), 1020131) << "into the next stage";
    EXPECT_EQ(stage.nextNode(BlockNodeMaxId), 0) << "the campaign is complete";
    EXPECT_EQ(stage.bigNodeOf(1010431), 1010611) << "the first big node not before it";
    EXPECT_EQ(stage.bigNodeOf(1010611), 1010611);

    // Reaching the node itself is enough to open it, but the one after it stays closed.
    EXPECT_TRUE(nodeOpen(1010313, 1010313));
    EXPECT_FALSE(nodeOpen(1010431, 1010313));
    EXPECT_TRUE(nodeCleared(1010212, 1010313));
    EXPECT_FALSE(nodeCleared(1010111, 0)) << "0: nothing cleared";
    // The id can be split by its digits: 1010313 is stage 101, then node 03, then 13. The same
    // split gives label 30-30 for 1303084, in stage 130.
    EXPECT_EQ(nodeStageId(1010313), 101);
    EXPECT_EQ(nodeOrderOf(1010313), 3);
    EXPECT_EQ(stageChapter(101), 1);

    const auto* last = stage.stageByOrder(1, 30);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Id, 130);
    EXPECT_EQ(last->Pic, (std::vector<int64_t>{121106, 860, 1158}));
    EXPECT_EQ(districtBackground(*last), "image/special/map/streetbg/130005.png");
    EXPECT_EQ(w.logs.size(), 1u) << "the unknown node only";
}

TEST(StageCfg, HighestClearedChapterAndProgressTargets) {
    EconomyWorld w;
    StageCfg stage(w.cfg(), w.log());
    struct Case {
        const char* name;
        int64_t clrNode, want;
    };
    // A chapter counts only once its last node is cleared: 1010834 still gives 0, 1010981 gives 1,
    // and a node inside chapter 2 keeps the 1.
    const Case cases[] = {
        {"nothing cleared", 0, 0},
        {"node 8 of a 9-node stage", 1010834, 0},
        {"the last node of stage 101", 1010981, 1},
        {"inside chapter 2", 1020311, 1},
        {"the last node of chapter 9", 1091882, 9},
        {"the last node of the campaign", BlockNodeMaxId, 30},
    };
    for (const Case& c : cases) EXPECT_EQ(stage.highestClearedChapter(c.clrNode), c.want) << c.name;

    // The target comes first and the progress second; swapping them turns the answer around, as
    // the next line shows.
    EXPECT_TRUE(stage.nodeTargetReached(1010611, 1010733)) << "by Total";
    EXPECT_FALSE(stage.nodeTargetReached(1010733, 1010611));
    EXPECT_FALSE(stage.nodeTargetReached(1010611, 0));
    // Reaching the target stage itself counts, so equal ids pass.
    EXPECT_TRUE(stage.stageTargetReached(105, 105)) << "by Order";
    EXPECT_FALSE(stage.stageTargetReached(106, 105));
}

TEST(StageCfg, NodeKindsMarkersAndIcons) {
    EXPECT_EQ(nodeBigType(10), BlockNodeBigType::BlockNodeBigTypeHome);
    EXPECT_EQ(nodeBigType(13), BlockNodeBigType::BlockNodeBigTypeResBuild);
    EXPECT_EQ(nodeBigType(21), BlockNodeBigType::BlockNodeBigTypeBoss);
    EXPECT_EQ(nodeBigType(29), BlockNodeBigType::BlockNodeBigTypeLittleMonster);
    EXPECT_EQ(nodeBigType(31), BlockNodeBigType::BlockNodeBigTypeChset);
    EXPECT_EQ(nodeBigType(41), BlockNodeBigType::BlockNodeBigTypeShop);
    // Type 15 belongs to no kind, so callers must be ready for nullopt instead of a default kind.
    EXPECT_EQ(nodeBigType(15), std::nullopt);

    struct Case {
        const char* name;
        int64_t type, comic;
        NodeMarkState state;
        const char* animation;
        const char* track;
    };
    // The comic and not the type picks the animation: type 23 plays 431052 with comic 14 but
    // 431051 with comic 22. The track is kept as text and depends on the state too, so the same
    // type and comic give 13 when not reached and 23 when current.
    const Case cases[] = {
        {"building marker, not reached", 23, 14, NodeMarkState::NotReached, "spine/map/431052", "13"},
        {"building marker, current", 23, 14, NodeMarkState::Current, "spine/map/431052", "23"},
        {"building marker, cleared", 21, 11, NodeMarkState::Cleared, "spine/map/431052", "32"},
        {"enemy marker, current", 21, 21, NodeMarkState::Current, "spine/map/431051", "35"},
        {"enemy marker, cleared", 23, 22, NodeMarkState::Cleared, "spine/map/431051", "24"},
        {"enemy marker, becoming current", 23, 27, NodeMarkState::ToCurrent, "spine/map/431051", "44"},
        {"becoming cleared", 21, 12, NodeMarkState::ToCleared, "spine/map/431052", "51"},
    };
    for (const Case& c : cases) {
        auto m = nodeMarker(c.type, c.comic, c.state);
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->animation, c.animation) << c.name;
        EXPECT_EQ(m->track, c.track) << c.name;
    }
    // Comic 22 did give a marker with type 23 above, so it is the type that rules it out here.
    EXPECT_EQ(nodeMarker(22, 22, NodeMarkState::Current), std::nullopt) << "Type 22 ignores its Comic";
    EXPECT_EQ(nodePlainIcon(NodeMarkState::Current), "image/special/map/mapicon/124010.png");
    EXPECT_EQ(nodePlainIcon(NodeMarkState::NotReached), "image/special/map/mapicon/124011.png");
    // A cleared plain node has no picture, and the empty path says so.
    EXPECT_EQ(nodePlainIcon(NodeMarkState::Cleared), "");
}

TEST(StageCfg, IdleIncomeWithVipRaisesAndTheIncreaseAfterAWin) {
    EconomyWorld w;
    StageCfg stage(w.cfg(), w.log());
    const auto* n = stage.node(1010313);  // 12 / 24 / 48 a minute, 10 an hour
    ASSERT_NE(n, nullptr);
    const IdleIncome plain = idleIncome(*n);
    EXPECT_EQ(plain.exp, 12);
    EXPECT_EQ(plain.heroExp, 24);
    // The raises are in thousandths: 50 is 5 percent and 250 is 25 percent. 24 x 1.05 is 25.2,
    // rounded down to 25.
    const IdleIncome raised = idleIncome(*n, 50, 250);
    EXPECT_EQ(raised.exp, 12) << "player experience is never raised";
    EXPECT_EQ(raised.heroExp, 25) << "floor(24 x 1.05)";
    EXPECT_EQ(raised.glory, 60) << "48 x 1.25";
    EXPECT_EQ(raised.dust, 10);

    const auto* next = stage.node(1010431);  // 12 / 24 / 56
    const auto up = idleIncreaseAfterWin(*n, *next);
    ASSERT_EQ(up.size(), 1u) << "only positive increases";
    // Glory goes from 48 to 56, so the delta is 8; the two experience rates are equal on both
    // nodes and are left out.
    EXPECT_EQ(up[0].field, 3);
    EXPECT_EQ(up[0].delta, 8);
}

TEST(StageCfg, WorldAndDistrictMapPictures) {
    EconomyWorld w;
    StageCfg stage(w.cfg(), w.log());
    // The second argument is the current stage, and the first is compared with it: earlier stages
    // use the letters y and b, the current one z and r, and later ones w with no shade.
    EXPECT_EQ(districtIcon(101, 102), "image/special/map/bigmap/y101.png");
    EXPECT_EQ(districtShade(101, 102), "image/special/map/bigmap/b101.png");
    EXPECT_EQ(districtIcon(102, 102), "image/special/map/bigmap/z102.png");
    EXPECT_EQ(districtShade(102, 102), "image/special/map/bigmap/r102.png");
    EXPECT_EQ(districtIcon(103, 102), "image/special/map/bigmap/w103.png");
    EXPECT_EQ(districtShade(103, 102), "") << "no shade after the current stage";
    EXPECT_EQ(districtLabel(103, "Docks"), "3.Docks");

    const auto tiles = stage.zoomTiles();
    // Must hold before the first tile is read. The three paths of a tile share its number and
    // differ only in the ending.
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[0].base, "image/special/map/bigmap/1.jpg");
    EXPECT_EQ(tiles[0].world, "image/special/map/bigmap/1_1.png");
    EXPECT_EQ(tiles[0].open, "image/special/map/bigmap/1_01.png");
    auto icon = stage.districtIconPos(101);
    auto shade = stage.districtShadePos(101);
    // Both positions are optionals and are read without a check below, so the test stops here if
    // either is absent.
    ASSERT_TRUE(icon && shade);
    EXPECT_DOUBLE_EQ(icon->x, 684.5);
    EXPECT_DOUBLE_EQ(icon->y, 3983.5);
    EXPECT_DOUBLE_EQ(shade->x, 814.5);
    EXPECT_DOUBLE_EQ(shade->y, 3883.3);

    EXPECT_TRUE(stage.districtMapPoint(121106)) << "every map a stage uses has its entry 2";
    // The path functions below take only the map id and build a path for any number, so this
    // lookup is what tells whether a map has an overlay and a road to draw.
    EXPECT_EQ(stage.districtMapPoint(121101), std::nullopt) << "entry 1 only: no overlay and no road";
    EXPECT_EQ(districtMapOverlay(121106), "image/special/map/121106/2.png");
    EXPECT_EQ(districtRoadAnimation(121106), "image/special/map/121106/121106");
    EXPECT_EQ(roadTrackStanding(3), "b3");
    EXPECT_EQ(roadTrackAdvancing(3), "a3");
}

TEST(StoryCfg, LinesInOrderAndHowTheyAreShown) {
    EconomyWorld w;
    StoryCfg stories(w.cfg(), w.log());
    const auto lines = stories.lines(1002);
    ASSERT_EQ(lines.size(), 2u);
    // Line numbers within a story start at 1, so the first line returned must carry the id built
    // from 1.
    EXPECT_EQ(lines[0]->Id, storyLineId(1002, 1));
    const auto text = storyText(*lines[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, 472003);
    EXPECT_EQ(text->args, (std::vector<int64_t>{416001, 425203}));
    EXPECT_EQ(storyFigure(*lines[0]), kStoryDefaultFigure) << "Pic 0 takes the default figure";
    // The figure is mirrored when Face and side disagree: Face 0 fits the left and Face 1 does
    // not, while on the right Face 0 is the one that gets mirrored.
    EXPECT_FALSE(storyFigureMirrored(*lines[0])) << "Face 0 on the left: as drawn";
    EXPECT_TRUE(storyFigureMirrored(*lines[1])) << "Face 1 on the left: mirrored";

    const auto player = stories.lines(1049);
    ASSERT_EQ(player.size(), 1u);
    EXPECT_TRUE(storySpeakerIsPlayer(*player[0])) << "999999 is the player's own name";
    EXPECT_FALSE(storyOnLeft(*player[0]));
    EXPECT_TRUE(storyFigureMirrored(*player[0])) << "Face 0 on the right: mirrored";

    EXPECT_TRUE(stories.lines(0).empty());
    // Has to be checked before story 1777 is asked for, because that ask does log.
    EXPECT_TRUE(w.logs.empty()) << "story 0 is none, not a missing story";
    EXPECT_TRUE(stories.lines(1777).empty());
    // Asked a second time with the result dropped, so that the count below shows the report is not
    // repeated.
    stories.lines(1777);
    EXPECT_EQ(w.logs.size(), 1u) << "a story without lines logs once";
}

}  // namespace
}  // namespace zq
