// The list widgets on fixture panels of a whole Game, driven through the screen driver: drags and flings on
// the virtual clock, taps, and the scene's tap-outside layer.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/ui/ScrollView.h"
#include "game/app/Game.h"
#include "game/ui/widget/ScrollViewGrid.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {
namespace {

// A fling: the finger moves `by` in `moves` moves, one frame apart, and lifts.
void fling(ScreenDriver& s, eng::Vec2 from, eng::Vec2 by, int moves) {
    // The touches go straight to the dispatcher instead of through the driver's drag, so the
    // caller sets the speed of the finger. Each move covers an equal share of `by` and is followed
    // by one frame: {0, -900} in 10 moves travels 90 a frame. The lift comes at the last point
    // reached. With `moves` at 0 the loop is skipped and the touch ends where it began.
    eng::EventDispatcher& d = s.director().getEventDispatcher();
    d.injectTouchBegan(0, from);
    eng::Vec2 at = from;
    for (int i = 0; i < moves; ++i) {
        at = at + by / static_cast<float>(moves);
        d.injectTouchMoved(0, at);
        s.frame();
    }
    d.injectTouchEnded(0, at);
}

using ListScreens = test::ScreenGame;

TEST_F(ListScreens, ADragMovesTheThumbAndAPullPastTheTopSpringsBack) {
    ScreenDriver& s = screen();
    s.open("fixtureLists");
    s.wait(0.1);
    eng::Node* thumb = s.find("fixtureLists/imgBar");
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(s.text("fixtureLists/lblRow"), "Row 1") << "the first row's label is the first found";
    // Read before any touch, because the last check wants the thumb back at exactly this height
    // after the bounce.
    const float top = thumb->getPositionY();

    ASSERT_TRUE(s.drag("fixtureLists/nodeList", {0, 400}, 8));
    s.wait(1);
    EXPECT_LT(thumb->getPositionY(), top) << "content moved up: the thumb moved down";
    auto* list = dynamic_cast<TableViewWithBar*>(s.find("fixtureLists/listRows"));
    ASSERT_NE(list, nullptr);
    // The smallest offset is the resting place of the top row, so a list scrolled down lies above
    // it, and the end of the test expects the two to be equal again.
    EXPECT_GT(list->tableView()->getContentOffset().y, list->tableView()->minContainerOffset().y);

    // Back to the top and beyond: the list springs back and tells the screen.
    fling(s, ScreenDriver::centreOf(*s.find("fixtureLists/nodeList")), {0, -900}, 10);
    // The exact comparisons below hold only at rest, so the glide and the spring back get time to
    // finish first.
    s.wait(1.5);
    EXPECT_EQ(s.text("fixtureLists/lblBounce"), "bounces 1 top");
    EXPECT_EQ(list->tableView()->getContentOffset().y, list->tableView()->minContainerOffset().y);
    EXPECT_FLOAT_EQ(thumb->getPositionY(), top);
}

TEST_F(ListScreens, ATabTapPlaysItsSoundBeforeAnyCallback) {
    ScreenDriver& s = screen();
    std::vector<std::string> events;
    // Each event is stamped when it arrives: the hook searches the audio calls recorded so far and
    // adds whether the tab's sound is among them. `events` is declared before the hook since the
    // hook writes to it by reference.
    OwnerHandle hook = game().runtime.otherHandler.set("fixtureLists_event", [&](const Value& e) {
        bool sounded = false;
        for (const std::string& c : host.audio.calls())
            sounded = sounded || c.find("32005") != std::string::npos;
        events.push_back(e.asString() + (sounded ? " after the sound" : " before the sound"));
        return Value();
    });
    s.open("fixtureLists");
    s.wait(0.1);
    EXPECT_EQ(s.text("fixtureLists/lblTab"), "tab 1");
    // Both logs are emptied after the opening. Old events would break the exact list below, and an
    // old sound would mark every event as coming after the sound.
    events.clear();
    host.audio.clearCalls();
    ASSERT_TRUE(s.tap("fixtureLists/tab2"));
    // The whole list is compared, so an extra event or a changed order fails just as a late sound
    // does.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "cancelEffect tab1 after the sound", "onSelect 2 by tap after the sound",
                          "selectEffect tab2 after the sound", "cancelEffect tab3 after the sound"}));
    EXPECT_EQ(s.text("fixtureLists/lblTab"), "tab 2 by tap");
    EXPECT_TRUE(s.visible("fixtureLists/look2"));
    EXPECT_FALSE(s.visible("fixtureLists/look1"));

    // A row tap goes to the row, and the list-cell touch's sound follows.
    ASSERT_TRUE(s.tap("fixtureLists/lblRow"));
    EXPECT_EQ(s.text("fixtureLists/lblTaps"), "taps 1 row 1");
}

TEST_F(ListScreens, DragsAndFlingsOverATenThousandEntryGridKeepItsItemsToTheWindow) {
    ScreenDriver& s = screen();
    s.open("fixtureGrid");
    s.wait(0.1);
    auto* view = dynamic_cast<eng::ScrollView*>(s.find("fixtureGrid/svGrid"));
    ASSERT_NE(view, nullptr);
    ScrollViewGrid* grid = findComponent<ScrollViewGrid>(*view);
    ASSERT_NE(grid, nullptr);
    // The number of items after opening is the base for the pool check, which allows 30 more
    // however far the grid scrolls.
    const size_t built = grid->getAllItem().size();

    // Walks the entries the grid reports as loaded, which may reach 500 below and 300 above the
    // view. A missing item ends this lambda only, and the test goes on after the call.
    auto windowHolds = [&](const char* when) {
        const eng::Rect box = view->getBoundingBoxInWorld();
        bool inView = false;
        for (int i = grid->first(); i <= grid->last(); ++i) {
            eng::Node* item = grid->getItem(i);
            ASSERT_NE(item, nullptr) << when << ": entry " << i;
            const float y = item->convertToWorldSpace({0, 0}).y;
            EXPECT_GT(y, box.minY() - 500) << when << ": entry " << i;
            EXPECT_LT(y, box.maxY() + 300) << when << ": entry " << i;
            // An entry is taken as 100 high from its origin: one that starts 40 below the view's
            // lower edge still reaches 60 into it and counts.
            inView = inView || (y < box.maxY() && y + 100 > box.minY());
        }
        EXPECT_TRUE(inView) << when << ": the view shows items";
        EXPECT_LE(grid->loadedCount(), 60u) << when;
        EXPECT_LE(grid->getAllItem().size(), built + 30) << when << ": items come from the pool";
    };

    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(s.drag("fixtureGrid/svGrid", {0, 300}, 10));
        s.frame();
    }
    // Shows that the window has really left the start; otherwise the limits would be met by a grid
    // that never scrolled.
    EXPECT_GT(grid->first(), 40);
    windowHolds("after drags");

    fling(s, ScreenDriver::centreOf(*view), {0, 600}, 6);
    s.wait(2);
    windowHolds("after a fling's glide");
    EXPECT_LE(grid->last(), 10000);
}

TEST_F(ListScreens, TheScenesTapOutsideLayerFiresForATapElsewhere) {
    ScreenDriver& s = screen();
    s.open("fixturePage");
    s.wait(0.1);
    auto* layer = dynamic_cast<outAreaTouch*>(game().sceneMgr.get()->getChildByName(sceneMgr::kOutAreaNode));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), ORDER::OUT_TOUCH);
    int outside = 0, inside = 0;
    EXPECT_EQ(
        game().sceneMgr.addOutListener(s.find("fixturePage/btnTap")->shared_from_this(), [&] { ++outside; }),
        1);
    layer->addOutAreaListener(s.find("fixturePage/btnOpen"),
                              [&](eng::Node*, const eng::Touch&) { ++inside; });
    ASSERT_TRUE(s.tap("fixturePage/btnOpen"));
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(inside, 0);
    // One outside tap empties the layer, including the listener on btnOpen that did not fire
    // because the tap was on its own node.
    EXPECT_EQ(layer->size(), 0u);
    EXPECT_EQ(s.shown(), (std::vector<std::string>{"fixturePage", "fixturePopup"})) << "the tap went on";
}

}  // namespace
}  // namespace zq
