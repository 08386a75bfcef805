#pragma once
// What the fight playback offers the hero screens (FeatureOffers.h): a fight report played as a showcase
// (the hero trial). registerBattleFeature provides it.

namespace zq {

class Value;

class ShowcasePlayer {
public:
    virtual ~ShowcasePlayer() = default;
    // False when nothing can play it.
    virtual bool playShowcase(const Value& rawReport) const = 0;
};

}  // namespace zq
