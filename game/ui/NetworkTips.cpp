#include "game/ui/NetworkTips.h"

#include "engine/core/Actions.h"

namespace zq {

namespace {
// The root waits this long, then fades in this long while still hidden, then shows with the animation.
constexpr float kShowDelay = 1.0f;
constexpr float kFadeIn = 0.5f;
constexpr float kCountEvery = 1.0f;
// Cancelling the prompt starts the count below zero, so the prompt comes back 20 s later.
constexpr double kAfterCancel = -10;
constexpr std::string_view kCounter = "refreshTimeHandler";
}  // namespace

void networkTips::init() {
    armEffect_ = bind("armEffect");
    timeline_ = ctx().layouts.createTimeline("networkTips");
    if (timeline_) {
        root()->addAnimator(timeline_);
    } else {
        ctx().error("panel \"networkTips\": its layout has no timeline for the waiting animation");
    }
}

void networkTips::onEnter() {
    root()->stopAllActions();
    root()->setVisible(false);
    if (timeline_) timeline_->pause();
    stopCounter();
    durTime_ = 0;
    from_ = static_cast<int>(params().getInt("from", 1));
    root()->runAction(eng::Sequence::create(eng::Delay::create(kShowDelay), eng::FadeIn::create(kFadeIn),
                                            eng::CallFunc::create([this] { showAnimation(); })));
}

void networkTips::onExit() {
    root()->stopAllActions();
    if (timeline_) timeline_->pause();
    counting_ = false;
}

bool networkTips::rootVisible() const {
    return root() && root()->isVisible() && isOnScreen();
}

bool networkTips::animationPlaying() const {
    return timeline_ && timeline_->isPlaying() && isOnScreen();
}

void networkTips::showAnimation() {
    root()->setVisible(true);
    if (timeline_) timeline_->play("1", true);
    if (from_ == 1) startCounter();
}

void networkTips::startCounter() {
    stopCounter();
    counting_ = schedule(
        std::string(kCounter),
        [this](float dt) {
            durTime_ += dt;
            if (durTime_ >= kPromptAfter) {
                stopCounter();
                prompt();
            }
        },
        kCountEvery);
}

void networkTips::stopCounter() {
    unschedule(kCounter);
    counting_ = false;
}

void networkTips::prompt() {
    if (!ctx().hooks.showConfirmTips) return;
    ConfirmTipsParams p;
    p.strTitle = ctx().lan("通知");
    p.strContent = ctx().lan("重连失败，需要重新登录");
    p.strConfirm = ctx().lan("是");
    p.strCancel = ctx().lan("继续等待");
    // The dialog may outlive the panel: its confirm still restarts; its cancel acts only while the panel
    // is still shown.
    p.confirmCallback = [restart = ctx().hooks.restartSoft] {
        if (restart) restart();
    };
    p.cancelCallback = whileShown([this] {
        durTime_ = kAfterCancel;
        startCounter();
    });
    ctx().hooks.showConfirmTips(std::move(p));
}

}  // namespace zq
