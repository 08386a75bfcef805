// Touches through the real dispatcher: clicks, cancels, disabled widgets, clipping, cameras, and the
// controls whose events must tell the player's input from the screen's own settings.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "UiTestSupport.h"

namespace eng {
namespace {

using test::Stage;

// A 200 x 80 button at (100, 100) that records its touch events and clicks.
struct Recorded {
    // The listeners below capture this, so a Recorded must stay where it was built and must
    // outlive the last touch injected into its button.
    std::shared_ptr<Button> button = Button::create();
    std::vector<TouchEventType> events;
    int clicks = 0;

    Recorded() {
        // The position is the lower left corner, so the box spans x 100 to 300 and y 100 to 180.
        // The touch points in the tests are chosen against these edges.
        button->setContentSize({200, 80});
        button->setPosition(100, 100);
        button->addTouchEventListener([this](Widget&, TouchEventType t) { events.push_back(t); });
        button->addClickEventListener([this](Widget&) { ++clicks; });
    }
};

TEST(WidgetTouch, TapThroughTheDispatcherClicks) {
    Stage s;
    Recorded r;
    s.add(r.button);
    s.events().injectTap({150, 120});
    EXPECT_EQ(r.clicks, 1);
    // The whole list is compared, so a tap must report its two ends and no move between them.
    EXPECT_EQ(r.events, (std::vector{TouchEventType::Began, TouchEventType::Ended}));
    // The point is kept in scene coordinates. In the button's own space the same touch would be
    // (50, 20).
    EXPECT_EQ(r.button->getTouchBeganPosition(), Vec2(150, 120));
    EXPECT_FALSE(r.button->isHighlighted());
}

TEST(WidgetTouch, EndingKindsAndPoints) {
    struct Case {
        const char* name;
        // The second move goes here, and the touch then ends or is cancelled at the same point.
        Vec2 moveTo;
        bool cancelledBySystem;
        TouchEventType last;
        int clicks;
    };
    // Against the box, (166, 120) lies inside, (150, 200) is 20 above the top edge and (299, 179)
    // is one unit inside the far corner. The first row therefore ends in Canceled because of the
    // system's cancel and not because of where the finger is.
    const Case cases[] = {
        {"moved 16 px within the button, then cancelled", {166, 120}, true, TouchEventType::Canceled, 0},
        {"moved off the button, released outside", {150, 200}, false, TouchEventType::Canceled, 0},
        {"moved off and back on, released inside", {299, 179}, false, TouchEventType::Ended, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        Recorded r;
        s.add(r.button);
        s.events().injectTouchBegan(0, {150, 120});
        // Every case leaves the button first, since y 300 is above its top at 180. The third row
        // then shows that coming back restores the click.
        s.events().injectTouchMoved(0, {150, 300});
        EXPECT_FALSE(r.button->isHighlighted()) << "off the button the highlight goes";
        s.events().injectTouchMoved(0, c.moveTo);
        if (c.cancelledBySystem) s.events().injectTouchCancelled(0, c.moveTo);
        else s.events().injectTouchEnded(0, c.moveTo);
        // Only the last event is compared, so the test does not fix how many events the moves
        // report.
        EXPECT_EQ(r.events.back(), c.last);
        EXPECT_EQ(r.clicks, c.clicks);
        EXPECT_EQ(r.button->getTouchEndPosition(), c.moveTo);
    }
}

TEST(WidgetTouch, DisabledOrHiddenButtonsTakeNoTouchAndLetItThrough) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each gets both widgets and changes the one its case is about.
        void (*setUp)(Button& b, Layout& parent);
    };
    const Case cases[] = {
        {"disabled", [](Button& b, Layout&) { b.setEnabled(false); }},
        {"touch off", [](Button& b, Layout&) { b.setTouchEnabled(false); }},
        {"hidden parent", [](Button&, Layout& p) { p.setVisible(false); }},
        {"disabled parent widget", [](Button&, Layout& p) { p.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        auto behind = Button::create();
        behind->setContentSize({720, 1280});
        int behindClicks = 0;
        behind->addClickEventListener([&](Widget&) { ++behindClicks; });
        // Added before the parent, so it lies behind both the parent and the recorded button.
        s.add(behind);
        auto parent = Layout::create();
        parent->setContentSize({720, 1280});
        Recorded r;
        parent->addChild(r.button);
        s.add(parent);
        c.setUp(*r.button, *parent);
        s.events().injectTap({150, 120});
        EXPECT_EQ(r.clicks, 0);
        EXPECT_TRUE(r.events.empty());
        // The parent layout also covers the point, so a count of 1 shows that it does not take the
        // touch itself even in the cases where it is enabled and visible.
        EXPECT_EQ(behindClicks, 1) << "the touch reaches what lies behind";
    }
}

TEST(WidgetTouch, SwallowingHidesTheTouchFromWhatLiesBehind) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowing" : "not swallowing");
        Stage s;
        auto behind = Button::create();
        behind->setContentSize({720, 1280});
        int behindClicks = 0;
        behind->addClickEventListener([&](Widget&) { ++behindClicks; });
        s.add(behind);
        Recorded r;
        r.button->setSwallowTouches(swallow);
        // Added after the full-size button, so this one is in front and is offered the touch
        // first. Its swallow flag then decides whether the other also clicks.
        s.add(r.button);
        s.events().injectTap({150, 120});
        EXPECT_EQ(r.clicks, 1);
        EXPECT_EQ(behindClicks, swallow ? 0 : 1);
    }
}

TEST(WidgetTouch, InstallingACallbackAgainReplacesIt) {
    Stage s;
    Recorded r;
    s.add(r.button);
    int second = 0;
    // Adds one for an Ended event and nothing for other kinds, so a tap counts once although it
    // reports two events.
    r.button->addTouchEventListener([&](Widget&, TouchEventType t) { second += t == TouchEventType::Ended; });
    s.events().injectTap({150, 120});
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(second, 1);
}

TEST(WidgetTouch, ClippingAncestorHidesTheOverflowingPart) {
    Stage s;
    auto clip = Layout::create();
    // The clip spans x 100 to 250. The button starts at the same corner and runs to x 400, so the
    // tap at x 120 is inside both, while the one at x 350 is inside the button's box but outside
    // the clip.
    clip->setContentSize({150, 150});
    clip->setPosition(100, 100);
    clip->setClippingEnabled(true);
    auto b = Button::create();
    b->setContentSize({300, 50});  // runs 150 past the clip's right edge
    int clicks = 0;
    b->addClickEventListener([&](Widget&) { ++clicks; });
    clip->addChild(b);
    s.add(clip);
    s.events().injectTap({120, 120});
    EXPECT_EQ(clicks, 1);
    s.events().injectTap({350, 120});
    EXPECT_EQ(clicks, 1) << "a point outside the clip does not reach the button";
}

TEST(WidgetTouch, HitTestThroughATiltedCamera) {
    Stage s;
    auto cam = Camera::createPerspective(60, 720.0f / 1280, 1, 5000);
    cam->setCameraFlag(CameraFlag::User1);
    cam->setPosition3D({360, -400, 1100});
    cam->setRotation3D({30, 0, 0});
    s.add(cam);
    auto b = Button::create();
    b->setContentSize({200, 200});
    b->setPosition(260, 540);
    // The mask must match the flag given to the camera above, so that the button is seen and hit
    // through the tilted camera and not the default one.
    b->setCameraMask(cameraMask(CameraFlag::User1));
    int clicks = 0;
    b->addClickEventListener([&](Widget&) { ++clicks; });
    s.add(b);
    // Where the camera shows the button's centre on screen.
    Vec3 centre = cam->project({360, 640, 0});
    ASSERT_GT(centre.x, 0);
    // The projected point is in screen coordinates while the injected touch is in GL ones, so it
    // is converted first.
    Vec2 gl = s.director.convertToGL({centre.x, centre.y});
    ASSERT_FALSE(Rect(260, 540, 200, 200).containsPoint(gl)) << "the flat test alone would miss: the camera matters";
    s.events().injectTap(gl);
    EXPECT_EQ(clicks, 1) << "the ray through the touch meets the button's plane inside its box";
    // This point lies in the button's plane but above its top edge, which is at y 740 (540 + 200).
    Vec3 off = cam->project({360, 900, 0});
    s.events().injectTap(s.director.convertToGL({off.x, off.y}));
    EXPECT_EQ(clicks, 1) << "a point that the camera shows beyond the button misses it";
}

TEST(ButtonLook, FollowsPressAndBrightness) {
    Stage s;
    Recorded r;
    r.button->loadTextures("n.png", "p.png", "d.png");
    r.button->setPressedActionEnabled(true);
    // Scaling shrinks the 200 x 80 box to 160 x 64, which still holds the touch at (150, 120), 50
    // and 20 from its corner.
    r.button->setScale(0.8f);
    s.add(r.button);
    s.events().injectTouchBegan(0, {150, 120});
    EXPECT_EQ(r.button->getDisplayedPicture().name, "p.png");
    EXPECT_FLOAT_EQ(r.button->getRendererZoom(), 1.1f);
    EXPECT_FLOAT_EQ(r.button->getScaleX(), 0.8f) << "the press zoom scales the drawing, not the node";
    s.events().injectTouchEnded(0, {150, 120});
    EXPECT_EQ(r.button->getDisplayedPicture().name, "n.png");
    EXPECT_FLOAT_EQ(r.button->getRendererZoom(), 1.0f);
    r.button->setBright(false);
    EXPECT_EQ(r.button->getDisplayedPicture().name, "d.png");
    // The button was never disabled here, only dimmed, so setEnabled must restore the normal
    // picture even when the enabled state does not change.
    r.button->setEnabled(true);
    EXPECT_EQ(r.button->getDisplayedPicture().name, "n.png");
}

TEST(CheckBox, TapsReportAndCodeDoesNot) {
    Stage s;
    auto box = CheckBox::create();
    box->setContentSize({50, 50});
    std::vector<CheckBoxEvent> events;
    box->addEventListener([&](CheckBox&, CheckBoxEvent e) { events.push_back(e); });
    s.add(box);
    // The two calls cancel out, so the box is unselected when the taps start and the first tap
    // must report Selected.
    box->setSelected(true);
    box->setSelected(false);
    EXPECT_TRUE(events.empty());
    s.events().injectTap({10, 10});
    s.events().injectTap({10, 10});
    EXPECT_EQ(events, (std::vector{CheckBoxEvent::Selected, CheckBoxEvent::Unselected}));
    EXPECT_FALSE(box->isSelected());
    s.events().injectTouchBegan(0, {10, 10});
    s.events().injectTouchEnded(0, {200, 200});
    EXPECT_EQ(events.size(), 2u) << "a release off the box toggles nothing";
}

TEST(Slider, DragsReportAndCodeDoesNot) {
    Stage s;
    auto slider = Slider::create();
    slider->setContentSize({200, 20});
    slider->setPosition(100, 100);
    std::vector<std::pair<SliderEvent, int>> events;
    // The percent is read inside the listener, so each entry shows that the value is already
    // updated when its event is sent.
    slider->addEventListener([&](Slider& sl, SliderEvent e) { events.emplace_back(e, sl.getPercent()); });
    s.add(slider);
    slider->setPercent(30);
    slider->setPercent(140);
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_TRUE(events.empty());
    // The track spans x 100 to 300, so x 150 gives (150 - 100) / 200 = 25 percent and x 200 gives
    // 50. At x 400 the ratio would be 150, which is held at 100.
    s.events().injectTouchBegan(0, {150, 110});
    s.events().injectTouchMoved(0, {200, 110});
    s.events().injectTouchMoved(0, {400, 110});  // past the end: held at the maximum
    s.events().injectTouchEnded(0, {400, 110});
    using E = SliderEvent;
    // The press moves the ball from 100 to 25 before either of its two events goes out. The
    // release reports only SlideBallUp, since the value did not change again.
    EXPECT_EQ(events, (std::vector<std::pair<E, int>>{
                          {E::SlideBallDown, 25}, {E::PercentChanged, 25}, {E::PercentChanged, 50},
                          {E::PercentChanged, 100}, {E::SlideBallUp, 100}}));
}

}  // namespace
}  // namespace eng
