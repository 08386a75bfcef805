/*
 * Adds the networkTips panel to the registry's panels under that name.
 */
#include "game/net/NetFeature.h"

#include "game/net/NetworkTips.h"

namespace zq {

void registerNetFeature(FeatureRegistry& registry) {
    registry.panels.add<networkTips>("networkTips");
}

}  // namespace zq
