#include "game/arena/ArenaFeature.h"

#include "game/battle/BattleFeature.h"
#include "game/core/FeatureStates.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/Router.h"

namespace zq {

void registerArenaFeature(FeatureRegistry& registry) {
    registerArenaEntries(registry);
    auto hooks = std::make_shared<ArenaHooks>();
    if (const FeatureServices* services = registry.services) {
        const FeatureServices& s = *services;
        hooks->playback = fightPlaybackOf(s);
        hooks->dots = &s.states.get<ArenaRedDots>();
        hooks->push = s.push;
        hooks->guideLines = &s.guideLines;
        hooks->openPnl = [&router = s.router](std::string_view name, const Value& params) {
            router.openPnl(name, params);
        };
        hooks->closeGuideTips = s.closeGuideTips;
    }
    registerArenaPanels(registry.panels, std::move(hooks));
}

}  // namespace zq
