#pragma once
// The registration of this folder: the shop screen, the lucky wheel and its popups, with the hooks into
// the game they read.

#include <memory>

#include "game/ui/PanelFactory.h"

namespace zq {

class TutorialService;

struct ShopHooks {
    // The tutorial's steps the wheel asks for on enter; none: no step.
    std::shared_ptr<TutorialService> tutorial = {};
};

void registerShopFeature(FeatureRegistry& registry);
// The panels, over the hooks the application wires once they exist.
void registerShopPanels(PanelFactory& panels, std::shared_ptr<const ShopHooks> hooks);

}  // namespace zq
