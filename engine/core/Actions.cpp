/*
 * Implements the concrete actions: each reads its start values from the node in startWithTarget()
 * and writes the value for progress t in update(). Sequence, Spawn, Repeat and RepeatForever start
 * their parts, drive them through update() and stop them, so a part's own elapsed time does not
 * advance. Any part may run code that stops the whole action and clears target_, which is why the
 * composites test target_ again after each part's update.
 */
#include "engine/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace eng {

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// ---- Movement -------------------------------------------------------------------------------------------

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Follow what other actions did to the position since our last update.
    Vec2 now = target_->getPosition();
    // Shifts the start by whatever moved the node since the last update, so two moves on one node
    // add up. If this action left the node at x = 10 and it is now at 13, the whole path moves by
    // 3.
    start_ += now - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Measured on every start, so under Repeat the second pass begins at the goal and has a delta
    // of zero.
    delta_ = to_ - target->getPosition();
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // frac is the progress within one jump, and 4 * frac * (1 - frac) is a parabola that peaks at
    // 1. With 2 jumps and a height of 50, t = 0.25 gives frac 0.5 and the full 50. At t = 1 frac
    // is 0, so the node lands exactly on delta_.
    float frac = std::fmod(t * jumps_, 1.0f);
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    Vec2 now = target_->getPosition();
    start_ += now - previous_;
    Vec2 p = start_ + Vec2{delta_.x * t, y};
    target_->setPosition(p);
    previous_ = p;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = to_ - target->getPosition();
}

// One segment of a cardinal spline: p1 at t = 0, p2 at t = 1, with p0 and p3 shaping the tangents.
// The four weights add up to 1. A tension of 1 makes s zero, which leaves no tangents and a
// straight line from p1 to p2.
static Vec2 cardinalAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t) {
    float t2 = t * t, t3 = t2 * t;
    float s = (1 - tension) / 2;
    float b1 = s * ((-t3 + 2 * t2) - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return {p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4};
}

Vec2 CardinalSplineTo::pointAt(float t) const {
    if (points_.empty()) return {};
    size_t n = points_.size();
    if (n == 1 || t <= 0) return points_.front();
    if (t >= 1) return points_.back();
    // Every segment gets the same share of t, however long it is. With 5 points, t = 0.6 falls in
    // segment 2 (points 2 to 3) at lt = (0.6 - 0.5) / 0.25 = 0.4.
    float segment = 1.0f / static_cast<float>(n - 1);
    size_t p = std::min(n - 1, static_cast<size_t>(t / segment));
    float lt = (t - segment * p) / segment;
    // Clamps the index, so the first and last points stand in for the neighbours they lack.
    auto at = [&](long i) { return points_[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))]; };
    long ip = static_cast<long>(p);
    return cardinalAt(at(ip - 1), at(ip), at(ip + 1), at(ip + 2), tension_, lt);
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
    accumulated_ = {};
}

void CardinalSplineTo::update(float t) {
    if (!target_) return;
    Vec2 p = pointAt(t);
    if (relative_) {
        Vec2 now = target_->getPosition();
        // Sums the movement other actions made, kept apart from the spline's own offset. Without
        // relative_ the points are absolute positions and such movement is overwritten.
        accumulated_ += now - previous_;
        p = start_ + accumulated_ + p;
    }
    target_->setPosition(p);
    previous_ = p;
}

// ---- Transform ------------------------------------------------------------------------------------------

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // With by_ the end value is a factor: from a scale of 2, an end of 1.5 goes to 3.
    toX_ = by_ ? startX_ * endX_ : endX_;
    toY_ = by_ ? startY_ * endY_ : endY_;
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, toX_, t), lerp(startY_, toY_, t));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node ends at 370 and not at 10; a difference of exactly 180 keeps its sign.
    diff_ = std::fmod(to_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotation(t >= 1 ? start_ + diff_ : start_ + diff_ * t);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

void RotateBy3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation3D();
}

void RotateBy3D::update(float t) {
    if (target_)
        target_->setRotation3D({start_.x + delta_.x * t, start_.y + delta_.y * t, start_.z + delta_.z * t});
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewTo::update(float t) {
    if (!target_) return;
    target_->setSkewX(lerp(startX_, toX_, t));
    target_->setSkewY(lerp(startY_, toY_, t));
}

// ---- Appearance -----------------------------------------------------------------------------------------

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounds, as a plain cast would cut the fraction off: halfway from 0 to 255 is 128, not 127.
    if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(lerp(from_, to_, t))));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    auto ch = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(lerp(a, b, t))); };
    target_->setColor({ch(from_.r, to_.r), ch(from_.g, to_.g), ch(from_.b, to_.b)});
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* p = dynamic_cast<ProgressTarget*>(target);
    from_ = given_ ? *given_ : (p ? p->getPercentage() : 0);
}

void ProgressTo::update(float t) {
    // A target that is no ProgressTarget is left alone. The last update writes to_ itself, since
    // lerp could miss it by a rounding error.
    if (auto* p = dynamic_cast<ProgressTarget*>(target_)) p->setPercentage(t >= 1 ? to_ : lerp(from_, to_, t));
}

// ---- Instants -------------------------------------------------------------------------------------------

void CallFunc::update(float) {
    if (!fn_) return;
    Director* d = target_ ? target_->getDirector() : nullptr;
    static const ErrorHook none;
    auto fn = fn_;  // the call may stop and free this action
    guardedCall(d ? d->getErrorHook() : none, "action", fn);
}

void Place::update(float) {
    if (target_) target_->setPosition(pos_);
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(cleanup_);
}

// ---- Structure ------------------------------------------------------------------------------------------

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
    // Null parts are dropped here, so the loops over actions_ need no null test.
    std::erase(actions, nullptr);
    float d = 0;
    for (auto& a : actions) d += a->getDuration();
    auto s = std::shared_ptr<Sequence>(new Sequence(std::move(actions), d));
    double at = 0;
    for (auto& a : s->actions_) {
        // The time at which each part begins: durations of 1, 0.5 and 2 give 0, 1 and 1.5.
        s->starts_.push_back(at);
        at += a->getDuration();
    }
    return s;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    nextStarted_ = false;
}

void Sequence::stop() {
    // Only the part now running needs a stop; earlier ones were stopped as they finished and later
    // ones never started.
    if (next_ < actions_.size() && nextStarted_) actions_[next_]->stop();
    nextStarted_ = false;
    next_ = actions_.size();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // At the end, at is pushed past the total so that rounding in the summed durations cannot
    // leave the last part unfinished.
    double at = t >= 1 ? duration_ + 1 : static_cast<double>(t) * duration_;
    while (next_ < actions_.size() && target_) {
        FiniteTimeAction* a = actions_[next_].get();
        double begin = starts_[next_], end = begin + a->getDuration();
        if (!nextStarted_) {
            // A part starts only when its turn comes, so it reads the values the part before it
            // left on the node.
            a->startWithTarget(target_);
            nextStarted_ = true;
        }
        if (at >= end - kTimeEpsilon) {
            a->update(1);
            if (!target_) return;  // the part stopped us (a call that stops the node's actions)
            a->stop();
            ++next_;
            nextStarted_ = false;
            continue;
        }
        a->update(static_cast<float>((at - begin) / a->getDuration()));
        return;
    }
}

// Copies the parts and the tag but no progress; create() works out the durations and start times
// again.
ActionPtr Sequence::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (auto& a : actions_) copies.push_back(std::static_pointer_cast<FiniteTimeAction>(a->clone()));
    auto s = create(std::move(copies));
    s->setTag(tag_);
    return s;
}

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
    std::erase(actions, nullptr);
    float d = 0;
    for (auto& a : actions) d = std::max(d, a->getDuration());
    return std::shared_ptr<Spawn>(new Spawn(std::move(actions), d));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // finished_ is empty until the first start, hence the index test. Marking every part finished
    // afterwards makes a later update() do nothing.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double at = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        auto& a = actions_[i];
        double d = a->getDuration();
        // Each part ends at its own duration. With parts of 1 and 2 seconds, t = 0.5 ends the
        // first and gives the second update(0.5).
        bool end = t >= 1 || at >= d - kTimeEpsilon;
        a->update(end ? 1.0f : static_cast<float>(at / d));
        if (!target_) return;
        if (end) {
            finished_[i] = true;
            a->stop();
        }
    }
}

ActionPtr Spawn::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (auto& a : actions_) copies.push_back(std::static_pointer_cast<FiniteTimeAction>(a->clone()));
    auto s = create(std::move(copies));
    s->setTag(tag_);
    return s;
}

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
    return std::shared_ptr<Repeat>(new Repeat(std::move(action), times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_ && completed_ < times_) inner_->stop();
    completed_ = times_;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!inner_) return;
    double d = inner_->getDuration();
    double at = t >= 1 ? duration_ + 1 : static_cast<double>(t) * duration_;
    // Completes every pass that at has gone beyond. With an inner action of 1 second and at = 2.5,
    // two passes complete and the third gets update(0.5).
    while (completed_ < times_ && target_ && (d <= 0 || at >= (completed_ + 1) * d - kTimeEpsilon)) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        ++completed_;
        // A fresh start per pass lets a relative move carry on from where the last pass ended.
        if (completed_ < times_) inner_->startWithTarget(target_);
        // Passes of no length take no time, so one runs per update until t = 1 runs all that
        // remain. Returning here also keeps d = 0 away from the division below.
        if (d <= 0 && t < 1) return;
    }
    if (completed_ < times_ && target_) inner_->update(static_cast<float>((at - completed_ * d) / d));
}

ActionPtr Repeat::clone() const {
    auto r = create(inner_ ? std::static_pointer_cast<FiniteTimeAction>(inner_->clone()) : nullptr, times_);
    r->setTag(tag_);
    return r;
}

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteTimeActionPtr action) {
    return std::shared_ptr<RepeatForever>(new RepeatForever(std::move(action)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    double d = inner_->getDuration();
    // An inner action of no length runs once per step; in the loop below, subtracting d would
    // never bring elapsed_ down.
    if (d <= kTimeEpsilon) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    elapsed_ += dt;
    // A very long step (the app back from the background) would loop for long; run at most a few hundred
    // rounds and keep the phase.
    int rounds = 0;
    // Time left over carries into the next pass: with d = 0.5 and elapsed_ = 1.2, two passes
    // complete and the third gets update(0.4).
    while (elapsed_ >= d - kTimeEpsilon) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        elapsed_ -= d;
        if (++rounds >= 256) {
            elapsed_ = std::fmod(std::max(0.0, elapsed_), d);
            break;
        }
    }
    // The tolerance in the loop can leave elapsed_ slightly below zero, which must not become
    // negative progress.
    inner_->update(static_cast<float>(std::max(0.0, elapsed_) / d));
}

ActionPtr RepeatForever::clone() const {
    auto r = create(inner_ ? std::static_pointer_cast<FiniteTimeAction>(inner_->clone()) : nullptr);
    r->setTag(tag_);
    return r;
}

std::shared_ptr<Speed> Speed::create(ActionPtr action, float speed) {
    return std::shared_ptr<Speed>(new Speed(std::move(action), speed));
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void Speed::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // Scales the time step and not the progress, so the inner action needs no duration and can be
    // a RepeatForever.
    if (inner_ && target_) inner_->step(dt * speed_);
}

ActionPtr Speed::clone() const {
    auto s = create(inner_ ? inner_->clone() : nullptr, speed_);
    s->setTag(tag_);
    return s;
}

}  // namespace eng
