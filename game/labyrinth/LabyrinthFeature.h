#pragma once
// The labyrinth map screen "pillage" with what it reaches of the game beyond the panel context: the
// tutorial, the function locks, the conqueror pass, the once-a-day dot and the hero list's dot check, filled
// by the folder's registration. A hook left empty does nothing (a lock reads as shut).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class GuideLines;

struct LabyrinthHooks {
    GuideLines* guideLines = nullptr;
    std::function<bool(int64_t funcType)> isUnlock = {};
    std::function<bool()> isConquerorOpen = {};
    // Marks the day's labyrinth dot seen (markLabyrinthSeen over the game's settings and flag).
    std::function<void()> markSeen = {};
    // The own heroes the hero list checks for dots (the roster's revive mode lists only these).
    std::function<std::vector<int64_t>()> needCheckHeroList = {};
};
using LabyrinthHooksPtr = std::shared_ptr<const LabyrinthHooks>;

// Without the registry's services the panels register over hooks that do nothing.
void registerLabyrinthFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerLabyrinthEntries(FeatureRegistry& registry);

// The map and its node panels.
void registerLabyrinthPanels(PanelFactory& panels, LabyrinthHooksPtr hooks);
void registerLabyrinthBuffPanels(PanelFactory& panels, LabyrinthHooksPtr hooks);
void registerLabyrinthEnemyInfo(PanelFactory& panels, LabyrinthHooksPtr hooks);
void registerLabyrinthHeroPanels(PanelFactory& panels, LabyrinthHooksPtr hooks);
void registerLabyrinthShopPanels(PanelFactory& panels, LabyrinthHooksPtr hooks);

}  // namespace zq
