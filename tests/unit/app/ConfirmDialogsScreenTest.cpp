// The shared confirm dialogs on the screen of a whole Game, played through the driver: every way out of
// each kind, dialogs kept open by their caller, two dialogs at once, a popup hidden under a dialog, the
// price row and the rich body.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/ui/Text.h"
#include "game/ui/ConfirmDialogs.h"

namespace zq {
namespace {

using Names = std::vector<std::string>;

// Every test compares against `before`, the footprint taken once the game is built and no dialog
// is open; an empty diff means closing a dialog gave back all it took. The default callbacks
// append to `ran`, so it shows which answers ran, how often and in what order.
struct DialogScreen : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        before = test::Footprint::of(game());
    }
    ConfirmDialogs& dialogs() { return game().dialogs; }
    // A two-button dialog that writes what ran into `ran`.
    std::string tips(ConfirmTipsOptions o = {}) {
        // Only an empty callback is filled in, so a test can pass its own for one button and still
        // have the other recorded.
        if (!o.confirmCallback) o.confirmCallback = [this] { ran.push_back("confirm"); };
        if (!o.cancelCallback) o.cancelCallback = [this] { ran.push_back("cancel"); };
        const std::string name = dialogs().showConfirmTips(std::move(o));
        screen().wait(0.35);  // the open animation
        return name;
    }
    std::string tips4(ConfirmTips4Options o = {}) {
        if (!o.confirmCallback) o.confirmCallback = [this] { ran.push_back("confirm"); };
        const std::string name = dialogs().showConfirmTips4(std::move(o));
        // Buttons do nothing until the opening animation ends, so without this wait the first tap
        // of a test would be lost.
        screen().wait(0.35);
        return name;
    }
    // The way out: a child's name to tap, or "back".
    void leave(const std::string& dialog, const std::string& how) {
        // The ASSERT returns from this helper only and the calling test goes on, so callers check
        // `ran` or the dialog itself afterwards.
        if (how == "back")
            screen().back();
        else
            ASSERT_TRUE(screen().tap(dialog + "/" + how)) << how;
        screen().wait(0.1);
    }
    Names ran;
    test::Footprint before;
};

TEST_F(DialogScreen, EveryWayOutOfEitherDialogRunsItsPathAndLeavesNothingBehind) {
    struct Case {
        bool four;
        std::string how;
        Names expected;
    };
    // The close button and the backdrop dismiss the two-button dialog without an answer, while the
    // back key counts as cancel. The one-button dialog has nothing to refuse, so each way out
    // confirms.
    const std::vector<Case> cases = {
        {false, "btnConfirm", {"confirm"}},
        {false, "btnCancel", {"cancel"}},
        {false, "btnClose", {}},
        {false, "shadow", {}},
        {false, "back", {"cancel"}},
        {true, "btnConfirm", {"confirm"}},
        {true, "btnClose", {"confirm"}},
        {true, "shadow", {"confirm"}},
        {true, "back", {"confirm"}},
    };
    for (const Case& c : cases) {
        const std::string what = (c.four ? "confirm4 " : "confirm ") + c.how;
        // The rounds share one fixture, so answers from the previous case must go before this one
        // is judged.
        ran.clear();
        const std::string name = c.four ? tips4() : tips();
        ASSERT_FALSE(name.empty()) << what;
        // The new dialog must top both stacks: the pop stack orders what is shown, and the back
        // stack decides who answers the back key.
        EXPECT_EQ(screen().stacks().pop.back(), name) << what;
        EXPECT_EQ(screen().stacks().back.back(), name) << what;
        leave(name, c.how);
        EXPECT_EQ(ran, c.expected) << what;
        EXPECT_EQ(screen().find(name), nullptr) << what << ": still open";
        // `before` is not taken again between rounds, so something left by one case also fails the
        // cases after it.
        EXPECT_EQ(test::Footprint::of(game()).diff(before), "") << what;
    }
}

TEST_F(DialogScreen, WhileADialogGrowsInItsButtonsAndTheBackKeyDoNothingThenBothAnswer) {
    for (const bool four : {false, true}) {
        const std::string what = four ? "confirm4" : "confirm";
        ran.clear();
        // Opened directly, because `tips` and `tips4` wait out the very animation this test acts
        // in.
        const std::string name =
            four ? dialogs().showConfirmTips4({.confirmCallback = [this] { ran.push_back("confirm"); }})
                 : dialogs().showConfirmTips({.cancelCallback = [this] { ran.push_back("cancel"); },
                                              .confirmCallback = [this] { ran.push_back("confirm"); }});
        ASSERT_FALSE(name.empty()) << what;
        screen().wait(0.05);
        // The hold is a counter, so it is compared with its starting value plus one and not with a
        // fixed number.
        EXPECT_EQ(game().runtime.returnKey.count(), before.guard + 1) << what << ": the back key is held";
        // The result of the tap is not checked: whether or not it lands on the button, what
        // matters is that no callback runs.
        screen().tap(name + "/btnConfirm");
        screen().back();
        screen().wait(0.05);
        EXPECT_EQ(ran, Names{}) << what << ": answered while still opening";
        ASSERT_TRUE(screen().find(name)) << what;
        // Together with the two short waits this makes 0.4 seconds since opening, past the 0.35
        // the helpers allow for the animation.
        screen().wait(0.3);
        EXPECT_EQ(game().runtime.returnKey.count(), before.guard)
            << what << ": the hold ends with the animation";
        leave(name, "btnConfirm");
        EXPECT_EQ(ran, Names{"confirm"}) << what;
        EXPECT_EQ(test::Footprint::of(game()).diff(before), "") << what;
    }
}

TEST_F(DialogScreen, ADialogPassedOverWhileOpeningLowersItsBackKeyHold) {
    screen().open("fixturePopup");
    screen().wait(0.5);
    // The popup stays open to the end, so the last comparison needs a footprint that already
    // includes it; `before` would report the popup as a difference.
    const test::Footprint underIt = test::Footprint::of(game());
    const std::string name =
        dialogs().showConfirmTips({.cancelCallback = [this] { ran.push_back("cancel"); }});
    ASSERT_FALSE(name.empty());
    screen().wait(0.05);
    ASSERT_EQ(game().runtime.returnKey.count(), before.guard + 1);
    game().allPanelMgr.goToPanel("fixturePopup");  // a jump back to the page under it, mid-way
    // The jump runs the cancel path within the call, with no frame in between; the short wait
    // below is for the dialog's removal.
    EXPECT_EQ(ran, Names{"cancel"});
    screen().wait(0.05);
    EXPECT_EQ(screen().find(name), nullptr);
    EXPECT_EQ(test::Footprint::of(game()).diff(underIt), "");
}

TEST_F(DialogScreen, TheRegistryNameCarriesTheKindAndAFreedHandleIsUsedAgain) {
    const std::string first = tips();
    EXPECT_TRUE(first.starts_with("showConfirmTips")) << first;
    leave(first, "btnClose");
    const std::string second = tips4();
    // What follows the kind in the name is the handle. If the first name ended in 1, the second
    // must be showConfirmTips4 followed by the same 1, since closing the first freed it.
    EXPECT_EQ(second, "showConfirmTips4" + first.substr(std::string("showConfirmTips").size()));
    EXPECT_EQ(screen().find(second)->getName(), second) << "the one-button dialog is named after its entry";
}

TEST_F(DialogScreen, WithoutAutoCloseTheDialogStaysUntilItsCloseFunctionIsCalled) {
    // The callback receives the dialog's close function, and the copy kept here outlives the
    // callback, as a caller waiting for a reply would keep it.
    DialogClose kept;
    ConfirmTipsOptions o;
    o.isAutuoCloseClickConfirm = false;
    o.confirmCallback = [&](const DialogClose& close) {
        ran.push_back("confirm");
        kept = close;
    };
    const std::string name = tips(std::move(o));
    leave(name, "btnConfirm");
    // The second tap must answer too: staying open leaves the button live, so a caller that keeps
    // the dialog can be called more than once.
    leave(name, "btnConfirm");
    EXPECT_EQ(ran, (Names{"confirm", "confirm"}));
    ASSERT_TRUE(screen().find(name)) << "still open";
    kept();
    // No wait comes before this check, so the close function has to remove the dialog at once.
    EXPECT_EQ(screen().find(name), nullptr);
    kept();  // a late reply: nothing
    EXPECT_EQ(test::Footprint::of(game()).diff(before), "");
}

TEST_F(DialogScreen, TheOneButtonDialogWithoutItsCloseButtonStillConfirmsOnTheBackdropAndBackKey) {
    ConfirmTips4Options o;
    // In this kind the option named after a cancel button governs `btnClose`.
    o.isShow_btnCancel = false;
    const std::string name = tips4(std::move(o));
    EXPECT_FALSE(screen().visible(name + "/btnClose"));
    // No label was given, so the button shows the default text in the game's language.
    EXPECT_EQ(screen().text(name + "/lblConfirm"), game().text.lan("是"));
    leave(name, "shadow");
    EXPECT_EQ(ran, Names{"confirm"});
}

TEST_F(DialogScreen, TwoDialogsStayVisibleAndTheBackKeyAnswersTheNewerFirst) {
    ConfirmTipsOptions a;
    a.cancelCallback = [this] { ran.push_back("cancel a"); };
    ConfirmTipsOptions b;
    b.cancelCallback = [this] { ran.push_back("cancel b"); };
    const std::string older = tips(std::move(a));
    const std::string newer = tips(std::move(b));
    EXPECT_TRUE(screen().visible(older));
    EXPECT_TRUE(screen().visible(newer));
    // Each press answers one dialog. The newer one leaves the back stack on answering, which is
    // what lets the second press reach the older one.
    screen().back();
    EXPECT_EQ(ran, Names{"cancel b"});
    EXPECT_TRUE(screen().visible(older));
    screen().back();
    EXPECT_EQ(ran, (Names{"cancel b", "cancel a"}));
    EXPECT_EQ(test::Footprint::of(game()).diff(before), "");
}

TEST_F(DialogScreen, APopupUnderADialogHidesAndShowsAgainWhenItCloses) {
    screen().open("fixturePopup");
    screen().wait(0.5);
    ASSERT_TRUE(screen().visible("fixturePopup"));
    const std::string name = tips();
    EXPECT_FALSE(screen().visible("fixturePopup"));
    leave(name, "btnClose");
    EXPECT_TRUE(screen().visible("fixturePopup"));
    // The dialog's entry is gone from the pop stack and the popup's is still there, so hiding it
    // did not close it.
    EXPECT_EQ(screen().stacks().pop, Names{"fixturePopup"});
}

TEST_F(DialogScreen, GoToPanelPassingOverADialogRunsItsCancelPath) {
    screen().open("fixturePopup");
    screen().wait(0.5);
    // Here the opening has finished, unlike in the test that jumps away mid-animation; the cancel
    // path must run in both cases.
    tips();
    game().allPanelMgr.goToPanel("fixturePopup");
    EXPECT_EQ(ran, Names{"cancel"});
    EXPECT_TRUE(game().pnlMgr.isShow("fixturePopup"));
}

TEST_F(DialogScreen, APriceNeedsBothANumberAboveZeroAndAnIconAndMovesTheButtonsDown) {
    struct Case {
        double price;
        std::optional<std::string> icon;
        bool shown;
    };
    const std::string diamond = "ui/image/special/ui_property/341004.png";
    // One case has both parts, and each of the others lacks one. A price of 120 with an icon puts
    // the buttons at 75; a price of 0, or 120 without an icon, leaves them at 105, 30 higher.
    for (const Case& c :
         {Case{120, diamond, true}, Case{0, diamond, false}, Case{120, std::nullopt, false}}) {
        ConfirmTipsOptions o;
        o.numCurrency = c.price;
        o.strCurrencyImgName = c.icon;
        o.strConfirmImgName = "no_such_frame.png";
        const std::string name = tips(std::move(o));
        EXPECT_EQ(screen().visible(name + "/imgCurrencyIcon"), c.shown) << c.price;
        EXPECT_FLOAT_EQ(screen().find(name + "/btnConfirm")->getPositionY(), c.shown ? 75 : 105);
        EXPECT_FLOAT_EQ(screen().find(name + "/btnCancel")->getPositionY(), c.shown ? 75 : 105);
        if (c.shown) {
            // The price is held as a double but must be written without decimals.
            EXPECT_EQ(screen().text(name + "/lblPrice"), "120");
        }
        EXPECT_TRUE(ScreenDriver::picturesNotFound(*screen().find(name)).empty())
            << "a missing button frame leaves the layout's picture";
        leave(name, "btnClose");
    }
}

TEST_F(DialogScreen, TheBodyIsPlainTextAsGivenOrARichTextOfTheRuns) {
    ConfirmTipsOptions plain;
    plain.strTitle = "Title";
    // Markup and a placeholder in plain content must reach the label untouched, neither parsed nor
    // filled in.
    plain.strContent = "<b>{1}</b>";
    const std::string a = tips(std::move(plain));
    EXPECT_EQ(screen().text(a + "/lblTitle"), "Title");
    EXPECT_EQ(screen().text(a + "/lblContent"), "<b>{1}</b>");
    EXPECT_EQ(screen().find(a + "/_richText"), nullptr);

    ConfirmTipsOptions rich;
    rich.isRithTextFormat = true;
    // Each run becomes one element in the given order, so "50" is expected at index 1.
    rich.richTextFormatData = {{.str = "Pay "}, {.str = "50", .color = eng::Color3B{255, 0, 0}}};
    const std::string b = tips(std::move(rich));
    // The rich body takes the place of the plain label, which is hidden; the plain dialog above
    // has no `_richText` child at all.
    EXPECT_FALSE(screen().visible(b + "/lblContent"));
    auto* rt = dynamic_cast<RichTextEx*>(screen().find(b + "/_richText"));
    ASSERT_TRUE(rt);
    ASSERT_EQ(rt->getElements().size(), 2u);
    EXPECT_EQ(rt->getElements()[1].text, "50");
    EXPECT_EQ(rt->getHorizontalAlignment(), eng::TextHAlignment::Center);
}

TEST_F(DialogScreen, TheRequestLayersDialogsOpenAsTheseDialogs) {
    ConfirmTips4Params p;
    p.strTitle = "Notice";
    p.strContent = "Reconnect";
    p.isShow_btnCancel = false;
    p.confirmCallback = [this] { ran.push_back("reconnect"); };
    game().netUi.showConfirmTips4(std::move(p));
    screen().wait(0.35);
    // The request layer's call is not used for a name here, so the dialog is found through the
    // registry; one entry there shows that it came from these shared dialogs.
    const std::vector<std::string> open = dialogs().openNames();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(screen().text(open[0] + "/lblContent"), "Reconnect");
    // With the close button hidden, the back key still runs the confirm callback.
    screen().back();
    EXPECT_EQ(ran, Names{"reconnect"});
}

}  // namespace
}  // namespace zq
