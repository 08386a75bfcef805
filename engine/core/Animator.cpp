/*
 * Collects events while the animators advance and runs them later in time order, so game code
 * never runs inside the node walk.
 */
#include "engine/core/Animator.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

void AnimationEventQueue::post(double offset, std::function<void()> fn) {
    if (fn) events_.push_back({offset, seq_++, std::move(fn)});
}

void AnimationEventQueue::dispatch(const ErrorHook& hook) {
    while (!events_.empty()) {
        // Handlers may post while they run, so the batch is moved out first; their events form the
        // next round of the loop.
        auto batch = std::move(events_);
        events_.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Event& a, const Event& b) { return a.offset < b.offset; });
        for (auto& e : batch) guardedCall(hook, "animation event", e.fn);
    }
    seq_ = 0;
}

AnimatorManager::AnimatorManager() : nodes_(&Node::animatorSlot_) {}

void AnimatorManager::update(float dt, AnimationEventQueue& events) {
    // Animators post events instead of calling game code, so the list cannot change under us.
    nodes_.forEach([dt, &events](Node* node) {
        for (auto& a : node->getAnimators()) a->advance(dt, events);
    });
}

}  // namespace eng
