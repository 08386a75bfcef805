#include "game/shop/ShopFeature.h"

namespace zq {

// The panels of this folder, each registered from its own file.
void registerShopLayer(PanelFactory& panels);
void registerTurntable(PanelFactory& panels, std::shared_ptr<const ShopHooks> hooks);
void registerTurntablePopups(PanelFactory& panels);

void registerShopPanels(PanelFactory& panels, std::shared_ptr<const ShopHooks> hooks) {
    registerShopLayer(panels);
    registerTurntable(panels, std::move(hooks));
    registerTurntablePopups(panels);
}

void registerShopFeature(FeatureRegistry& registry) {
    registerShopPanels(registry.panels, std::make_shared<ShopHooks>());
}

}  // namespace zq
