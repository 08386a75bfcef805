#pragma once
// The labyrinth map screen "pillage" with what it reaches of the game beyond the panel context: the
// tutorial, the function locks, the conqueror pass, the once-a-day dot and the hero list's dot check,
// provided by the folder's registration. Without the Game's services they do nothing (a lock reads as shut).

#include <memory>
#include <string_view>
#include <vector>

#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class GuideLines;

class LabyrinthHooks {
public:
    virtual ~LabyrinthHooks() = default;
    GuideLines* guideLines = nullptr;
    // A function type is unlocked (the hard map's lock).
    virtual bool isUnlock(int64_t funcType) const = 0;
    // The conqueror pass is on sale.
    virtual bool isConquerorOpen() const = 0;
    // Marks the day's labyrinth dot seen (markLabyrinthSeen over the game's settings and flag).
    virtual void markSeen() const = 0;
    // The own heroes the hero list checks for dots (the roster's revive mode lists only these).
    virtual std::vector<int64_t> needCheckHeroList() const = 0;
};
using LabyrinthHooksPtr = std::shared_ptr<const LabyrinthHooks>;
// Hooks that do nothing: every lock shut, the pass off, no heroes checked.
LabyrinthHooksPtr noLabyrinthHooks();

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
