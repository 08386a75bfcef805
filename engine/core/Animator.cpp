#include "engine/core/Animator.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

void AnimationEventQueue::post(double offset, std::function<void()> fn) {
    if (fn) events_.push_back({offset, seq_++, std::move(fn)});
}

void AnimationEventQueue::dispatch(const ErrorHook& hook) {
    while (!events_.empty()) {
        auto batch = std::move(events_);
        events_.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Event& a, const Event& b) { return a.offset < b.offset; });
        for (auto& e : batch) guardedCall(hook, "animation event", e.fn);
    }
    seq_ = 0;
}

void AnimatorManager::add(Node* node) {
    if (node->animatorSlot_ != SIZE_MAX) return;
    node->animatorSlot_ = nodes_.size();
    nodes_.push_back(node);
}

void AnimatorManager::remove(Node* node) {
    size_t slot = node->animatorSlot_;
    if (slot == SIZE_MAX || slot >= nodes_.size() || nodes_[slot] != node) return;
    nodes_[slot] = nullptr;
    node->animatorSlot_ = SIZE_MAX;
    ++holes_;
    if (!updating_) compact();
}

void AnimatorManager::compact() {
    if (holes_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < nodes_.size(); ++r) {
        if (!nodes_[r]) continue;
        nodes_[r]->animatorSlot_ = w;
        nodes_[w++] = nodes_[r];
    }
    nodes_.resize(w);
    holes_ = 0;
}

void AnimatorManager::update(float dt, AnimationEventQueue& events) {
    updating_ = true;
    size_t n = nodes_.size();
    for (size_t i = 0; i < n; ++i) {
        Node* node = nodes_[i];
        if (!node) continue;
        NodePtr keep = node->weak_from_this().lock();
        // Animators post events instead of calling game code, so the list cannot change under us.
        for (auto& a : node->getAnimators()) a->advance(dt, events);
    }
    updating_ = false;
    compact();
}

}  // namespace eng
