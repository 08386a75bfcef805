#pragma once
// Actions: timed changes of a node, run by the node and stepped by the Director's ActionManager.
//
// Index
// - Action            the base: start, step, stop, done, tag, clone
// - FiniteTimeAction  actions with a duration and a progress function update(t), t in [0, 1]
// - ActionInterval    progress from elapsed time; ActionInstant: done on its first step
// - ActionManager     the list of running nodes that have actions
//
// Contract
// - runAction() starts the action at once (startWithTarget); the first step comes with the next frame.
// - An interval action is done on the step whose elapsed time reaches its duration, and its last
//   update is exactly update(1), so it ends on its end value whatever the frame times were.
// - Composite actions (Sequence, Spawn, Repeat) drive their parts through update(t), so a long step
//   runs through every part it passes, in order, within that step.
// - Actions hold a raw target pointer: the node owns its actions and outlives them.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/NodeSlotList.h"

namespace eng {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action {
public:
    virtual ~Action() = default;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual bool isDone() const { return done_; }
    virtual ActionPtr clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Set by the node when the action is stopped or finished; a removed action is never stepped again.
    bool removed_ = false;

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
    bool done_ = false;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Progress t from 0 to 1; composites call it directly.
    virtual void update(float t) = 0;

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
};
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}
};

// The running nodes that have actions. A node registers while it is running, unpaused and has actions.
class ActionManager {
public:
    ActionManager();
    void add(Node* node) { nodes_.add(node); }
    void remove(Node* node) { nodes_.remove(node); }
    // Steps every registered node's actions by dt; nodes added during the update wait for the next one.
    void update(float dt);
    // Stops every action of every registered node.
    void stopAll();
    size_t size() const { return nodes_.size(); }

private:
    NodeSlotList nodes_;
};

}  // namespace eng
