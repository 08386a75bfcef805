// The toolkit on a screen of a whole Game, played through the driver: cells in a scrolling list, the ticks
// of a held button on virtual time, a card dragged after a move, a row slid open by a swipe, a shielded
// panel under a box that still takes its taps, an edit box typed into, and the tip boxes of pressed cells
// and buttons.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/ToolkitFixture.h"
#include "game/ui/TouchFuncs.h"

namespace zq {
namespace {

using Names = std::vector<std::string>;

// Plays one toolkit panel through taps, drags and raw touches, and checks the labels and the
// journal that its handlers write to. Every test starts from a freshly opened panel and an empty
// journal. Taps and drags by the driver are complete gestures; tests that need a finger held down
// inject began, moved and ended themselves and let virtual time pass in between. Such a test has
// to end the touch it began, since the release is what yields the closing event or closes the tip
// box.
struct ToolkitScreen : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        screen().open("fixtureToolkit");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a panel
        // that did not open.
        ASSERT_TRUE(game().pnlMgr.isShow("fixtureToolkit"));
        // Drops whatever opening wrote, so events() can be compared as a whole list.
        journal->clear();
    }
    Names events() const {
        Names out;
        for (const std::string& e : journal->of("fixtureToolkit")) out.push_back(e);
        return out;
    }
    // Reads the position at the moment of the call, so a second call shows where a moving node has
    // got to. A missing node fails the test and yields the origin, because ASSERT cannot be used
    // in a function that returns a value.
    eng::Vec2 centre(std::string_view path) {
        eng::Node* n = screen().find(path);
        EXPECT_TRUE(n) << path;
        return n ? ScreenDriver::centreOf(*n) : eng::Vec2{};
    }
    eng::EventDispatcher& touches() { return screen().director().getEventDispatcher(); }
};

TEST_F(ToolkitScreen, TheLayoutTextsAreLocalisedAndTheMissingAnimationHasItsFallback) {
    ScreenDriver& s = screen();
    EXPECT_EQ(s.text("fixtureToolkit/lblLang"), "OK");
    // A text that is no key is shown unchanged.
    EXPECT_EQ(s.text("fixtureToolkit/lblPlain"), "Not a key");
    EXPECT_EQ(s.text("fixtureToolkit/lblSpine"), "spine/ui/431001");
    const std::string cut = *s.text("fixtureToolkit/lblAuto");
    EXPECT_TRUE(cut.ends_with("...")) << cut;
    // The cut text is shorter than the full one even with its three dots counted.
    EXPECT_LT(cut.size(), kToolkitAutoText.size());
}

TEST_F(ToolkitScreen, CellsClickOnATapButNotOnADragThatScrollsTheirList) {
    ScreenDriver& s = screen();
    ASSERT_TRUE(s.tap("fixtureToolkit/cell2"));
    EXPECT_EQ(s.text("fixtureToolkit/lblCell"), "cell2");
    auto* list = dynamic_cast<eng::ScrollView*>(s.find("fixtureToolkit/svList"));
    ASSERT_TRUE(list);
    // Kept to compare with after the drag, as the scroll offset is the proof that the list took
    // the gesture over from the cell.
    const float before = list->getInnerContainerPosition().y;
    ASSERT_TRUE(s.drag("fixtureToolkit/cell3", {0, 120}, 8));
    s.wait(0.1);
    EXPECT_GT(list->getInnerContainerPosition().y, before) << "the list scrolled";
    EXPECT_EQ(s.text("fixtureToolkit/lblCell"), "cell2") << "no click";
    EXPECT_EQ(events(), Names{"click:cell2"});
    // Gives the list time to come to rest, so cell5 is not moving when its centre is tapped.
    s.wait(2);
    ASSERT_TRUE(s.tap("fixtureToolkit/cell5"));
    EXPECT_EQ(s.text("fixtureToolkit/lblCell"), "cell5") << "a cell brought into view by the scroll clicks";
}

TEST_F(ToolkitScreen, AHeldButtonTicksAt06_08And10SecondsOfVirtualTime) {
    ScreenDriver& s = screen();
    touches().injectTouchBegan(0, centre("fixtureToolkit/btnHold"));
    struct Step {
        double until;
        const char* ticks;
    };
    double now = 0;
    // Each expected tick is bracketed 0.01 s before and after. The first comes at 0.6 s and the
    // next ones 0.2 s apart, so the label still reads 1 at 0.79 s and reads 2 at 0.81 s.
    for (const Step& step : {Step{0.59, "0"}, Step{0.61, "1"}, Step{0.79, "1"}, Step{0.81, "2"},
                             Step{0.99, "2"}, Step{1.01, "3"}}) {
        // The times in the table count from the press, so only the difference is waited: 0.59 s,
        // then 0.02 s, then 0.18 s and so on.
        s.wait(step.until - now);
        now = step.until;
        EXPECT_EQ(s.text("fixtureToolkit/lblHold"), step.ticks) << "at " << now << " s";
    }
    touches().injectTouchEnded(0, centre("fixtureToolkit/btnHold"));
    // Three ticks and the end of the hold; the release after a long press adds no click.
    EXPECT_EQ(events(), (Names{"hold:began", "hold:long", "hold:long", "hold:long", "hold:longEnd"}));
}

TEST_F(ToolkitScreen, ACardIsDraggedOnceTheFingerMoved) {
    ScreenDriver& s = screen();
    const eng::Vec2 from = centre("fixtureToolkit/imgDrag");
    touches().injectTouchBegan(0, from);
    s.wait(0.2);
    EXPECT_EQ(centre("fixtureToolkit/imgDrag"), from) << "no tick before the finger moves";
    // Six moves of 20 add up to 120, each followed by a frame so the drag handler can tick on the
    // new position.
    for (int i = 1; i <= 6; ++i) {
        touches().injectTouchMoved(0, {from.x, from.y - 20.f * static_cast<float>(i)});
        s.frame();
    }
    // One more frame, so the card has caught up with the last move before its place is compared
    // exactly.
    s.frame();
    EXPECT_EQ(centre("fixtureToolkit/imgDrag"), (eng::Vec2{from.x, from.y - 120}))
        << "the card follows the finger";
    touches().injectTouchEnded(0, {from.x, from.y - 120});
    const std::string dropped = *s.text("fixtureToolkit/lblDrag");
    EXPECT_TRUE(dropped.starts_with("dropped after ")) << dropped;
    // The prefix "dropped after " is 14 characters long, so the number starts at index 14. The
    // line above checks that prefix first. Seven frames ran since the first move, and at least
    // five ticks are required.
    EXPECT_GE(std::stoi(dropped.substr(14)), 5) << "a tick on about every frame";
    EXPECT_EQ(events(), (Names{"drag:began", "drag:longEnd"}));
}

TEST_F(ToolkitScreen, ASwipeOf51SlidesTheRowOpenAndATapClosesItWithAClick) {
    ScreenDriver& s = screen();
    eng::Node* row = s.find("fixtureToolkit/rowMail");
    ASSERT_TRUE(row);
    // The resting place is measured, not assumed, so both the open and the closed position are
    // checked relative to it.
    const float rest = row->getPositionX();
    ASSERT_TRUE(s.drag("fixtureToolkit/rowMail", {-51, 0}));
    s.wait(0.5);
    EXPECT_FLOAT_EQ(row->getPositionX(), rest - kToolkitRowSlide);
    EXPECT_EQ(s.text("fixtureToolkit/lblRow"), "0") << "a swipe does not click";
    // The one tap has two effects on an open row: it slides back to rest and its click is counted.
    ASSERT_TRUE(s.tap("fixtureToolkit/rowMail"));
    s.wait(0.5);
    EXPECT_FLOAT_EQ(row->getPositionX(), rest);
    EXPECT_EQ(s.text("fixtureToolkit/lblRow"), "1");
}

TEST_F(ToolkitScreen, AShieldedPanelIgnoresTapsThatABoxAboveItTakes) {
    ScreenDriver& s = screen();
    ASSERT_TRUE(s.tap("fixtureToolkit/btnCount"));
    EXPECT_EQ(s.text("fixtureToolkit/lblCount"), "1");
    ASSERT_TRUE(s.tap("fixtureToolkit/btnShield"));
    // The list runs from the bottom panel to the top one, so the box lies above the shielded
    // panel.
    EXPECT_EQ(s.shown(), (Names{"fixtureToolkit", "fixtureBoxA"}));
    s.wait(0.1);
    // The results of these taps are not asserted: what matters is that the labels stay as they
    // were.
    s.tap("fixtureToolkit/btnCount");
    s.tap("fixtureToolkit/cell1");
    s.tap("fixtureToolkit/btnShield");
    EXPECT_EQ(s.text("fixtureToolkit/lblCount"), "1") << "its own buttons do not react";
    EXPECT_EQ(s.text("fixtureToolkit/lblCell"), "");
    ASSERT_TRUE(s.tap("fixtureBoxA/btnClose"));
    EXPECT_FALSE(game().pnlMgr.isShow("fixtureBoxA")) << "the box opened above it does";
    s.tap("fixtureToolkit/btnCount");
    // Closing the box does not lift the shield; it belongs to the panel below and lasts until that
    // panel closes.
    EXPECT_EQ(s.text("fixtureToolkit/lblCount"), "1") << "still shielded";
    s.close("fixtureToolkit");
    s.open("fixtureToolkit");
    ASSERT_TRUE(s.tap("fixtureToolkit/btnCount"));
    // The reopened panel counts from zero again, so this 1 is the new tap and not the count from
    // before.
    EXPECT_EQ(s.text("fixtureToolkit/lblCount"), "1") << "the close took the shield away";
}

TEST_F(ToolkitScreen, AnEditBoxIsTypedIntoAndShowsWhatWasTyped) {
    ScreenDriver& s = screen();
    auto* box = dynamic_cast<eng::EditBox*>(s.find("fixtureToolkit/editName"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(s.tap("fixtureToolkit/editName"));
    EXPECT_TRUE(box->isEditing()) << "a tap on the box begins editing";
    // The text contains a placeholder on purpose: a lookup or formatting step on the way to the
    // labels could alter it, and both have to show it exactly as typed.
    box->typeText("确定 {1}");
    EXPECT_EQ(s.text("fixtureToolkit/editName"), "确定 {1}");
    EXPECT_EQ(s.text("fixtureToolkit/lblEcho"), "确定 {1}")
        << "a player's text is shown as typed, never looked up";
    EXPECT_FALSE(s.visible("fixtureToolkit/lblInput"));
}

TEST_F(ToolkitScreen, PressedCellsAndButtonsShowTheirTipBoxesUntilReleased) {
    ScreenDriver& s = screen();
    eng::Widget* cell = dynamic_cast<eng::Widget*>(s.find("fixtureToolkit/cell1"));
    eng::Widget* button = dynamic_cast<eng::Widget*>(s.find("fixtureToolkit/btnCount"));
    const TouchEnv env = game().panelContext.touchEnv();
    int clicks = 0;
    // Adds the tip box to a cell: the press opens it and the release closes it and runs the
    // callback. The box is read right after the touch begins, without a wait, so it has to open
    // within the touch call.
    cellCommonInfoTipsTouch(
        cell, [&](eng::Widget&) { ++clicks; }, {},
        {.strTsTitle = "Iron sword", .strTsContent = "Sharp", .pos = {360, 400}}, env);
    touches().injectTouchBegan(0, centre("fixtureToolkit/cell1"));
    EXPECT_EQ(s.text("commonInfoTips/lblTitle"), "Iron sword");
    EXPECT_EQ(s.text("commonInfoTips/lblContent"), "Sharp");
    touches().injectTouchEnded(0, centre("fixtureToolkit/cell1"));
    EXPECT_FALSE(game().pnlMgr.isShow("commonInfoTips"));
    EXPECT_EQ(clicks, 1);

    s.wait(1);
    commonTipsInfo2Touch(button, nullptr, {}, {}, env);  // no callback: the button's own stays
    // The callback also receives a flag, and adding the bool counts only the calls where it is
    // true.
    commonTipsInfo2Touch(
        button, [&](eng::Widget&, eng::TouchEventType, bool doaction) { clicks += doaction; }, {},
        {.strTsTitle = "Stats",
         .tabTsContent = Value::list({Value::list({Value("ATK"), Value("+12")})}),
         .pos = {360, 400}},
        env);
    touches().injectTouchBegan(0, centre("fixtureToolkit/btnCount"));
    EXPECT_EQ(s.text("commonInfoTips2/lblTitle"), "Stats");
    eng::Node* rows = s.find("commonInfoTips2/nodeRows");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->getChildrenCount(), 1u) << "one row per pair of texts";
    touches().injectTouchEnded(0, centre("fixtureToolkit/btnCount"));
    EXPECT_FALSE(game().pnlMgr.isShow("commonInfoTips2"));
    // One from the cell and one from the button, so the press and release together passed a true
    // flag exactly once.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace zq
