/*
 * Plays a shared, read-only TimelineData on one node tree. The goto calls set the playhead and
 * pose the tracks at once; advance() then moves the playhead by dt, posts the events it passed to
 * the step's queue and poses the tracks where it stopped. Posing uses the nodes that attached()
 * looked up, so before that it changes nothing. Posted callbacks hold the timeline weakly and look
 * at it again when they run.
 */
#include "engine/assets/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace eng {

namespace {
// Tolerance in frames, far below one frame: a playhead that adds up to 11.9999999 counts as being
// on frame 12.
constexpr double kFrameEpsilon = 1e-6;
}

std::shared_ptr<Timeline> Timeline::create(std::shared_ptr<const TimelineData> data) {
    if (!data) data = std::make_shared<TimelineData>();
    auto t = std::shared_ptr<Timeline>(new Timeline(std::move(data)));
    t->end_ = t->data_->duration;
    // A speed of zero or less in the data means normal speed here, while setTimeSpeed(0) does hold
    // the playhead still.
    t->speed_ = t->data_->speed > 0 ? t->data_->speed : 1;
    return t;
}

std::optional<AnimationInfo> Timeline::getAnimationInfo(std::string_view name) const {
    for (auto& a : data_->animations)
        if (a.name == name) return a;
    return std::nullopt;
}

bool Timeline::play(std::string_view animationName, bool loop) {
    auto info = getAnimationInfo(animationName);
    if (!info) return false;
    gotoFrameAndPlay(info->start, info->end, loop);
    return true;
}

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    start_ = std::clamp(startFrame, 0, std::max(0, data_->duration));
    // Clamped against start_, so the range never runs backwards: with a duration of 60, frames 70
    // to 20 become 60 to 60.
    end_ = std::clamp(endFrame, start_, std::max(start_, data_->duration));
    frame_ = start_;
    loop_ = loop;
    playing_ = true;
    startPending_ = true;
    apply(frame_);
}

void Timeline::gotoFrameAndPause(int frame) {
    frame_ = std::clamp(frame, 0, std::max(0, data_->duration));
    playing_ = false;
    startPending_ = false;
    apply(frame_);
}

int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(frame_ + kFrameEpsilon)); }

Node* Timeline::resolve(const std::string& path) const {
    if (!node_) return nullptr;
    if (path.empty() || path == ".") return node_;
    if (path.find('/') != std::string::npos) return node_->getChildByPath(path);
    return node_->findChildByName(path);
}

void Timeline::attached(Node* node) {
    Animator::attached(node);
    trackNodes_.clear();
    for (auto& track : data_->tracks) {
        Node* n = resolve(track.node);
        // A node that is not found still takes an entry, because apply() pairs tracks and nodes by
        // index.
        trackNodes_.push_back(n ? n->weak_from_this() : WeakNode{});
    }
}

// Posts the events between from and to, with to included. from is left out unless includeFrom is
// set, so an event on the frame where one step ends and the next begins fires once.
void Timeline::postEvents(double from, double to, bool includeFrom, double offset0, double spf,
                          AnimationEventQueue& q) {
    std::weak_ptr<Animator> self = weak_from_this();
    for (auto& e : data_->events) {
        double f = e.frame;
        bool after = includeFrom ? f >= from - kFrameEpsilon : f > from + kFrameEpsilon;
        if (!after || f > to + kFrameEpsilon) continue;
        double offset = offset0 + (f - from) * spf;
        q.post(offset, [self, name = e.name, frame = e.frame, path = e.node] {
            auto t = std::static_pointer_cast<Timeline>(self.lock());
            if (!t || !t->node_ || !t->onFrameEvent_) return;
            auto fn = t->onFrameEvent_;  // the callback may replace itself
            // The path is resolved when the callback runs, so node is null if an earlier callback
            // removed it.
            fn(FrameEvent{.name = name, .frame = frame, .node = t->resolve(path)});
        });
    }
}

void Timeline::postLastFrame(double offset, AnimationEventQueue& q) {
    std::weak_ptr<Animator> self = weak_from_this();
    q.post(offset, [self] {
        auto t = std::static_pointer_cast<Timeline>(self.lock());
        if (!t || !t->node_ || !t->onLastFrame_) return;
        auto fn = t->onLastFrame_;
        fn();
    });
}

void Timeline::advance(float dt, AnimationEventQueue& q) {
    if (!playing_ || speed_ <= 0 || data_->fps <= 0) return;
    const double spf = 1.0 / (static_cast<double>(data_->fps) * speed_);
    double frames = dt / spf;
    double pos = frame_;
    double offset = 0;
    if (startPending_) {
        postEvents(pos, pos, true, 0, spf, q);
        startPending_ = false;
    }
    // Each round runs to the end frame or uses up the step. Looping 0 to 10 from frame 8 with 6
    // frames to go: events in (8, 10] and the last-frame call are posted, then frame 0's events,
    // then those in (0, 4], and the playhead rests on 4. offset grows by the time used, which
    // keeps the queue in time order.
    for (int rounds = 0;; ++rounds) {
        double toEnd = end_ - pos;
        if (frames < toEnd - kFrameEpsilon) {
            postEvents(pos, pos + frames, false, offset, spf, q);
            pos += frames;
            break;
        }
        postEvents(pos, end_, false, offset, spf, q);
        offset += std::max(0.0, toEnd) * spf;
        frames -= std::max(0.0, toEnd);
        pos = end_;
        postLastFrame(offset, q);
        if (!loop_) {
            playing_ = false;
            break;
        }
        // A loop of no length, or a step covering very many loops, ends the step at the end frame.
        if (end_ <= start_ || rounds >= 1000) break;
        pos = start_;
        postEvents(pos, pos, true, offset, spf, q);
    }
    frame_ = pos;
    apply(frame_);
}

void Timeline::apply(double frame) {
    for (size_t i = 0; i < data_->tracks.size() && i < trackNodes_.size(); ++i) {
        NodePtr n = trackNodes_[i].lock();
        if (!n) continue;
        const auto& frames = data_->tracks[i].frames;
        // next is the first key after the playhead, so the key before it is the one in force.
        // Before a track's first key the node keeps the value it has.
        auto next = std::upper_bound(frames.begin(), frames.end(), frame + kFrameEpsilon,
                                     [](double f, const Keyframe& k) { return f < k.frame; });
        if (next == frames.begin()) continue;
        const Keyframe& k = *(next - 1);
        float a = k.a, b = k.b, c = k.c;
        if (k.tween && next != frames.end() && next->frame > k.frame) {
            // Halfway between keys at frames 10 and 20, frame 15 gives t = 0.5 before easing.
            float t = ease(k.ease, static_cast<float>((frame - k.frame) / (next->frame - k.frame)));
            a += (next->a - a) * t;
            b += (next->b - b) * t;
            c += (next->c - c) * t;
        }
        auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
        switch (data_->tracks[i].property) {
            case TrackProperty::Position: n->setPosition(a, b); break;
            case TrackProperty::Scale: n->setScale(a, b); break;
            case TrackProperty::Rotation: n->setRotation(a); break;
            case TrackProperty::Skew:
                n->setSkewX(a);
                n->setSkewY(b);
                break;
            case TrackProperty::Opacity: n->setOpacity(byte(a)); break;
            // Reads the key itself, not the interpolated a, so visibility switches on the key's
            // frame.
            case TrackProperty::Visible: n->setVisible(k.a != 0); break;
            case TrackProperty::Color: n->setColor({byte(a), byte(b), byte(c)}); break;
            case TrackProperty::Anchor: n->setAnchorPoint({a, b}); break;
        }
    }
}

}  // namespace eng
