// The summon's ways in: the wish list's route, the summon function and the investment goals that summon.

#include "game/core/Define.h"
#include "game/net/api/GameApis.h"
#include "game/summon/SummonFeature.h"
#include "game/ui/Router.h"

namespace zq {

void registerSummonEntries(FeatureRegistry& registry) {
    // The request runs before the panel: HeroWishAction gets 0 and an empty InfoHeroWish, and done
    // is handed on to the call, so its reply drives what follows.
    registry.routes.add(
        {.route = "summonWish",
         .request = [](GameApis& api, const Value&,
                       RpcCallback done) { api.HeroApi.HeroWishAction(std::move(done), 0, InfoHeroWish{}); },
         .panel = "summonWish"});

    const int64_t summon = num(FuncType::FuncType_Summon);
    registry.funcTypes.add({.funcType = summon, .run = [](const FuncTypeSteps& s) {
                                s.music("33007");
                                s.closeGuide();
                                s.panel("summon2", Value::record({{"mode", Value(int64_t{1})}}));
                            }});

    // These goals hold no steps of their own. Run with func set to summon leads them to the
    // function type registered just above, so a change to its steps reaches each of them.
    for (int64_t type : {323, 325, 326, 327, 328, 329, 338})
        registry.investJumps.add({.type = type, .act = InvestJumpAct::Run, .func = summon});
}

}  // namespace zq
