// The pager, the page list, the map view and the rich-text runs on fixture panels of a whole Game, driven
// through the screen driver with real drags and taps on the virtual clock.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/ui/ImageView.h"
#include "game/app/Game.h"
#include "game/ui/widget/MapScrollView.h"
#include "game/ui/widget/PageList.h"
#include "game/ui/widget/RichTextEx.h"
#include "game/ui/widget/SwipePager.h"

namespace zq {
namespace {

using ScrollScreens = test::ScreenGame;

// Opens two fixture panels of a running game, moves their widgets by drags, taps and direct calls,
// and reads the outcome back from labels, the widgets and the journal. Virtual time advances
// through the driver's waits, so each wait decides whether a step falls inside a running move or
// after it. Where a test clears the journal first, it then compares the whole list, so an extra or
// missing callback fails it. The map test also follows the scene manager's mask count, which has
// to return to zero however a move ends.
TEST_F(ScrollScreens, APagerSwipeOrArrowTapWithinAMoveDoesNothing) {
    ScreenDriver& s = screen();
    s.open("fixtureScroll");
    s.wait(0.1);
    EXPECT_EQ(s.text("fixtureScroll/lblPage"), "page 1");
    journal->clear();
    // This swipe starts the move to page 2. The second swipe and the arrow tap both come before
    // that move has ended, so they are dropped, not queued.
    ASSERT_TRUE(s.drag("fixtureScroll/nodePager", {-200, 0}, 5));
    s.wait(0.15);
    ASSERT_TRUE(s.drag("fixtureScroll/nodePager", {-200, 0}, 5));
    ASSERT_TRUE(s.tap("fixtureScroll/btnNext"));
    s.wait(0.2);
    EXPECT_EQ(s.text("fixtureScroll/lblPage"), "page 2") << "one page for the first swipe only";
    ASSERT_TRUE(s.tap("fixtureScroll/btnNext"));
    s.wait(0.4);
    EXPECT_EQ(s.text("fixtureScroll/lblPage"), "page 3");
    ASSERT_TRUE(s.tap("fixtureScroll/btnPrev"));
    s.wait(0.4);
    EXPECT_EQ(s.text("fixtureScroll/lblPage"), "page 2");
    // Six entries make three moves: the first swipe, one next and one previous. A refused swipe or
    // tap leaves neither a start nor an end entry.
    EXPECT_EQ(journal->of("fixtureScroll"),
              (std::vector<std::string>{"pager start right", "pager end right", "pager start right",
                                        "pager end right", "pager start left", "pager end left"}));
}

TEST_F(ScrollScreens, APageListSwipePastHalfAPageTurnsItAndMovesTheDot) {
    ScreenDriver& s = screen();
    s.open("fixtureScroll");
    s.wait(0.1);
    auto* pages = dynamic_cast<PageList*>(s.find("fixtureScroll/pages"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(s.text("fixtureScroll/lblPageList"), "page 1");
    // One dot per page: 31 items fill pages of 15, 15 and 1. Page 2 is therefore a full one, which
    // is why its callback reports 15 items below.
    ASSERT_EQ(pages->getPageTag().size(), 3u) << "31 items, 15 a page";
    journal->clear();
    ASSERT_TRUE(s.drag("fixtureScroll/pages", {-200, 0}, 8));
    s.wait(0.2);
    EXPECT_TRUE(journal->of("fixtureScroll").empty()) << "a third of a page settles back";
    // Twice the first drag, so about two thirds of a page and past the half that turns it.
    ASSERT_TRUE(s.drag("fixtureScroll/pages", {-400, 0}, 8));
    s.wait(0.2);
    EXPECT_EQ(journal->of("fixtureScroll"), (std::vector<std::string>{"onLeave 1", "onPage 2 items 15"}));
    EXPECT_EQ(s.text("fixtureScroll/lblPageList"), "page 2");
    // The index counts from zero, so dot(1) belongs to page 2. The current page's dot has the
    // point01 picture and the others point02.
    auto dot = [&](size_t k) {
        return dynamic_cast<eng::ImageView*>(pages->getPageTag()[k].get())->getTextureName();
    };
    EXPECT_EQ(dot(1), "image/point01.png");
    EXPECT_EQ(dot(0), "image/point02.png");
}

TEST_F(ScrollScreens, ATappableRunHandsItsDataToTheCallback) {
    ScreenDriver& s = screen();
    s.open("fixtureScroll");
    s.wait(0.1);
    auto* rich = dynamic_cast<RichTextEx*>(s.find("fixtureScroll/_richText"));
    ASSERT_NE(rich, nullptr);
    ASSERT_EQ(rich->getElements().size(), 6u);
    // The run with a callback is tapped first, so the label holds a known text that a callback
    // from the underlined run would overwrite.
    s.tapAt(ScreenDriver::centreOf(*rich->getElements()[5].node));
    EXPECT_EQ(s.text("fixtureScroll/lblTapped"), "tapped run-601");
    s.tapAt(ScreenDriver::centreOf(*rich->getElements()[3].node));
    EXPECT_EQ(s.text("fixtureScroll/lblTapped"), "tapped run-601") << "the underlined run has no callback";
}

TEST_F(ScrollScreens, AnAnimatedMapMoveHoldsTheMaskForItsTimeThenCallsBack) {
    ScreenDriver& s = screen();
    s.open("fixtureMap");
    s.wait(0.1);
    auto* map = dynamic_cast<MapScrollView*>(s.find("fixtureMap/map"));
    ASSERT_NE(map, nullptr);
    EXPECT_NEAR(map->getMinScale(), 0.36f, 1e-5);
    EXPECT_EQ(game().sceneMgr.maskCount(), 0);
    ASSERT_TRUE(s.tap("fixtureMap/btnMove"));
    EXPECT_EQ(game().sceneMgr.maskCount(), 1);
    s.wait(0.2);
    // The tap itself succeeds for the driver even though the button never gets it, so only the
    // journal's last entry shows that it was swallowed.
    ASSERT_TRUE(s.tap("fixtureMap/btnHome"));
    EXPECT_EQ(journal->of("fixtureMap").back(), "move") << "the mask swallowed the tap";
    // About 0.45 s into the move the mask is still up and the callback has not run. The next 0.1 s
    // takes it past its end, where both change together.
    s.wait(0.25);
    EXPECT_EQ(game().sceneMgr.maskCount(), 1);
    EXPECT_EQ(s.text("fixtureMap/lblMap"), "moves 0");
    s.wait(0.1);
    EXPECT_EQ(game().sceneMgr.maskCount(), 0);
    EXPECT_EQ(s.text("fixtureMap/lblMap"), "moves 1");
    EXPECT_NEAR(map->getZoomScale(), 1.5f, 1e-5);

    // A second move started meanwhile replaces the first: its mask is released with it.
    ASSERT_TRUE(s.tap("fixtureMap/btnHome"));
    s.wait(0.2);
    // Counts the callbacks of the second move; it is not a time.
    int seconds = 0;
    // Called on the map directly, since a tap on a button would be swallowed by the mask of the
    // move still running.
    map->MapScrollToPointWithScale({1000, 1000}, 2.0f, 0.5f, [&] { ++seconds; });
    // One and not two: the replaced move gave its mask back when the new one took its own.
    EXPECT_EQ(game().sceneMgr.maskCount(), 1);
    s.wait(0.6);
    EXPECT_EQ(game().sceneMgr.maskCount(), 0);
    EXPECT_EQ(seconds, 1);
    EXPECT_EQ(s.text("fixtureMap/lblMap"), "moves 1") << "the replaced move never called back";

    // Closing during a move leaves no mask behind.
    ASSERT_TRUE(s.tap("fixtureMap/btnMove"));
    s.close("fixtureMap");
    // Longer than the move would have lasted, so a mask taken or released late would show in the
    // count.
    s.wait(0.6);
    EXPECT_EQ(game().sceneMgr.maskCount(), 0);
}

}  // namespace
}  // namespace zq
