// The tutorial on screen through the dispatcher: the highlight overlay's touch rules for forced and Force 0
// hand steps, the two-target step, the cut-out following a pressed button, the back key while a step
// plays; the dialogue player's rows (taps dropped while animating, a text taller than its box, a reused
// speaker, removals), its end and the played flag; the step targets of the arena and the tower, and the
// bottom-bar tabs that the hero line points at on the pages carrying their own copy of the bar.

#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/core/AppUserDefault.h"
#include "game/net/NetUi.h"
#include "game/tutorial/GuideLine.h"
#include "game/tutorial/GuideRules.h"
#include "game/tutorial/GuideTargets.h"
#include "game/tutorial/GuideTips.h"
#include "game/tutorial/StoryDialog.h"
#include "game/tutorial/StoryRules.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/Panel.h"
#include "game/ui/PopupAnim.h"
#include "unit/app/ScreenFixture.h"
#include "unit/tutorial/StreetHands.h"

namespace zq {
namespace {

constexpr int64_t kOpeningStory = 1049;  // the first fight's opening: four rows, a reused speaker

// The helpers look their nodes up afresh on each call and give null when the scene, overlay,
// dialogue or row is absent. The tests use that null as the sign that a step or a story has
// closed, so a node kept from an earlier call can't stand in for them.
struct TutorialScreen : test::ScreenGame {
    TutorialScreen() { tutorialOn = true; }

    GuideLines& lines() { return game().guideLines; }
    eng::Node* scene() { return screen().director().getRunningScene(); }
    eng::Node* overlay() { return scene() ? scene()->getChildByName("guideLayer") : nullptr; }
    eng::Node* dialog() { return scene() ? scene()->getChildByName("dialogBg") : nullptr; }
    void setMain(int64_t line, int64_t step) {
        game().data.setOneValue("userKeyValue", {KeyRef(int64_t{0}), KeyRef(int64_t{1})},
                                Value(line * 1000 + step));
    }
    // The "?" keeps a missing label from passing as a count of "0".
    std::string taps() { return screen().text("fixturePage/lblTaps").value_or("?"); }
    // Shows a step pointing at the fixture page's tap button.
    bool showOnButton(int64_t line, int64_t step) {
        screen().open("fixturePage");
        screen().wait(0.5);
        // A false result means either that the page has no such button or that the step is not
        // due, so callers assert it before looking at the overlay.
        eng::Node* button = screen().find("fixturePage/btnTap");
        if (!button) return false;
        const auto check = lines().checkGuideLine(GuideStepParams{line, step, {}, button->weak_from_this()});
        screen().frame();
        return check && check->due;
    }
    eng::Node* hand() { return overlay() ? overlay()->findChildByName("pnlHand_g") : nullptr; }
    // A row's node is named by its id, which is the story number times 100 plus the row's place:
    // the first row of story 1049 is 104901.
    eng::Node* row(int64_t id) {
        eng::Node* d = dialog();
        return d ? d->findChildByName(std::to_string(id)) : nullptr;
    }
};

TEST_F(TutorialScreen, AForcedHandStepSwallowsEverythingButItsTargetUntilTheScreenEndsIt) {
    setMain(GUIDE_LINE_FIRST_BATTLE_1, 1);
    ASSERT_TRUE(showOnButton(GUIDE_LINE_FIRST_BATTLE_1, 2));
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->getLocalZOrder(), 200);
    ASSERT_TRUE(hand());
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_TRUE(overlay()->findChildByName("pnlShadow_g")->isVisible()) << "Mask 1";
    EXPECT_FALSE(lines().stencil.expired());

    // This point lies outside the button, so the count staying at 0 shows the overlay took the
    // touch. The tap on the button next proves that the same overlay still lets its target
    // through.
    screen().tapAt({30, 30});
    EXPECT_EQ(taps(), "0") << "outside taps are swallowed";
    ASSERT_TRUE(screen().tap("fixturePage/btnTap"));
    EXPECT_EQ(taps(), "1") << "the target acts";
    EXPECT_TRUE(overlay()) << "the overlay stays until the screen closes the step";

    screen().back();
    screen().wait(0.5);
    EXPECT_TRUE(game().pnlMgr.isShow("fixturePage")) << "the back key does nothing while a step plays";

    // The tap on the target did not finish the step; this call does, standing in for the screen
    // that owns it. It removes the overlay and its cut-out and moves the recorded progress from
    // step 1 to step 2.
    closeGuideTips(&lines(), scene());
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(lines().stencil.expired());
    // The pair reads step first, then line, the reverse of what shownStep() returns.
    EXPECT_EQ(lines().getLastGuideLinePro(), std::make_pair(int64_t{2}, GUIDE_LINE_FIRST_BATTLE_1));
    screen().back();
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("fixturePage")) << "the back key works again";
}

TEST_F(TutorialScreen, AForceZeroStepClosesOnAnOutsideTapAndTheTapGoesOn) {
    // The pillage line's lead waits for its function: everything open.
    game().data.set("block", "clr_node", Value(int64_t{99999999}));
    game().data.set("block", "cur_node", Value(int64_t{99999999}));
    ASSERT_TRUE(showOnButton(GUIDE_LINE_TRIGGER_PILLAGE, 1));
    ASSERT_TRUE(overlay());
    ASSERT_TRUE(screen().tap("fixturePage/btnTap"));
    EXPECT_EQ(taps(), "1");
    EXPECT_TRUE(overlay()) << "a tap on the target only acts on it";
    // The order of the two taps matters: the target is tried first, while the overlay is up,
    // because this outside tap ends the step and records it.
    screen().tapAt({30, 30});
    screen().frame();
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(lines().isPlayingGuideAnim());
    EXPECT_EQ(lines().getLastGuideLinePro(GUIDE_LINE_TRIGGER_PILLAGE).first, 1) << "recorded as done";
}

TEST_F(TutorialScreen, ATwoTargetStepScalesTheHandByTheFirstTargetsWidth) {
    // Step 4 is stored as done so that step 5, the one with two targets, is due.
    setMain(GUIDE_LINE_SECOND_BATTLE_1, 4);
    screen().open("fixturePage");
    screen().wait(0.5);
    eng::Node* button = screen().find("fixturePage/btnTap");
    ASSERT_TRUE(button);
    const auto check =
        lines().checkGuideLine(GuideStepParams{GUIDE_LINE_SECOND_BATTLE_1, 5, {}, button->weak_from_this()});
    ASSERT_TRUE(check && check->due);
    EXPECT_EQ(check->specialType, kGuideSpecialFixedSlot);
    screen().frame();
    ASSERT_TRUE(hand());
    // A target 140 wide leaves the hand at its own size; one 70 wide would halve it. Only the
    // button is handed to the check, so the expected scale comes from its width.
    EXPECT_FLOAT_EQ(hand()->getScaleX(), button->getContentSize().width / 140);
    EXPECT_EQ(getCurGuideSpecialType(&lines()), kGuideSpecialFixedSlot);
}

TEST_F(TutorialScreen, TheCutOutFollowsThePressedButtonAndComesBack) {
    setMain(GUIDE_LINE_FIRST_BATTLE_1, 1);
    ASSERT_TRUE(showOnButton(GUIDE_LINE_FIRST_BATTLE_1, 2));
    auto* button = dynamic_cast<eng::Button*>(screen().find("fixturePage/btnTap"));
    ASSERT_TRUE(button);
    // The zoom on press has to be on, or the button would keep its size and the cut-out would have
    // nothing to follow.
    button->setPressedActionEnabled(true);
    auto stencil = lines().stencil.lock();
    ASSERT_TRUE(stencil);
    eng::EventDispatcher& events = screen().director().getEventDispatcher();
    const eng::Vec2 at = ScreenDriver::centreOf(*button);
    // The touch is left down on purpose: the zoom must be measured while the button is held, and
    // the matching end comes only after the checks. A plain tap would press and release with no
    // moment to look between.
    events.injectTouchBegan(1, at);
    screen().wait(0.2);
    EXPECT_GT(stencil->getScaleX(), 1.0f) << "the hole grows with the button's zoom";
    EXPECT_FLOAT_EQ(stencil->getScaleX(), button->getRendererZoom());
    events.injectTouchEnded(1, at);
    screen().wait(0.3);
    EXPECT_FLOAT_EQ(stencil->getScaleX(), 1.0f);
}

TEST_F(TutorialScreen, TheDialoguePlaysItsRowsInTurnAndEndsAfterItsLayerIsGone) {
    AppUserDefault& settings = game().runtime.userDefault;
    // The flag is cleared first so that finding it set at the end can only be the work of this
    // playing.
    settings.setBoolForKey(storyPlayedKey(kOpeningStory), false);
    bool ended = false;
    bool layerGoneAtEnd = false;
    // The callback looks for the layer at the moment it runs. Checking after the story would not
    // tell whether the layer went before the callback or after it.
    game().tutorial->stories().execStory(kOpeningStory, [&] {
        ended = true;
        layerGoneAtEnd = dialog() == nullptr;
    });
    screen().frame();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->getLocalZOrder(), 1000);
    ASSERT_TRUE(row(104901));
    screen().tapAt({360, 640});
    screen().wait(0.05);
    EXPECT_TRUE(row(104901)) << "a tap while the figure slides in is dropped";

    screen().wait(1.5);
    // The node is remembered to prove reuse: when the same speaker goes on, it is renamed from
    // 104901 to 104902 rather than replaced. The old name then finds nothing while the pointer
    // stays the same.
    eng::Node* first = row(104901);
    screen().tapAt({360, 640});
    screen().wait(1.0);
    EXPECT_FALSE(row(104901));
    ASSERT_TRUE(row(104902)) << "the same speaker at the same place keeps its node";
    EXPECT_EQ(row(104902), first);

    auto* scroll = dynamic_cast<eng::ScrollView*>(row(104902)->findChildByName("pnlScrollView"));
    ASSERT_TRUE(scroll);
    ASSERT_LT(scroll->getInnerContainerPosition().y, 0) << "the long text starts at its top";
    int scrolls = 0;
    // Each tap either scrolls the text or, once it is at its end, brings the next row. The tap
    // that brings row 104903 is counted too, so a count of 3 means two taps that only scrolled and
    // one that moved on. The cap of 6 turns a stuck dialogue into a failure instead of an endless
    // loop.
    while (row(104902) && !row(104903) && scrolls < 6) {
        screen().tapAt({360, 640});
        screen().wait(1.0);
        ++scrolls;
    }
    EXPECT_GE(scrolls, 3) << "a text taller than its box scrolls before the row closes";
    ASSERT_TRUE(row(104903)) << "the player's row";
    eng::Node* bossFigure = row(104902)->findChildByName("nodeSpineParent");
    ASSERT_TRUE(bossFigure);
    EXPECT_EQ(bossFigure->getColor().r, 127) << "the earlier speaker is greyed";

    screen().tapAt({360, 640});
    screen().wait(1.5);
    ASSERT_TRUE(row(104904));
    EXPECT_FALSE(row(104902)) << "its Remove takes the boss off";
    // The last row is on screen but not yet tapped away, so the story must not count as played.
    // The flag may turn only with the tap that follows.
    EXPECT_FALSE(settings.getBoolForKey(storyPlayedKey(kOpeningStory), false));

    screen().tapAt({360, 640});
    screen().wait(1.0);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(layerGoneAtEnd);
    EXPECT_TRUE(settings.getBoolForKey(storyPlayedKey(kOpeningStory), false)) << "stroy_1049";
}

// A story number with no rows must still call back, or whoever waits for its end would hang. It
// leaves the played flag unset, as nothing was shown.
TEST_F(TutorialScreen, AStoryWithoutRowsEndsAtOnceAndStaysUnplayed) {
    bool ended = false;
    game().tutorial->stories().execStory(987654, [&] { ended = true; });
    screen().frame();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(dialog());
    EXPECT_FALSE(game().runtime.userDefault.getBoolForKey(storyPlayedKey(987654), false));
}

TEST_F(TutorialScreen, ADialogueStepRecordsItselfBeforeItsEndCallbackRuns) {
    // It starts as a pair of zeros, so a callback that never ran fails the comparison at the end
    // just as one that ran before the step was recorded would.
    std::pair<int64_t, int64_t> seen;
    ASSERT_TRUE(lines()
                    .checkGuideLine(GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 1,
                                                    [&] { seen = lines().getLastGuideLinePro(); }})
                    ->due);
    screen().frame();
    ASSERT_TRUE(dialog());
    screen().back();
    screen().wait(1.5);
    ASSERT_TRUE(row(104901)) << "the back key does nothing while a tutorial dialogue plays";
    // Taps come 0.6 seconds apart because one made during an animation is dropped. The loop stops
    // when the dialogue is gone or after 30 taps, and the check below it then tells the two apart.
    for (int i = 0; i < 30 && dialog(); ++i) {
        screen().wait(0.6);
        screen().tapAt({360, 640});
    }
    screen().wait(0.6);
    EXPECT_FALSE(dialog());
    EXPECT_EQ(seen, std::make_pair(int64_t{1}, GUIDE_LINE_FIRST_BATTLE_1));
    EXPECT_FALSE(lines().isPlayingGuideAnim());
}

TEST_F(TutorialScreen, TheArenaAndTowerButtonsAreTheirLinesTargets) {
    // The arena page and the tower are the real ones.
    struct Case {
        const char* panel;
        int64_t line, step;
        const char* child;
    };
    const Case cases[] = {{"arena", GUIDE_LINE_TRIGGER_ARENA, 6, "btnAttack"},
                          {"tower", GUIDE_LINE_TRIGGER_TOWER, 6, "btnBattle"},
                          {"tower", GUIDE_LINE_TRIGGER_HERO_JIYINBUZU, 6, "btnBattle"}};
    for (const Case& c : cases) {
        // The lookup yields nothing until the panel is open. The tower appears in two cases, so
        // the close at the end of each round is needed for this check to hold when the tower comes
        // up again.
        EXPECT_FALSE(getTargetNode(game().pnlMgr, c.line, c.step)) << c.panel << " is not open";
        screen().open(c.panel);
        screen().wait(0.5);
        const auto targets = getTargetNode(game().pnlMgr, c.line, c.step);
        ASSERT_TRUE(targets) << c.panel;
        ASSERT_EQ(targets->size(), 1u);
        EXPECT_EQ((*targets)[0].targetNode->getName(), c.child);
        EXPECT_EQ((*targets)[0].filename, "ui/image/special/ui_other/Btn01Red.png");
        EXPECT_FALSE((*targets)[0].size);
        screen().close(c.panel);
        screen().wait(0.5);
    }
    // A step that is not in the target table gives no value at all, not an empty list.
    EXPECT_FALSE(getTargetNode(game().pnlMgr, GUIDE_LINE_TRIGGER_SUMMON, 3)) << "a step without a row";
}

TEST_F(TutorialScreen, TheHeroLineFindsTheBottomTabsOnTheCampaignPageAndTheHeroList) {
    for (const auto& [panel, step, tab] : {std::tuple{"street2", 2, "ckMenu5_b"}, {"heroList", 9, "ckMenu3_b"}}) {
        screen().open(panel);
        screen().wait(0.5);
        const auto targets = getTargetNode(game().pnlMgr, GUIDE_LINE_HERO_1, step);
        ASSERT_TRUE(targets) << panel;
        ASSERT_EQ(targets->size(), 1u);
        EXPECT_EQ((*targets)[0].targetNode->getName(), tab);
        // Tab names alone would not show which bar was found, so the parent is checked as well. A
        // tab without a parent gives "" and fails instead of crashing.
        eng::Node* bar = (*targets)[0].targetNode->getParent();
        EXPECT_EQ(bar ? bar->getName() : "", "pnlSpecialBotton_b") << panel << "'s own bar";
        screen().close(panel);
        screen().wait(0.5);
    }
}

// A street step's hand goes up only when the step runs. Shown for a step already done (the summon line after
// its draw) it had nothing to end it: the hand stayed on the recruitment office and the back key waited on
// it.
TEST_F(TutorialScreen, AStreetStepShowsItsHandOnlyWhenTheStepRuns) {
    // The guide lines keep a plain pointer to this local, which is why it is set back to null at
    // the end. The test uses only EXPECT checks, so a failure can't return early and leave that
    // pointer behind; an ASSERT added here would.
    StreetHands street;
    std::vector<int64_t>& hands = street.hands;
    lines().streetMap = &street;
    auto setLine = [&](int64_t line, int64_t step) {
        game().data.setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(line)}, Value(step));
    };
    struct Case {
        const char* what;
        int64_t stored;  // the summon line's progress before the street step
        bool runs;
    };
    // The stored number is the last step finished, and step 4 runs only when that is exactly 3.
    // With 2 stored, step 3 is still to come; with 5 or 7, step 4 lies in the past.
    for (const Case& c : {Case{"the line is over", 7, false}, Case{"the draw is done", 5, false},
                          Case{"the story before it has not played", 2, false},
                          Case{"the story before it just ended", 3, true}}) {
        hands.clear();
        // The reset and the emptied list give each case a fresh start, so a hand or a shown step
        // can't carry over from the case before.
        lines().resetForRestart();
        setLine(GUIDE_LINE_TRIGGER_SUMMON, c.stored);
        lines().execStreetGuide(game().rules, GUIDE_LINE_TRIGGER_SUMMON, 4);
        screen().frame();
        if (!c.runs) {
            EXPECT_TRUE(hands.empty()) << c.what;
            EXPECT_FALSE(lines().isPlayingGuideAnim()) << c.what << ": the back key answers";
            EXPECT_FALSE(lines().shownStep()) << c.what;
            continue;
        }
        EXPECT_EQ(hands, std::vector<int64_t>{14004}) << c.what << ": the recruitment office";
        EXPECT_EQ(lines().shownStep(), std::make_pair(GUIDE_LINE_TRIGGER_SUMMON, int64_t{4})) << c.what;
        // The step is current once: checked again while it shows, it neither runs nor raises a second hand.
        lines().execStreetGuide(game().rules, GUIDE_LINE_TRIGGER_SUMMON, 4);
        EXPECT_EQ(hands.size(), 1u) << c.what;
    }
    lines().resetForRestart();
    lines().streetMap = nullptr;
}

// A forced step swallows every touch but its target's, and the back key waits for it; the request layer's
// dialogs stand above it: a lost connection's dialog takes its taps and the back key, and the waiting panel
// holds the target while a request is out and lets it go after.
TEST_F(TutorialScreen, AForcedStepLetsTheNetworkDialogsAndTheirBackKeyThrough) {
    setMain(GUIDE_LINE_FIRST_BATTLE_1, 1);
    ASSERT_TRUE(showOnButton(GUIDE_LINE_FIRST_BATTLE_1, 2));
    std::vector<std::string> answered;
    // The dialog is answered once by its button and once by the back key, and both must reach the
    // confirm callback. The word is captured by copy because the callback outlives the statement
    // that makes it, while the list of answers is shared by both rounds.
    for (const std::string how : {"btnConfirm", "back"}) {
        ConfirmTips4Params p;
        p.strContent = "Reconnection failed";
        p.isShow_btnCancel = false;
        p.confirmCallback = [&answered, how] { answered.push_back(how); };
        game().netUi.showConfirmTips4(std::move(p));
        // The wait covers the opening animation and a little more, so the answer is given to a
        // dialog that has finished opening.
        screen().wait(kOpenAnimSeconds + 0.05);
        // The dialog's name is read from the open list instead of being assumed, and it then forms
        // the path of the button to tap. Exactly one open dialog is required, so that a leftover
        // from the first round can't be answered by mistake.
        const std::vector<std::string> open = game().dialogs.openNames();
        ASSERT_EQ(open.size(), 1u) << how;
        if (how == "back")
            screen().back();
        else
            ASSERT_TRUE(screen().tap(open[0] + "/" + how));
        screen().wait(0.5);
        EXPECT_TRUE(game().dialogs.openNames().empty()) << how << " answers the dialog over the step";
        EXPECT_TRUE(overlay()) << how << ": the step stays";
    }
    EXPECT_EQ(answered, (std::vector<std::string>{"btnConfirm", "back"}));

    // The same key that just answered the dialog is pressed with none open. This shows that the
    // step still holds the screen and that the dialog only stood in front of it.
    screen().back();
    screen().wait(0.5);
    EXPECT_TRUE(game().pnlMgr.isShow("fixturePage")) << "with no dialog the back key waits for the step";
    screen().tapAt({30, 30});
    EXPECT_EQ(taps(), "0") << "outside taps are still swallowed";

    game().netUi.openWaiting();
    screen().frame();
    // The tap succeeds as an action although the button never hears it, so its result says nothing
    // about who took the touch. Only the count on the label does, and it stays at 0 until the
    // waiting panel closes.
    ASSERT_TRUE(screen().tap("fixturePage/btnTap"));
    EXPECT_EQ(taps(), "0") << "the waiting panel holds the target while a request is out";
    game().netUi.closeWaiting();
    screen().frame();
    ASSERT_TRUE(screen().tap("fixturePage/btnTap"));
    EXPECT_EQ(taps(), "1") << "and lets it go after";
    closeGuideTips(&lines(), scene());
}

// A step's target inside a list the player cannot scroll (the step swallows every drag but the target's)
// is scrolled into the list's view before the hand points at it; one no scrolling brings into view ends
// the step, as a hidden one does.
TEST_F(TutorialScreen, AStepsTargetInAListIsScrolledIntoViewOrTheStepEnds) {
    setMain(GUIDE_LINE_FIRST_BATTLE_1, 1);
    screen().open("fixturePage");
    screen().wait(0.5);
    eng::Node* page = screen().find("fixturePage");
    ASSERT_TRUE(page);
    auto list = eng::ScrollView::create(game().ui);
    list->setDirection(eng::ScrollDirection::Vertical);
    // The view is 300 high over content 1,500 high, which leaves 1,200 points of vertical travel
    // and none sideways, as the content is no wider than the view.
    list->setContentSize({400, 300});
    list->setInnerContainerSize({400, 1500});
    list->setPosition(160, 300);
    page->addChild(list, 50);
    auto make = [&](float x, float y) {
        auto b = eng::Button::create(game().ui);
        b->setContentSize({120, 60});
        b->ignoreContentAdaptWithSize(false);
        b->setAnchorPoint({0.5f, 0.5f});
        b->setPosition(x, y);
        list->getInnerContainer()->addChild(b);
        return b;
    };
    // At first the list shows the top of its content: the far row lies 1,200 points below its view.
    list->jumpToTop();
    auto far = make(200, 100);
    // Its height falls inside the part visible at the top, 1,200 to 1,500, so only its x rules it
    // out: at 120 wide it spans 640 to 760, while the list ends at 400.
    auto beside = make(700, 1400);  // past the list's right edge, which a vertical list never reaches
    int farTaps = 0;
    far->addClickEventListener([&](eng::Widget&) { ++farTaps; });
    // This must hold before the step starts; otherwise the same check afterwards would pass
    // without the list having moved.
    ASSERT_FALSE(guideTargetUsable(far.get())) << "outside the list's view";

    auto check =
        lines().checkGuideLine(GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 2, {}, far->weak_from_this()});
    screen().frame();
    ASSERT_TRUE(check && check->due);
    ASSERT_TRUE(overlay());
    EXPECT_TRUE(guideTargetUsable(far.get())) << "the list scrolled to it";
    ASSERT_TRUE(hand());
    // The hand's position is relative to its parent, so it is turned into world coordinates before
    // it is compared with the button's centre. A difference of up to one point is allowed.
    const eng::Vec2 handAt = hand()->getParent()->convertToWorldSpace(hand()->getPosition());
    const eng::Vec2 target = screen().centreOf(*far);
    EXPECT_NEAR(handAt.x, target.x, 1);
    EXPECT_NEAR(handAt.y, target.y, 1);
    screen().tapAt(target);
    EXPECT_EQ(farTaps, 1) << "the player can tap it";
    closeGuideTips(&lines(), scene());

    // Closing the step above recorded step 2 as done. The progress is put back to 1 so that the
    // same step is due again for the unreachable button.
    setMain(GUIDE_LINE_FIRST_BATTLE_1, 1);
    check =
        lines().checkGuideLine(GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 2, {}, beside->weak_from_this()});
    screen().wait(0.2);
    // The check still reports the step as due, because that follows from the progress; the step is
    // given up afterwards, when its target proves out of reach.
    ASSERT_TRUE(check && check->due);
    EXPECT_FALSE(overlay()) << "a target no scrolling reaches ends its step";
    EXPECT_FALSE(lines().isPlayingGuideAnim()) << "and the back key answers";
    list->removeFromParent();
}

// The dispatch board and both wheels open on their line's last step, a dialogue: it plays on the opening
// after the hub tile's step, and neither before nor again.
TEST_F(TutorialScreen, TheDispatchBoardAndTheWheelsPlayTheirLinesLastStepWhenTheyOpen) {
    struct Case {
        const char* panel;
        int64_t wheel;  // the wheel's turntableType; 0: the dispatch board
        int64_t line;
    };
    const Case cases[] = {{"taskDispatch", 0, GUIDE_LINE_TRIGGER_DISPATCH},
                          {"turntable", 1, GUIDE_LINE_TRIGGER_TURNTABLE_NOMAL},
                          {"turntable", 2, GUIDE_LINE_TRIGGER_TURNTABLE_HARD}};
    game().data.set("block", "clr_node", Value(int64_t{99999999}));
    game().data.set("block", "cur_node", Value(int64_t{99999999}));
    for (const Case& c : cases) {
        // The table is checked first, since the rest relies on step 5 being a dialogue with a
        // story: the row looked for below is worked out from that story's number.
        const conf::t_kd_cfg_guide_row* step = guideStepRow(game().rules, c.line, 5);
        ASSERT_TRUE(step) << c.line << " has its step 5";
        EXPECT_EQ(step->Type, kGuideTypeDialog) << c.line;
        ASSERT_NE(step->StroyId, 0) << c.line;
        // The three values stand before, at and after the right moment: with 3 stored step 4 is
        // still open, with 4 step 5 is due, and with 5 it has already played.
        for (const int64_t stored : {3, 4, 5}) {
            const std::string what = std::string(c.panel) + " " + std::to_string(c.line) + " with step " +
                                     std::to_string(stored) + " stored";
            // Progress is wiped, stored and the lines reset before the panel opens, because the
            // opening itself decides whether the step plays. Any of these done later would leave
            // the panel judging the previous round's progress.
            game().data.del("userKeyValue");
            game().data.setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(c.line)}, Value(stored));
            lines().resetForRestart();
            screen().open(c.panel, c.wheel ? PanelParams(Value::record({{"turntableType", Value(c.wheel)}}))
                                           : PanelParams());
            screen().wait(0.5);
            ASSERT_TRUE(game().pnlMgr.isShow(c.panel)) << what;
            if (stored == 4) {
                EXPECT_EQ(lines().shownStep(), std::make_pair(c.line, int64_t{5})) << what;
                EXPECT_TRUE(row(step->StroyId * 100 + 1)) << what << ": its story's first line shows";
                // The story is tapped through to its end, for as many rows as it has, since the
                // step is recorded only once the dialogue is over. The limit of 30 taps keeps a
                // dialogue that won't close from hanging the test.
                for (int i = 0; i < 30 && dialog(); ++i) {
                    screen().wait(0.6);
                    screen().tapAt({360, 640});
                }
                screen().wait(0.6);
                EXPECT_FALSE(dialog()) << what;
                EXPECT_EQ(lines().getLastGuideLinePro(c.line).first, 5) << what << ": recorded as done";
            } else {
                EXPECT_FALSE(lines().shownStep()) << what;
                EXPECT_FALSE(dialog()) << what;
            }
            // This holds for all three stored values: either no step began or the one that did has
            // been played out, so the panel can close without a step still running.
            EXPECT_FALSE(lines().isPlayingGuideAnim()) << what;
            screen().close(c.panel);
            screen().wait(0.5);
        }
    }
}

}  // namespace
}  // namespace zq
