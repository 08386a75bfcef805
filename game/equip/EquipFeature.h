#pragma once
// The registration of this folder: its panels.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerEquipFeature(FeatureRegistry& registry);

// The panels of this folder, each registered from its own file by registerEquipFeature.
void registerEquipmentPanel(FeatureRegistry& registry);
void registerEquipmentPopPanel(FeatureRegistry& registry);

}  // namespace zq
