/*
 * Runs the waiting panel's timing: a delayed reveal, then for some openings a count that ends in a
 * prompt to log in again. open schedules the reveal, showAnimation starts the counter, and the
 * counter calls prompt, whose cancel button starts the count over. Closing stops both timers, but
 * a prompt already handed to the UI stays there.
 */
#include "game/net/NetworkTips.h"

namespace zq {

namespace {
// The root waits this long, then fades in this long while still hidden, then shows with the animation.
constexpr float kShowDelay = 1.0f;
constexpr float kFadeIn = 0.5f;
constexpr float kCountEvery = 1.0f;
// Cancelling the prompt starts the count below zero, so the prompt comes back 20 s later.
constexpr double kAfterCancel = -10;
}  // namespace

networkTips::networkTips(eng::Scheduler& scheduler, NetUi& ui, std::function<void()> restartSoft, Lan lan)
    : scheduler_(scheduler),
      ui_(ui),
      restartSoft_(std::move(restartSoft)),
      lan_(std::move(lan)),
      self_(std::make_shared<networkTips*>(this)) {}

networkTips::~networkTips() {
    // The scheduled calls hold a bare this, so they must be cancelled before the object goes.
    onExit();
}

void networkTips::open(int from) {
    // A second open while shown changes nothing, not even from_.
    if (shown_) return;
    shown_ = true;
    from_ = from;
    onEnter();
}

void networkTips::close() {
    if (!shown_) return;
    shown_ = false;
    onExit();
}

void networkTips::onEnter() {
    // Clears any timer left over, so two reveals can't run side by side.
    onExit();
    rootVisible_ = false;
    animationPlaying_ = false;
    durTime_ = 0;
    showHandler_ = scheduler_.scheduleOnce(
        [this](float) {
            // The one-shot has fired, so its handle is zeroed and onExit won't cancel a finished
            // entry.
            showHandler_ = 0;
            showAnimation();
        },
        kShowDelay + kFadeIn, this);
}

void networkTips::onExit() {
    if (showHandler_) scheduler_.unschedule(showHandler_);
    showHandler_ = 0;
    stopCounter();
    rootVisible_ = false;
    animationPlaying_ = false;
}

void networkTips::showAnimation() {
    rootVisible_ = true;
    animationPlaying_ = true;
    // Only an opening with from 1 counts towards the prompt; others just stay visible until
    // closed.
    if (from_ == 1) startCounter();
}

void networkTips::startCounter() {
    stopCounter();
    refreshTimeHandler = scheduler_.scheduleRepeat(
        [this](float dt) {
            durTime_ += dt;
            if (durTime_ >= kPromptAfter) {
                // Stops first, or the next tick would open a second prompt.
                stopCounter();
                prompt();
            }
        },
        kCountEvery, this);
}

void networkTips::stopCounter() {
    if (refreshTimeHandler) scheduler_.unschedule(refreshTimeHandler);
    refreshTimeHandler = 0;
}

void networkTips::prompt() {
    auto text = [this](std::string_view s) { return lan_ ? lan_(s) : std::string(s); };
    // The dialog may outlive this panel; self_ dies with it, so a later lock returns null.
    std::weak_ptr<networkTips*> weak = self_;
    ConfirmTipsParams p;
    p.strTitle = text("通知");
    p.strContent = text("重连失败，需要重新登录");
    p.strConfirm = text("是");
    p.strCancel = text("继续等待");
    // Holds its own copy of the restart function, so confirming works even after the panel is
    // gone.
    p.confirmCallback = [restart = restartSoft_] {
        if (restart) restart();
    };
    p.cancelCallback = [weak] {
        auto self = weak.lock();
        // Cancelling after the panel was closed must not start the counter again.
        if (!self || !(*self)->shown_) return;
        (*self)->durTime_ = kAfterCancel;
        (*self)->startCounter();
    };
    ui_.showConfirmTips(std::move(p));
}

}  // namespace zq
