#include "game/battle/BattleFeature.h"
#include "game/battle/BattlePlayback.h"

namespace zq {

void registerBattleFeature(FeatureRegistry& registry) {
    registerHaloTips(registry);
    registerBattleHeroSelect(registry);
}

}  // namespace zq

namespace zq {

void registerBattlePlayback(PanelFactory& panels, BattlePlaybackPtr playback) {
    registerBattleScreen(panels, playback);
    registerBattleStatics(panels, playback);
    registerBattleReport(panels, playback);
    registerBattleTeamSet(panels, playback);
    registerBattleVideoList(panels, playback);
    registerBattleDefeat(panels, playback);
    registerBattleVictory(panels, playback);
}

}  // namespace zq
