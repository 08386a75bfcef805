#pragma once
// The network layer's screens (the waiting panel): they stand on the panel contract, so they live above the
// network layer, which reaches them only through NetUi.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerNetFeature(FeatureRegistry& registry);

}  // namespace zq
