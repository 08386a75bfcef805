#include "game/shop/ShopFeature.h"

namespace zq {

// The panels of this folder, each registered from its own file.
void registerShopLayer(PanelFactory& panels);
void registerTurntable(PanelFactory& panels);
void registerTurntablePopups(PanelFactory& panels);

void registerShopFeature(FeatureRegistry& registry) {
    registerShopLayer(registry.panels);
    registerTurntable(registry.panels);
    registerTurntablePopups(registry.panels);
}

}  // namespace zq
