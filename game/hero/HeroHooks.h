#pragma once
// What the hero screens need of the features above them, implemented by the folder's registration over
// the Game's services. NoHeroHooks answers for a registry without services: no tutorial, no dots, and
// every way out does nothing.

#include <cstdint>
#include <vector>

#include "game/core/Value.h"
#include "game/tutorial/TutorialService.h"

namespace zq {

class HeroHooks {
public:
    virtual ~HeroHooks() = default;
    // The tutorial's steps; null: none.
    virtual TutorialService* tutorial() const = 0;
    // The star-up jump: the city page, every panel above it closed, then the star-up feature.
    virtual void openStarUp() const = 0;
    // The trial's fight (the reply's report) played as a showcase.
    virtual void playTrial(const Value& report) const = 0;
    // The hero tab's red dots (the city's rules): the heroes whose dot counts, those of them whose dot
    // shows (asked for all at once: the answer walks the whole bag), the gallery's story-reward dot.
    virtual std::vector<int64_t> needCheckHeroList() const = 0;
    virtual std::vector<int64_t> heroDots(const std::vector<int64_t>& seqnos) const = 0;
    virtual bool galleryDot() const = 0;
    // The new-hero marks: a hero looked at, and both lists emptied when the tab closes.
    virtual void addOldHero(int64_t seqno) const = 0;
    virtual void clearNewHeroes() const = 0;
    // The capacity purchase's way to the shop: the city page, back to city_main, the diamond shop.
    virtual void goToDiamondShop() const = 0;
};

class NoHeroHooks final : public HeroHooks {
public:
    TutorialService* tutorial() const override { return nullptr; }
    void openStarUp() const override {}
    void playTrial(const Value&) const override {}
    std::vector<int64_t> needCheckHeroList() const override { return {}; }
    std::vector<int64_t> heroDots(const std::vector<int64_t>&) const override { return {}; }
    bool galleryDot() const override { return false; }
    void addOldHero(int64_t) const override {}
    void clearNewHeroes() const override {}
    void goToDiamondShop() const override {}
};

}  // namespace zq
