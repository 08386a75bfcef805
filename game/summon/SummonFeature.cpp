/*
 * Connects the summon panels to the running game. The panels share one immutable hooks object and
 * reach the router, the shop and the seen flag through it alone. Registration adds the entries,
 * picks real or idle hooks by whether the registry has services, registers the panels, and last
 * subscribes to the store event that resets the seen flag.
 */
#include "game/summon/SummonFeature.h"

#include "game/core/Define.h"
#include "game/core/FeatureStates.h"
#include "game/data/RuleContext.h"
#include "game/data/dataMgr.h"
#include "game/rules/ShopOffer.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/Router.h"

namespace zq {
namespace {

// Lets a panel call its hooks without asking whether services exist. The tutorial pointer keeps
// its null default here, so that one still needs a test before use.
class NoSummonHooks final : public SummonHooks {
public:
    void openPnl(std::string_view, const Value&) const override {}
    void goToDiamondShop() const override {}
    void openDiamondShop() const override {}
    void setIsAlreadyShow(int64_t) const override {}
};

// Over the Game's services (which outlive it): the router, the shop's offer and the summon's seen flag.
class GameSummonHooks final : public SummonHooks {
public:
    explicit GameSummonHooks(const FeatureServices& s) : s_(s) { tutorial = &s.tutorial; }
    void openPnl(std::string_view route, const Value& params) const override {
        s_.router.openPnl(route, params);
    }
    void goToDiamondShop() const override {
        // find gives null when no ShopOffer is there, and the call then does nothing.
        if (const ShopOffer* shop = s_.offers.find<ShopOffer>()) shop->goToDiamondShop();
    }
    void openDiamondShop() const override {
        if (const ShopOffer* shop = s_.offers.find<ShopOffer>()) shop->openDiamondShop();
    }
    void setIsAlreadyShow(int64_t value) const override { s_.states.get<SummonSeen>().isAlreadyShow = value; }

private:
    const FeatureServices& s_;
};

}  // namespace

void registerSummonFeature(FeatureRegistry& registry) {
    registerSummonEntries(registry);
    std::shared_ptr<const SummonHooks> hooks;
    if (registry.services)
        hooks = std::make_shared<GameSummonHooks>(*registry.services);
    else
        hooks = std::make_shared<NoSummonHooks>();
    registerSummonPanels(registry.panels, std::move(hooks));
    // The panels are already registered at this point; the subscription below dereferences
    // services and so needs them.
    if (!registry.services) return;
    // Something new to summon with lets the summon red dot show again.
    FeatureStates& states = registry.services->states;
    // What subscribe returns is kept in registry.owned. The callback captures states by reference,
    // so the states have to outlive it.
    registry.owned.push_back(registry.services->rules.store.events().summonMeansGained.subscribe(
        [&states] { states.get<SummonSeen>().isAlreadyShow = kSummonUnseen; }));
}

}  // namespace zq
