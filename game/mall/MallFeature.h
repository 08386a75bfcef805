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

// With the Game's services: the hooks over them, the tabs' cached dots and the bars' mall dot; without,
// the panels over empty hooks.
void registerMallFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerMallEntries(FeatureRegistry& registry);
// The panels, over the given hooks.
void registerMallPanels(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);

}  // namespace zq
