/*
 * Builds actions as settings fixed at creation plus run state that belongs to one run on one node.
 * The constructors of the action classes are private or protected, so instances come from the
 * static create() functions and live in a shared_ptr. Interval actions meet their node in
 * startWithTarget() and are then driven by update() with a progress value, while RepeatForever and
 * Speed have no duration and take seconds through step(). The clone() bodies written here pass on
 * only the settings, so a copy taken halfway through a run begins afresh. The structure actions
 * hold other actions and drive them, which is why they also override stop().
 */
#pragma once
// The actions games run on nodes. Each has a static create(); all are cloneable.
//
// Index
// - Timing       Delay, Speed
// - Movement     MoveTo, MoveBy, JumpTo, JumpBy, CardinalSplineTo/By, CatmullRomTo/By, Place
// - Transform    ScaleTo, ScaleBy, RotateTo, RotateBy, SkewTo
// - Appearance   FadeIn, FadeOut, FadeTo, TintTo, Show, Hide, ProgressTo, ProgressFromTo
// - Structure    Sequence, Spawn, Repeat, RepeatForever, CallFunc, RemoveSelf
//
// Relative actions (MoveBy, JumpBy, spline By) add to what other actions do to the same node in the same
// frame, so two moves at once combine instead of fighting. RotateTo takes the shorter way round.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Math.h"

namespace eng {

// Nodes whose fill runs 0..100 (loading bars, progress timers) implement this for ProgressTo.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percent) = 0;
};

using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

// Leaves the node alone: update() is empty and only the duration counts, so inside a Sequence it
// holds back the parts after it.
class Delay final : public ActionInterval {
public:
    static std::shared_ptr<Delay> create(float d) { return std::shared_ptr<Delay>(new Delay(d)); }
    void update(float) override {}
    ActionPtr clone() const override { return create(duration_); }

private:
    explicit Delay(float d) : ActionInterval(d) {}
};

// ---- Movement -------------------------------------------------------------------------------------------

class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float d, Vec2 delta) { return std::shared_ptr<MoveBy>(new MoveBy(d, delta)); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Copies the request, not the progress: start_ and previous_ stay at their defaults in the new
    // action.
    ActionPtr clone() const override { return create(duration_, delta_); }

protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
    // Run state next to start_. An action that adds its movement to that of others needs to know
    // what it last did, not only where it began.
    Vec2 previous_;
};

// A MoveBy whose delta depends on where the node stands, so it can only be known in
// startWithTarget(). With the node at (100, 50) and a goal of (300, 50) the delta is (200, 0).
// update() is inherited, so changes to MoveBy::update() affect this class too.
class MoveTo final : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(float d, Vec2 to) { return std::shared_ptr<MoveTo>(new MoveTo(d, to)); }
    void startWithTarget(Node* target) override;
    // Must be overridden: the inherited clone() would return a MoveBy with whatever delta_ holds
    // at that moment, which misses the goal when the copy runs from another place.
    ActionPtr clone() const override { return create(duration_, to_); }

private:
    // The empty delta only satisfies the base constructor; to_ is the setting that counts.
    MoveTo(float d, Vec2 to) : MoveBy(d, {}), to_(to) {}
    Vec2 to_;
};

class JumpBy : public ActionInterval {
public:
    static std::shared_ptr<JumpBy> create(float d, Vec2 delta, float height, int jumps) {
        return std::shared_ptr<JumpBy>(new JumpBy(d, delta, height, jumps));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, delta_, height_, jumps_); }

protected:
    // A jump count below 1 is stored as 1, so 0 and -3 both give one jump and jumps_ is at least 1
    // for the code that uses it. The clone passes the corrected count and gets the same result.
    JumpBy(float d, Vec2 delta, float height, int jumps)
        : ActionInterval(d), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
    Vec2 previous_;
};

// Stands to JumpBy as MoveTo does to MoveBy: the goal is kept in to_, the delta waits for the
// node, and update() is inherited.
class JumpTo final : public JumpBy {
public:
    static std::shared_ptr<JumpTo> create(float d, Vec2 to, float height, int jumps) {
        return std::shared_ptr<JumpTo>(new JumpTo(d, to, height, jumps));
    }
    void startWithTarget(Node* target) override;
    // Built from to_ rather than delta_, so the copy heads for the same point from wherever its
    // own node stands.
    ActionPtr clone() const override { return create(duration_, to_, height_, jumps_); }

private:
    JumpTo(float d, Vec2 to, float height, int jumps) : JumpBy(d, {}, height, jumps), to_(to) {}
    Vec2 to_;
};

// A move through control points along a cardinal spline; tension 0 is loose, 1 is straight lines.
// The To form takes absolute points; the By form takes points relative to where the node starts.
class CardinalSplineTo : public ActionInterval {
public:
    static std::shared_ptr<CardinalSplineTo> create(float d, std::vector<Vec2> points, float tension) {
        // The last argument is relative_: false here means absolute points. The vector is moved
        // along to avoid copying the points again.
        return std::shared_ptr<CardinalSplineTo>(new CardinalSplineTo(d, std::move(points), tension, false));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override {
        // Calls the constructor instead of create() because create() would fix relative_ at false.
        // CardinalSplineBy does not override this, so its copy has the type CardinalSplineTo but
        // still behaves as relative; test the flag, not the type, to tell the two apart.
        return std::shared_ptr<CardinalSplineTo>(new CardinalSplineTo(duration_, points_, tension_, relative_));
    }
    // The point of the spline at progress t (0..1), relative to the start for the By form.
    Vec2 pointAt(float t) const;

protected:
    CardinalSplineTo(float d, std::vector<Vec2> points, float tension, bool relative)
        : ActionInterval(d), points_(std::move(points)), tension_(tension), relative_(relative) {}
    std::vector<Vec2> points_;
    float tension_;
    // The one setting that separates the By form from the To form.
    bool relative_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 accumulated_;
};

// Adds no behaviour of its own; it only builds the base with relative_ set to true.
class CardinalSplineBy final : public CardinalSplineTo {
public:
    // Hides the base create() of the same signature, so the class name written at the call decides
    // how the points are read. The result is typed as the base, as are its clones.
    static std::shared_ptr<CardinalSplineTo> create(float d, std::vector<Vec2> points, float tension) {
        return std::shared_ptr<CardinalSplineTo>(new CardinalSplineBy(d, std::move(points), tension));
    }

private:
    CardinalSplineBy(float d, std::vector<Vec2> points, float tension)
        : CardinalSplineTo(d, std::move(points), tension, true) {}
};

// A factory and not an action type: the object is a CardinalSplineTo with tension 0.5, and no
// CatmullRomTo can be found by a cast at run time.
struct CatmullRomTo {
    static std::shared_ptr<CardinalSplineTo> create(float d, std::vector<Vec2> points) {
        return CardinalSplineTo::create(d, std::move(points), 0.5f);
    }
};
struct CatmullRomBy {
    static std::shared_ptr<CardinalSplineTo> create(float d, std::vector<Vec2> points) {
        // Goes through the By class, so the points are offsets from where the node starts.
        return CardinalSplineBy::create(d, std::move(points), 0.5f);
    }
};

// ---- Transform ------------------------------------------------------------------------------------------

class ScaleTo : public ActionInterval {
public:
    // One number scales both axes alike by forwarding to the form with two.
    static std::shared_ptr<ScaleTo> create(float d, float s) { return create(d, s, s); }
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy) {
        return std::shared_ptr<ScaleTo>(new ScaleTo(d, sx, sy, false));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Passes the numbers as they were given, together with by_, so this serves ScaleBy as well.
    // Passing toX_ and toY_ would tie the copy to the node the original ran on.
    ActionPtr clone() const override { return std::shared_ptr<ScaleTo>(new ScaleTo(duration_, endX_, endY_, by_)); }

protected:
    ScaleTo(float d, float sx, float sy, bool by) : ActionInterval(d), endX_(sx), endY_(sy), by_(by) {}
    // The numbers given to create(), never worked-out results; by_ records which of the two
    // classes' factories they came through.
    float endX_, endY_;
    bool by_;
    // State of one run; clone() leaves these at 1.
    float startX_ = 1, startY_ = 1, toX_ = 1, toY_ = 1;
};

class ScaleBy final : public ScaleTo {
public:
    static std::shared_ptr<ScaleTo> create(float d, float s) { return create(d, s, s); }
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy) {
        return std::shared_ptr<ScaleTo>(new ScaleBy(d, sx, sy));
    }

private:
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy, true) {}
};

// Going from 350 to 10 degrees the shorter way is a turn of +20, not -340.
class RotateTo final : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float d, float deg) { return std::shared_ptr<RotateTo>(new RotateTo(d, deg)); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }

private:
    RotateTo(float d, float deg) : ActionInterval(d), to_(deg) {}
    float to_;
    // Belongs to one run and is not cloned: the shorter way depends on the angle the node has when
    // the action starts.
    float start_ = 0, diff_ = 0;
};

// Keeps a start angle but no previous one, and is not among the actions listed above as adding up,
// so do not count on two turns of the same node combining.
class RotateBy final : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float d, float deg) { return std::shared_ptr<RotateBy>(new RotateBy(d, deg)); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, delta_); }

private:
    RotateBy(float d, float deg) : ActionInterval(d), delta_(deg) {}
    float delta_;
    float start_ = 0;
};

// Turns the node's 3D rotation (degrees about x, y, z) by a delta over the duration.
class RotateBy3D final : public ActionInterval {
public:
    static std::shared_ptr<RotateBy3D> create(float d, Vec3 delta) {
        return std::shared_ptr<RotateBy3D>(new RotateBy3D(d, delta));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, delta_); }

private:
    RotateBy3D(float d, Vec3 delta) : ActionInterval(d), delta_(delta) {}
    Vec3 delta_;
    // Start of the current run; only delta_ goes into a clone.
    Vec3 start_;
};

class SkewTo final : public ActionInterval {
public:
    static std::shared_ptr<SkewTo> create(float d, float sx, float sy) {
        return std::shared_ptr<SkewTo>(new SkewTo(d, sx, sy));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, toX_, toY_); }

private:
    SkewTo(float d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}
    float toX_, toY_;
    // Taken afresh for each run, so clone() passes just the two end values.
    float startX_ = 0, startY_ = 0;
};

// ---- Appearance -----------------------------------------------------------------------------------------

class FadeTo : public ActionInterval {
public:
    // The opacity is a byte, 0 to 255. A larger int is converted modulo 256, so 256 arrives as 0
    // and 300 as 44; clamp computed values before the call.
    static std::shared_ptr<FadeTo> create(float d, uint8_t opacity) {
        return std::shared_ptr<FadeTo>(new FadeTo(d, opacity));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }

protected:
    FadeTo(float d, uint8_t opacity) : ActionInterval(d), to_(opacity) {}
    uint8_t to_;
    uint8_t from_ = 255;
};

struct FadeIn {
    // Gives only the end value. FadeTo has no parameter for a starting opacity, so nothing here
    // asks for the fade to begin at 0.
    static std::shared_ptr<FadeTo> create(float d) { return FadeTo::create(d, 255); }
};
struct FadeOut {
    // Ends at opacity 0 but does not ask for the node to be hidden or removed; follow it with Hide
    // or RemoveSelf for that.
    static std::shared_ptr<FadeTo> create(float d) { return FadeTo::create(d, 0); }
};

class TintTo final : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(float d, Color3B c) { return std::shared_ptr<TintTo>(new TintTo(d, c)); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }

private:
    TintTo(float d, Color3B c) : ActionInterval(d), to_(c) {}
    Color3B to_;
    // Run state, unlike to_, and therefore left out of clone().
    Color3B from_;
};

class ProgressTo final : public ActionInterval {
public:
    static std::shared_ptr<ProgressTo> create(float d, float percent) {
        // An empty optional means that no start was given. It has to differ from 0, because
        // createFromTo(d, 0, 100) asks for a start at 0 whatever the bar shows.
        return std::shared_ptr<ProgressTo>(new ProgressTo(d, std::nullopt, percent));
    }
    static std::shared_ptr<ProgressTo> createFromTo(float d, float from, float to) {
        return std::shared_ptr<ProgressTo>(new ProgressTo(d, from, to));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Passes given_ and not from_, so a copy made without a fixed start still has none. Using
    // create() here would drop the start of an action made by createFromTo().
    ActionPtr clone() const override { return std::shared_ptr<ProgressTo>(new ProgressTo(duration_, given_, to_)); }

private:
    ProgressTo(float d, std::optional<float> from, float to) : ActionInterval(d), given_(from), to_(to) {}
    std::optional<float> given_;
    float to_;
    float from_ = 0;
};
struct ProgressFromTo {
    // The result is a plain ProgressTo with its start filled in.
    static std::shared_ptr<ProgressTo> create(float d, float from, float to) { return ProgressTo::createFromTo(d, from, to); }
};

// ---- Instants -------------------------------------------------------------------------------------------

class CallFunc final : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn) { return std::shared_ptr<CallFunc>(new CallFunc(std::move(fn))); }
    void update(float) override;
    // Copies the std::function along with its captures: captured values are duplicated, while
    // captured pointers still lead to the same objects. The captures live as long as the action or
    // a copy of it does.
    ActionPtr clone() const override { return create(fn_); }

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

class Place final : public ActionInstant {
public:
    static std::shared_ptr<Place> create(Vec2 p) { return std::shared_ptr<Place>(new Place(p)); }
    void update(float) override;
    ActionPtr clone() const override { return create(pos_); }

private:
    explicit Place(Vec2 p) : pos_(p) {}
    Vec2 pos_;
};

class Show final : public ActionInstant {
public:
    // The constructor is private, so this is the only way to make one. With no settings to carry,
    // clone() is simply another create().
    static std::shared_ptr<Show> create() { return std::shared_ptr<Show>(new Show()); }
    void update(float) override;
    ActionPtr clone() const override { return create(); }

private:
    Show() = default;
};

class Hide final : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::shared_ptr<Hide>(new Hide()); }
    void update(float) override;
    ActionPtr clone() const override { return create(); }

private:
    Hide() = default;
};

// Removes the target from its parent; the node (and this action) may be freed by it.
class RemoveSelf final : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true) { return std::shared_ptr<RemoveSelf>(new RemoveSelf(cleanup)); }
    void update(float) override;
    ActionPtr clone() const override { return create(cleanup_); }

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

// ---- Structure ------------------------------------------------------------------------------------------

class Sequence final : public ActionInterval {
public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Sequence> create(std::shared_ptr<A>... actions) {
        // static_pointer_cast rejects unrelated types at compile time, so a RepeatForever or Speed
        // pointer cannot be passed. An ActionPtr, which is what clone() returns, compiles without
        // any check at run time, so it must really hold a finite action. The vector picks the
        // other overload, so this does not call itself.
        return create(std::vector<FiniteTimeActionPtr>{std::static_pointer_cast<FiniteTimeAction>(actions)...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;

private:
    // Takes the total duration ready-made instead of deriving it as Repeat does, so the caller
    // must pass one that fits the parts.
    explicit Sequence(std::vector<FiniteTimeActionPtr> actions, float d) : ActionInterval(d), actions_(std::move(actions)) {}
    std::vector<FiniteTimeActionPtr> actions_;
    // Parts lasting 1, 2 and 0.5 seconds begin at 0, 1 and 3. Held in double because sums of many
    // float durations drift.
    std::vector<double> starts_;
    size_t next_ = 0;      // first part not yet finished
    // Tells a part at next_ that is still waiting from one that is already running. Both count as
    // unfinished, but only the running one has anything to stop.
    bool nextStarted_ = false;
};

class Spawn final : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Spawn> create(std::shared_ptr<A>... actions) {
        return create(std::vector<FiniteTimeActionPtr>{std::static_pointer_cast<FiniteTimeAction>(actions)...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;

private:
    // As in Sequence, the duration comes from the caller and must fit the parts.
    explicit Spawn(std::vector<FiniteTimeActionPtr> actions, float d) : ActionInterval(d), actions_(std::move(actions)) {}
    std::vector<FiniteTimeActionPtr> actions_;
    // One flag for each part, since parts of 1 and 3 seconds end at different times within the
    // same run.
    std::vector<bool> finished_;
};

class Repeat final : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;

private:
    Repeat(FiniteTimeActionPtr action, unsigned times)
        : ActionInterval(action ? action->getDuration() * times : 0), inner_(std::move(action)), times_(times) {}
    FiniteTimeActionPtr inner_;
    unsigned times_;
    // Rounds finished in the current run, as opposed to times_, the setting.
    unsigned completed_ = 0;
};

// Never done; a step longer than the inner action runs it round as often as the step covers (an inner
// action of no duration runs once per step).
class RepeatForever final : public Action {
public:
    // Takes a finite action but is not one itself: it derives from Action, so it has no duration
    // and does not fit into the lists of Sequence or Spawn.
    static std::shared_ptr<RepeatForever> create(FiniteTimeActionPtr action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionPtr clone() const override;

private:
    explicit RepeatForever(FiniteTimeActionPtr action) : inner_(std::move(action)) {}
    FiniteTimeActionPtr inner_;
    // With an inner action of 0.5 seconds, a first step of 1.2 covers two whole rounds and goes
    // 0.2 into the third.
    double elapsed_ = 0;
};

// Runs another action faster or slower; changing the speed takes effect from the next step.
class Speed final : public Action {
public:
    // Accepts any Action, RepeatForever included, because it scales the time given to step() and
    // needs no duration.
    static std::shared_ptr<Speed> create(ActionPtr action, float speed);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // A missing inner action counts as done, so the wrapper can end instead of staying forever.
    // Otherwise the inner action decides, and a Speed around a RepeatForever is never done.
    bool isDone() const override { return !inner_ || inner_->isDone(); }
    ActionPtr clone() const override;
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    // The pointer is not owning; it is valid only while something, normally this Speed, keeps the
    // inner action alive.
    Action* getInnerAction() const { return inner_.get(); }

private:
    Speed(ActionPtr action, float speed) : inner_(std::move(action)), speed_(speed) {}
    ActionPtr inner_;
    float speed_;
};

}  // namespace eng
