#include "game/battle/BattleFeature.h"

namespace zq {

void registerBattleFeature(FeatureRegistry& registry) {
    registerHaloTips(registry);
}

}  // namespace zq
