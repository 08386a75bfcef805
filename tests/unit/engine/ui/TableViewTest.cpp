// The 2D scroll view (offsets, zoom, callbacks) and the table view on it: cells on demand, typed reuse,
// fill orders, reloads, load modes and the bounce events.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ui/ScrollView2D.h"
#include "UiTestSupport.h"

namespace eng {
namespace {

using test::Stage;

// A vertical table of 50-high rows in a 320 x 480 view; even rows use cell kind 0, odd rows kind 1.
struct Table {
    std::shared_ptr<TableView> table = TableView::create({320, 480});
    // Read through the callback whenever the table asks for its count, so a test may change it and
    // reload to shrink or empty the table.
    size_t rows;
    // Holds addresses only to count the cells made. They own nothing and must not be followed, as
    // a cell may be gone by the time the set is read.
    std::set<const TableViewCell*> made;
    std::vector<std::pair<BounceEnd, float>> bounces;
    int wrongKind = 0;

    explicit Table(size_t n) : rows(n) {
        // This callback, the producer and the bounce callback capture this, so a Table must not be
        // copied or moved once built.
        table->setNumberOfCellsSource([this](TableView&) { return rows; });
        table->setCellSizeSource([](TableView&, size_t) { return Size{320, 50}; });
        table->setCellProducer([this](TableView& t, size_t idx) {
            int kind = static_cast<int>(idx % 2);
            // The reuse queue is asked first, and a new cell is made only when it has none of this
            // kind. That is why the size of the set shows how well reuse works.
            auto cell = t.dequeueCell(kind);
            if (!cell) {
                cell = TableViewCell::create(kind);
                made.insert(cell.get());
            }
            // Checked on both paths, so a queue that handed back a cell of another kind would show
            // up as a nonzero count.
            if (cell->getCellKind() != kind) ++wrongKind;
            return cell;
        });
        table->setBounceCallback([this](ScrollView2D& v, BounceEnd e) { bounces.emplace_back(e, v.getContentOffset().y); });
    }
    // Gives the row numbers in the order the table keeps its cells. The tests compare it with
    // ascending ranges, so that order is part of what they check.
    std::vector<long> shown() const {
        std::vector<long> out;
        for (auto* c : table->cellsInUse()) out.push_back(c->getIdx());
        return out;
    }
};

// Both ends are included: range(0, 9) has ten entries. It is empty when b is below a.
std::vector<long> range(long a, long b) {
    std::vector<long> v;
    for (long i = a; i <= b; ++i) v.push_back(i);
    return v;
}

TEST(TableView, OnlyVisibleCellsExistAndAreReusedByKind) {
    Table t(100000);
    t.table->reloadData();
    EXPECT_EQ(t.shown(), range(0, 9)) << "480 of 50-high rows: ten rows, the first at the top";
    // Rows count from the top while y grows upward, so row 0 has the highest y, one row below the
    // 5,000,000 of content. That is still small enough for a float to hold every whole number, so
    // exact comparison works.
    EXPECT_EQ(t.table->cellAtIndex(0)->getPositionY(), 100000 * 50.0f - 50);
    EXPECT_EQ(t.table->getContentOffset().y, 480 - 100000 * 50.0f);
    // Scroll down through 3,000 rows in steps of 7 px, as frames of a drag would.
    Vec2 o = t.table->getContentOffset();
    // 3000 * 50 / 7 is 21428 steps in whole numbers, or 149,996 px. Since 7 does not divide 50,
    // the view's edge falls at many different places inside a row.
    for (int i = 0; i < 3000 * 50 / 7; ++i) {
        o.y += 7;
        t.table->setContentOffset(o);
        // A 480 window can touch eleven rows: the end of one, nine whole ones (450) and the start
        // of another. ASSERT stops at the first bad step instead of repeating the failure
        // thousands of times.
        ASSERT_LE(t.table->getContainer()->getChildrenCount(), 11u);
        // Equal counts mean that a cell put back for reuse has also left the container, so it is
        // neither drawn nor visited there.
        ASSERT_EQ(t.table->getContainer()->getChildrenCount(), t.table->usedCellCount());
    }
    EXPECT_LE(t.made.size(), 2 * 11u) << "cells are made once per kind and slot, then reused";
    EXPECT_EQ(t.wrongKind, 0) << "a reused cell is always of the kind asked for";
    // After 149,996 px the view's top lies in row 2999, which covers 149,950 to 150,000.
    long first = t.shown().front();
    EXPECT_EQ(t.table->cellAtIndex(static_cast<size_t>(first))->getIdx(), first);
    EXPECT_EQ(t.table->cellAtIndex(0), nullptr) << "rows out of view have no cell";
    // The spare cells are bounded too; the queue must not grow with the number of rows scrolled
    // past.
    EXPECT_LE(t.table->freeCellCount(), 11u + 8);
}

// Top down puts row 0 at content height minus 50 and starts at 480 minus the content height: 20
// rows give 950 and -520. Three rows are only 150 high, so the same sum gives a positive offset,
// 330, which lifts them to the view's top. Bottom up starts with row 0 at y 0.
TEST(TableView, FillOrderAndShortContent) {
    struct Case {
        const char* name;
        TableFillOrder order;
        size_t rows;
        float cell0Y;
        float offsetY;
    };
    const Case cases[] = {
        {"top down, long", TableFillOrder::TopDown, 20, 950, 480 - 1000},
        {"bottom up, long", TableFillOrder::BottomUp, 20, 0, 0},
        {"top down, shorter than the view: hugs the top", TableFillOrder::TopDown, 3, 100, 330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(c.rows);
        t.table->setVerticalFillOrder(c.order);
        // The order is chosen before the load, so the cells are placed by it and the starting
        // offset matches it.
        t.table->reloadData();
        ASSERT_NE(t.table->cellAtIndex(0), nullptr);
        EXPECT_EQ(t.table->cellAtIndex(0)->getPositionY(), c.cell0Y);
        EXPECT_EQ(t.table->getContentOffset().y, c.offsetY);
    }
}

TEST(TableView, ShortHorizontalContentRestsAtTheLeft) {
    // Three 100-wide cells in a 480-wide view: the row starts at the view's left edge, after a reload and
    // after a drag springs it back.
    Stage s;
    // Content of 3 x 100 = 300 is narrower than the 480 view, so there is nothing to scroll and
    // offset 0 is the only place to rest.
    auto table = TableView::create({480, 120});
    table->setDirection(ScrollDirection::Horizontal);
    table->setNumberOfCellsSource([](TableView&) { return size_t{3}; });
    table->setCellSizeSource([](TableView&, size_t) { return Size{100, 120}; });
    table->setCellProducer([](TableView& t, size_t) {
        auto cell = t.dequeueCell(0);
        return cell ? cell : TableViewCell::create(0);
    });
    s.add(table);
    table->reloadData();
    EXPECT_EQ(table->getContentOffset().x, 0);
    auto& ev = s.events();
    ev.injectTouchBegan(0, {200, 60});
    // A short first move gets the drag going, and the next pulls the row 70 further left. After
    // the release, 60 frames give it a second to return.
    ev.injectTouchMoved(0, {190, 60});
    ev.injectTouchMoved(0, {120, 60});
    ev.injectTouchEnded(0, {120, 60});
    s.frames(60);
    EXPECT_EQ(table->getContentOffset().x, 0);
}

TEST(TableView, ReloadResetsOrKeepsTheOffset) {
    Table t(100);
    t.table->reloadData();
    // With 5000 of content the view's top is at container y 3000 + 480 = 3480, which is 1520 below
    // the content's top. Row 30 covers 1500 to 1550, so it is the first one shown.
    t.table->setContentOffset({0, -3000});
    EXPECT_EQ(t.shown().front(), 30);
    t.table->reloadData(ReloadOffset::Keep);
    EXPECT_EQ(t.table->getContentOffset().y, -3000);
    EXPECT_EQ(t.shown().front(), 30);
    t.rows = 50;  // the new range runs from 480 - 2500 up to 0
    t.table->reloadData(ReloadOffset::Keep);
    // The old -3000 lies below the new lowest offset of -2020, so it lands on that limit, which is
    // the top of the list.
    EXPECT_EQ(t.table->getContentOffset().y, 480 - 2500) << "kept, then clamped into the new range";
    EXPECT_EQ(t.shown().front(), 0);
    // Taken before the plain reload, so any cell made instead of reused raises the count.
    size_t made = t.made.size();
    t.table->reloadData();
    EXPECT_EQ(t.shown().front(), 0) << "a plain reload returns to the first row";
    EXPECT_EQ(t.made.size(), made) << "a reload reuses the cells it freed";
    // An empty source must retire the cells left from the earlier load, not just skip making new
    // ones.
    t.rows = 0;
    t.table->reloadData();
    EXPECT_EQ(t.table->usedCellCount(), 0u);
}

TEST(TableView, LoadModeAllProducesEveryCell) {
    Table t(30);
    t.table->setLoadMode(TableLoadMode::All);
    t.table->reloadData();
    EXPECT_EQ(t.table->usedCellCount(), 30u);
    // The view now covers container y 200 to 680, while row 29 lies at 0 to 50 and row 0 at 1450
    // to 1500. Both are out of sight, and in this mode they keep their cells.
    t.table->setContentOffset({0, -200});
    EXPECT_NE(t.table->cellAtIndex(29), nullptr);
    EXPECT_NE(t.table->cellAtIndex(0), nullptr);
}

TEST(TableView, BounceEventsAtBothEnds) {
    struct Case {
        const char* name;
        bool atBottom;
        float fingerDy;
        BounceEnd end;
    };
    const Case cases[] = {
        {"pulled down past the first row", false, -100, BounceEnd::First},
        {"pulled up past the last row", true, 100, BounceEnd::Last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        Table t(100000);
        s.add(t.table);
        t.table->reloadData();
        // Offset 0 is the far end, with the last row at the view's bottom. Without this line the
        // table stays at the first row, where the reload left it.
        if (c.atBottom) t.table->setContentOffset({0, 0});
        // Kept as the resting place for both ends, since the spring has to come back to exactly
        // this value.
        float rest = t.table->getContentOffset().y;
        auto& ev = s.events();
        ev.injectTouchBegan(0, {100, 200});
        ev.injectTouchMoved(0, {100, 200 + (c.fingerDy > 0 ? 10.0f : -10.0f)});  // passes the move threshold
        ev.injectTouchMoved(0, {100, 200 + c.fingerDy});
        EXPECT_NE(t.table->getContentOffset().y, rest);
        ev.injectTouchEnded(0, {100, 200 + c.fingerDy});
        s.frames(30);
        // One pull gives one event, however many moves and frames it spans; code that loads more
        // rows on it would otherwise run several times.
        ASSERT_EQ(t.bounces.size(), 1u);
        EXPECT_EQ(t.bounces[0].first, c.end);
        EXPECT_EQ(t.table->getContentOffset().y, rest) << "sprung back to the end";
    }
}

TEST(TableView, TouchSwitch) {
    Stage s;
    Table t(100);
    s.add(t.table);
    t.table->reloadData();
    // Switched off after the load. The 100 px drag that follows would scroll a table that takes
    // touches, so an unchanged offset shows that the switch works.
    t.table->setTouchEnabled(false);
    float before = t.table->getContentOffset().y;
    s.events().injectTouchBegan(0, {100, 200});
    s.events().injectTouchMoved(0, {100, 300});
    s.events().injectTouchEnded(0, {100, 300});
    EXPECT_EQ(t.table->getContentOffset().y, before);
    EXPECT_FALSE(t.table->isTouchEnabled());
}

TEST(ScrollView2D, OffsetsZoomAndCallbacks) {
    Stage s;
    auto map = Node::create();
    map->setContentSize({1000, 1000});
    auto v = ScrollView2D::create({500, 500}, map);
    v->setBounceable(false);
    v->setMinScale(0.5f);
    v->setMaxScale(2);
    std::vector<std::string> calls;
    v->setDidScrollCallback([&](ScrollView2D&) { calls.push_back("scroll"); });
    v->setDidZoomCallback([&](ScrollView2D&) { calls.push_back("zoom"); });
    s.add(v);
    // The lowest offset is the view minus the content, 500 - 1000 = -500, and the highest is 0.
    // The limits move with the zoom: at zoom 2 the lowest is 500 - 2000 = -1500.
    EXPECT_EQ(v->minContainerOffset(), Vec2(-500, -500));
    EXPECT_EQ(v->maxContainerOffset(), Vec2(0, 0));
    v->setContentOffset({-900, 100});
    EXPECT_EQ(v->getContentOffset(), Vec2(-500, 0)) << "without bounce an offset is clamped";
    // Puts content point 500, 500 at the view's centre, 250, 250, ready for the zoom check.
    v->setContentOffset({-250, -250});
    calls.clear();
    v->setZoomScale(3);
    EXPECT_EQ(v->getZoomScale(), 2) << "held at the largest zoom";
    // Each callback runs once, the zoom first, so by the time the scroll is reported the scale is
    // already the new one.
    EXPECT_EQ(calls, (std::vector<std::string>{"zoom", "scroll"}));
    // The content point at the view's centre (500, 500 at zoom 1) stays there.
    EXPECT_EQ(v->getContentOffset(), Vec2(250 - 1000, 250 - 1000));
    calls.clear();
    // Starts from -750, the offset the zoom left. The motion is even, so 15 of the 30 frames cover
    // half of the 250 and reach -875.
    v->setContentOffsetInDuration({-1000, -1000}, 0.5f);
    s.frames(15);
    EXPECT_EQ(v->getContentOffset(), Vec2(-875, -875));
    s.frames(15);
    EXPECT_EQ(v->getContentOffset(), Vec2(-1000, -1000));
    EXPECT_EQ(calls.size(), 30u) << "didScroll every frame of the animation";
    v->setZoomScaleInDuration(0.5f, 0.2f);
    // Twelve frames are the full 0.2 seconds. The target is also the smallest zoom allowed, so it
    // has to be reached exactly.
    s.frames(12);
    EXPECT_EQ(v->getZoomScale(), 0.5f);
}

TEST(ScrollView2D, ChildrenGoIntoTheContainer) {
    // No container is passed here, so the view supplies its own, and children added to the view go
    // there.
    auto v = ScrollView2D::create({100, 100});
    auto n = Node::create();
    v->addChild(n);
    EXPECT_EQ(n->getParent(), v->getContainer());
    auto copy = std::static_pointer_cast<ScrollView2D>(v->clone());
    // The copy's container hangs under the copy and holds one child, so the clone took the content
    // along without adding it twice or sharing the container.
    EXPECT_EQ(copy->getContainer()->getParent(), copy.get());
    EXPECT_EQ(copy->getContainer()->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace eng
