/*
 * Owns the running scene, the stack of paused ones and the order of work in a frame. Scene
 * requests made while a scene runs are only noted in pending_ and next_, and step() carries them
 * out before anything else moves, so no scene is swapped in the middle of an update. enterScene()
 * and leaveScene() keep the touch dispatcher and the node tree in agreement. The display part
 * keeps design size, view scales and the dispatcher's view height in line.
 */
#include "engine/core/Director.h"

namespace eng {

std::optional<DisplayMetrics> computeDisplayMetrics(Size frame, float designWidth, float designHeight) {
    if (frame.width <= 0 || frame.height <= 0 || designWidth <= 0 || designHeight <= 0) return std::nullopt;
    DisplayMetrics m;
    m.frameSize = frame;
    // The narrower branch keeps the design width: a 1080 x 2340 frame with a 720 x 1280 design
    // gives 720 x 1560, scale 1560 / 1280 = 1.21875 and view scales of 1.5. A 1600 x 1000 frame
    // takes the other branch and gives 2048 x 1280.
    if (frame.width / frame.height <= 1.34f) {
        m.policy = ResolutionPolicy::FixedWidth;
        m.designSize = {designWidth, frame.height * designWidth / frame.width};
        m.scale = m.designSize.height / designHeight;
    } else {
        m.policy = ResolutionPolicy::FixedHeight;
        m.designSize = {frame.width * designHeight / frame.height, designHeight};
        m.scale = m.designSize.width / designWidth;
    }
    m.viewScaleX = frame.width / m.designSize.width;
    m.viewScaleY = frame.height / m.designSize.height;
    return m;
}

Director::Director(std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()),
      metrics_(std::make_shared<FixedTextMetrics>()) {
    dispatcher_.setViewHeight(metrics2_.designSize.height);
}

Director::~Director() {
    // Leave the scenes the orderly way so nodes unregister while the services still exist.
    dispatcher_.setScene(nullptr);
    if (running_) leaveScene(running_, true);
    running_.reset();
    // Stacked scenes already left the tree when they were pushed, without cleanup, so cleanup is
    // all they still need.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) (*it)->cleanupTree();
    stack_.clear();
}

void Director::setTextMetrics(std::shared_ptr<TextMetrics> metrics) {
    metrics_ = metrics ? std::move(metrics) : std::make_shared<FixedTextMetrics>();
}

void Director::setErrorHook(ErrorHook hook) {
    // The copy kept here goes to the animation events in step(); the scheduler and dispatcher are
    // given theirs, so all three must change together.
    errorHook_ = std::move(hook);
    scheduler_.setErrorHook(errorHook_);
    dispatcher_.setErrorHook(errorHook_);
}

// ---------------------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------------------

void Director::enterScene(const ScenePtr& scene) {
    // Set before the enter calls, so a scene request made from them finds a running scene and is
    // deferred instead of nested.
    running_ = scene;
    scene->setContentSize(metrics2_.designSize);
    dispatcher_.setScene(scene.get());
    scene->enterTree(this);
    scene->enterTransitionDidFinishTree();
}

void Director::leaveScene(const ScenePtr& scene, bool cleanup) {
    // Touches are cancelled while the dispatcher still has its scene and the nodes are still in
    // the tree.
    dispatcher_.cancelAllTouches();
    dispatcher_.setScene(nullptr);
    scene->exitTransitionDidStartTree();
    scene->exitTree();
    if (cleanup) scene->cleanupTree();
}

void Director::runWithScene(ScenePtr scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    enterScene(scene);
}

void Director::replaceScene(ScenePtr scene) {
    if (!scene) return;
    if (!running_) {
        enterScene(scene);
        return;
    }
    // There is one slot: a later request before the next step replaces this one.
    next_ = std::move(scene);
    pending_ = Pending::Replace;
}

void Director::pushScene(ScenePtr scene) {
    if (!scene) return;
    if (!running_) {
        enterScene(scene);
        return;
    }
    next_ = std::move(scene);
    pending_ = Pending::Push;
}

void Director::popScene() {
    // Drops a scene queued by an earlier replace or push, since the pop now takes its place.
    next_.reset();
    pending_ = Pending::Pop;
}

void Director::applyPending() {
    Pending what = pending_;
    // Cleared before any scene code runs, so a request made by the entering scene is kept for the
    // next step.
    pending_ = Pending::None;
    ScenePtr next = std::move(next_);
    switch (what) {
        case Pending::None: return;
        case Pending::Replace: {
            ScenePtr old = running_;
            running_.reset();
            if (old) leaveScene(old, true);
            enterScene(next);
            return;
        }
        case Pending::Push: {
            ScenePtr old = running_;
            running_.reset();
            if (old) {
                // No cleanup, because the scene will be entered again by a later pop.
                leaveScene(old, false);
                stack_.push_back(old);
            }
            enterScene(next);
            return;
        }
        case Pending::Pop: {
            ScenePtr old = running_;
            running_.reset();
            if (old) leaveScene(old, true);
            if (stack_.empty()) {
                // Popping the last scene leaves nothing running and asks for the end.
                endRequested_ = true;
                return;
            }
            ScenePtr under = stack_.back();
            stack_.pop_back();
            enterScene(under);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Step
// ---------------------------------------------------------------------------------------------------------

void Director::step(double dt) {
    if (dt < 0) dt = 0;
    if (pending_ != Pending::None) applyPending();
    scheduler_.update(dt);
    actions_.update(static_cast<float>(dt));
    animators_.update(static_cast<float>(dt), events_);
    // After all animators have advanced, so handlers are free to change nodes.
    events_.dispatch(errorHook_);
    totalTime_ += dt;
    ++frames_;
}

// ---------------------------------------------------------------------------------------------------------
// Display
// ---------------------------------------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return;
    metrics2_.frameSize = pixels;
    // The design size stays as it is, so the two scales may differ until setDesignResolution()
    // runs again.
    metrics2_.viewScaleX = pixels.width / metrics2_.designSize.width;
    metrics2_.viewScaleY = pixels.height / metrics2_.designSize.height;
}

bool Director::setDesignResolution(float width, float height) {
    auto m = computeDisplayMetrics(metrics2_.frameSize, width, height);
    if (!m) return false;
    metrics2_ = *m;
    dispatcher_.setViewHeight(metrics2_.designSize.height);
    // Only the running scene is resized; stacked ones get the size from enterScene() on their
    // return.
    if (running_) running_->setContentSize(metrics2_.designSize);
    return true;
}

}  // namespace eng
