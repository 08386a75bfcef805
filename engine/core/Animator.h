#pragma once
// Animators: per-node players stepped by the Director after the actions (layout timelines, skeletons),
// and the queue through which they raise events.
//
// Animators do not call game code while they advance: they post each event with its offset inside the
// step, and the Director runs the queue afterwards in time order (ties in posting order), so a frame
// event and a skeleton "hit" that fall in one long step still run in the order they happened.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/NodeSlotList.h"

namespace eng {

class Node;

class AnimationEventQueue {
public:
    // offset: seconds after the start of the step at which the event happened.
    void post(double offset, std::function<void()> fn);
    // Runs and empties the queue; events posted while it runs go after the current ones.
    void dispatch(const ErrorHook& hook);
    bool empty() const { return events_.empty(); }

private:
    struct Event {
        double offset;
        size_t seq;
        std::function<void()> fn;
    };
    std::vector<Event> events_;
    size_t seq_ = 0;
};

class Animator : public std::enable_shared_from_this<Animator> {
public:
    virtual ~Animator() = default;
    // Called when the animator is added to (or removed from) its node.
    virtual void attached(Node* node) { node_ = node; }
    virtual void detached() { node_ = nullptr; }
    virtual void advance(float dt, AnimationEventQueue& events) = 0;
    Node* getNode() const { return node_; }

protected:
    Node* node_ = nullptr;
};

// The running nodes that have animators; the Director steps them after the actions.
class AnimatorManager {
public:
    AnimatorManager();
    void add(Node* node) { nodes_.add(node); }
    void remove(Node* node) { nodes_.remove(node); }
    void update(float dt, AnimationEventQueue& events);
    size_t size() const { return nodes_.size(); }

private:
    NodeSlotList nodes_;
};

}  // namespace eng
