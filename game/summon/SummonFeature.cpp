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

std::shared_ptr<const SummonHooks> summonHooksOver(const FeatureServices& s) {
    auto hooks = std::make_shared<SummonHooks>();
    hooks->tutorial = &s.tutorial;
    hooks->openPnl = [&router = s.router](std::string_view route, const Value& params) {
        router.openPnl(route, params);
    };
    hooks->openDiamondShop = [&offers = s.offers] {
        if (const ShopOffer* shop = offers.find<ShopOffer>()) shop->openDiamondShop();
    };
    hooks->goToDiamondShop = [&offers = s.offers] {
        if (const ShopOffer* shop = offers.find<ShopOffer>()) shop->goToDiamondShop();
    };
    hooks->setIsAlreadyShow = [&states = s.states](int64_t value) {
        states.get<SummonSeen>().isAlreadyShow = value;
    };
    return hooks;
}

}  // namespace

void registerSummonFeature(FeatureRegistry& registry) {
    registerSummonEntries(registry);
    registerSummonPanels(registry.panels, registry.services ? summonHooksOver(*registry.services)
                                                            : std::make_shared<SummonHooks>());
    if (!registry.services) return;
    // Something new to summon with lets the summon red dot show again.
    FeatureStates& states = registry.services->states;
    registry.owned.push_back(registry.services->rules.store.events().summonMeansGained.subscribe(
        [&states] { states.get<SummonSeen>().isAlreadyShow = kSummonUnseen; }));
}

}  // namespace zq
