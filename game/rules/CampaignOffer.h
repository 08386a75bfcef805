#pragma once
// What the campaign feature offers the task jumps (FeatureOffers.h): the bottom bar's attack button, as
// if tapped. registerCampaignFeature provides it.

namespace zq {

class CampaignOffer {
public:
    virtual ~CampaignOffer() = default;
    virtual void attackButton() const = 0;
};

}  // namespace zq
