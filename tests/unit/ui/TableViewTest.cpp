// The table view widget, its scroll bar and the offset range: construction from the record, the load
// animations on the virtual clock, the bar's numbers under a held finger, bounces and the reuse of cells.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Layout.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/ui/WidgetWorld.h"

namespace zq {
namespace {

using test::WidgetWorld;

// A list of `entries` entries, NUM items per cell; item i of cell n is tagged i + (n - 1) x NUM and hidden
// past the last entry, as the screens fill them.
struct Grid {
    WidgetWorld& w;
    TableViewConfigPtr cfg;
    int entries = 0;
    std::shared_ptr<TableViewWithBar> list;
    int fills = 0;

    Grid(WidgetWorld& world, TableViewConfig c, int n, TableViewWithBar::Params p = {})
        : w(world), entries(n) {
        cfg = std::make_shared<TableViewConfig>(c);
        // The fixture's own record replaces whatever the caller put in the parameters, so values
        // that create writes into it can be read through cfg.
        p.TableViewConfig = cfg;
        p.parent = w.scene.get();
        // The default filler goes in only when the caller brought no way of producing cells. It
        // captures this, so a Grid must not move while its list is alive.
        if (!p.refreshcell && !p.tableCellAtIndex)
            p.refreshcell = [this](eng::TableViewCell& cell, int index) { fill(cell, index); };
        list = TableViewWithBar::create(w.env(), std::move(p));
        // As a screen does once it has set the count.
        if (list) list->tableView()->reloadData();
    }
    // Index counts from 1. A new cell gets its items built; a reused one only gets new tags and
    // visibility. Position, scale and opacity are left alone on reuse, so whatever an animation
    // did to an item stays until a load mode resets it.
    void fill(eng::TableViewCell& cell, int index) {
        ++fills;
        const int num = cfg->itemsPerCell();
        for (int i = 1; i <= num; ++i) {
            eng::Node* item = cell.getChildByName("item" + std::to_string(i));
            if (!item) {
                auto made = eng::Layout::create();
                made->setName("item" + std::to_string(i));
                made->setContentSize({10, 10});
                made->setPosition(static_cast<float>(i) * 100, 20);
                cell.addChild(made);
                item = made.get();
            }
            const int tag = i + (index - 1) * num;
            item->setTag(tag);
            // Items past the last entry are hidden but still exist. With 12 entries and 5 a row,
            // cell 3 shows tags 11 and 12 and keeps 13 to 15 as hidden children that a test can
            // inspect.
            item->setVisible(tag <= entries);
        }
    }
    AnimatedTableView& table() { return *list->tableView(); }
    // Takes a cell number from 1, while the engine's table counts from 0. Passing 0 would wrap to
    // a huge index in the cast. The result is null when the cell is not attached or has no such
    // item.
    eng::Node* item(int cellIndex, int i) {
        eng::TableViewCell* cell = table().cellAtIndex(static_cast<size_t>(cellIndex - 1));
        return cell ? cell->getChildByName("item" + std::to_string(i)) : nullptr;
    }
    float offsetY() { return table().getContentOffset().y; }
};

// Runs the clock to `t` seconds after `start`.
void runTo(WidgetWorld& w, double start, double t) {
    // Waits only for the time that is left, so the rounding of earlier waits to whole frames does
    // not add up over a test. Call it with rising times, since a moment already passed would give
    // a negative wait.
    w.wait(start + t - w.now());
}

// The lower bound is the view size minus the content size: 600 - 10 x 100 = -400 vertically and
// 300 - 5 x 100 = -200 horizontally. Content shorter than the view has a single resting offset,
// 600 - 300 = 300, so both bounds are equal.
TEST(TableOffsets, RangeFromTheRecord) {
    struct Case {
        const char* what;
        TableViewConfig cfg;
        OffsetRange y, x;
    };
    const Case cases[] = {
        {"ten rows of 100 in 600",
         {.TABLE_VIEW_HEIGHT = 600, .CELL_HEIGHT = 100, .CELL_NUM = 10},
         {-400, 0},
         {}},
        {"three rows stay at the top",
         {.TABLE_VIEW_HEIGHT = 600, .CELL_HEIGHT = 100, .CELL_NUM = 3},
         {300, 300},
         {}},
        {"the product wins over the total",
         {.TABLE_VIEW_HEIGHT = 600, .CELL_HEIGHT = 100, .CELL_NUM = 10, .ALL_CELL_HEIGHT = 5000},
         {-400, 0},
         {}},
        {"the total without a cell height",
         {.TABLE_VIEW_HEIGHT = 600, .CELL_NUM = 4, .ALL_CELL_HEIGHT = 1000},
         {-400, 0},
         {}},
        {"no count gives nothing", {.TABLE_VIEW_HEIGHT = 600, .ALL_CELL_HEIGHT = 1000}, {}, {}},
        {"horizontal", {.TABLE_VIEW_WIDTH = 300, .CELL_WIDTH = 100, .CELL_NUM = 5}, {}, {-200, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        LogHook log{[&](LogHook::Level, std::string_view l) { lines.emplace_back(l); }};
        // Both axes are asked for each record, so a case also checks that the axis without
        // measures gives the default range.
        EXPECT_EQ(getTableViewMinAndMaxOffestY(c.cfg, log), c.y) << c.what;
        EXPECT_EQ(getTableViewMinAndMaxOffestX(c.cfg, log), c.x) << c.what;
    }
}

TEST(TableViewWithBar, BuildsFromTheRecordAndRefusesAnIncompleteOne) {
    WidgetWorld w;
    // Defaults written into the record; one cell; no bar; an isShowBar wish changes nothing.
    Grid g(w, {.TABLE_VIEW_WIDTH = 300, .TABLE_VIEW_HEIGHT = 300, .CELL_WIDTH = 300, .CELL_HEIGHT = 100}, 1,
           {.direction = eng::ScrollDirection::Vertical});
    ASSERT_NE(g.list, nullptr);
    // The record above names neither a cell count nor a bar size. Both values were filled in by
    // create and are visible here because the record is shared.
    EXPECT_EQ(g.cfg->CELL_NUM, 1);
    EXPECT_EQ(g.cfg->SROLL_BAR_SIZE, 0.0f);
    EXPECT_FALSE(g.list->isShowBar());
    EXPECT_EQ(g.list->getName(), "myTableView");
    // The list was attached to the parent by create itself; the fixture never adds it.
    EXPECT_EQ(w.scene->getChildByName("myTableView"), g.list.get());
    EXPECT_EQ(g.table().usedCellCount(), 1u);
    EXPECT_EQ(g.table().getChildrenCount(), 1u) << "the container only";

    struct Bad {
        const char* what;
        TableViewConfig cfg;
        bool withFill;
    };
    const Bad bad[] = {{"no width", {.TABLE_VIEW_HEIGHT = 100}, true},
                       {"no height", {.TABLE_VIEW_WIDTH = 100}, true},
                       {"no refreshcell", {.TABLE_VIEW_WIDTH = 100, .TABLE_VIEW_HEIGHT = 100}, false}};
    for (const Bad& b : bad) {
        // Cleared for each case, so that the count below means exactly one line per refusal.
        w.logLines.clear();
        TableViewWithBar::Params p{.TableViewConfig = std::make_shared<TableViewConfig>(b.cfg),
                                   .parent = w.scene.get()};
        // The first two cases get a filler so that the missing measure is the only reason to
        // refuse. The third has both measures and lacks just the filler.
        if (b.withFill) p.refreshcell = [](eng::TableViewCell&, int) {};
        EXPECT_EQ(TableViewWithBar::create(w.env(), p), nullptr) << b.what;
        EXPECT_EQ(w.logLines.size(), 1u) << b.what;
    }

    // CELL_WIDTH without CELL_HEIGHT: both measures from CELL_DATA; a missing entry is a zero-size cell.
    w.logLines.clear();
    Grid d(w,
           {.TABLE_VIEW_WIDTH = 300,
            .TABLE_VIEW_HEIGHT = 300,
            .CELL_WIDTH = 300,
            .CELL_DATA = {{250, 40}, {260, 70}},
            .CELL_NUM = 3},
           3, {.name = "perCell", .direction = eng::ScrollDirection::Vertical});
    // 40 + 70 + 0 = 110: the third cell has no entry and adds nothing to the content.
    EXPECT_EQ(d.table().getContainer()->getContentSize().height, 110);
    EXPECT_EQ(w.logCount("no CELL_DATA entry for cell 3"), 1u);

    // No cells: an empty list, touch on, nothing animated, the range as it was.
    for (int count : {0, -3}) {
        g.cfg->CELL_NUM = count;
        // Touch is switched off first, so the check below proves that the reload of an empty list
        // turns it on again.
        g.table().setTouchEnabled(false);
        g.table().reloadDataByLoadMode(TableViewLoadModeScale);
        EXPECT_EQ(g.table().usedCellCount(), 0u) << count;
        EXPECT_TRUE(g.table().isTouchEnabled()) << count;
        EXPECT_EQ(g.table().cellIndexMax, 1) << "kept from the last reload with cells";
    }
}

// Items start 0.13 s apart and each runs 0.13 s. The twelfth is the last on show: it starts at 11
// x 0.13 = 1.43 s and ends at 1.56 s, when touch returns. The checks sit 0.01 to 0.02 s on either
// side, which leaves room for the frame step.
TEST(TableViewWithBar, ScaleInOnAGridReachesItsLastItemAt1_43AndTouchAt1_56) {
    WidgetWorld w;
    Grid g(w,
           {.TABLE_VIEW_WIDTH = 600,
            .TABLE_VIEW_HEIGHT = 400,
            .CELL_WIDTH = 600,
            .CELL_HEIGHT = 100,
            .CELL_NUM = 6,
            .NUM = 3},
           18, {.direction = eng::ScrollDirection::Vertical});
    const double start = w.now();
    g.table().reloadDataByLoadMode(TableViewLoadModeScale);
    EXPECT_EQ(g.table().cellIndexMin, 1);
    EXPECT_EQ(g.table().cellIndexMax, 4) << "four cells on show";
    EXPECT_FALSE(g.table().isTouchEnabled());
    // Cell 4, item 3 is tagged 3 + (4 - 1) x 3 = 12. Cells 5 and 6 are out of view and take no
    // part in the timing.
    eng::Node* twelfth = g.item(4, 3);
    ASSERT_NE(twelfth, nullptr);
    EXPECT_EQ(twelfth->getTag(), 12);
    runTo(w, start, 1.42);
    EXPECT_EQ(twelfth->getScale(), 0);
    runTo(w, start, 1.45);
    EXPECT_GT(twelfth->getScale(), 0);
    runTo(w, start, 1.55);
    EXPECT_FALSE(g.table().isTouchEnabled());
    runTo(w, start, 1.58);
    EXPECT_TRUE(g.table().isTouchEnabled());
    EXPECT_EQ(twelfth->getScale(), 1);
}

TEST(TableViewWithBar, ObtainEffectWalksTheRowsAndEndsAtTheLastEntry) {
    WidgetWorld w;
    // 12 entries, 5 a row: cells 1 and 2 full, cell 3 with two real items.
    Grid g(w,
           {.TABLE_VIEW_WIDTH = 650,
            .TABLE_VIEW_HEIGHT = 260,
            .CELL_WIDTH = 650,
            .CELL_HEIGHT = 130,
            .CELL_NUM = 3,
            .NUM = 5,
            .ITEM_MAX_TAG = 12},
           12, {.direction = eng::ScrollDirection::Vertical, .mode = 2});
    const double start = w.now();
    // Items start 5/24 s apart and run 11/24 s. Cells beyond startIndex wait 0.1 + 5/24 s longer,
    // which leaves time for the list to advance a row. With startIndex 2 only cell 3 gets that
    // extra wait.
    g.table().reloadDataByLoadMode(TableViewLoadModeCommon, {.startIndex = 2});
    EXPECT_EQ(g.table().cellIndexMax, 3) << "native mode 2 produces every cell";
    eng::Node* item11 = g.item(3, 1);
    eng::Node* item12 = g.item(3, 2);
    eng::Node* item13 = g.item(3, 3);
    EXPECT_EQ(item13->getScale(), 1) << "past ITEM_MAX_TAG: as the reset left it";
    EXPECT_EQ(item12->getScale(), 2);
    EXPECT_EQ(item12->getOpacity(), 0);

    runTo(w, start, 1.5);
    // Three rows of 130 in a view of 260 give a range of -130 to 0, so -130 is the first row at
    // the top.
    EXPECT_EQ(g.offsetY(), -130) << "no advance after row 1: it is below startIndex";
    runTo(w, start, 2.30);
    // Item 10 starts at 9 x 5/24 = 1.875 s and ends at 2.333 s, so the advance has not begun yet.
    EXPECT_EQ(g.offsetY(), -130);
    runTo(w, start, 2.38);
    EXPECT_EQ(item11->getScale(), 2) << "item 11 waits for 10 x 5/24 + 0.1 + 5/24";
    runTo(w, start, 2.41);
    EXPECT_LT(item11->getScale(), 2);
    runTo(w, start, 2.50);
    EXPECT_EQ(g.offsetY(), 0) << "after item 10 the list advanced a row, clamped to the range";
    runTo(w, start, 2.59);
    // Item 12 starts at 11 x 5/24 + 0.1 + 5/24 = 2.6 s.
    EXPECT_EQ(item12->getScale(), 2);
    runTo(w, start, 2.62);
    EXPECT_LT(item12->getScale(), 2);

    runTo(w, start, 3.05);
    // Item 12 ends at 2.6 + 11/24 = 3.058 s. With the 0.15 s wait touch returns at about 3.21 s,
    // so it has to be off at this check and the next.
    EXPECT_FALSE(g.table().isTouchEnabled());
    runTo(w, start, 3.19);
    EXPECT_FALSE(g.table().isTouchEnabled()) << "touch waits 0.15 s after the last entry's end";
    runTo(w, start, 3.25);
    EXPECT_TRUE(g.table().isTouchEnabled());
    EXPECT_EQ(g.offsetY(), -130) << "back at the first row";
    EXPECT_EQ(item12->getScale(), 1);

    // Seven entries in two rows that fit the view: touch as soon as item 7 ends, and no advance.
    Grid s(w,
           {.TABLE_VIEW_WIDTH = 650,
            .TABLE_VIEW_HEIGHT = 260,
            .CELL_WIDTH = 650,
            .CELL_HEIGHT = 130,
            .CELL_NUM = 2,
            .NUM = 5,
            .ITEM_MAX_TAG = 7},
           7, {.name = "seven", .direction = eng::ScrollDirection::Vertical, .mode = 2});
    const double t0 = w.now();
    const float offset = s.offsetY();
    s.table().reloadDataByLoadMode(TableViewLoadModeCommon, {.startIndex = 2});
    runTo(w, t0, 1.70);
    EXPECT_FALSE(s.table().isTouchEnabled());
    // Item 7 starts at 6 x 5/24 = 1.25 s and ends at 1.708 s. Its cell is not beyond startIndex,
    // so no extra wait is added, and without an advance there is no return to wait for either.
    runTo(w, t0, 1.73);
    EXPECT_TRUE(s.table().isTouchEnabled());
    EXPECT_EQ(s.offsetY(), offset);
}

TEST(TableViewWithBar, ObtainEffectWithoutItemMaxTagEndsWithTheLastItem) {
    WidgetWorld w;
    Grid g(w,
           {.TABLE_VIEW_WIDTH = 650,
            .TABLE_VIEW_HEIGHT = 260,
            .CELL_WIDTH = 650,
            .CELL_HEIGHT = 130,
            .CELL_NUM = 2,
            .NUM = 2},
           4, {.direction = eng::ScrollDirection::Vertical, .mode = 2});
    const double start = w.now();
    g.table().reloadDataByLoadMode(TableViewLoadModeCommon);
    EXPECT_EQ(w.logCount("no ITEM_MAX_TAG"), 1u) << "one line, not one per cell";
    // Item 4: k = 3, cell 2 one above startIndex 1: 3 x 5/24 + 0.1 + 5/24 = 0.933, ends 1.392.
    runTo(w, start, 1.38);
    EXPECT_FALSE(g.table().isTouchEnabled());
    runTo(w, start, 1.41);
    EXPECT_TRUE(g.table().isTouchEnabled()) << "the list does not stay untouchable";
}

TEST(TableViewWithBar, SlideInRemembersItsStartAndTheResetPutsItemsBack) {
    WidgetWorld w;
    Grid g(w,
           {.TABLE_VIEW_WIDTH = 600,
            .TABLE_VIEW_HEIGHT = 200,
            .CELL_WIDTH = 600,
            .CELL_HEIGHT = 100,
            .CELL_NUM = 2,
            .NUM = 2},
           4, {.direction = eng::ScrollDirection::Vertical});
    const double start = w.now();
    // The slide starts 720 to the right of the resting place and fully transparent. Item 2 rests
    // at 2 x 100 = 200 in every cell.
    g.table().reloadDataByLoadMode(2);
    eng::Node* item = g.item(2, 2);
    EXPECT_EQ(item->getPositionX(), 200 + 720);
    EXPECT_EQ(item->getOpacity(), 0);
    // Item 4 starts at 3 x 0.13 and its step lasts 0.5 s; touch comes back with it.
    runTo(w, start, 0.38);
    EXPECT_EQ(item->getPositionX(), 200 + 720);
    runTo(w, start, 0.60);
    EXPECT_EQ(item->getPositionX(), 200);
    // The item is in place by now, but its fade outlasts the slide. The whole step ends at 0.39 +
    // 0.5 = 0.89 s, and touch waits for that.
    EXPECT_FALSE(g.table().isTouchEnabled());
    runTo(w, start, 0.91);
    EXPECT_TRUE(g.table().isTouchEnabled());

    // Cut off halfway: the reset puts the item back where the slide first found it.
    g.table().reloadDataByLoadMode(2);
    w.wait(0.1);
    // The second item starts only after 0.13 s, so at 0.1 s it is still displaced and transparent,
    // and the reset really has something to undo.
    item = g.item(1, 2);
    g.table().reloadDataByLoadMode();
    EXPECT_EQ(item->getPositionX(), 200);
    EXPECT_EQ(item->getOpacity(), 255);
    EXPECT_TRUE(g.table().isTouchEnabled());

    // Mode 0 neither resets nor animates; no mode resets.
    item->setScale(0.5f);
    g.table().reloadDataByLoadMode(0);
    EXPECT_EQ(item->getScale(), 0.5f);
    g.table().reloadDataByLoadMode();
    EXPECT_EQ(item->getScale(), 1);
}

TEST(TableViewWithBar, ChainedObtainEffectWaitsForItsCallbacks) {
    WidgetWorld w;
    Grid g(w,
           {.TABLE_VIEW_WIDTH = 600,
            .TABLE_VIEW_HEIGHT = 200,
            .CELL_WIDTH = 600,
            .CELL_HEIGHT = 100,
            .CELL_NUM = 2,
            .NUM = 2},
           4, {.direction = eng::ScrollDirection::Vertical, .mode = 2});
    const double start = w.now();
    // Both start at -1 to mean not called yet. The callbacks overwrite them with the time since
    // the start.
    double called = -1, ended = -1;
    // Expected times: item 3 starts at 2 x 5/24 = 0.417 s and ends at 0.875 s, when its callback
    // runs. Item 4 follows 0.5 s later at 1.375 s and ends at 1.833 s. Touch returns 5/24 s after
    // item 4 starts, at 1.583 s, which is before the end callback.
    g.table().reloadDataByLoadMode(
        13, {.itemCallbackTable = {{3, ItemCallback{.fn = [&] { called = w.now() - start; }, .delay = 0.5f}}},
             .animEndCallback = [&] { ended = w.now() - start; }});
    EXPECT_EQ(g.item(2, 2)->getScale(), 2);
    // Items 1 and 2 overlap, 5/24 s apart; item 3 runs whole (11/24), its callback, then 0.5 s.
    runTo(w, start, 0.40);
    EXPECT_EQ(g.item(2, 1)->getScale(), 2);
    runTo(w, start, 0.45);
    EXPECT_LT(g.item(2, 1)->getScale(), 2);
    runTo(w, start, 1.36);
    EXPECT_NEAR(called, 0.875, 0.02);
    EXPECT_EQ(g.item(2, 2)->getScale(), 2) << "item 4 waits for the callback's delay";
    // Each link of the chain starts on the frame after the last one ended: allow a frame or two.
    runTo(w, start, 1.55);
    EXPECT_FALSE(g.table().isTouchEnabled());
    runTo(w, start, 1.63);
    EXPECT_TRUE(g.table().isTouchEnabled()) << "where a fifth item would have started";
    EXPECT_LT(ended, 0);
    runTo(w, start, 1.90);
    EXPECT_NEAR(ended, 1.833, 0.04);
}

TEST(TableViewWithBar, HorizontalAdvanceIsOneItemWide) {
    WidgetWorld w;
    Grid g(w,
           {.TABLE_VIEW_WIDTH = 300,
            .TABLE_VIEW_HEIGHT = 100,
            .CELL_WIDTH = 200,
            .CELL_HEIGHT = 100,
            .CELL_NUM = 5,
            .NUM = 2},
           10, {.direction = eng::ScrollDirection::Horizontal});
    const double start = w.now();
    g.table().reloadDataByLoadMode(11);
    // Cells are 200 wide in a view of 300, so the second is only half on show and still belongs to
    // the range.
    EXPECT_EQ(g.table().cellIndexMax, 2);
    runTo(w, start, 0.20);
    EXPECT_EQ(g.table().getContentOffset().x, 0);
    runTo(w, start, 0.40);
    EXPECT_EQ(g.table().getContentOffset().x, -100) << "CELL_WIDTH / NUM after the first cell's last item";
    runTo(w, start, 1.0);
    EXPECT_EQ(g.table().getContentOffset().x, -100) << "the last cell of the range does not advance";
}

TEST(TableViewWithBar, DragsBounceAndReloadsReturnToTheStart) {
    WidgetWorld w;
    int tops = 0, bottoms = 0, scrolls = 0;
    Grid g(w,
           {.TABLE_VIEW_WIDTH = 300,
            .TABLE_VIEW_HEIGHT = 300,
            .CELL_WIDTH = 300,
            .CELL_HEIGHT = 100,
            .CELL_NUM = 10},
           10,
           {.direction = eng::ScrollDirection::Vertical,
            .scrollCallback = [&](AnimatedTableView&) { ++scrolls; },
            .bounceToTopCallback = [&] { ++tops; },
            .bounceToBottomCallback = [&] { ++bottoms; }});
    // Needed for the drags below to go past the range; the bounce callbacks are tied to that.
    g.table().setBounceable(true);
    EXPECT_EQ(g.offsetY(), -700) << "the first cell at the top";

    auto f = w.finger();
    f.press({150, 150});
    f.moveBy({0, -10});  // past the move threshold
    f.moveBy({0, -120}, 6);
    // Past the end this table follows the finger one to one: -700 - 120 = -820. The first move of
    // 10 only starts the scroll and adds nothing to the offset.
    EXPECT_EQ(g.offsetY(), -820);
    f.lift();
    w.wait(1.0);
    // One pull gives one report, however many frames the list spends outside its range or
    // springing back.
    EXPECT_EQ(tops, 1);
    EXPECT_EQ(bottoms, 0);
    EXPECT_EQ(g.offsetY(), -700) << "sprung back";

    f.press({150, 150});
    f.moveBy({0, 10});
    // From -700 this pulls 200 beyond the upper bound of 0, to which the list then springs back.
    f.moveBy({0, 900}, 10);
    f.lift();
    w.wait(1.0);
    EXPECT_EQ(bottoms, 1);
    EXPECT_EQ(g.offsetY(), 0);
    EXPECT_GT(scrolls, 10);

    g.table().reloadData();
    EXPECT_EQ(g.offsetY(), -700) << "a reload shows the first cell again";
}

TEST(TableViewWithBar, AReusedCellKeepsItsButtons) {
    WidgetWorld w;
    std::vector<int> taps;
    TableViewWithBar::RefreshCell fill = [&](eng::TableViewCell& cell, int index) {
        eng::Node* item = cell.getChildByName("item1");
        if (!item) {
            auto button = eng::Layout::create();
            button->setName("item1");
            button->setContentSize({300, 100});
            // The handler is attached once, when the button is made, and reads the tag from the
            // sender at tap time. Capturing index here instead would make a reused cell report the
            // row it was first built for.
            cellTouch(
                button.get(), [&taps](eng::Widget& sender) { taps.push_back(sender.getTag()); }, {},
                TouchEnv{});
            cell.addChild(button);
            item = button.get();
        }
        // Runs on each fill, new or reused, and is what moves the button on to its current row.
        item->setTag(index);
    };
    Grid g(w,
           {.TABLE_VIEW_WIDTH = 300,
            .TABLE_VIEW_HEIGHT = 300,
            .CELL_WIDTH = 300,
            .CELL_HEIGHT = 100,
            .CELL_NUM = 20},
           20, {.refreshcell = fill, .direction = eng::ScrollDirection::Vertical});
    auto f = w.finger();
    f.press({150, 50});
    f.moveBy({0, 10});
    f.moveBy({0, 600}, 6);
    f.moveBy({0, 0.5f});  // a slow last move: no glide
    f.lift();
    w.wait(1);
    ASSERT_EQ(g.table().cellAtIndex(0), nullptr) << "the first cells left and were reused";
    // Drops anything the drag itself may have recorded, so that only the tap below counts.
    taps.clear();
    // Y grows upward, so 250 lies in the top row, which covers 200 to 300. Six rows of 100 have
    // scrolled out above it.
    w.director.getEventDispatcher().injectTap({150, 250});
    EXPECT_EQ(taps, std::vector<int>{7}) << "the top row after 600 of scrolling is row 7";
}

// ---- The bar -------------------------------------------------------------------------------------------

struct BarCase {
    const char* what;
    float drag;  // finger movement after the threshold move (up is positive)
    float length, place;
};

// The track is the view less one bar size at each end: 500 - 2 x 20 = 460, starting at 20. The
// thumb takes the visible share, 460 x 500 / 1000 = 230. At the first cell its top touches the top
// of the track, 20 + 460 - 230 = 250; halfway it sits at 20 + 230 / 2 = 135, and at the last cell
// at 20.
TEST(TableScrollBar, ThumbFollowsAHeldFinger) {
    WidgetWorld w;
    Grid g(w,
           {.TABLE_VIEW_WIDTH = 300,
            .TABLE_VIEW_HEIGHT = 500,
            .CELL_WIDTH = 300,
            .CELL_HEIGHT = 100,
            .CELL_NUM = 10,
            .SROLL_BAR_SIZE = 20},
           10, {.direction = eng::ScrollDirection::Vertical});
    // The last two cases hold the list outside its range, which needs bouncing switched on.
    g.table().setBounceable(true);
    TableScrollBar* bar = g.list->scrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(g.table().scrollBar(), bar);
    // The bar is centred in a strip of its own size at the right edge: 300 - 20 / 2 = 290.
    EXPECT_EQ(bar->getPosition(), (eng::Vec2{290, 0}));
    EXPECT_EQ(g.list->getChildren().front().get(), bar) << "drawn under the table";
    bar->setTableViewConfig(g.cfg);
    EXPECT_EQ(bar->imgBg()->getContentSize(), (eng::Size{2, 460}));
    EXPECT_EQ(bar->imgBg()->getPosition(), (eng::Vec2{0, 20}));

    // Outside the range the thumb shrinks and stays against the end it was pulled to. The expected
    // lengths fit 230 / (1 + overshoot / 50): 143.75 for 30 and 115 for 50. The place is 20 at the
    // last cell and 480 - 115 = 365 at the first.
    const BarCase cases[] = {
        {"first cell (o = -500)", 0, 230, 250},
        {"halfway (o = -250)", 250, 230, 135},
        {"last cell (o = 0)", 500, 230, 20},
        {"30 past the last (o = 30)", 530, 143.75f, 20},
        {"50 past the first (o = -550)", -50, 115, 365},
    };
    for (const BarCase& c : cases) {
        auto f = w.finger();
        f.press({150, 250});
        f.moveBy({0, c.drag >= 0 ? 10.0f : -10.0f});
        if (c.drag != 0) f.moveBy({0, c.drag});
        // Checked before the finger lifts, because a release would let the list spring back and
        // the overshoot would be gone.
        EXPECT_TRUE(bar->isVisible()) << c.what;
        EXPECT_FLOAT_EQ(bar->imgBar()->getContentSize().height, c.length) << c.what;
        EXPECT_FLOAT_EQ(bar->imgBar()->getContentSize().width, 10) << c.what;
        EXPECT_FLOAT_EQ(bar->imgBar()->getPositionY(), c.place) << c.what;
        f.lift();
        // Lets any glide or spring finish. The reload then returns to the first cell, so each drag
        // starts from offset -500.
        w.wait(1.5);
        g.table().reloadData();
    }

    // As long as the view: shown, full length. Shorter, or no cells with a stale total: hidden.
    g.cfg->CELL_NUM = 5;
    g.table().reloadData();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FLOAT_EQ(bar->imgBar()->getContentSize().height, 460);
    EXPECT_FLOAT_EQ(bar->imgBar()->getPositionY(), 20);
    g.cfg->CELL_NUM = 4;
    g.table().reloadData();
    EXPECT_FALSE(bar->isVisible());
    // The total of 2000 is longer than the view and would call for a bar by itself; the count of 0
    // has to win.
    g.cfg->CELL_NUM = 0;
    g.cfg->ALL_CELL_HEIGHT = 2000;
    g.table().reloadData();
    EXPECT_FALSE(bar->isVisible());
}

TEST(TableScrollBar, AHorizontalBarRunsFromTheLeft) {
    WidgetWorld w;
    // Per-cell widths without a total: the bar has no content length and never shows.
    Grid none(w,
              {.TABLE_VIEW_WIDTH = 500,
               .TABLE_VIEW_HEIGHT = 100,
               .CELL_DATA = {{300, 100}, {300, 100}, {300, 100}},
               .CELL_NUM = 3,
               .SROLL_BAR_SIZE = 20},
              3, {.name = "none"});
    EXPECT_FALSE(none.list->scrollBar()->isVisible());

    Grid g(w,
           {.TABLE_VIEW_WIDTH = 500,
            .TABLE_VIEW_HEIGHT = 100,
            .CELL_WIDTH = 100,
            .CELL_HEIGHT = 100,
            .CELL_NUM = 10,
            .SROLL_BAR_SIZE = 20},
           10, {.direction = eng::ScrollDirection::Horizontal});
    TableScrollBar* bar = g.list->scrollBar();
    // The strip lies along the bottom edge, with the bar centred in it at 20 / 2 = 10.
    EXPECT_EQ(bar->getPosition(), (eng::Vec2{0, 10}));
    EXPECT_EQ(bar->imgBar()->getRotation(), 90);
    // Track and thumb are again 460 and 230 long, but here the first cell belongs to the low end,
    // the reverse of the vertical bar. The thumb therefore goes from 20 to 20 + 460 - 230 = 250.
    EXPECT_FLOAT_EQ(bar->imgBar()->getPositionX(), 20) << "the first cell: the left end";
    auto f = w.finger();
    f.press({250, 50});
    f.moveBy({-10, 0});
    f.moveBy({-500, 0});
    // The lower bound of the range, 500 - 10 x 100, so the last cell is flush with the right edge
    // and the thumb keeps its full length.
    EXPECT_EQ(g.table().getContentOffset().x, -500);
    EXPECT_FLOAT_EQ(bar->imgBar()->getPositionX(), 250) << "the last cell: the right end";
    EXPECT_FLOAT_EQ(bar->imgBar()->getPositionY(), 0);
    f.lift();
}

}  // namespace
}  // namespace zq
