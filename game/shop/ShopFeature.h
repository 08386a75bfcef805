#pragma once
// The registration of this folder: the shop screen, the lucky wheel and its popups.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerShopFeature(FeatureRegistry& registry);

}  // namespace zq
