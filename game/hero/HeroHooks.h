#pragma once
// What the hero screens need of the features above them, filled in by the application; an empty hook does
// nothing.

#include <functional>
#include <memory>

#include "game/core/Value.h"
#include "game/tutorial/TutorialService.h"

namespace zq {

struct HeroHooks {
    TutorialService* tutorial = nullptr;  // steps; null: none
    // The star-up jump: the city page, every panel above it closed, then the star-up feature.
    std::function<void()> openStarUp = {};
    // The trial's fight (the reply's report) played as a showcase.
    std::function<void(const Value& report)> playTrial = {};
    // Whatever the hooks' owner keeps alive for them (the tutorial service).
    std::shared_ptr<void> keep;
};

}  // namespace zq
