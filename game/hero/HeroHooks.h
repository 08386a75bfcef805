#pragma once
// What the hero screens need of the features above them, filled in by the folder's registration over the
// Game's services; an empty hook does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/core/Value.h"
#include "game/tutorial/TutorialService.h"

namespace zq {

struct HeroHooks {
    TutorialService* tutorial = nullptr;  // steps; null: none
    // The star-up jump: the city page, every panel above it closed, then the star-up feature.
    std::function<void()> openStarUp = {};
    // The trial's fight (the reply's report) played as a showcase.
    std::function<void(const Value& report)> playTrial = {};
    // The hero tab's red dots (the city's rules): the heroes whose dot counts, those of them whose dot
    // shows (asked for all at once: the answer walks the whole bag), the gallery's story-reward dot.
    std::function<std::vector<int64_t>()> needCheckHeroList = {};
    std::function<std::vector<int64_t>(const std::vector<int64_t>& seqnos)> heroDots = {};
    std::function<bool()> galleryDot = {};
    // The new-hero marks: a hero looked at, and both lists emptied when the tab closes.
    std::function<void(int64_t seqno)> addOldHero = {};
    std::function<void()> clearNewHeroes = {};
    // The capacity purchase's way to the shop: the city page, back to city_main, the diamond shop.
    std::function<void()> goToDiamondShop = {};
};

}  // namespace zq
