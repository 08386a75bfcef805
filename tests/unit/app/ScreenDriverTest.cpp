// Screens played through the driver over a whole Game: touches and keys through the engine's dispatchers,
// the popup's animation window, a cached barrier, the return to a page, what the driver reads and records,
// the script runner, and the every-panel check on an empty store.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FontMeasuredUi.h"
#include "ScreenFixture.h"
#include "engine/ui/EditBox.h"
#include "game/ui/ScreenScript.h"

namespace zq {
namespace {

using Names = std::vector<std::string>;

// Plays fixture panels over a running game and compares what the driver reports with the journal
// of panel callbacks and with the panel managers' stacks. Time is virtual: animations and waits
// move on only as frames are run, so a test can act in the middle of an animation. The later tests
// give the driver to ScreenScript, which parses a list of JSON steps and runs them up to the first
// failure or a chosen mark. The last ones go through restarts and through the registered panels as
// a whole.
struct Screens : test::ScreenGame {};

TEST_F(Screens, APopupClosedWithinItsAnimationLeavesTheBackKeyAndTouchesFree) {
    ScreenDriver& s = screen();
    s.open("fixturePage");
    ASSERT_TRUE(s.tap("fixturePage/btnOpen"));
    // The popup holds one guard while its opening animation runs, and the back key is ignored for
    // that long.
    EXPECT_EQ(s.stacks().guard, 1);
    s.wait(0.1);
    s.back();
    EXPECT_EQ(s.shown(), (Names{"fixturePage", "fixturePopup"})) << "the back key is ignored while it grows";
    // Closing from code works during the animation, unlike the back key. It has to give back the
    // guard, as no end of the animation will come to do it, and a guard left at 1 would block the
    // back key from then on.
    s.close("fixturePopup");
    EXPECT_EQ(s.stacks().guard, 0);
    // Waits past the time at which the animation would have ended. A late end would show as a
    // changed guard or as a journal entry after onExit.
    s.wait(0.5);
    EXPECT_EQ(s.stacks().guard, 0);
    ASSERT_TRUE(s.tap("fixturePage/btnTap"));
    EXPECT_EQ(s.text("fixturePage/lblTaps"), "1") << "touches reach the page";
    EXPECT_EQ(journal->of("fixturePopup").back(), "onExit") << "no end of the stopped animation";

    // Opened again and left to settle, the back key closes it.
    ASSERT_TRUE(s.tap("fixturePage/btnOpen"));
    // Long enough for the popup to finish growing, where the 0.1 seconds above were not.
    s.wait(0.35);
    s.back();
    EXPECT_EQ(s.shown(), Names{"fixturePage"});
}

TEST_F(Screens, AReopenedCachedSwallowingPanelBlocksTapsBeneath) {
    ScreenDriver& s = screen();
    s.open("fixturePage");
    s.open("fixtureCached");
    // Aimed at the button's place while the cached panel lies over it. The label reads "1" further
    // down, so of the two taps only the one after closing counted.
    s.tap("fixturePage/btnTap");
    s.close("fixtureCached");
    s.tap("fixturePage/btnTap");
    EXPECT_EQ(s.text("fixturePage/lblTaps"), "1");
    s.open("fixtureCached");
    // There is only one init: the second opening goes straight from onExit to onEnter, so whatever
    // blocks touches has to be put back on entering and not only when the panel is built.
    EXPECT_EQ(journal->of("fixtureCached"),
              (Names{"init", "onEnter", "onStart", "onEnd", "onExit", "onEnter", "onStart"}))
        << "the second open is the cached panel";
    s.tap("fixturePage/btnTap");
    // A drag also sends moves, which a tap does not, so it is tried as well.
    s.drag("fixturePage/btnTap", {0, 40});
    EXPECT_EQ(s.text("fixturePage/lblTaps"), "1") << "nothing beneath it is touched";
}

TEST_F(Screens, GoToPanelClosesThreeClosableFixturesNewestFirst) {
    ScreenDriver& s = screen();
    for (const char* p : {"fixturePage", "fixtureBoxA", "fixtureBoxB", "fixtureBoxC"}) s.open(p);
    EXPECT_EQ(s.stacks().all, (Names{"fixturePage", "fixtureBoxA", "fixtureBoxB", "fixtureBoxC"}));
    // Drops the entries of the four openings, so that the comparison below covers only what
    // goToPanel causes.
    journal->clear();
    game().allPanelMgr.goToPanel("fixturePage");
    // Each box gets its three callbacks in full before the next one begins, and the page itself
    // gets none, since it never left.
    EXPECT_EQ(journal->events, (Names{"fixtureBoxC.onReturn", "fixtureBoxC.onEnd", "fixtureBoxC.onExit",
                                      "fixtureBoxB.onReturn", "fixtureBoxB.onEnd", "fixtureBoxB.onExit",
                                      "fixtureBoxA.onReturn", "fixtureBoxA.onEnd", "fixtureBoxA.onExit"}));
    EXPECT_EQ(s.shown(), Names{"fixturePage"});
    // The page must remain in all three stacks. An entry left behind by a box would make a later
    // back key or return act on a closed panel.
    const ScreenDriver::Stacks st = s.stacks();
    EXPECT_EQ(st.all, Names{"fixturePage"});
    EXPECT_EQ(st.full, Names{"fixturePage"});
    EXPECT_EQ(st.back, Names{"fixturePage"});
}

// Sends a request when its button is tapped.
class Requester final : public Panel {
public:
    using Panel::Panel;
    // Uses the fixture box's layout, but here btnClose sends a request and leaves the panel open,
    // which the test relies on when it looks at the panel afterwards. The reply is ignored.
    void init() override {
        onTap("btnClose", [this] {
            ctx().apis->PlayerApi.GetUserProfile(whileShown([](const RpcRet&, const Value&) {}), 0, 42);
        });
    }
};

TEST_F(Screens, TheDriverFindsReadsDragsAndListsWhatWasSent) {
    ScreenDriver& s = screen();
    // A panel is registered in two places: popInfo gets its row with path and layout, and panels
    // gets the class to build for that name.
    game().popInfo.set("requester", PanelRow{.path = "game.ui.x.requester", .csbName = "fixtureBox"});
    game().panels.add<Requester>("requester");
    EXPECT_EQ(s.find("fixturePage/btnTap"), nullptr);
    // The reasons are told apart: "is not open" for a panel not opened so far, "has no child" for
    // an open panel without such a node, and "is not shown" for one that was closed again.
    EXPECT_EQ(s.whyNotFound("fixturePage/btnTap"), "panel fixturePage is not open");
    std::string error;
    // A spec is a panel name, a colon and its parameters as JSON. Broken JSON and an empty name
    // are both refused below.
    ASSERT_TRUE(s.openSpec(R"(fixturePopup:{"body": "from the command line"})", &error)) << error;
    EXPECT_EQ(s.text("fixturePopup/lblBody"), "from the command line");
    EXPECT_EQ(s.text("fixturePopup/layerBg/btnOk"), "OK") << "a button's title; a path from the root";
    EXPECT_FALSE(s.openSpec("fixtureBoxA:[1", &error));
    EXPECT_FALSE(s.openSpec(":{}", &error));
    EXPECT_EQ(s.whyNotFound("fixturePopup/nothing"), "panel fixturePopup has no child nothing");
    s.close("fixturePopup");
    EXPECT_EQ(s.whyNotFound("fixturePopup/lblBody"), "panel fixturePopup is not shown");

    s.open("requester");
    // Opening the panel sends nothing, so the one name listed after the tap comes from the tap.
    EXPECT_TRUE(s.requests().empty());
    ASSERT_TRUE(s.tap("requester/btnClose"));
    EXPECT_EQ(s.requests(), Names{"ReqGetUserProfile"});
    EXPECT_TRUE(s.visible("requester/layerBg"));
    // A node that does not exist counts as not visible and is no error.
    EXPECT_FALSE(s.visible("requester/nothing"));
}

TEST_F(Screens, AScriptRunsThroughTheDriverAndStopsAtItsFirstFailedStep) {
    // The first "back" comes while the popup is still growing and is ignored, so step 8 still sees
    // it; after 0.4 seconds the second one closes it. Step 12 then expects "2" although the button
    // was tapped once. The run stops there, and the tap in step 13, which would have made it 2, is
    // not reached.
    Result<ScreenScript> script = ScreenScript::parse(R"([
        {"open": "fixturePage"},
        {"tap": "fixturePage/btnTap"},
        {"wait": 0.5},
        {"expectText": "fixturePage/lblTaps", "equals": "1"},
        {"tap": "fixturePage/btnOpen"},
        {"expectPanel": "fixturePopup"},
        {"back": true},
        {"expectPanel": "fixturePopup"},
        {"wait": 0.4},
        {"back": true},
        {"expectPanel": "fixturePopup", "shown": false},
        {"expectText": "fixturePage/lblTaps", "equals": "2"},
        {"tap": "fixturePage/btnTap"}
    ])");
    ASSERT_TRUE(script) << script.error().message;
    EXPECT_EQ(script.value().run(screen()), ScreenScript::State::Failed);
    // The message repeats the failed step as JSON with its keys in sorted order, which is why
    // "equals" stands before "expectText".
    EXPECT_EQ(
        script.value().failure(),
        R"(step 12 {"equals":"2","expectText":"fixturePage/lblTaps"}: fixturePage/lblTaps shows "1", not "2")");

    struct Bad {
        const char* text;
        const char* error;
    };
    // These are refused by parse(), before any step runs. Steps are numbered from 1, so the bad
    // wait in the fourth row is "step 2".
    const Bad bad[] = {
        {"{", "not valid JSON"},
        {R"({"a": 1})", "a list of steps"},
        {R"([{"tap": "x", "wait": 1}])", "step 1"},
        {R"([{"open": "x"}, {"wait": "soon"}])", "step 2"},
        {R"([{"drag": "x"}])", "drag takes"},
        {R"([{"expectText": "x"}])", "equals"},
    };
    for (const Bad& b : bad) {
        Result<ScreenScript> r = ScreenScript::parse(b.text);
        ASSERT_FALSE(r) << b.text;
        EXPECT_NE(r.error().message.find(b.error), std::string::npos) << b.text << ": " << r.error().message;
    }
}

TEST_F(Screens, AScriptWaitsForWhatIsComingMarksItsWayAndStopsOrShootsWhereTold) {
    // The popup goes with an animation: "within" waits for it to be gone, a plain step would not.
    const char* text = R"([
        {"open": "fixturePage"},
        {"tap": "fixturePage/btnOpen"},
        {"wait": 0.4},
        {"tap": "fixturePopup/btnOk", "within": 2},
        {"expectPanel": "fixturePopup", "shown": false, "within": 2},
        {"mark": "closed"},
        {"screenshot": "SHOT"},
        {"expectText": "fixturePage/lblTaps", "equals": "never", "within": 0.5}
    ])";
    const std::string shot = ::testing::TempDir() + "script-shot.png";
    std::string withShot = text;
    // Puts a real path in place of the four letters SHOT. The search is case-sensitive, so the
    // step's name "screenshot" is not hit.
    withShot.replace(withShot.find("SHOT"), 4, shot);
    Result<ScreenScript> script = ScreenScript::parse(withShot);
    ASSERT_TRUE(script) << script.error().message;
    std::vector<std::string> taken;
    // The hook only notes the path and reports success; it writes no picture. The text file read
    // below therefore comes from the script's own run.
    script.value().setScreenshot([&](const std::string& path, std::string*) {
        taken.push_back(path);
        return true;
    });
    const double before = host.clock->wallSeconds();
    EXPECT_EQ(script.value().run(screen()), ScreenScript::State::Failed);
    // Once a mark has been passed, the failure names it before the step number.
    EXPECT_EQ(
        script.value().failure(),
        R"(after mark closed, step 8 {"equals":"never","expectText":"fixturePage/lblTaps","within":0.5}: )"
        R"(fixturePage/lblTaps shows "done", not "never")");
    EXPECT_GE(host.clock->wallSeconds() - before, 0.5) << "tried for its time";
    EXPECT_EQ(taken, std::vector<std::string>{shot});
    std::ifstream texts(shot + ".txt");
    std::stringstream lines;
    lines << texts.rdbuf();
    EXPECT_NE(lines.str().find("done\n"), std::string::npos) << "the texts in view beside the picture";

    // Told to stop at the mark, the same script passes there; without a hook a screenshot step fails.
    screen().close("fixturePage");
    screen().wait(0.5);
    Result<ScreenScript> stopped = ScreenScript::parse(withShot);
    // stopAt() tells whether the script has such a mark. The unknown name on the next line is
    // refused and leaves the earlier choice in force, so the run ends at "closed" and passes
    // without reaching the failing step 8.
    ASSERT_TRUE(stopped.value().stopAt("closed"));
    EXPECT_FALSE(stopped.value().stopAt("nowhere"));
    EXPECT_EQ(stopped.value().run(screen()), ScreenScript::State::Passed);
    screen().close("fixturePage");
    screen().wait(0.5);
    // No hook is set on this one, so it fails at its screenshot, step 7, one step before the text
    // that can never match.
    Result<ScreenScript> blind = ScreenScript::parse(withShot);
    EXPECT_EQ(blind.value().run(screen()), ScreenScript::State::Failed);
    EXPECT_NE(blind.value().failure().find("step 7"), std::string::npos) << blind.value().failure();

    // Without "within" a step not yet true fails at once, and "within" goes only with the steps that wait.
    screen().close("fixturePage");
    screen().wait(0.5);
    // networkTips is not opened by these steps, so the third one cannot be true when it is tried.
    Result<ScreenScript> hasty = ScreenScript::parse(
        R"([{"open": "fixturePage"}, {"tap": "fixturePage/btnOpen"}, {"expectPanel": "networkTips"}])");
    EXPECT_EQ(hasty.value().run(screen()), ScreenScript::State::Failed);
    EXPECT_NE(hasty.value().failure().find("step 3"), std::string::npos);
    for (const char* bad : {R"([{"open": "x", "within": 1}])", R"([{"tap": "x", "within": "long"}])"})
        EXPECT_FALSE(ScreenScript::parse(bad)) << bad;
}

TEST_F(Screens, ATypeStepTypesAsAKeyboardDoesAndNamesWhatItCouldNotTypeInto) {
    // The box stands under its input background, as the screens make theirs; "clear" first empties it.
    Result<ScreenScript> script = ScreenScript::parse(R"([
        {"open": "fixtureToolkit"},
        {"type": "fixtureToolkit/editBg", "text": "x"},
        {"type": "fixtureToolkit/editBg", "text": "Owl 猫", "clear": true},
        {"expectText": "fixtureToolkit/lblEcho", "equals": "Owl 猫"},
        {"type": "fixtureToolkit/lblEcho", "text": "no"}
    ])");
    ASSERT_TRUE(script) << script.error().message;
    // The echo reads "Owl 猫" and not "xOwl 猫", because "clear" removed the "x" of the step before.
    // Step 5 then fails, as a label is no place to type into.
    EXPECT_EQ(script.value().run(screen()), ScreenScript::State::Failed);
    EXPECT_NE(script.value().failure().find("step 5"), std::string::npos) << script.value().failure();
    EXPECT_NE(script.value().failure().find("holds none"), std::string::npos) << script.value().failure();
    // The script named the background editBg, yet the text is in the box editName: the driver
    // found the box that belongs to the background.
    auto* box = dynamic_cast<eng::EditBox*>(screen().find("fixtureToolkit/editName"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), "Owl 猫");
    EXPECT_FALSE(box->isEditing()) << "the return key ended the editing";

    // A box something else covers is not typed into: the tap goes to what is on top.
    screen().open("fixtureCached");
    std::string why;
    // The covering panel takes the tap, so editing does not start. The call returns false with the
    // reason and the box keeps its text.
    EXPECT_FALSE(screen().type("fixtureToolkit/editName", "more", false, &why));
    EXPECT_NE(why.find("did not start editing"), std::string::npos) << why;
    EXPECT_EQ(box->getText(), "Owl 猫");

    for (const char* bad :
         {R"([{"type": "x"}])", R"([{"type": "x", "text": 1}])",
          R"([{"type": "x", "text": "a", "clear": "yes"}])", R"({"tutorial": 1, "steps": []})"})
        EXPECT_FALSE(ScreenScript::parse(bad)) << bad;
    // A script is either a bare list of steps or an object with "steps" and a "tutorial" flag. The
    // flag must be true or false, so the 1 above is refused; a bare list does not play the
    // tutorial.
    EXPECT_TRUE(ScreenScript::parse(R"({"tutorial": true, "steps": []})").value().playsTutorial());
    EXPECT_FALSE(ScreenScript::parse(R"([])").value().playsTutorial());
}

TEST_F(Screens, AScreenshotAndTheStepAfterARouteWaitForTheServerToSettleWithinABound) {
    // A driver whose server stays busy until a chosen moment of the virtual clock.
    double busyUntil = 0;
    std::vector<std::string> routed;
    // Built by hand on the game's own managers. Only the last two hooks are the test's: route
    // notes the name and opens nothing, and serverBusy compares the clock with busyUntil, which is
    // captured by reference so that each case can move it.
    ScreenDriver s(ScreenDriver::Target{
        .director = game().host.director,
        .panels = game().pnlMgr,
        .all = game().allPanelMgr,
        .full = game().fullPanelMgr,
        .pop = game().popPanelMgr,
        .keys = game().keyMgr,
        .frame =
            [this](double dt) {
                // The clock moves before the frame runs, so the frame already sees the new time.
                host.clock->advance(dt);
                gameHost->frame(dt);
            },
        .route = [&](std::string_view name, const Value&) { routed.emplace_back(name); },
        .serverBusy = [&] { return host.clock->wallSeconds() < busyUntil; },
    });
    struct Case {
        const char* steps;
        double busyFor;
        double atLeast, atMost;  // when the screenshot is taken, after the start
        bool givesUp;
    };
    // A screenshot comes about 0.24 seconds after the server falls quiet, even if it was never
    // busy. Busy for 1 second gives 1.24. After a route the next step waits like this too, and the
    // screenshot then waits again: 1 + 0.24 + 0.24 = 1.48. A "wait" of 2 outlasts the busy second,
    // so 2.24 follows. Busy for 60 seconds runs into kServerWaitLimit, and the picture is taken
    // all the same.
    const Case cases[] = {
        {R"([{"screenshot": "a"}])", 0, 0.24, 0.3, false},
        {R"([{"screenshot": "a"}])", 1, 1.24, 1.3, false},
        {R"([{"route": "tower"}, {"mark": "after"}, {"screenshot": "a"}])", 1, 1.48, 1.6, false},
        {R"([{"wait": 2}, {"screenshot": "a"}])", 1, 2.24, 2.3, false},
        {R"([{"screenshot": "a"}])", 60, ScreenScript::kServerWaitLimit - 0.02,
         ScreenScript::kServerWaitLimit + 0.1, true},
    };
    for (const Case& c : cases) {
        Result<ScreenScript> script = ScreenScript::parse(c.steps);
        ASSERT_TRUE(script) << c.steps;
        const double start = host.clock->wallSeconds();
        busyUntil = start + c.busyFor;
        // Stays at -1 if no screenshot is taken, which fails the lower bound.
        double takenAt = -1;
        script.value().setScreenshot([&](const std::string&, std::string*) {
            takenAt = host.clock->wallSeconds() - start;
            EXPECT_FALSE(script.value().waitingForServer());
            return true;
        });
        std::vector<std::string> lines;
        script.value().setLog([&](const std::string& line) { lines.push_back(line); });
        EXPECT_EQ(script.value().run(s), ScreenScript::State::Passed) << c.steps << script.value().failure();
        EXPECT_GE(takenAt, c.atLeast) << c.steps;
        EXPECT_LE(takenAt, c.atMost) << c.steps;
        // Giving up does not fail the script; it leaves one line in the log, and the other cases
        // must log nothing.
        EXPECT_EQ(lines.size(), c.givesUp ? 1U : 0U) << c.steps;
        if (c.givesUp && !lines.empty()) {
            EXPECT_NE(lines[0].find("still busy"), std::string::npos) << lines[0];
        }
    }
    // Only the third case has a route step, so there is one name after all five.
    EXPECT_EQ(routed, std::vector<std::string>{"tower"});
}

TEST_F(Screens, ADialogIsFoundByItsRegistryNameWhateverItsHandle) {
    ScreenDriver& s = screen();
    s.open("fixturePage");
    // The second round opens the dialog anew after the first was closed, so a name still tied to
    // the earlier dialog would fail here.
    for (int round = 0; round < 2; ++round) {
        s.open("showConfirmTips4", PanelParams(Value::record({{"strContent", Value("Lost")}})));
        // Lets the opening animation finish before the button is tapped.
        s.wait(0.4);
        ASSERT_NE(s.find("showConfirmTips4/btnConfirm"), nullptr) << "round " << round;
        EXPECT_EQ(s.find("showConfirmTips/btnConfirm"), nullptr)
            << "another dialog's name is no prefix of it";
        ASSERT_TRUE(s.tap("showConfirmTips4/btnConfirm"));
        s.wait(0.5);
        EXPECT_EQ(s.find("showConfirmTips4/btnConfirm"), nullptr) << "closed by its button, round " << round;
    }
}

TEST_F(Screens, NeitherRestartLeavesTheBackKeyBlockedByAPopupMidAnimation) {
    screen().open("fixturePopup");
    // The popup has just been opened and is still growing, so it holds the return key. No time may
    // pass between this check and the restart, or the animation could end by itself and release
    // it.
    ASSERT_EQ(host.runtime.returnKey.count(), 1);
    game().app.restartSoft();
    EXPECT_EQ(host.runtime.returnKey.count(), 0) << "the soft restart closed it";
    screen().wait(0.1);
    screen().open("fixturePopup");
    ASSERT_EQ(host.runtime.returnKey.count(), 1);
    // The screens were made for the game that the reload replaces, so they go first.
    screens.reset();
    game().app.restartReload();
    gameHost->settle();
    // Counts the first start and the one after the reload, which shows that a new game is running
    // when the key is checked.
    EXPECT_EQ(gameHost->starts(), 2);
    EXPECT_EQ(host.runtime.returnKey.count(), 0) << "the old game's popup went with it";
}

TEST_F(Screens, EveryRegisteredPanelOpensAndClosesCleanlyOnAnEmptyStore) {
    test::openAndCloseEveryPanel(game(), host, screen(), "empty store");
}

// Measured as the screenshots and the window draw: a label that fits at the headless widths may not.
struct FontScreens : test::ScreenGame {
    // Set in the constructor, which runs before SetUp, so that the fonts' measures are in place
    // before the game and its panels are built.
    FontScreens() { host.ui = test::fontMeasuredUi(host.files); }
};

TEST_F(FontScreens, EveryRegisteredPanelOpensAndClosesCleanlyMeasuredWithTheFont) {
    // The same round as on the empty store above, now with the font's widths; the last argument
    // names the run.
    test::openAndCloseEveryPanel(game(), host, screen(), "empty store, the font's widths");
}

}  // namespace
}  // namespace zq
