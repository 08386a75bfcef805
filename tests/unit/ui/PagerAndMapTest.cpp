// The looping pager with touches handed to it as a screen forwards them, and the zoomable map view with its
// zoom limits and moves, the scene's input mask counted as the scene manager counts it.

#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "game/ui/widget/MapScrollView.h"
#include "game/ui/widget/SwipePager.h"
#include "unit/ui/WidgetWorld.h"

namespace zq {
namespace {

using test::WidgetWorld;

// Only x varies, since the pager is swiped sideways; y stays at half the pager's height of 200.
eng::Touch touchAt(float x) {
    eng::Touch t;
    t.location = {x, 100};
    return t;
}

// Creates a 600 by 200 pager with recording callbacks. Each cell carries its page as its tag, set
// on creation and again on a refresh, so that cellPages() shows what the cells hold from the first
// slot to the last, while the refreshed list holds only the later refreshes.
struct Pager {
    WidgetWorld& w;
    std::shared_ptr<SwipePager> pager;
    std::vector<std::string> refreshed;  // "cellN:page"
    std::vector<std::string> events;

    Pager(WidgetWorld& world, SwipePager::Params p) : w(world) {
        p.m_nCellWidth = 600;
        p.m_nCellHeight = 200;
        p.parent = w.scene.get();
        p.viewSize = {600, 200};
        p.createPageCell = [](int page) {
            auto c = eng::Node::create();
            c->setTag(page);
            return c;
        };
        p.refreshPageCell = [this](eng::Node& cell, int page) {
            cell.setTag(page);
            refreshed.push_back(cell.getName() + ":" + std::to_string(page));
        };
        p.onMoveStart = [this](const std::string& d) { events.push_back("start " + d); };
        p.onMoveEnd = [this](const std::string& d) { events.push_back("end " + d); };
        pager = SwipePager::create(w.env(), std::move(p));
    }
    // A swipe of dx; true when the pager claimed it.
    bool swipe(float dx) {
        // The touches are handed straight to the pager. One that is not claimed at its start gets
        // no move or end, as with a real touch.
        if (!pager->onBegan(touchAt(300))) return false;
        pager->onMoved(touchAt(300 + dx / 2));
        pager->onEnded(touchAt(300 + dx));
        return true;
    }
    // Longer than a whole move, which ends one frame after the settle at 0.31 s.
    void settle() { w.wait(0.35); }
    std::vector<int> cellPages() const {
        std::vector<int> out;
        // Cells are named from 1 and their number is m_nMaxCurPage, not the number of pages.
        for (int i = 1; i <= pager->m_nMaxCurPage; ++i)
            out.push_back(pager->layer()->getChildByName("cell" + std::to_string(i))->getTag());
        return out;
    }
};

TEST(SwipePager, ASwipeOfTwentyPointsTurnsThePageAndNineteenSlidesBack) {
    // The threshold of 20 points is the same whether or not the page follows the finger. What
    // differs is a swipe that falls short: without the follow effect nothing has been displaced,
    // so there is nothing to slide back.
    for (bool follow : {true, false}) {
        WidgetWorld w;
        Pager p(w, {.cellNum = 4, .isShowMoveEffect = follow});
        ASSERT_TRUE(p.swipe(-19));
        EXPECT_EQ(p.pager->isMoveing, follow) << "19 points: a slide back only with the follow effect";
        p.settle();
        EXPECT_EQ(p.pager->m_nRealPage, 1);
        ASSERT_TRUE(p.swipe(-20));
        EXPECT_EQ(p.pager->m_nRealPage, 2);
        EXPECT_EQ(p.events, (std::vector<std::string>{"start right"})) << "not dynamic: no end";
        p.settle();
        ASSERT_TRUE(p.swipe(-1800)) << "three page widths";
        EXPECT_EQ(p.pager->m_nRealPage, 3) << "one page per swipe";
    }
}

TEST(SwipePager, AMoveLastsItsSlideItsSettleAndOneFrame) {
    WidgetWorld w;
    Pager p(w, {.cellNum = 5, .isDynamic = true});
    // Acts like an arrow button. Only the sign matters in these tests: a negative distance goes to
    // the next page and reports "right", a positive one goes back and reports "left".
    p.pager->adjustScrollView(-100);
    EXPECT_FALSE(p.swipe(-100)) << "no touch is claimed during a move";
    w.wait(0.3);
    p.pager->adjustScrollView(-100);
    EXPECT_EQ(p.pager->m_nRealPage, 2) << "an arrow during the move does nothing";
    EXPECT_TRUE(p.events.size() == 1) << "not settled before 0.31 s";
    // Brings the total to 0.315 s, past the settle. The end callback therefore comes while the
    // pager still counts as moving, and a new move made from inside that callback would be
    // refused.
    w.step(0.015);
    EXPECT_EQ(p.events, (std::vector<std::string>{"start right", "end right"}));
    EXPECT_TRUE(p.pager->isMoveing) << "settled, idle only a frame later";
    w.step(WidgetWorld::kFrame);
    EXPECT_FALSE(p.pager->isMoveing);

    // A single page without loop never changes and never calls back.
    WidgetWorld w2;
    Pager one(w2, {.cellNum = 1});
    one.swipe(-100);
    one.settle();
    one.pager->adjustScrollView(100);
    one.settle();
    EXPECT_EQ(one.pager->m_nRealPage, 1);
    EXPECT_TRUE(one.events.empty());
}

TEST(SwipePager, FivePagesOnThreeCellsRefreshOnlyWhatComesIntoReach) {
    WidgetWorld w;
    Pager p(w, {.cellNum = 5, .isDynamic = true});
    // The pager has three cells by default, so m_nRealPage is the page shown while m_nCurPage is
    // the slot it is shown in.
    EXPECT_EQ(p.cellPages(), (std::vector<int>{1, 2, 3}));
    p.pager->adjustScrollView(-100);
    p.settle();
    // Page 2 already waits in slot 2, so the move only changes the slot.
    EXPECT_TRUE(p.refreshed.empty()) << "page 1 to 2 refreshes no cell";
    EXPECT_EQ(p.pager->m_nCurPage, 2);
    p.pager->adjustScrollView(-100);
    p.settle();
    // Page 3 would sit in the last slot with page 4 out of reach. The cells are therefore refilled
    // with 2, 3 and 4, and the view jumps back to the middle slot, with page 3 still in sight. Its
    // offset is -600, one cell width, and the cell's centre is at 600 + 300 = 900.
    EXPECT_EQ(p.refreshed, (std::vector<std::string>{"cell1:2", "cell2:3", "cell3:4"}));
    EXPECT_EQ(p.cellPages(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(p.pager->getCurPageCell()->getTag(), 3);
    EXPECT_EQ(p.pager->scrollView()->getContentOffset(), (eng::Vec2{-600, 0}));
    EXPECT_FLOAT_EQ(p.pager->getCurPageCell()->getPositionX(), 900) << "the middle slot";
    p.pager->adjustScrollView(-100);
    p.settle();
    p.pager->adjustScrollView(-100);
    p.settle();
    EXPECT_EQ(p.pager->m_nRealPage, 5);
    // At page 5 there is nothing further to prepare, so the last slot is used and the cells stay
    // on 3, 4 and 5.
    EXPECT_EQ(p.pager->m_nCurPage, 3);
    p.pager->adjustScrollView(-100);
    p.settle();
    EXPECT_EQ(p.pager->m_nRealPage, 5) << "past the end it slides back";
}

TEST(SwipePager, ALoopPagerHandsOutPagesBeyondItsListAndRecentres) {
    WidgetWorld w;
    Pager p(w, {.cellNum = 5, .isDynamic = true, .isLoop = true, .m_nMaxCurPage = 5});
    EXPECT_EQ(p.pager->m_nCurPage, 2) << "a five-cell loop pager starts on slot 2";
    // Slot 2 holds page 1, so slot 1 already holds page 0. Page numbers are not wrapped in a loop
    // pager; the callbacks receive them as they are and have to map them onto the list themselves.
    EXPECT_EQ(p.cellPages(), (std::vector<int>{0, 1, 2, 3, 4}));
    p.pager->adjustScrollView(100);
    p.settle();
    EXPECT_EQ(p.events, (std::vector<std::string>{"start left", "end left"}));
    EXPECT_EQ(p.pager->m_nRealPage, 0);
    EXPECT_EQ(p.pager->m_nCurPage, 3);
    // Going back from page 1 reaches page 0 in slot 1, the edge, so the five cells are refilled
    // around it with page 0 in the middle slot, 3.
    EXPECT_EQ(p.cellPages(), (std::vector<int>{-2, -1, 0, 1, 2}));
    p.pager->reloadByCfgData(4);
    EXPECT_EQ(p.pager->m_nCurPage, 3);
    // Reloading at page 4 keeps the middle slot and counts outwards from it, which hands out page
    // 6 of a list of five.
    EXPECT_EQ(p.cellPages(), (std::vector<int>{2, 3, 4, 5, 6}));

    // Built as asked, with its error.
    WidgetWorld w2;
    // A loop without dynamic mode is reported in the log, but the pager is still created.
    Pager bad(w2, {.cellNum = 5, .isLoop = true});
    ASSERT_TRUE(bad.pager);
    EXPECT_EQ(w2.logCount("loop pager needs dynamic mode"), 1u);
}

TEST(SwipePager, NoPagesShowNothingAndClaimNoTouch) {
    WidgetWorld w;
    Pager p(w, {.cellNum = 0, .isDynamic = true});
    // An empty list is valid and gives a pager without cells, whereas missing sizes and callbacks
    // below give no pager at all.
    ASSERT_TRUE(p.pager);
    EXPECT_TRUE(p.pager->layer()->getChildren().empty());
    EXPECT_FALSE(p.swipe(-100));
    p.pager->adjustScrollView(-100);
    EXPECT_FALSE(p.pager->isMoveing);
    EXPECT_EQ(SwipePager::create(w.env(), {.cellNum = 3}), nullptr) << "no cell width, no callbacks";
}

// ---- Map view --------------------------------------------------------------------------------------------

struct Map {
    // Puts a map view on the scene and counts its calls to the input mask.
    WidgetWorld& w;
    int mask = 0;
    int maskCalls = 0;
    std::shared_ptr<MapScrollView> view;

    Map(WidgetWorld& world, eng::Size viewSize, eng::Size map, float maxScale) : w(world) {
        WidgetEnv env = w.env();
        env.setMask = [this](bool on) {
            ++maskCalls;
            // Each hold adds one, but a single release drops to 0 whatever was held. A mask of 1
            // therefore means exactly one hold since the last release.
            mask = on ? mask + 1 : 0;
        };
        auto node = eng::Node::create();
        node->setContentSize(map);
        view = MapScrollView::create(env, viewSize, map, node, maxScale);
        w.scene->addChild(view);
    }
};

TEST(MapScrollView, ZoomLimitsComeFromTheSizesOfViewAndMap) {
    WidgetWorld w;
    struct Case {
        eng::Size view, map;
        float maxScale;
        float min, useMin, useMax, def, actual;
    };
    // The smallest zoom is the larger of the two side ratios, so the map still covers the view:
    // 720 / 2000 = 0.36 and 1105 / 3000 = 0.368 give 0.368. The usable range is drawn in by 0.1
    // below and 0.2 above, and the default is its middle: (0.468 + 9.8) / 2 = 5.134. In the first
    // case the middle is 0.95, below the smallest zoom of 1, so the view starts at 1.
    for (const Case& c : {Case{{720, 1000}, {720, 4000}, 1, 1, 1.1f, 0.8f, 0.95f, 1},
                          Case{{720, 1105}, {2000, 3000}, 10, 0.368f, 0.468f, 9.8f, 5.134f, 5.134f}}) {
        Map m(w, c.view, c.map, c.maxScale);
        // The expected values are rounded to three decimals, hence the tolerance.
        EXPECT_NEAR(m.view->getMinScale(), c.min, 5e-4);
        EXPECT_NEAR(m.view->getUseMinScale(), c.useMin, 5e-4);
        EXPECT_NEAR(m.view->getUseMaxScale(), c.useMax, 5e-4);
        EXPECT_NEAR(m.view->getDefaultScale(), c.def, 5e-4);
        EXPECT_NEAR(m.view->getZoomScale(), c.actual, 5e-4);
    }
    // A side of 0 cannot give a ratio, so the smallest zoom falls back to 1 and the log notes it
    // once.
    Map zero(w, {720, 1000}, {0, 3000}, 2);
    EXPECT_EQ(zero.view->getMinScale(), 1);
    EXPECT_EQ(w.logCount("map side of 0"), 1u);
}

TEST(MapScrollView, MovesAtOnceStopAtTheEdgeAndTimedMovesHoldTheMask) {
    WidgetWorld w;
    Map m(w, {720, 1105}, {2000, 3000}, 10);
    int zooms = 0, ends = 0;
    m.view->setViewDidZoom([&] { ++zooms; });

    // Near the top-right corner at zoom 1: the offset stops at the map's edge; no mask, no callback.
    m.view->MapScrollToPointWithScale({1990, 2990}, 1.0f, 0, [&] { ++ends; });
    EXPECT_EQ(m.view->getContentOffset(), (eng::Vec2{720 - 2000, 1105 - 3000}));
    EXPECT_EQ(m.maskCalls, 0);
    EXPECT_EQ(zooms, 2) << "the engine's zoom report and the call's own";
    w.wait(0.1);
    EXPECT_EQ(ends, 0);

    zooms = 0;
    m.view->MapScrollToPointWithScale({1000, 1500}, 20.0f, 0.5f, [&] { ++ends; });
    EXPECT_EQ(zooms, 1) << "at the call, not at the end";
    EXPECT_EQ(m.mask, 1);
    // Stops 0.05 s short of the end, where the mask must still be held and the callback still due.
    w.wait(0.45);
    EXPECT_EQ(m.mask, 1);
    EXPECT_EQ(ends, 0);
    w.wait(0.1);
    EXPECT_EQ(m.mask, 0) << "released before the callback";
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(m.view->getZoomScale(), 10) << "20 held to the largest zoom";
    EXPECT_EQ(zooms, 1);

    // The unclamped variant zooms to 20.
    m.view->MapScrollToPointWithScaleEx({1000, 1500}, 20.0f, 0.2f);
    w.wait(0.3);
    EXPECT_FLOAT_EQ(m.view->getZoomScale(), 20);
    // The offset is (360, 640) minus the point times the zoom: 1000 * 20 = 20000 and 1500 * 20 =
    // 30000.
    EXPECT_EQ(m.view->getContentOffset(), (eng::Vec2{360 - 20000, 640 - 30000}));
}

TEST(MapScrollView, AMoveStoppedEarlyReleasesItsMaskAndCallsNothing) {
    WidgetWorld w;
    Map m(w, {720, 1105}, {2000, 3000}, 10);
    int first = 0, second = 0;
    m.view->MapScrollToPointWithScale({500, 500}, 1.0f, 0.5f, [&] { ++first; });
    w.wait(0.2);
    // Starts 0.2 s into the first move. Had the first not let go of its mask, the count would
    // stand at 2.
    m.view->MapScrollToPointWithScale({1500, 2500}, 1.0f, 0.5f, [&] { ++second; });
    EXPECT_EQ(m.mask, 1) << "the first move's mask went with it; the second took its own";
    w.wait(0.6);
    EXPECT_EQ(m.mask, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Here a move may leave the scale out. Stopping it gives the mask back at once, without
    // waiting for the move's time to run out.
    m.view->MapScrollToPointWithScale({500, 500}, std::nullopt, 0.5f, [&] { ++first; });
    m.view->stopCurActions();
    EXPECT_EQ(m.mask, 0);
    w.wait(0.6);
    EXPECT_EQ(first, 0);
    m.view->MapScrollToPointWithScale({500, 500}, std::nullopt, 0.5f, [&] { ++first; });
    m.view->removeFromParent();
    EXPECT_EQ(m.mask, 0) << "leaving the stage stops the move";
}

TEST(MapScrollView, TheCityVariantHasItsOwnLimitsAndNeedsAScale) {
    WidgetWorld w;
    Map m(w, {720, 1280}, {720, 4000}, 1);
    int scrolls = 0;
    m.view->setViewDidScroll([&] { ++scrolls; });
    const eng::Vec2 before = m.view->getContentOffset();
    // Cleared so that only reports caused by the next call are counted.
    scrolls = 0;
    // Unlike MapScrollToPointWithScale, this variant refuses a missing scale: it logs the call and
    // moves nothing.
    m.view->scrollToPointWithScale({360, 2000}, std::nullopt);
    EXPECT_EQ(m.view->getContentOffset(), before);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(w.logCount("no scale given"), 1u);

    // A map as wide as the view: x pinned to 0; y to the range of the map.
    m.view->scrollToPointWithScale({100, 3990}, 1.0f);
    // The widths are equal, so the range for x is 720 - 720 = 0 and no other offset is possible.
    // For y the point near the top is held to the lowest offset, 1280 - 4000 = -2720.
    EXPECT_EQ(m.view->getContentOffset(), (eng::Vec2{0, 1280 - 4000}));
    EXPECT_GE(scrolls, 1);
}

}  // namespace
}  // namespace zq
