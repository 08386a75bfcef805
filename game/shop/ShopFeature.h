#pragma once
// The registration of this folder: the shop screen, the lucky wheel and its popups, with the hooks into
// the game they read (without the registry's services, hooks that do nothing).

#include <memory>

#include "game/ui/PanelFactory.h"

namespace zq {

class TutorialService;

struct ShopHooks {
    // The tutorial's steps the wheel asks for on enter; none: no step.
    TutorialService* tutorial = nullptr;
};

void registerShopFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerShopEntries(FeatureRegistry& registry);

}  // namespace zq
