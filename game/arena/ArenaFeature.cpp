#include "game/arena/ArenaFeature.h"

#include "game/battle/BattleFeature.h"
#include "game/core/FeatureStates.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/Router.h"

namespace zq {

void registerArenaFeature(FeatureRegistry& registry) {
    registerArenaEntries(registry);
    auto hooks = std::make_shared<ArenaHooks>();
    if (const FeatureServices* services = registry.services) {
        const FeatureServices& s = *services;
        hooks->playback = fightPlaybackOf(s);
        hooks->dots = &s.states.get<ArenaRedDots>();
        const SceneHost& scenes = *s.offers.find<SceneHost>();
        hooks->push = [&offers = s.offers]() -> PushState* {
            const NetState* net = offers.find<NetState>();
            return net ? net->push() : nullptr;
        };
        hooks->guideLines = &scenes.guideLines();
        hooks->openPnl = [&router = s.router](std::string_view name, const Value& params) {
            router.openPnl(name, params);
        };
        hooks->closeGuideTips = [&scenes] { scenes.closeGuideTips(); };
    }
    registerArenaPanels(registry.panels, std::move(hooks));
}

}  // namespace zq
