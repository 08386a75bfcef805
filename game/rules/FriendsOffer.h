#pragma once
// What the friends feature offers the city overlay and the campaign page (FeatureOffers.h): whether the
// friends button has news (applications, points, loans), and taking back the borrowed heroes whose loan
// ran out. registerFriendsFeature provides it.

#include "game/ui/FeatureOffers.h"

namespace zq {

class FriendsOffer {
public:
    virtual ~FriendsOffer() = default;
    virtual bool friendNews() const = 0;
    virtual void checkLoansExpired() const = 0;
};

// Whether the friends button has news; none without the friends feature.
inline bool friendNewsOf(const FeatureOffers& offers) {
    const FriendsOffer* friends = offers.find<FriendsOffer>();
    return friends && friends->friendNews();
}

}  // namespace zq
