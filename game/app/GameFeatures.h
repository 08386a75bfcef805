#pragma once
// Every feature folder's one registration function, called once per Game: one line per folder, never
// one per panel.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerFeatures(FeatureRegistry& registry);

}  // namespace zq
