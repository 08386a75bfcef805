#include "game/battle/BattleFeature.h"

namespace zq {

void registerBattleFeature(FeatureRegistry& registry) {
    registerHaloTips(registry);
    registerBattleTeamSet(registry);
    registerBattleMgr(registry);
    registerBattleVictory(registry);
    registerBattleDefeat(registry);
}

}  // namespace zq
