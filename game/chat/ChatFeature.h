#pragma once
// The registration of this folder: its panels.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerChatFeature(FeatureRegistry& registry);

}  // namespace zq
