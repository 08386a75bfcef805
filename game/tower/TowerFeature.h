#pragma once
// The tower's panels, "tower" and its first-clear board "towerRank01", with what they reach of the game
// beyond the panel context: the tutorial, the fetch-then-open router and the end of the tutorial tip. A
// null one does nothing.

#include <memory>
#include <string_view>

#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class GuideLines;
class PanelRouter;
class SceneHost;

struct TowerHooks {
    GuideLines* guideLines = nullptr;
    PanelRouter* router = nullptr;
    // The scene table's tutorial overlay (HostOffers.h SceneHost), whose tip the tower ends.
    const SceneHost* scenes = nullptr;
};
using TowerHooksPtr = std::shared_ptr<const TowerHooks>;

// The folder's registration: its panels over the registry's services (without them, hooks that do nothing).
void registerTowerFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerTowerEntries(FeatureRegistry& registry);
void registerTowerPanels(PanelFactory& panels, TowerHooksPtr hooks);
void registerTower(PanelFactory& panels, TowerHooksPtr hooks);
void registerTowerRank01(PanelFactory& panels, TowerHooksPtr hooks);

}  // namespace zq
