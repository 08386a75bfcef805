#pragma once
// isPlayingGuideAnim: whether a tutorial step is on screen, from the moment the step shows until its tip
// is closed. The tutorial marks the step with a hold; while any hold is out the back key does nothing.

#include <memory>

#include "game/core/OwnerHandle.h"

namespace zq {

class GuideAnimState {
public:
    GuideAnimState() : count_(std::make_shared<int>(0)) {}
    GuideAnimState(const GuideAnimState&) = delete;
    GuideAnimState& operator=(const GuideAnimState&) = delete;

    // The step is on screen until the hold goes.
    [[nodiscard]] OwnerHandle stepShown();
    bool isPlayingGuideAnim() const { return *count_ > 0; }

private:
    std::shared_ptr<int> count_;
};

}  // namespace zq
