/*
 * Builds the one hooks object that the labyrinth's panels share and registers those panels after
 * the labyrinth's entries. When the registry carries services, the hooks answer from them: locks
 * from the function gate, the rest from the rules, settings and states. Otherwise the do-nothing
 * hooks stay in place. With services, a push hook is added too, which clears the seen flag at each
 * new day.
 */
#include "game/labyrinth/LabyrinthFeature.h"

#include "game/core/FeatureStates.h"
#include "game/labyrinth/LabyrinthSeen.h"
#include "game/mall/RewardTracks.h"
#include "game/net/push/PushContext.h"
#include "game/rules/HeroSort.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"

namespace zq {

namespace {

// Its guideLines stays null, so code that reads it must allow for that.
class NoLabyrinthHooks final : public LabyrinthHooks {
public:
    bool isUnlock(int64_t) const override { return false; }
    bool isConquerorOpen() const override { return false; }
    void markSeen() const override {}
    std::vector<int64_t> needCheckHeroList() const override { return {}; }
};

// Over the Game's services, which outlive it.
class GameLabyrinthHooks final : public LabyrinthHooks {
public:
    // FunctionGate and SceneHost must both be on offer before this is built, as both lookups are
    // dereferenced at once.
    explicit GameLabyrinthHooks(const FeatureServices& s) : s_(s), gate_(*s.offers.find<FunctionGate>()) {
        guideLines = &s.offers.find<SceneHost>()->guideLines();
    }
    bool isUnlock(int64_t funcType) const override { return gate_.isUnlocked(funcType); }
    bool isConquerorOpen() const override { return isOpenActivity_conqueror(s_.rules); }
    void markSeen() const override {
        markLabyrinthSeen(s_.rules, s_.settings, s_.states.get<LabyrinthDot>().isShowLabyrinth);
    }
    // The hero list's own rule: the heroes whose dot counts.
    std::vector<int64_t> needCheckHeroList() const override { return heroListDotHeroes(s_.rules); }

private:
    const FeatureServices& s_;
    const FunctionGate& gate_;
};

}  // namespace

LabyrinthHooksPtr noLabyrinthHooks() {
    return std::make_shared<NoLabyrinthHooks>();
}

void registerLabyrinthFeature(FeatureRegistry& registry) {
    registerLabyrinthEntries(registry);
    LabyrinthHooksPtr hooks = noLabyrinthHooks();
    if (const FeatureServices* services = registry.services) {
        const FeatureServices& s = *services;
        hooks = std::make_shared<GameLabyrinthHooks>(s);
        // Else a labyrinth dot seen today would stay off on every later day until the app starts anew.
        registry.pushHooks.push_back([&s](PushEvents& events, PushState&, std::vector<OwnerHandle>& keep) {
            // The handle goes to the caller's list, which then owns the subscription.
            keep.push_back(
                events.newDay.subscribe([&s] { s.states.get<LabyrinthDot>().isShowLabyrinth.reset(); }));
        });
    }
    registerLabyrinthPanels(registry.panels, std::move(hooks));
}

}  // namespace zq
