#include "game/labyrinth/LabyrinthFeature.h"

#include "game/core/FeatureStates.h"
#include "game/labyrinth/LabyrinthSeen.h"
#include "game/mall/RewardTracks.h"
#include "game/net/push/PushContext.h"
#include "game/rules/HeroSort.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"

namespace zq {

void registerLabyrinthFeature(FeatureRegistry& registry) {
    registerLabyrinthEntries(registry);
    auto hooks = std::make_shared<LabyrinthHooks>();
    if (const FeatureServices* services = registry.services) {
        const FeatureServices& s = *services;
        const FunctionGate& gate = *s.offers.find<FunctionGate>();
        hooks->guideLines = &s.offers.find<SceneHost>()->guideLines();
        hooks->isUnlock = [&gate](int64_t funcType) { return gate.isUnlocked(funcType); };
        hooks->isConquerorOpen = [&rules = s.rules] { return isOpenActivity_conqueror(rules); };
        hooks->markSeen = [&s] {
            markLabyrinthSeen(s.rules, s.settings, s.states.get<LabyrinthDot>().isShowLabyrinth);
        };
        // The hero list's own rule: the heroes whose dot counts.
        hooks->needCheckHeroList = [&rules = s.rules] { return heroListDotHeroes(rules); };
        // Else a labyrinth dot seen today would stay off on every later day until the app starts anew.
        registry.pushHooks.push_back([&s](PushEvents& events, PushState&, std::vector<OwnerHandle>& keep) {
            keep.push_back(
                events.newDay.subscribe([&s] { s.states.get<LabyrinthDot>().isShowLabyrinth.reset(); }));
        });
    }
    registerLabyrinthPanels(registry.panels, std::move(hooks));
}

}  // namespace zq
