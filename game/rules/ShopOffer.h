#pragma once
// What the shop feature offers the hero, summon and task screens (FeatureOffers.h): the mall on its
// gold-pack tab, over the page it is asked from or from the city page, and a shop by its type (its items
// fetched first). registerShopFeature provides it.

#include "game/core/Define.h"

namespace zq {

class ShopOffer {
public:
    virtual ~ShopOffer() = default;
    virtual void openDiamondShop() const = 0;
    virtual void goToDiamondShop() const = 0;
    virtual void openShop(ShopType shop) const = 0;
};

}  // namespace zq
