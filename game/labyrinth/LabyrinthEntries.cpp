// The labyrinth's ways in: its route, its function type and the investment goals that end on it.

#include "game/core/Define.h"
#include "game/labyrinth/LabyrinthFeature.h"
#include "game/ui/Router.h"

namespace zq {

namespace {

// The labyrinth's entry among the investment goals, which has no named constant.
constexpr int64_t kFuncLabyrinthEntry = 114014;

}  // namespace

void registerLabyrinthEntries(FeatureRegistry& registry) {
    registry.routes.add({.route = "pillage", .panel = "pillage", .hub = "menuLayer2"});

    registry.funcTypes.add({.funcType = num(FuncType::FuncType_Maze), .run = [](const FuncTypeSteps& s) {
                                s.music("33015");
                                s.closeGuide();
                                s.panel("pillage", Value());
                            }});

    for (int64_t type : {317, 318})
        registry.investJumps.add(
            {.type = type, .act = InvestJumpAct::Route, .func = kFuncLabyrinthEntry, .target = "pillage"});
}

}  // namespace zq
