/*
 * Registers the networkTips panel under its name with the given registry.
 */
#include "game/ui/NetFeature.h"

#include "game/ui/NetworkTips.h"

namespace zq {

void registerNetFeature(FeatureRegistry& registry) {
    registry.panels.add<networkTips>("networkTips");
}

}  // namespace zq
