/*
 * Keeps an action's target and done state, turns frame time into the progress given to update(t),
 * and passes each frame's dt to the registered nodes.
 */
#include "engine/core/Action.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() { target_ = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ <= 0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed_ / duration_));
    // Within kTimeEpsilon of the end the quotient can still be just under 1.
    if (isDone()) t = 1.0f;
    update(t);
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_ - kTimeEpsilon; }

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1);
}

// ---------------------------------------------------------------------------------------------------------

ActionManager::ActionManager() : nodes_(&Node::actionSlot_) {}

void ActionManager::update(float dt) {
    nodes_.forEach([dt](Node* node) { node->stepActions(dt); });
}

void ActionManager::stopAll() {
    // Walks a copy, since a node left without actions unregisters itself.
    for (Node* node : nodes_.snapshot()) node->stopAllActions();
}

}  // namespace eng
