// The city's ways in: the camps' routes, the first hub menu's route and the function types of the camps and
// the three hub menus.

#include "game/city/CityFeature.h"
#include "game/core/Define.h"
#include "game/net/api/GameApis.h"
#include "game/ui/Router.h"

namespace zq {

// Fills two tables of the registry, the routes and the function types, which meet by name. The
// four faction functions and the first menu run a route added here, while the second and third
// menus open their panel directly and add no route. Only the camp route carries a request, which
// ignores the caller's params.
void registerCityEntries(FeatureRegistry& registry) {
    // The camp opens on the dispatch heroes, whose loans it shows.
    registry.routes.add(
        {.route = "campBuild",
         .request = [](GameApis& api, const Value&,
                       RpcCallback done) { api.ActivityApi.TaskDispatchHeroAction(std::move(done), 0); },
         .panel = "campBuild",
         .args = routeCallerParams});
    registry.routes.add({.route = "campBuildPop01", .panel = "campBuildPop01", .args = routeCallerParams});
    registry.routes.add({.route = "menuLayer1", .panel = "menuLayer1"});

    // One body serves the four factions. The lambda copies force because it runs after the loop
    // variable is gone; a reference would dangle.
    for (auto [func, force] : {std::pair{FuncType::FuncType_KingdomPlusQLH, ForceType::ForceTypeQLH},
                               std::pair{FuncType::FuncType_KingdomPlusHSD, ForceType::ForceTypeHSD},
                               std::pair{FuncType::FuncType_KingdomPlusXDH, ForceType::ForceTypeXDH},
                               std::pair{FuncType::FuncType_KingdomPlusJT, ForceType::ForceTypeJT}})
        registry.funcTypes.add(
            {.funcType = num(func), .run = [force](const FuncTypeSteps& s) {
                 s.music("33013");
                 s.closeGuide();
                 s.route("campBuild",
                         Value::record({{"ForceType", Value(static_cast<int64_t>(num(force)))}}));
             }});
    registry.funcTypes.add({.funcType = num(FuncType::FuncType_Menu1),
                            .run = [](const FuncTypeSteps& s) { s.route("menuLayer1", Value()); }});
    // Copying menu copies only a pointer, which stays valid because it points at a string literal.
    // A name built at run time would have to be captured as a std::string.
    for (auto [func, menu] : {std::pair{FuncType::FuncType_Menu2, "menuLayer2"},
                              std::pair{FuncType::FuncType_Menu3, "menuLayer3"}})
        registry.funcTypes.add({.funcType = num(func), .run = [menu](const FuncTypeSteps& s) {
                                    s.closeGuide();
                                    s.panel(menu, Value());
                                }});
}

}  // namespace zq
