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

void ActionManager::add(Node* node) {
    if (node->actionSlot_ != SIZE_MAX) return;
    node->actionSlot_ = nodes_.size();
    nodes_.push_back(node);
}

void ActionManager::remove(Node* node) {
    size_t slot = node->actionSlot_;
    if (slot == SIZE_MAX || slot >= nodes_.size() || nodes_[slot] != node) return;
    nodes_[slot] = nullptr;
    node->actionSlot_ = SIZE_MAX;
    ++holes_;
    if (!updating_) compact();
}

void ActionManager::compact() {
    if (holes_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < nodes_.size(); ++r) {
        if (!nodes_[r]) continue;
        nodes_[r]->actionSlot_ = w;
        nodes_[w++] = nodes_[r];
    }
    nodes_.resize(w);
    holes_ = 0;
}

void ActionManager::update(float dt) {
    updating_ = true;
    size_t n = nodes_.size();
    for (size_t i = 0; i < n; ++i) {
        Node* node = nodes_[i];
        if (!node) continue;
        // An action may remove (and so free) its own node; keep it alive while it steps.
        NodePtr keep = node->weak_from_this().lock();
        node->stepActions(dt);
    }
    updating_ = false;
    compact();
}

void ActionManager::stopAll() {
    auto nodes = nodes_;
    for (Node* node : nodes)
        if (node) node->stopAllActions();
}

}  // namespace eng
