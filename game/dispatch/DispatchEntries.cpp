// The dispatch's ways in: its routes (the missions, the aid heroes), its function type and the jumps that
// end on it.

#include "game/core/Define.h"
#include "game/dispatch/DispatchFeature.h"
#include "game/net/api/GameApis.h"
#include "game/ui/Router.h"

namespace zq {

void registerDispatchEntries(FeatureRegistry& registry) {
    // The last argument tells the uses of this call apart: 0 here and on city entry, 3 for the
    // paid refresh.
    registry.routes.add(
        {.route = "taskDispatch",
         .request = [](GameApis& api, const Value&,
                       RpcCallback done) { api.ActivityApi.TaskDispatchAction(std::move(done), 0); },
         .panel = "taskDispatch",
         .hub = "menuLayer2"});
    registry.routes.add(
        {.route = "taskDispatchAidHeroPop",
         .request = [](GameApis& api, const Value&,
                       RpcCallback done) { api.ActivityApi.TaskDispatchHeroAction(std::move(done), 0); },
         .panel = "taskDispatchAidHeroPop"});

    const int64_t dispatch = num(FuncType::FuncType_TaskDispatch);
    registry.funcTypes.add({.funcType = dispatch, .run = [](const FuncTypeSteps& s) {
                                s.music("33013");
                                s.closeGuide();
                                // The name must match the route added above; a rename has to reach
                                // the task jump and the invest jumps below as well.
                                s.route("taskDispatch", Value());
                            }});

    registry.taskJumps.add(
        {.jump = kTaskJumpCity, .code = dispatch, .whole = true, .go = [](const TaskJumpEnv& env) {
             openPnlMode2(env, "taskDispatch");
         }});
    // Both types lead to the same route under the same function type, so another type that should
    // open the board only needs adding to this list.
    for (int64_t type : {315, 316})
        registry.investJumps.add(
            {.type = type, .act = InvestJumpAct::Route, .func = dispatch, .target = "taskDispatch"});
}

}  // namespace zq
