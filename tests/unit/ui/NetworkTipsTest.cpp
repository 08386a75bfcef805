// The waiting panel on the virtual clock, opened and closed through the panel manager as the request queue
// does: when its animation shows, when it asks to restart, what its dialog's buttons do, and that it blocks
// the screen and refuses the back key and a return past it.

#include <gtest/gtest.h>

#include "game/ui/NetworkTips.h"
#include "unit/ui/ScreenWorld.h"

namespace zq {
namespace {

// Drives the panel through the manager and answers its dialogs. Confirm dialogs are collected in a
// list, and a press answers the oldest one. The panel object can still be asked for its state
// after it has been closed, which several tests rely on.
struct Waiting : test::ScreenWorld {
    networkTips* tips() { return as<networkTips>("networkTips"); }
    void openWaiting() { mgr.open("networkTips"); }
    void closeWaiting() { mgr.close("networkTips"); }
    size_t prompts() const { return dialogs.size(); }
    bool pressConfirm() { return press(&ConfirmTipsParams::confirmCallback); }
    bool pressCancel() { return press(&ConfirmTipsParams::cancelCallback); }
    bool pressClose() { return press(nullptr); }

private:
    // Takes the button as a pointer to the callback member; null stands for the close button,
    // which calls nothing. The entry is moved out and erased before the callback runs, so a
    // callback that raises another dialog cannot disturb the one being answered. A button without
    // a callback still counts as pressed; false means only that no dialog was open.
    bool press(std::function<void()> ConfirmTipsParams::*button) {
        if (dialogs.empty()) return false;
        ConfirmTipsParams d = std::move(dialogs.front());
        dialogs.erase(dialogs.begin());
        if (button && d.*button) (d.*button)();
        return true;
    }
};

TEST(networkTips, AQuickAnswerNeverShowsTheAnimation) {
    Waiting w;
    w.openWaiting();
    ASSERT_NE(w.tips(), nullptr);
    EXPECT_TRUE(w.mgr.isShow("networkTips")) << "the screen is blocked at once";
    // Just short of the 1.5 s after which the animation would show.
    w.screen.wait(1.4);
    EXPECT_FALSE(w.tips()->rootVisible());
    w.closeWaiting();
    // Long enough for both the animation and the question to come due, so closing must have
    // cancelled the pending delays.
    w.screen.wait(30);
    EXPECT_FALSE(w.tips()->animationPlaying());
    EXPECT_FALSE(w.tips()->counting());
    EXPECT_EQ(w.prompts(), 0u);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

TEST(networkTips, ALongWaitAsksOnceAfterElevenAndAHalfSeconds) {
    Waiting w;
    w.openWaiting();
    w.screen.wait(1.55);
    EXPECT_TRUE(w.tips()->rootVisible());
    EXPECT_TRUE(w.tips()->animationPlaying());
    EXPECT_TRUE(w.tips()->counting());
    w.screen.wait(9.8);
    EXPECT_EQ(w.prompts(), 0u) << "at 11.35 s";
    w.screen.wait(0.3);
    ASSERT_EQ(w.prompts(), 1u) << "at 11.65 s";
    // This reference points into the list and is good only until a press erases the entry.
    const ConfirmTipsParams& d = w.dialogs[0];
    EXPECT_EQ(d.strTitle, "通知");
    EXPECT_EQ(d.strContent, "重连失败，需要重新登录");
    EXPECT_EQ(d.strConfirm, "是");
    EXPECT_EQ(d.strCancel, "继续等待");
    EXPECT_FALSE(w.tips()->counting()) << "the counter stops while asking";
    // A counter still running would have asked again well within this minute.
    w.screen.wait(60);
    EXPECT_EQ(w.prompts(), 1u) << "asked once";
    ASSERT_TRUE(w.pressConfirm());
    EXPECT_EQ(w.restarts, 1);
}

TEST(networkTips, CancelAsksAgainTwentySecondsLater) {
    Waiting w;
    w.openWaiting();
    w.screen.wait(11.7);
    ASSERT_TRUE(w.pressCancel());
    EXPECT_TRUE(w.tips()->counting());
    // The second wait is 20 s from the cancel: nothing at 19.4 s, one question by 20.6 s.
    w.screen.wait(19.4);
    EXPECT_EQ(w.prompts(), 0u);
    w.screen.wait(1.2);
    EXPECT_EQ(w.prompts(), 1u);

    // The close button leaves the counter stopped until the panel opens anew.
    ASSERT_TRUE(w.pressClose());
    w.screen.wait(60);
    EXPECT_EQ(w.prompts(), 0u);
    EXPECT_EQ(w.restarts, 0);

    // Cancel after the panel closed does nothing more, even once it is open again; confirm still restarts.
    w.closeWaiting();
    w.openWaiting();
    w.screen.wait(11.7);
    ASSERT_EQ(w.prompts(), 1u);
    // A copy is needed because the press below removes the entry from the list, and its callbacks
    // are called once more after the panel has been opened anew.
    ConfirmTipsParams late = w.dialogs[0];
    w.closeWaiting();
    ASSERT_TRUE(w.pressCancel());
    EXPECT_FALSE(w.tips()->counting());
    w.openWaiting();
    // The new opening is still inside its first 1.5 s, so its counter has not started. A cancel
    // that reached it would start the counter at once, as it did earlier in this test.
    late.cancelCallback();
    EXPECT_FALSE(w.tips()->counting()) << "an answer from an earlier opening reaches nothing";
    late.confirmCallback();
    EXPECT_EQ(w.restarts, 1);
}

TEST(networkTips, OnlyTheWaitForTheServerAsks) {
    Waiting w;
    // Opened with a "from" of 2 the panel shows the same animation on the same delay, but never
    // starts the counter. The 120 s are far beyond the 11.5 s of a plain opening.
    w.mgr.open("networkTips", Value::record({{"from", Value(2)}}));
    w.screen.wait(1.55);
    EXPECT_TRUE(w.tips()->animationPlaying());
    w.screen.wait(120);
    EXPECT_EQ(w.prompts(), 0u);
    EXPECT_FALSE(w.tips()->counting());
}

TEST(networkTips, OpeningAgainWhileShownKeepsTheFirstDelays) {
    Waiting w;
    w.openWaiting();
    w.screen.wait(1.0);
    w.openWaiting();
    // This is 1.55 s after the first opening but only 0.55 s after the second. The next wait ends
    // at 11.55 s, where a restarted count would not ask before 12.5 s.
    w.screen.wait(0.55);
    EXPECT_TRUE(w.tips()->animationPlaying()) << "the second opening did not restart the 1.5 s";
    w.screen.wait(10);
    EXPECT_EQ(w.prompts(), 1u);
}

TEST(networkTips, BlocksTouchesAndTheBackKeyAndStopsAReturnPastIt) {
    Waiting w;
    w.mgr.open("fixturePage");
    w.openWaiting();
    w.screen.tap("fixturePage/btnTap");
    EXPECT_EQ(w.screen.text("fixturePage/lblTaps"), "0") << "the page beneath takes no tap";
    w.screen.back();
    EXPECT_TRUE(w.mgr.isShow("networkTips")) << "the back key does nothing";
    // The box lies above the waiting panel and the page below it. A return to the page would have
    // to close both, and here it closes neither.
    w.mgr.open("fixtureBoxA");
    w.all.goToPanel("fixturePage");
    EXPECT_TRUE(w.mgr.isShow("fixtureBoxA")) << "the return stops at the waiting panel";

    const size_t scheduled = w.director.getScheduler().size();
    w.screen.wait(1.6);
    w.mgr.close("networkTips");
    // Less than one more than before, so other entries may have ended meanwhile, but the counter
    // that started during the wait must not be left behind.
    EXPECT_LT(w.director.getScheduler().size(), scheduled + 1) << "its counter goes with it";
    EXPECT_EQ(w.tips()->ownedCount(), 0u);
}

}  // namespace
}  // namespace zq
