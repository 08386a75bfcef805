#pragma once
// The shared popups' panels, handed to the Game.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerPopupsFeature(FeatureRegistry& registry);

// The reward popups, each from its own file.
void registerCommonGet(FeatureRegistry& registry);
void registerCommonGet1(FeatureRegistry& registry);
void registerCommonRewardPop(FeatureRegistry& registry);
void registerDecomposeGet(FeatureRegistry& registry);
void registerCommonBuyNumber(FeatureRegistry& registry);
// The hero pickers.
void registerCommonMaterialPop(FeatureRegistry& registry);
void registerPropFreeSelect(FeatureRegistry& registry);
// The item detail with quantity choice.
void registerCommonProp(FeatureRegistry& registry);

}  // namespace zq
