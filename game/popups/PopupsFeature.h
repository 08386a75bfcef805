#pragma once
// The shared popups' panels, handed to the Game.

#include "game/ui/PanelFactory.h"

namespace zq {

void registerPopupsFeature(FeatureRegistry& registry);

}  // namespace zq
