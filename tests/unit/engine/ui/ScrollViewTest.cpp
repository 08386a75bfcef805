// The UI scroll view (events, bounce, timed scrolls, taking a drag over from a child) and the list view.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "UiTestSupport.h"

namespace eng {
namespace {

using test::Stage;
using E = ScrollViewEvent;

// A vertical 200 x 300 view at the origin over 900 of content, showing its top (container y -600).
struct View {
    // The content is 600 higher than the view, so y runs from 300 - 900 = -600 at the top to 0 at
    // the bottom. Scrolling down raises y.
    std::shared_ptr<ScrollView> view = ScrollView::create();
    std::vector<E> events;
    View() {
        view->setContentSize({200, 300});
        view->setInnerContainerSize({200, 900});
        // Registered after the sizes are set, so whatever the sizing reports stays out of the
        // list. The listener captures this, so a View must stay where it was built and must not be
        // copied while events can still arrive.
        view->addEventListener([this](ScrollView&, E e) { events.push_back(e); });
    }
    float y() const { return view->getInnerContainerPosition().y; }
    size_t count(E e) const { return static_cast<size_t>(std::count(events.begin(), events.end(), e)); }
};

TEST(ScrollView, InnerContainerStartsAtTheTopAndTakesChildren) {
    View v;
    EXPECT_EQ(v.y(), -600);
    auto label = Node::create();
    label->setName("sv_lab");
    v.view->addChild(label);
    // The view's addChild hands the node on to the inner container, yet lookup by name still works
    // on the view itself. Code that walks up from a child meets the container first.
    EXPECT_EQ(label->getParent(), v.view->getInnerContainer());
    EXPECT_EQ(v.view->getChildByName("sv_lab"), label.get());
    // Both axes are below the view's size, so 100 x 100 is raised to 200 x 300.
    v.view->setInnerContainerSize({100, 100});
    EXPECT_EQ(v.view->getInnerContainerSize(), Size(200, 300)) << "never smaller than the view";
}

// Each drag is a single move from rest at y -600. The finger's distance is added and, without
// bounce, held to -600..0: 100 gives -500, 700 would give 100 and stops at 0, and -100 changes
// nothing, so no event is sent. With bounce the same pull reaches -700.
TEST(ScrollView, DragEventsWithAndWithoutBounce) {
    struct Case {
        const char* name;
        bool bounce;
        float fingerDy;  // positive: the finger moves up, the content toward its bottom end
        float y;
        // Compared as a whole list, so the order counts as well: the bounce event comes first,
        // then the move, the scrolling, and last the end that was reached.
        std::vector<E> events;
    };
    const Case cases[] = {
        {"a drag inside the range", false, 100, -500, {E::ContainerMoved, E::Scrolling}},
        {"a drag onto the bottom end stops there", false, 700, 0,
         {E::ContainerMoved, E::Scrolling, E::ScrollToBottom}},
        {"without bounce the top holds", false, -100, -600, {}},
        {"with bounce a pull past the top follows", true, -100, -700,
         {E::BounceTop, E::ContainerMoved, E::Scrolling, E::ScrollToTop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        View v;
        v.view->setBounceEnabled(c.bounce);
        v.view->setInertiaScrollEnabled(false);
        s.add(v.view);
        s.events().injectTouchBegan(0, {100, 150});
        s.events().injectTouchMoved(0, {100, 150 + c.fingerDy});
        EXPECT_EQ(v.y(), c.y);
        EXPECT_EQ(v.events, c.events);
        // Released only after the checks, so nothing the release sets off can enter the compared
        // events.
        s.events().injectTouchEnded(0, {100, 150 + c.fingerDy});
    }
}

TEST(ScrollView, PulledPastAnEndSpringsBackAndEndsTheAutoScroll) {
    Stage s;
    View v;
    v.view->setBounceEnabled(true);
    s.add(v.view);
    s.events().injectTouchBegan(0, {100, 150});
    s.events().injectTouchMoved(0, {100, 50});    // 100 past the top
    // The first move starts inside the range and counts in full, -600 - 100 = -700. This one
    // starts past the end and counts half, 20 / 2 = 10, which gives -710.
    s.events().injectTouchMoved(0, {100, 30});    // 20 more, at half speed past the end
    EXPECT_EQ(v.y(), -710);
    s.events().injectTouchEnded(0, {100, 30});
    // Forgets the drag's own events, so the counts below cover only the spring back.
    v.events.clear();
    // A frame is a sixtieth of a second, so 30 frames stop halfway through the spring, where the
    // content must lie strictly between the two positions. The 40 frames after that run beyond its
    // end.
    s.frames(30);
    EXPECT_GT(v.y(), -710);
    EXPECT_LT(v.y(), -600);
    s.frames(40);
    EXPECT_EQ(v.y(), -600) << "back at the top after the one-second spring";
    EXPECT_EQ(v.count(E::AutoscrollEnded), 1u);
    EXPECT_GT(v.count(E::BounceTop), 0u) << "bounce events while the content is past the top";
    EXPECT_EQ(v.count(E::Scrolling), 0u) << "automatic motion is not a drag";
}

TEST(ScrollView, TimedScrollsAndJumps) {
    Stage s;
    View v;
    s.add(v.view);
    // Fifty percent of the 600 range is y -600 + 300 = -300. The last argument turns easing off,
    // which is what makes the halfway value exactly -450 after 15 of the 30 frames.
    v.view->scrollToPercentVertical(50, 0.5f, false);
    s.frames(15);
    EXPECT_FLOAT_EQ(v.y(), -450) << "linear: half the way after half the time";
    s.frames(15);
    EXPECT_FLOAT_EQ(v.y(), -300);
    EXPECT_EQ(v.count(E::AutoscrollEnded), 1u);
    v.view->jumpToBottom();
    EXPECT_EQ(v.y(), 0);
    // A jump closes with the plain move event, even at an end, where a drag would report
    // ScrollToBottom after it.
    EXPECT_EQ(v.events.back(), E::ContainerMoved);
    v.view->jumpToPercentVertical(0);
    EXPECT_EQ(v.y(), -600);
    // No frame runs between this call and the check, so the move has to happen inside the call,
    // whatever the easing flag says.
    v.view->scrollToBottom(0, true);
    EXPECT_EQ(v.y(), 0) << "a time of 0 jumps";
}

TEST(ScrollView, AFlickGlidesOn) {
    Stage s;
    View v;
    s.add(v.view);
    s.events().injectTouchBegan(0, {100, 100});
    for (int i = 1; i <= 3; ++i) {
        // Time has to pass between the moves, or the flick would have no speed to measure: 20 px
        // per frame is 1200 px a second.
        s.frames(1);
        s.events().injectTouchMoved(0, {100, 100 + 20.0f * static_cast<float>(i)});
    }
    // Lifted where the last move left it, so the release adds no distance: three steps of 20 take
    // y from -600 to -540.
    s.events().injectTouchEnded(0, {100, 160});
    float released = v.y();
    EXPECT_EQ(released, -540);
    s.frames(10);
    EXPECT_GT(v.y(), released) << "the content keeps moving the way it was flicked";
    // Long enough for the glide to run out. One end event and an unchanged position ten frames
    // later show that it has really stopped.
    s.frames(200);
    EXPECT_EQ(v.count(E::AutoscrollEnded), 1u);
    float rest = v.y();
    s.frames(10);
    EXPECT_EQ(v.y(), rest);
}

// The button gets the touch first and the view watches it. While the finger stays near its start
// the button keeps the touch and clicks; once it has gone far enough the view takes over and the
// button is told Canceled.
TEST(ScrollView, TakesTheDragOverFromAChildButton) {
    struct Case {
        const char* name;
        float moveTo;
        int clicks;
        float y;
    };
    const Case cases[] = {
        {"a small wobble still clicks", 108, 1, -600},
        {"a drag past the offset scrolls (by that move's step) and cancels the click", 140, 0, -565},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        View v;
        s.add(v.view);
        auto b = Button::create();
        b->setContentSize({200, 100});
        // With the container at y -600, container y 650 is screen y 50, so the touch at y 100
        // lands on the button.
        b->setPosition(0, 650);  // on screen at y 50..150
        int clicks = 0;
        std::vector<TouchEventType> got;
        b->addClickEventListener([&](Widget&) { ++clicks; });
        b->addTouchEventListener([&](Widget&, TouchEventType t) { got.push_back(t); });
        v.view->addChild(b);
        s.events().injectTouchBegan(0, {100, 100});
        // These first 5 px are too short for the view to take over, and they are not made up
        // later. A following move to 140 scrolls by its own step of 35, so y is -600 + 35 = -565
        // and not -560.
        s.events().injectTouchMoved(0, {100, 105});
        s.events().injectTouchMoved(0, {100, c.moveTo});
        s.events().injectTouchEnded(0, {100, c.moveTo});
        EXPECT_EQ(clicks, c.clicks);
        // The last event tells the outcome: a touch ends as Ended or as Canceled, and only the
        // first goes with a click.
        EXPECT_EQ(got.back(), c.clicks ? TouchEventType::Ended : TouchEventType::Canceled);
        EXPECT_EQ(v.y(), c.y);
    }
}

// Items stack downward from the top edge in list order, and gravity picks the x of each. The
// second half checks that inserting and removing keep the order and that content longer than the
// view enlarges the container.
TEST(ListView, DoLayoutStacksItemsWithMarginAndGravity) {
    auto item = [](float w, float h, Vec2 anchor) {
        auto n = Node::create();
        n->setContentSize({w, h});
        n->setAnchorPoint(anchor);
        return n;
    };
    struct Case {
        const char* name;
        ListViewGravity gravity;
        // Positions include the anchor. The second item is 150 wide and anchored at its middle, so
        // its left edge at 0 gives x 75, at 200 - 150 = 50 gives 125, and at 25 gives 100.
        float x0, x1;  // expected x of the two items
    };
    const Case cases[] = {
        {"left", ListViewGravity::Left, 0, 75},
        {"right", ListViewGravity::Right, 100, 125},
        {"centre", ListViewGravity::CenterHorizontal, 50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = ListView::create();
        list->setContentSize({200, 300});
        list->setItemsMargin(10);
        list->setGravity(c.gravity);
        list->pushBackCustomItem(item(100, 50, {0, 0}));
        // The centred anchor shows that the layout allows for it; with a corner anchor like the
        // first item's, a layout that ignored anchors would pass as well.
        list->pushBackCustomItem(item(150, 60, {0.5f, 0.5f}));
        list->doLayout();
        EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300)) << "short content fills the view from the top";
        EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(c.x0, 250));
        EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(c.x1, 300 - 50 - 10 - 30));
    }
    auto list = ListView::create();
    list->setContentSize({200, 100});
    for (int i = 0; i < 5; ++i) list->pushBackCustomItem(item(200, 40, {0, 0}));
    list->insertCustomItem(item(200, 40, {0, 0}), 0);
    // Index 5 exists only because the insertion made six items. The five left are 5 x 40 = 200
    // high, so the container starts at 100 - 200 = -100 and the last item sits at its bottom, y 0.
    list->removeItem(5);
    list->doLayout();
    EXPECT_EQ(list->getItems().size(), 5u);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 200));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -100));
    EXPECT_EQ(list->getItem(4)->getPositionY(), 0);
}

TEST(ListView, AClonedListKeepsItsItems) {
    auto list = ListView::create();
    list->setContentSize({200, 100});
    auto a = Node::create();
    a->setName("a");
    a->setContentSize({200, 40});
    list->pushBackCustomItem(a);
    auto copy = std::static_pointer_cast<ListView>(list->clone());
    ASSERT_EQ(copy->getItems().size(), 1u);
    EXPECT_EQ(copy->getItem(0)->getName(), "a");
    // The copy has its own item, so changing a row in one list leaves the other alone.
    EXPECT_NE(copy->getItem(0), a.get());
    EXPECT_EQ(copy->getInnerContainer()->getParent(), copy.get());
    // The Node:: call counts the view's direct children and not the items, which live in the
    // container. A clone that built its own container and also copied the old one would give 2.
    EXPECT_EQ(copy->Node::getChildren().size(), 1u) << "one container, not two";
}

}  // namespace
}  // namespace eng
