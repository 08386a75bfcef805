#include "game/popups/PopupsFeature.h"

#include "game/popups/CommonInfoTips.h"

namespace zq {

void registerPopupsFeature(FeatureRegistry& registry) {
    registry.panels.add<commonInfoTips>("commonInfoTips");
    registry.panels.add<commonInfoTips2>("commonInfoTips2");
    registerCommonGet(registry);
    registerCommonGet1(registry);
    registerCommonRewardPop(registry);
    registerDecomposeGet(registry);
    registerCommonBuyNumber(registry);
    registerCommonMaterialPop(registry);
    registerPropFreeSelect(registry);
    registerCommonProp(registry);
    registerCommonHelp(registry, nullptr);
}

}  // namespace zq
