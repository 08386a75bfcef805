#pragma once
// The labyrinth map screen "pillage" with what it reaches of the game beyond the panel context: the
// tutorial, the function locks, the conqueror pass, the once-a-day dot and the router. A hook left empty
// does nothing (a lock reads as shut).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class GuideLines;

struct PillageHooks {
    GuideLines* guideLines = nullptr;
    std::function<bool(int64_t funcType)> isUnlock = {};
    std::function<bool()> isConquerorOpen = {};
    // Marks the day's labyrinth dot seen (markPillageSeen over the game's settings and flag).
    std::function<void()> markSeen = {};
    // The own heroes the hero list checks for dots (the roster's revive mode lists only these).
    std::function<std::vector<int64_t>()> needCheckHeroList = {};
};
using PillageHooksPtr = std::shared_ptr<const PillageHooks>;

// The map and its node panels.
void registerPillagePanels(PanelFactory& panels, PillageHooksPtr hooks);
void registerPillageBuffPanels(PanelFactory& panels, PillageHooksPtr hooks);
void registerPillageEnemyInfo(PanelFactory& panels, PillageHooksPtr hooks);
void registerPillageHeroPanels(PanelFactory& panels, PillageHooksPtr hooks);
void registerPillageShopPanels(PanelFactory& panels, PillageHooksPtr hooks);

}  // namespace zq
