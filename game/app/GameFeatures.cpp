#include "game/app/GameFeatures.h"

#include "game/net/NetFeature.h"

namespace zq {

void registerFeatures(FeatureRegistry& registry) {
    registerNetFeature(registry);
}

}  // namespace zq
