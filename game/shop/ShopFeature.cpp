#include "game/shop/ShopFeature.h"

#include "game/ui/FeatureServices.h"

namespace zq {

// The panels of this folder, each registered from its own file.
void registerShopLayer(PanelFactory& panels);
void registerTurntable(PanelFactory& panels, std::shared_ptr<const ShopHooks> hooks);
void registerTurntablePopups(PanelFactory& panels);

void registerShopFeature(FeatureRegistry& registry) {
    auto hooks = std::make_shared<ShopHooks>();
    if (registry.services) hooks->tutorial = &registry.services->tutorial;
    registerShopLayer(registry.panels);
    registerTurntable(registry.panels, std::move(hooks));
    registerTurntablePopups(registry.panels);
}

}  // namespace zq
