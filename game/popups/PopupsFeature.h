#pragma once
// The shared popups' panels, handed to the Game, with the help popup over the Game's help pages; with the
// Game's services also what the standard cells and the not-enough tips read of the shared rules.

#include "game/ui/PanelFactory.h"

namespace zq {

class HelpPages;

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
// The help popup over the game's help pages; without them it reads its own from the files.
void registerCommonHelp(FeatureRegistry& registry, const HelpPages* pages);
// The item detail with quantity choice.
void registerCommonProp(FeatureRegistry& registry);

}  // namespace zq
