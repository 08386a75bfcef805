#pragma once
// The registration of this folder: its panels.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerEquipFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerEquipEntries(FeatureRegistry& registry);

// The panels of this folder, each registered from its own file by registerEquipFeature.
void registerEquipmentPanel(FeatureRegistry& registry);
void registerEquipmentPopPanel(FeatureRegistry& registry);
void registerEquipStrengthen2Panel(FeatureRegistry& registry);
void registerEquipLegendPanels(FeatureRegistry& registry);
void registerUseTool2Panel(FeatureRegistry& registry);

}  // namespace zq
