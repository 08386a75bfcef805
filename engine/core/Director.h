#pragma once
// Director: the running scene, the frame step and the display metrics.
//
// Index
// - Services     scheduler, action manager, animators, event dispatcher, text metrics, clock, error hook
// - Scenes       run / replace / push / pop; changes take effect at the start of the next step
// - Step         the one place where virtual time moves
// - Frame        frame interval (1/60, 1/30), end and restart requests
// - Display      frame size, design resolution policy, visible size, view scale
//
// Order of work inside step(dt):
//   1. a pending scene change (replace, push, pop): the old scene exits (and is cleaned up unless it stays
//      pushed), the new one enters;
//   2. scheduler entries, by due time then registration order (Scheduler.h);
//   3. actions of running nodes;
//   4. timelines and skeletons (animators) of running nodes;
//   5. the events the animators raised (frame events, "hit", completion), in the time order in which
//      they happened inside the step.
// A large dt runs everything it passes, in that order. Touch and key events are dispatched when they are
// injected, between steps.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Guard.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TextMetrics.h"

namespace eng {

enum class ResolutionPolicy { FixedWidth, FixedHeight };

// The design-resolution policy for a portrait game: a frame whose width / height is at most 1.34 keeps the
// design width and lets the height follow the screen; a wider one keeps the design height. The design
// area covers the whole screen either way.
struct DisplayMetrics {
    Size frameSize;            // the screen in pixels
    Size designSize;           // the window size in design units
    ResolutionPolicy policy = ResolutionPolicy::FixedWidth;
    float scale = 1;           // window size over the design resolution along the free axis
    float viewScaleX = 1;      // frame pixels per design unit
    float viewScaleY = 1;
};
// Returns nullopt when a size is not positive.
std::optional<DisplayMetrics> computeDisplayMetrics(Size frameSize, float designWidth, float designHeight);

class Director {
public:
    explicit Director(std::shared_ptr<Clock> clock = nullptr);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // ---- Services --------------------------------------------------------------------------------------
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    AnimatorManager& getAnimatorManager() { return animators_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }
    TextMetrics& getTextMetrics() { return *metrics_; }
    // The renderer installs its font metrics here; null restores the headless measure.
    void setTextMetrics(std::shared_ptr<TextMetrics> metrics);
    Clock& getClock() { return *clock_; }
    // Receives every exception a callback throws (scheduler, actions, touches, keys, animation events).
    void setErrorHook(ErrorHook hook);
    const ErrorHook& getErrorHook() const { return errorHook_; }

    // ---- Scenes ----------------------------------------------------------------------------------------
    // The first scene runs at once; later changes wait for the start of the next step. replaceScene drops
    // the running scene (exit, cleanup); pushScene keeps it under the new one (exit only); popScene
    // returns to the scene beneath (the popped one is cleaned up); popping the last scene requests end.
    void runWithScene(ScenePtr scene);
    void replaceScene(ScenePtr scene);
    void pushScene(ScenePtr scene);
    void popScene();
    Scene* getRunningScene() const { return running_.get(); }
    ScenePtr getRunningSceneShared() const { return running_; }
    size_t getSceneStackSize() const { return stack_.size() + (running_ ? 1 : 0); }

    // ---- Step ------------------------------------------------------------------------------------------
    void step(double dt);
    double getTotalTime() const { return totalTime_; }
    uint64_t getFrameCount() const { return frames_; }

    // ---- Frame -----------------------------------------------------------------------------------------
    double getAnimationInterval() const { return interval_; }
    void setAnimationInterval(double seconds) { interval_ = seconds > 0 ? seconds : interval_; }
    // Requests; the main loop reads them after a step and acts (the director itself never exits).
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }
    void restart() { restartRequested_ = true; }
    bool isRestartRequested() const { return restartRequested_; }
    void clearRestartRequest() { restartRequested_ = false; }

    // ---- Display ---------------------------------------------------------------------------------------
    // Frame size first, then the design resolution; visible and window sizes follow.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return metrics2_.frameSize; }
    bool setDesignResolution(float width, float height);
    const DisplayMetrics& getDisplayMetrics() const { return metrics2_; }
    Size getWinSize() const { return metrics2_.designSize; }
    Size getVisibleSize() const { return metrics2_.designSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    float getViewScaleX() const { return metrics2_.viewScaleX; }
    float getViewScaleY() const { return metrics2_.viewScaleY; }
    // View points (origin top-left, y down) to world points and back, in design units.
    Vec2 convertToGL(Vec2 view) const { return {view.x, metrics2_.designSize.height - view.y}; }
    Vec2 convertToUI(Vec2 gl) const { return {gl.x, metrics2_.designSize.height - gl.y}; }
    // A frame pixel (origin top-left) to a world point.
    Vec2 frameToWorld(Vec2 pixel) const {
        return convertToGL({pixel.x / metrics2_.viewScaleX, pixel.y / metrics2_.viewScaleY});
    }

private:
    enum class Pending { None, Replace, Push, Pop };
    void applyPending();
    void enterScene(const ScenePtr& scene);
    void leaveScene(const ScenePtr& scene, bool cleanup);

    std::shared_ptr<Clock> clock_;
    Scheduler scheduler_;
    ActionManager actions_;
    AnimatorManager animators_;
    AnimationEventQueue events_;
    EventDispatcher dispatcher_;
    std::shared_ptr<TextMetrics> metrics_;
    ErrorHook errorHook_;

    ScenePtr running_;
    std::vector<ScenePtr> stack_;  // scenes pushed under the running one, bottom first
    ScenePtr next_;
    Pending pending_ = Pending::None;

    double totalTime_ = 0;
    uint64_t frames_ = 0;
    double interval_ = 1.0 / 60;
    bool endRequested_ = false;
    bool restartRequested_ = false;
    DisplayMetrics metrics2_{.frameSize = {720, 1280}, .designSize = {720, 1280}};
};

}  // namespace eng
