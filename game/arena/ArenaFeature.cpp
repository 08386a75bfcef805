/*
 * Registers the ways in first, then builds one hooks object that the arena's panels share. The
 * hooks hold plain pointers into the services, which must therefore outlive the panels.
 */
#include "game/arena/ArenaFeature.h"

#include "game/battle/BattleFeature.h"
#include "game/core/FeatureStates.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/Router.h"

namespace zq {

PushState* ArenaHooks::push() const {
    // Looked up on each call rather than kept, so a network that appears after registration is
    // still found.
    const NetState* net = offers ? offers->find<NetState>() : nullptr;
    return net ? net->push() : nullptr;
}

void ArenaHooks::openPnl(std::string_view name, const Value& params) const {
    if (router) router->openPnl(name, params);
}

void ArenaHooks::closeGuideTips() const {
    if (scenes) scenes->closeGuideTips();
}

void registerArenaFeature(FeatureRegistry& registry) {
    registerArenaEntries(registry);
    auto hooks = std::make_shared<ArenaHooks>();
    if (const FeatureServices* services = registry.services) {
        const FeatureServices& s = *services;
        hooks->playback = fightPlaybackOf(s);
        hooks->dots = &s.states.get<ArenaRedDots>();
        // A SceneHost must already be offered here, since the result is dereferenced at once.
        const SceneHost& scenes = *s.offers.find<SceneHost>();
        hooks->offers = &s.offers;
        hooks->guideLines = &scenes.guideLines();
        hooks->router = &s.router;
        hooks->scenes = &scenes;
    }
    registerArenaPanels(registry.panels, std::move(hooks));
}

}  // namespace zq
