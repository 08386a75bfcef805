#pragma once
// Timeline: the named animations of a layout (frame ranges over property tracks and frame events),
// played on the layout's root node. The data comes from the layout file (see LayoutReader.h).
//
// Index
// - TimelineData        parsed, shared by every timeline made from one file
// - FrameEvent          what a frame-event callback receives
// - Timeline            play by name or frame range, loop or once, speed, go to a frame and pause,
//                       the frame-event callback and the last-frame callback
//
// Playing. The playhead moves fps x speed frames per second of Director time. A frame event fires when
// the playhead reaches its frame (the start frame's events fire on the first step after play). Reaching
// the end frame calls the last-frame callback; a looping play then goes on from the start frame (each
// pass calls it again), a play-once stops there holding the end frame. Callbacks run after the step's
// animators, in time order with the other animation events; replacing a callback inside it is safe.
// gotoFrameAndPause poses the tracks at that frame and fires nothing.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Animator.h"
#include "engine/core/Ease.h"
#include "engine/core/Math.h"

namespace eng {

class Node;

enum class TrackProperty { Position, Scale, Rotation, Skew, Opacity, Visible, Color, Anchor };

struct Keyframe {
    int frame = 0;
    float a = 0, b = 0, c = 0;  // x/y, sx/sy, degrees, opacity, visible (0/1), r/g/b
    bool tween = true;          // interpolate towards the next keyframe; false holds the value
    EaseType ease = EaseType::Linear;
};

struct TimelineTrack {
    std::string node;  // path from the layout root ("" is the root itself)
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> frames;  // sorted by frame
};

struct TimelineEventFrame {
    int frame = 0;
    std::string name;
    std::string node;  // path from the root
};

struct AnimationInfo {
    std::string name;
    int start = 0;
    int end = 0;
};

struct TimelineData {
    float fps = 60;
    int duration = 0;  // the last frame
    float speed = 1;   // initial playback speed
    std::vector<AnimationInfo> animations;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineEventFrame> events;  // sorted by frame
};

struct FrameEvent {
    std::string name;
    int frame = 0;
    Node* node = nullptr;  // the node the event is on, null when it is gone
};

class Timeline final : public Animator {
public:
    static std::shared_ptr<Timeline> create(std::shared_ptr<const TimelineData> data);
    std::shared_ptr<Timeline> clone() const { return create(data_); }

    // ---- Playing ---------------------------------------------------------------------------------------
    // False (and nothing changes) when the name is unknown.
    bool play(std::string_view animationName, bool loop);
    void gotoFrameAndPlay(int startFrame, bool loop) { gotoFrameAndPlay(startFrame, data_->duration, loop); }
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume() { playing_ = frame_ < end_ || loop_; }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }

    float getTimeSpeed() const { return speed_; }
    void setTimeSpeed(float s) { speed_ = s < 0 ? 0 : s; }
    int getCurrentFrame() const;
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    int getDuration() const { return data_->duration; }
    bool isAnimationInfoExists(std::string_view name) const { return getAnimationInfo(name).has_value(); }
    std::optional<AnimationInfo> getAnimationInfo(std::string_view name) const;

    // ---- Callbacks -------------------------------------------------------------------------------------
    void setFrameEventCallFunc(std::function<void(const FrameEvent&)> fn) { onFrameEvent_ = std::move(fn); }
    void clearFrameEventCallFunc() { onFrameEvent_ = nullptr; }
    void setLastFrameCallFunc(std::function<void()> fn) { onLastFrame_ = std::move(fn); }
    void clearLastFrameCallFunc() { onLastFrame_ = nullptr; }

    void attached(Node* node) override;
    void advance(float dt, AnimationEventQueue& events) override;

private:
    explicit Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {}
    void apply(double frame);
    void postEvents(double from, double to, bool includeFrom, double offset0, double secondsPerFrame,
                    AnimationEventQueue& q);
    void postLastFrame(double offset, AnimationEventQueue& q);
    Node* resolve(const std::string& path) const;

    std::shared_ptr<const TimelineData> data_;
    std::vector<std::weak_ptr<Node>> trackNodes_;
    double frame_ = 0;
    int start_ = 0;
    int end_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool startPending_ = false;  // the start frame's events have not fired yet
    float speed_ = 1;
    std::function<void(const FrameEvent&)> onFrameEvent_;
    std::function<void()> onLastFrame_;
};

}  // namespace eng
