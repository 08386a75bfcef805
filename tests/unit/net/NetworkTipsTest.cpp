// The waiting panel on the virtual clock: when its animation shows, when it asks to restart, and what its
// dialog's buttons do.

#include <gtest/gtest.h>

#include "engine/core/Scheduler.h"
#include "game/net/NetUi.h"
#include "game/net/NetworkTips.h"

namespace zq {
namespace {

// Runs the waiting panel on a scheduler that moves only when wait is called, with a recording
// screen that keeps the dialogs until a test presses one of their buttons. Opening goes through
// ui, which passes it to the attached panel; timers then show the animation at 1.5 s and ask to
// restart at about 11.5 s. The tips member holds references to scheduler and ui, so those are
// declared before it and outlive it.
struct Panel {
    eng::Scheduler scheduler;
    RecordingNetUi ui;
    int restarts = 0;
    networkTips tips{scheduler, ui, [this] { ++restarts; }};
    double now = 0;

    Panel() { ui.attach(&tips); }
    void wait(double seconds) {
        // Time passes in ticks of 0.1 s, and the 0.5 rounds the number of ticks to the nearest
        // whole, so that a product just under 116 does not lose a tick. A wait of 9.9 gives 99
        // ticks.
        for (int i = 0, n = static_cast<int>(seconds * 10 + 0.5); i < n; ++i) {
            scheduler.update(0.1);
            now += 0.1;
        }
    }
    // Counts the dialogs still waiting for a button; one that has been pressed no longer counts.
    size_t prompts() const { return ui.pendingConfirmTips().size(); }
};

TEST(networkTips, AQuickAnswerNeverShowsTheAnimation) {
    Panel p;
    p.ui.openWaiting();
    EXPECT_TRUE(p.tips.isShown()) << "the screen is blocked at once";
    p.wait(1.4);
    EXPECT_FALSE(p.tips.rootVisible());
    p.ui.closeWaiting();
    // Long enough to pass both delays, so a timer left running by the close would show up as an
    // animation or a prompt.
    p.wait(30);
    EXPECT_FALSE(p.tips.animationPlaying());
    EXPECT_FALSE(p.tips.counting());
    EXPECT_EQ(p.prompts(), 0u);
}

TEST(networkTips, ALongWaitAsksOnceAfterElevenAndAHalfSeconds) {
    Panel p;
    p.ui.openWaiting();
    p.wait(1.5);
    EXPECT_TRUE(p.tips.rootVisible());
    EXPECT_TRUE(p.tips.animationPlaying());
    EXPECT_TRUE(p.tips.counting());
    // 1.5 + 9.9 gives 11.4 s and the next wait 11.6 s. The checks lie on either side of 11.5 s,
    // not on it, since the summed ticks are not exact.
    p.wait(9.9);
    EXPECT_EQ(p.prompts(), 0u) << "at 11.4 s";
    p.wait(0.2);
    ASSERT_EQ(p.prompts(), 1u) << "at 11.6 s";
    const ConfirmTipsParams& d = p.ui.pendingConfirmTips()[0];
    EXPECT_EQ(d.strTitle, "通知");
    EXPECT_EQ(d.strContent, "重连失败，需要重新登录");
    EXPECT_EQ(d.strConfirm, "是");
    EXPECT_EQ(d.strCancel, "继续等待");
    EXPECT_FALSE(p.tips.counting()) << "the counter stops while asking";
    p.wait(60);
    EXPECT_EQ(p.prompts(), 1u) << "asked once";
    ASSERT_TRUE(p.ui.pressConfirm());
    EXPECT_EQ(p.restarts, 1);
}

TEST(networkTips, CancelAsksAgainTwentySecondsLater) {
    Panel p;
    p.ui.openWaiting();
    p.wait(11.6);
    ASSERT_TRUE(p.ui.pressCancel());
    EXPECT_TRUE(p.tips.counting());
    // The two waits check 19.5 s and 20.5 s after the cancel, on either side of the 20 s.
    p.wait(19.5);
    EXPECT_EQ(p.prompts(), 0u);
    p.wait(1);
    EXPECT_EQ(p.prompts(), 1u);

    // The close button leaves the counter stopped until the panel opens anew.
    ASSERT_TRUE(p.ui.pressClose());
    p.wait(60);
    EXPECT_EQ(p.prompts(), 0u);
    EXPECT_EQ(p.restarts, 0);

    // Cancel after the panel closed does nothing more; confirm still restarts.
    p.ui.closeWaiting();
    p.ui.openWaiting();
    p.wait(11.6);
    // The dialog stays up when the panel closes, so its cancel button can still be pressed and
    // must not start the counter of a closed panel.
    p.ui.closeWaiting();
    ASSERT_TRUE(p.ui.pressCancel());
    EXPECT_FALSE(p.tips.counting());
}

TEST(networkTips, OnlyTheWaitForTheServerAsks) {
    Panel p;
    // Opened for another kind of wait: the animation comes as usual, but no counter runs, so even
    // two minutes bring no prompt.
    p.tips.open(2);
    p.wait(1.5);
    EXPECT_TRUE(p.tips.animationPlaying());
    p.wait(120);
    EXPECT_EQ(p.prompts(), 0u);
    EXPECT_FALSE(p.tips.counting());
}

TEST(networkTips, OpeningAgainWhileShownKeepsTheFirstDelays) {
    Panel p;
    p.ui.openWaiting();
    p.wait(1.0);
    p.ui.openWaiting();
    // This is 1.6 s after the first opening but 0.6 s after the second; a delay started afresh
    // would end at 2.5 s.
    p.wait(0.6);
    EXPECT_TRUE(p.tips.animationPlaying()) << "the second opening did not restart the 1.5 s";
    p.wait(10);
    EXPECT_EQ(p.prompts(), 1u);
}

TEST(networkTips, ADialogOutlivingThePanelOnlyRestarts) {
    RecordingNetUi ui;
    eng::Scheduler scheduler;
    int restarts = 0;
    {
        networkTips tips(scheduler, ui, [&] { ++restarts; });
        tips.open();
        for (int i = 0; i < 116; ++i) scheduler.update(0.1);
        ASSERT_EQ(ui.pendingConfirmTips().size(), 1u);
    }
    EXPECT_EQ(scheduler.size(), 0u) << "the panel leaves nothing scheduled";
    // Pressing a button uses the dialog up, so a copy is needed to press both cancel and confirm
    // of the same dialog.
    RecordingNetUi copy = ui;
    EXPECT_TRUE(ui.pressCancel());
    EXPECT_TRUE(copy.pressConfirm());
    EXPECT_EQ(restarts, 1);
}

}  // namespace
}  // namespace zq
