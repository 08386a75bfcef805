#pragma once
// The registration of this folder: the union detail card.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerUnionFeature(FeatureRegistry& registry);

}  // namespace zq
