#pragma once
// The registration of this folder: the mall's pages and popups, with the hooks into the game they read.

#include <memory>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

// What the mall's pages reach of the game, provided by the registration over the Game's services; without
// them, hooks that do nothing.
class MallHooks {
public:
    virtual ~MallHooks() = default;
    // The cached red dot of a mall tab (isShowRedPoint_mallByType).
    virtual bool tabDot(MallType tab) const = 0;
    // Rebuilds both corner menus at once (refrseshTopRedPoint, forced).
    virtual void refreshTopRedPoint() const = 0;
    // The fetch-then-open router (openPnl).
    virtual void openPnl(std::string_view name, const Value& params) const = 0;
};

// With the Game's services: the hooks over them, the tabs' cached dots and the bars' mall dot; without,
// the panels over empty hooks.
void registerMallFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerMallEntries(FeatureRegistry& registry);
// The panels, over the given hooks.
void registerMallPanels(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);

}  // namespace zq
