// The recycling scroll table: the visible range, reuse under a dragging finger, and its load animations.

#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/widget/ScrollViewTable.h"
#include "unit/ui/WidgetWorld.h"

namespace zq {
namespace {

using test::WidgetWorld;

// A scroll view is turned into a recycling table here, and the tests drive it with an injected
// finger and a stepped clock. The fixture builds the view from a config record, puts it in the
// scene, extends it and hands over a refresh callback that fills cells and counts the fills. Each
// test then scrolls, edits the record or starts a load animation, and reads back which cell
// indexes are attached, where they sit and whether touch is on. Cell indexes count from 1.
struct ExtendedTable {
    WidgetWorld& w;
    std::shared_ptr<eng::ScrollView> view = eng::ScrollView::create();
    ScrollViewTable* table = nullptr;
    TableViewConfigPtr cfg;
    int fills = 0;

    ExtendedTable(WidgetWorld& world, TableViewConfig c,
                  eng::ScrollDirection d = eng::ScrollDirection::Vertical)
        : w(world) {
        // The table and the fixture share this one record, so a test can later set CELL_NUM
        // through cfg and reload to see the effect.
        cfg = std::make_shared<TableViewConfig>(c);
        view->setContentSize({c.TABLE_VIEW_WIDTH.value_or(0), c.TABLE_VIEW_HEIGHT.value_or(0)});
        view->setDirection(d);
        view->setBounceEnabled(true);
        w.scene->addChild(view);
        table = &ScrollViewTable::extend(*view);
        // The callback captures this, so the fixture must stay at its address for as long as the
        // table can ask for cells.
        table->init({.TableViewConfig = cfg, .refreshcell = [this](ScrollViewTable::Cell& cell, int index) {
                         ++fills;
                         const int num = cfg->itemsPerCell();
                         for (int i = 1; i <= num; ++i) {
                             // A reused cell arrives with its items still attached. The lookup by
                             // name keeps it from gaining a second set on each refill.
                             if (cell.getChildByName("item" + std::to_string(i))) continue;
                             auto item = eng::Layout::create();
                             item->setName("item" + std::to_string(i));
                             item->setPositionX(static_cast<float>(i) * 50);
                             cell.addChild(item);
                         }
                         cell.setTag(index);
                     }});
    }
};

TEST(ScrollViewTable, AttachesOnlyTheCellsInViewAndReusesTheRest) {
    WidgetWorld w;
    ExtendedTable t(w, {.TABLE_VIEW_WIDTH = 300,
                        .TABLE_VIEW_HEIGHT = 300,
                        .CELL_WIDTH = 300,
                        .CELL_HEIGHT = 100,
                        .CELL_NUM = 1000});
    EXPECT_EQ(t.table->usedIndexes(), (std::vector<int>{1, 2, 3})) << "the first screen";
    // Content is 1000 x 100 = 100000 tall and y grows upward, so the first cell has the highest
    // position: its bottom edge lies one cell height below the top.
    EXPECT_EQ(t.table->cellAtIndex(1)->getPosition(), (eng::Vec2{0, 100000 - 100}));
    EXPECT_TRUE(t.table->isUpdating());

    auto f = w.finger();
    f.press({150, 150});
    f.moveBy({0, 10});
    f.moveBy({0, 250}, 5);
    // Cell 3 covers 200 to 300 and cell 6 covers 500 to 600 from the top, so both are cut by the
    // window and still count as in view.
    EXPECT_EQ(t.table->usedIndexes(), (std::vector<int>{3, 4, 5, 6}))
        << "250 down: cells overlapping [250, 550]";
    EXPECT_LE(t.table->usedCount() + t.table->freedCount(), 6u);
    const int made = t.fills;
    f.moveBy({0, 2000}, 20);
    f.lift();
    // Fills went up while the total of cells stayed within the same bound, which shows that
    // existing cells were refilled instead of new ones being made.
    EXPECT_GT(t.fills, made);
    EXPECT_LE(t.table->usedCount() + t.table->freedCount(), 6u)
        << "cells that leave come back for those that enter";

    // Pulled down past the top by more than the view: nothing attached until it comes back.
    t.table->reloadData();
    f.press({150, 150});
    f.moveBy({0, -10});
    f.moveBy({0, -800}, 4);  // past the end the content follows at half speed: 400 down
    EXPECT_TRUE(t.table->usedIndexes().empty());
    // The way back runs at half speed too: 300 up returns 150, so the content is still 250 below
    // the top and only 50 of the view shows cells, all of it cell 1.
    f.moveBy({0, 300}, 3);
    EXPECT_EQ(t.table->usedIndexes(), (std::vector<int>{1}));
    f.lift();

    // Leaving the stage ends the update; entering again does not bring it back, the next reload does.
    t.view->removeFromParent(false);
    EXPECT_FALSE(t.table->isUpdating());
    w.scene->addChild(t.view);
    EXPECT_FALSE(t.table->isUpdating());
    t.table->reloadData();
    w.step(0);
    EXPECT_TRUE(t.table->isUpdating());

    // No cells: empty, no update.
    t.cfg->CELL_NUM = 0;
    t.table->reloadData();
    EXPECT_TRUE(t.table->usedIndexes().empty());
    EXPECT_FALSE(t.table->isUpdating());
}

TEST(ScrollViewTable, ShortAndHorizontalContent) {
    WidgetWorld w;
    ExtendedTable s(w, {.TABLE_VIEW_WIDTH = 300,
                        .TABLE_VIEW_HEIGHT = 300,
                        .CELL_DATA = {{300, 50}, {300, 70}},
                        .CELL_NUM = 2});
    EXPECT_EQ(s.table->usedIndexes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(s.table->cellAtIndex(1)->getPosition(), (eng::Vec2{0, 250})) << "short content hugs the top";
    // The heights come per cell from CELL_DATA: 300 - 50 = 250 for the first cell, then 250 - 70 =
    // 180 for the second.
    EXPECT_EQ(s.table->cellAtIndex(2)->getPosition(), (eng::Vec2{0, 180}));

    ExtendedTable h(w,
                    {.TABLE_VIEW_WIDTH = 300,
                     .TABLE_VIEW_HEIGHT = 100,
                     .CELL_WIDTH = 100,
                     .CELL_HEIGHT = 100,
                     .CELL_NUM = 50},
                    eng::ScrollDirection::Horizontal);
    auto f = w.finger();
    f.press({150, 50});
    f.moveBy({-10, 0});
    f.moveBy({-450, 0}, 3);
    EXPECT_EQ(h.table->usedIndexes(), (std::vector<int>{5, 6, 7, 8})) << "cells overlapping [450, 750]";
    // Positions are in content coordinates, so scrolling does not change them: (5 - 1) x 100 =
    // 400.
    EXPECT_EQ(h.table->cellAtIndex(5)->getPosition(), (eng::Vec2{400, 0}));
    f.lift();
}

TEST(ScrollViewTable, LoadAnimationsHoldTouchUntilTheLastItem) {
    WidgetWorld w;
    ExtendedTable t(w, {.TABLE_VIEW_WIDTH = 300,
                        .TABLE_VIEW_HEIGHT = 200,
                        .CELL_WIDTH = 300,
                        .CELL_HEIGHT = 100,
                        .CELL_NUM = 10,
                        .NUM = 2});
    const double start = w.now();
    t.table->reloadDataByLoadMode(1);
    // Two cells of two items are on show, so this is the fourth item. It starts after 3 x 0.13 =
    // 0.39 s and ends at 0.52 s, and the checks sit on both sides of those times.
    eng::Node* last = t.table->cellAtIndex(2)->getChildByName("item2");
    EXPECT_EQ(last->getScale(), 0);
    w.wait(0.38);
    EXPECT_FALSE(t.view->isTouchEnabled());
    EXPECT_EQ(last->getScale(), 0);
    w.wait(start + 0.55 - w.now());
    EXPECT_TRUE(t.view->isTouchEnabled()) << "3 x 0.13 + 0.13";
    EXPECT_EQ(last->getScale(), 1);

    const double slide = w.now();
    t.table->reloadDataByLoadMode(2);
    // Looked up again because the reload hands out cells anew, and the earlier pointer need not
    // belong to cell 2 any more.
    last = t.table->cellAtIndex(2)->getChildByName("item2");
    EXPECT_EQ(last->getPositionX(), 100 + 720);
    w.wait(slide + 0.85 - w.now());
    // The last item starts at 0.39 s and its step ends at 0.89 s, between the two checks at 0.85
    // and 0.95.
    EXPECT_FALSE(t.view->isTouchEnabled()) << "the fade makes the step 0.5 s";
    w.wait(slide + 0.95 - w.now());
    EXPECT_TRUE(t.view->isTouchEnabled());
    EXPECT_EQ(last->getPositionX(), 100);
}

}  // namespace
}  // namespace zq
