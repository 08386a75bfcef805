#pragma once
// The registration of this folder: the mall's pages and popups, with the hooks into the game they read.

#include <functional>
#include <memory>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

struct MallHooks {
    // The cached red dot of a mall tab (isShowRedPoint_mallByType); none: no dot.
    std::function<bool(MallType)> tabDot = {};
    // Rebuilds both corner menus at once (refrseshTopRedPoint, forced).
    std::function<void()> refreshTopRedPoint = {};
    // The fetch-then-open router (openPnl); none: the panel opens at once.
    std::function<void(std::string_view name, const Value& params)> openPnl = {};
};

void registerMallFeature(FeatureRegistry& registry);
// The panels, over the hooks the application wires once they exist.
void registerMallPanels(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);

}  // namespace zq
