// The grid scroll view: layout, content size, the pool, the load modes and their timing, the re-layout after
// insert and remove, and the recycled window under a dragging finger.

#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/widget/ScrollViewGrid.h"
#include "unit/ui/WidgetWorld.h"

namespace zq {
namespace {

using test::WidgetWorld;

// In a view 660 wide these margins give three columns of 150: 15 + 3 * 150 + 2 * 20 + 15 = 520,
// while a fourth would need 690.
constexpr ScrollViewGrid::PosParams kGrid{
    .top = 10, .bottom = 10, .left = 15, .right = 15, .LR = 20, .TB = 15};

// One grid on a scroll view, with callbacks that record what the grid asks for. The callbacks
// capture this, so a GridView must not be moved or copied once built. The view is shared with the
// scene, and grid is a plain pointer to the object that extend returned.
struct GridView {
    WidgetWorld& w;
    std::shared_ptr<eng::ScrollView> view = eng::ScrollView::create();
    ScrollViewGrid* grid = nullptr;
    int created = 0;
    std::vector<int> sets;    // entries filled, in order
    std::vector<int> hidden;  // entries hide was told of
    // Entries for which the set callback returns true, which asks the grid to start a new row
    // there.
    std::vector<int> newRowAt;
    eng::Size itemSize{150, 100};

    GridView(WidgetWorld& world, eng::Size viewSize, ScrollViewGrid::PosParams pos = kGrid,
             eng::Size one = {150, 100}, bool center = false)
        : w(world), itemSize(one) {
        view->setContentSize(viewSize);
        view->setDirection(eng::ScrollDirection::Vertical);
        // The offset makes world and view coordinates differ: a view 330 high covers world y 40 to
        // 370, the range the dragging test checks against.
        view->setPosition(30, 40);
        w.scene->addChild(view);
        grid = &ScrollViewGrid::extend(*view);
        grid->init(w.env(),
                   ScrollViewGrid::Settings{.oneSize = one,
                                            .create =
                                                [this](int) {
                                                    ++created;
                                                    auto item = eng::Layout::create();
                                                    item->setContentSize(itemSize);
                                                    return item;
                                                },
                                            .set =
                                                [this](eng::Node& item, int i) {
                                                    sets.push_back(i);
                                                    // The tag records which entry last filled the item,
                                                    // so a reused item that was not filled again can be
                                                    // recognised.
                                                    item.setTag(i);
                                                    return std::find(newRowAt.begin(), newRowAt.end(), i) !=
                                                           newRowAt.end();
                                                },
                                            .hide = [this](eng::Node&, int i) { hidden.push_back(i); },
                                            .isCenter = center,
                                            .pos = pos});
    }
    // A slot without an item gives (-1, -1), which no laid-out entry in these tests has, so a
    // missing item fails a comparison instead of crashing.
    eng::Vec2 pos(int i) const {
        return grid->getItem(i) ? grid->getItem(i)->getPosition() : eng::Vec2{-1, -1};
    }
    eng::Size inner() const { return view->getInnerContainerSize(); }
};

TEST(ScrollViewGrid, LaysRowsOutWithMarginsAndGaps) {
    WidgetWorld w;
    GridView g(w, {660, 330});
    EXPECT_EQ(g.view->getChildByName("svNode"), g.grid->svNode());
    EXPECT_FALSE(g.view->isScrollBarEnabled());
    // Twelve entries in three columns make four rows: 10 + 4 * 100 + 3 * 15 + 10 = 465.
    EXPECT_EQ(g.grid->getSizeByCount(12, {150, 100}), (eng::Size{660, 465}));
    // Only whole rows count: two need 10 + 2 * 100 + 15 + 10 = 235, and a third would need 350 of
    // the 330 available.
    EXPECT_EQ(g.grid->getCountBySize(), 3 * 2);
    int ends = 0;
    g.grid->refresh(12, {.endCallBack = [&] { ++ends; }});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(g.created, 12);
    EXPECT_EQ(g.grid->rowCount(), 4);
    // Top-left corners at (15, -10), (185, -10), (355, -10), then the next row 115 lower.
    EXPECT_EQ(g.pos(1), (eng::Vec2{15, -110}));
    EXPECT_EQ(g.pos(3), (eng::Vec2{355, -110}));
    EXPECT_EQ(g.pos(4), (eng::Vec2{15, -225}));
    EXPECT_EQ(g.inner(), (eng::Size{660, 465}));
    // The node holding the items sits at the top of the content, which is why their y values are
    // negative. Entry 12 is at -455, and 465 - 455 leaves the bottom margin of 10.
    EXPECT_EQ(g.grid->svNode()->getPosition(), (eng::Vec2{0, 465}));
    EXPECT_EQ(g.view->getInnerContainerPosition().y, 330 - 465) << "the top of the content shows";
    EXPECT_EQ(g.grid->getLastPos(), g.pos(12));
    for (eng::Node* n : g.grid->getAllItem()) EXPECT_EQ(n->getLocalZOrder(), ScrollViewGrid::kItemZ);

    // A new row asked for at the first entry moves it down by TB: the row before is empty.
    g.newRowAt = {1, 3};
    // isSet is needed here because pooled items are otherwise not filled, and the request for a
    // new row is the set callback's return value. Entry 1 moves from -110 to -125, and entry 3
    // opens a row 115 lower at -240.
    g.grid->refresh(4, {.isSet = true});
    EXPECT_EQ(g.pos(1), (eng::Vec2{15, -125}));
    EXPECT_EQ(g.pos(2), (eng::Vec2{185, -125}));
    EXPECT_EQ(g.pos(3), (eng::Vec2{15, -240}));
    EXPECT_EQ(g.grid->getMax(), 12) << "a shorter refresh keeps the slots";

    // The popups' one-line rows: one item a row, every corner at x 360.
    GridView p(w, {720, 200}, {.top = 20, .bottom = 5, .left = 360, .right = 360, .LR = 460, .TB = 30},
               {720, 30});
    // The side margins use up the whole width, 720 - 360 - 360 = 0, yet each row still holds one
    // item: the column count does not fall below one.
    p.grid->refresh(5);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(p.pos(i).x, 360) << i;
    EXPECT_EQ(p.pos(2).y, -(20 + 30 + 30) - 30);
    EXPECT_EQ(p.inner().height, 20 + 5 * 30 + 4 * 30 + 5);
}

// A refresh first returns the shown items to the pool in entry order and then takes them from the
// end. Entry 1 therefore gets the item that showed entry 5, entry 4 gets that of entry 2, and the
// item of entry 1 is left over.
TEST(ScrollViewGrid, ThePoolGivesBackTheLastRecycledFirst) {
    WidgetWorld w;
    GridView g(w, {660, 330});
    g.grid->refresh(5);
    std::vector<eng::Node*> before;
    for (int i = 1; i <= 5; ++i) before.push_back(g.grid->getItem(i));
    // Cleared so that the check below sees only fills made by the second refresh.
    g.sets.clear();
    g.grid->refresh(4);
    EXPECT_TRUE(g.sets.empty()) << "without isSet a pooled item is not filled";
    // before counts from 0 and entries from 1: for entry 1 the index is 5 - 1 = 4, the item that
    // showed entry 5.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(g.grid->getItem(i), before[static_cast<size_t>(5 - i)]) << i;
    EXPECT_EQ(g.created, 5);
    EXPECT_EQ(g.hidden, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(g.grid->getItemByTag(5), g.grid->getItem(1)) << "unfilled, it still carries entry 5's tag";
    EXPECT_EQ(g.grid->getItemByTag(1), nullptr) << "the item of entry 1 waits in the pool, hidden";

    g.hidden.clear();
    g.grid->removeAll();
    // Only the four items on show are hidden; the fifth was already told when it went into the
    // pool.
    EXPECT_EQ(g.hidden, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(g.grid->getAllItem().empty());
    EXPECT_EQ(g.grid->getMax(), 0);
}

TEST(ScrollViewGrid, EmptyListsAndCentring) {
    WidgetWorld w;
    // 7 is not a known mode and must fall back to 0.
    for (int mode : {0, 1, 2, 7}) {
        GridView g(w, {660, 330});
        g.grid->setLoadMode(mode);
        int ends = 0;
        g.grid->refresh(0, {.endCallBack = [&] { ++ends; }});
        // At least one call rather than exactly one, because a mode may run its end step again
        // later, as mode 1 does. A caller's callback has to tolerate being repeated.
        EXPECT_GE(ends, 1) << mode;
        // The content is never smaller than the view, even with no entries.
        EXPECT_EQ(g.inner(), (eng::Size{660, 330})) << mode;
        EXPECT_EQ(g.grid->loadMode(), mode == 7 ? 0 : mode);
    }
    // Short content in the middle with isCenter; as tall as the view from the top.
    GridView c(w, {660, 330}, kGrid, {150, 100}, true);
    c.grid->refresh(3);
    // One row is 10 + 100 + 10 = 120 high, so the spare 210 is split in two and the top of the
    // content sits at 330 - 105 = 225. With twelve entries the 465 exceed the view and centring no
    // longer applies.
    EXPECT_EQ(c.grid->svNode()->getPositionY(), 330 - (330 - 120) / 2.0f);
    c.grid->refresh(12);
    EXPECT_EQ(c.grid->svNode()->getPositionY(), 465);
}

TEST(ScrollViewGrid, TimeSlicedBuildsAndTheIncrementalMode) {
    WidgetWorld w;
    GridView g(w, {660, 330});
    // Every placed entry costs 0.01 s of processor time: two entries a slice.
    g.grid->init(w.env(),
                 ScrollViewGrid::Settings{.oneSize = {150, 100},
                                          .create =
                                              [&](int) {
                                                  auto item = eng::Layout::create();
                                                  item->setContentSize({150, 100});
                                                  return item;
                                              },
                                          .set =
                                              [&](eng::Node&, int) {
                                                  // The cost is simulated by moving the processor
                                                  // clock, which makes the size of a slice independent
                                                  // of the machine running the test.
                                                  w.clock->setProcessor(w.clock->processorSeconds() + 0.01);
                                                  return false;
                                              },
                                          .pos = kGrid});
    std::vector<std::string> ends;
    // The first slice runs inside refresh itself: entry 1 already exists when the call returns,
    // while entry 12 does not.
    g.grid->refresh(12, {.isDelay = true, .endCallBack = [&] { ends.push_back("first"); }});
    EXPECT_TRUE(g.grid->isBuilding());
    EXPECT_LT(g.grid->last(), 12);
    EXPECT_EQ(g.grid->getItem(1)->getScale(), 0.2f) << "the pop-in starts small";
    // A refresh while the pass is pending ends it first, its callback included.
    g.grid->refresh(6, {.isDelay = true, .endCallBack = [&] { ends.push_back("second"); }});
    EXPECT_EQ(ends, std::vector<std::string>{"first"});
    w.wait(0.2);
    EXPECT_EQ(ends, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(g.grid->isBuilding());

    // Mode 1 without slicing: the end step after the first window and again 0.06 s later.
    GridView m(w, {660, 330});
    m.grid->setLoadMode(1);
    int endsOne = 0;
    // Nine rows of 115 begin within the 330 of the view plus 6 * 100 below it, about 27 entries of
    // the 300. The remaining ones come with the delayed second step.
    m.grid->refresh(300, {.isSet = true, .endCallBack = [&] { ++endsOne; }});
    EXPECT_EQ(endsOne, 1);
    EXPECT_LT(m.grid->last(), 40) << "up to 6 nominal rows past the bottom";
    EXPECT_EQ(m.view->getDirection(), eng::ScrollDirection::Vertical) << "scrolls again after the end step";
    w.wait(0.07);
    EXPECT_EQ(endsOne, 2);
    EXPECT_EQ(m.grid->last(), 300);

    // Mode 1 sliced: the continuation waits for the pass, then the end step runs once after each.
    GridView s(w, {660, 330});
    s.grid->setLoadMode(1);
    s.grid->init(w.env(),
                 ScrollViewGrid::Settings{.oneSize = {150, 100},
                                          .create =
                                              [&](int) {
                                                  auto item = eng::Layout::create();
                                                  item->setContentSize({150, 100});
                                                  return item;
                                              },
                                          .set =
                                              [&](eng::Node&, int) {
                                                  // Each entry costs twice as much as in the first
                                                  // case, which makes a slice hold one entry instead
                                                  // of two.
                                                  w.clock->setProcessor(w.clock->processorSeconds() + 0.02);
                                                  return false;
                                              },
                                          .pos = kGrid});
    // Setting the mode again after init keeps this case from depending on whether init preserves
    // it.
    s.grid->setLoadMode(1);
    std::vector<int> lastAtEnd;
    // Each callback notes how far the build has come, so the two values show the order of the
    // window and the continuation and not just the number of calls.
    s.grid->refresh(60, {.isDelay = true, .endCallBack = [&] { lastAtEnd.push_back(s.grid->last()); }});
    w.wait(0.1);
    EXPECT_TRUE(lastAtEnd.empty()) << "one entry a frame: the first window is not done after 0.1 s";
    w.wait(2);
    // This has to be an ASSERT: the next lines index both elements and would read past the end if
    // a callback were missing.
    ASSERT_EQ(lastAtEnd.size(), 2u);
    EXPECT_LT(lastAtEnd[0], 60);
    EXPECT_EQ(lastAtEnd[1], 60) << "the rest after the first window, never before it";
}

TEST(ScrollViewGrid, InsertAndRemoveMoveTheItemsToTheirNewPlaces) {
    WidgetWorld w;
    GridView g(w, {660, 330});
    // Entries and list positions both count from 1, so after "b" is removed, get(2) is "c".
    Value data = Value::list({Value("a"), Value("b"), Value("c"), Value("d"), Value("e")});
    g.grid->refresh(5);
    // The places are taken before the removal, since afterwards the same slots hold different
    // items.
    const eng::Vec2 second = g.pos(2), third = g.pos(3);
    eng::Node* showedThird = g.grid->getItem(3);
    // The caller's list is edited together with the slots, so the two lengths stay equal at 4 and
    // later fills read the right value.
    g.grid->remove({2}, &data);
    EXPECT_EQ(data.len(), 4);
    EXPECT_EQ(data.get(2).asString(), "c");
    EXPECT_EQ(g.grid->getMax(), 4);
    EXPECT_EQ(g.grid->getItem(2), showedThird) << "the item follows its entry";
    EXPECT_EQ(g.pos(2), second) << "and stands in the place of the one removed";
    EXPECT_EQ(g.pos(3), (eng::Vec2{third.x, third.y}));
    EXPECT_EQ(g.grid->last(), 4);

    // Two values put in at 1 shift the old entries by two: the list becomes x, y, a, c, d, e, and
    // the item showing "c" goes from slot 2 to slot 4.
    g.grid->insert(Value::list({Value("x"), Value("y")}), 1, &data, false, true);
    EXPECT_EQ(data.get(1).asString(), "x");
    EXPECT_EQ(g.grid->getMax(), 6);
    EXPECT_EQ(g.grid->getItem(4), showedThird);
    // The items glide to their new places, so positions are only compared once the 0.2 s move is
    // over.
    w.wait(0.3);
    EXPECT_EQ(g.pos(4), (eng::Vec2{15, -225})) << "moved on to the second row in 0.2 s";
    EXPECT_EQ(g.grid->last(), 6);
    for (int i = 1; i <= 6; ++i) EXPECT_NE(g.grid->getItem(i), nullptr) << i;
}

TEST(ScrollViewGrid, TheRecycledWindowFollowsADraggingFinger) {
    WidgetWorld w;
    GridView g(w, {660, 330});
    g.grid->setLoadMode(2);
    g.grid->refresh(10000, {.isSet = true});
    const int window = g.grid->last();
    EXPECT_LT(window, 40) << "a refresh builds up to 4 nominal rows past the bottom";
    // The content height is worked out for all entries although few are built: 3,334 rows give 10
    // + 333,400 + 49,995 + 10 = 383,415.
    EXPECT_EQ(g.inner().height, g.grid->getSizeByCount(10000, {150, 100}).height) << "the estimate stays";

    auto f = w.finger();
    f.press({360, 200});
    f.moveBy({0, 10});
    for (int i = 0; i < 40; ++i) f.moveBy({0, 60});
    // The view's world box runs from y 40 to 370; items within 2 to 4 nominal heights of it are loaded.
    for (int i = g.grid->first(); i <= g.grid->last(); ++i) {
        eng::Node* item = g.grid->getItem(i);
        // The window must have no holes, and the ASSERT stops the test before the next line uses a
        // null item.
        ASSERT_NE(item, nullptr) << i;
        // This is the item's lower edge. An item below the view may have its top up to 400 under y
        // 40, hence the further 100 in the lower bound; above the view the lower edge itself is
        // measured from 370.
        const float y = item->convertToWorldSpace({0, 0}).y;
        EXPECT_GT(y, 40 - 100 * 4.0f - 100) << i;
        EXPECT_LT(y, 370 + 100 * 3.0f + 1) << i;
    }
    // Entry 50 is in row 17, which ends 10 + 17 * 100 + 16 * 15 = 1950 down. That is 450 above the
    // visible top at 2400, beyond the 4 nominal heights that are kept.
    EXPECT_GT(g.grid->first(), 50) << "the top rows were recycled (2,400 down: row 21 at the top)";
    EXPECT_LE(g.grid->loadedCount(), 40u);
    EXPECT_LE(g.created, 45) << "items come from the pool";
    // Back up again.
    for (int i = 0; i < 40; ++i) f.moveBy({0, -60});
    f.lift();
    EXPECT_EQ(g.grid->first(), 1);
    EXPECT_LE(g.grid->loadedCount(), 40u);

    // A shorter list after a longer one: the window never runs past its end.
    g.grid->refresh(20, {.isSet = true});
    f.press({360, 200});
    f.moveBy({0, 10});
    for (int i = 0; i < 20; ++i) f.moveBy({0, 60});
    f.lift();
    EXPECT_EQ(g.grid->last(), 20);
}

// setArrowState needs only a scroll view and two nodes, so no grid is built here.
TEST(ScrollViewGrid, ArrowsFollowTheEnds) {
    auto view = eng::ScrollView::create();
    view->setContentSize({100, 100});
    auto up = eng::Node::create(), down = eng::Node::create();
    setArrowState(*view, eng::ScrollViewEvent::Scrolling, up.get(), down.get());
    EXPECT_FALSE(up->isVisible());
    EXPECT_FALSE(down->isVisible()) << "content that fits needs no arrows";
    view->setInnerContainerSize({100, 300});
    struct Case {
        eng::ScrollViewEvent e;
        bool up, down;
    };
    // The view is not scrolled between the cases, so it is the event that selects the arrows: the
    // one pointing to the end just reached is hidden, and both show in between.
    for (Case c : {Case{eng::ScrollViewEvent::Scrolling, true, true},
                   Case{eng::ScrollViewEvent::ScrollToTop, false, true},
                   Case{eng::ScrollViewEvent::ScrollToBottom, true, false}}) {
        setArrowState(*view, c.e, up.get(), down.get());
        EXPECT_EQ(up->isVisible(), c.up) << static_cast<int>(c.e);
        EXPECT_EQ(down->isVisible(), c.down) << static_cast<int>(c.e);
    }
}

}  // namespace
}  // namespace zq
