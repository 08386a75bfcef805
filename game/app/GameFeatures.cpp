#include "game/app/GameFeatures.h"

#include "game/net/NetFeature.h"
#include "game/popups/PopupsFeature.h"

namespace zq {

void registerFeatures(FeatureRegistry& registry) {
    registerNetFeature(registry);
    registerPopupsFeature(registry);
}

}  // namespace zq
