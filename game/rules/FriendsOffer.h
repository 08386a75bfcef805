#pragma once
// What the friends feature offers the city overlay and the campaign page (FeatureOffers.h): whether the
// friends button has news (applications, points, loans), and taking back the borrowed heroes whose loan
// ran out. registerFriendsFeature provides it.

namespace zq {

class FriendsOffer {
public:
    virtual ~FriendsOffer() = default;
    virtual bool friendNews() const = 0;
    virtual void checkLoansExpired() const = 0;
};

}  // namespace zq
