#pragma once
// What the shop feature offers the hero, summon and task screens (FeatureOffers.h): the mall on its
// gold-pack tab, over the page it is asked from or from the city page, and the union shop.
// registerShopFeature provides it.

namespace zq {

class ShopOffer {
public:
    virtual ~ShopOffer() = default;
    virtual void openDiamondShop() const = 0;
    virtual void goToDiamondShop() const = 0;
    virtual void openUnionShop() const = 0;
};

}  // namespace zq
