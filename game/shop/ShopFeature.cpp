#include "game/shop/ShopFeature.h"

#include "game/shop/DiamondShop.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/ScreenBars.h"

namespace zq {

// The panels of this folder, each registered from its own file.
void registerShopLayer(PanelFactory& panels);
void registerTurntable(PanelFactory& panels, std::shared_ptr<const ShopHooks> hooks);
void registerTurntablePopups(PanelFactory& panels);

void registerShopFeature(FeatureRegistry& registry) {
    registerShopEntries(registry);
    auto hooks = std::make_shared<ShopHooks>();
    if (registry.services) hooks->tutorial = &registry.services->tutorial;
    registerShopLayer(registry.panels);
    registerTurntable(registry.panels, std::move(hooks));
    registerTurntablePopups(registry.panels);
    if (!registry.services) return;
    const FeatureServices& s = *registry.services;

    // The bars' buy button and the not-enough tips' both open the diamond shop.
    BarHooks& bars = s.bars.hooks();
    NotEnoughTips::Hooks& tips = s.notEnough.hooks;
    bars.openDiamondShop = [&panels = s.panelMgr] { openDiamondShop(panels); };
    tips.openDiamondShop = [&panels = s.panelMgr] { openDiamondShop(panels); };
    registry.owned.emplace_back([&bars, &tips] {
        bars.openDiamondShop = {};
        tips.openDiamondShop = {};
    });
}

}  // namespace zq
