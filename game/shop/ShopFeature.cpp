#include "game/shop/ShopFeature.h"

#include "game/core/Define.h"
#include "game/rules/ShopOffer.h"
#include "game/shop/DiamondShop.h"
#include "game/shop/ShopOpen.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ScreenBars.h"

namespace zq {

// The panels of this folder, each registered from its own file.
void registerShopLayer(PanelFactory& panels);
void registerTurntable(PanelFactory& panels, std::shared_ptr<const ShopHooks> hooks);
void registerTurntablePopups(PanelFactory& panels);

namespace {

// The mall's gold-pack tab and the union shop, for the screens that cannot reach this folder.
class ShopEntries final : public ShopOffer {
public:
    explicit ShopEntries(const FeatureServices& s) : s_(s) {}
    void openDiamondShop() const override { zq::openDiamondShop(s_.panelMgr); }
    void goToDiamondShop() const override {
        s_.panelMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        if (const SceneHost* scenes = s_.offers.find<SceneHost>()) scenes->goToCityPage();
        zq::openDiamondShop(s_.panelMgr);
    }
    void openShop(ShopType shop) const override { zq::openShop(s_.rules, s_.requests, s_.panelMgr, shop); }

private:
    const FeatureServices& s_;
};

}  // namespace

void registerShopFeature(FeatureRegistry& registry) {
    registerShopEntries(registry);
    auto hooks = std::make_shared<ShopHooks>();
    if (registry.services) hooks->tutorial = &registry.services->tutorial;
    registerShopLayer(registry.panels);
    registerTurntable(registry.panels, std::move(hooks));
    registerTurntablePopups(registry.panels);
    if (!registry.services) return;
    const FeatureServices& s = *registry.services;

    // The bars' buy button and the not-enough tips open the diamond shop through this offer too.
    registry.owned.push_back(s.offers.provide<ShopOffer>(std::make_shared<ShopEntries>(s)));
}

}  // namespace zq
