// The tasks' ways in: the task page, the events hub's function type and the investment goals that end on
// the task page.

#include "game/core/Define.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/Router.h"

namespace zq {

void registerTasksEntries(FeatureRegistry& registry) {
    registry.routes.add({.route = "taskDailyLayer",
                         .panel = "taskDailyLayer",
                         .bottomPage = num(BottomTag::BOTTOM_TAG_TASK)});

    registry.funcTypes.add({.funcType = num(FuncType::FuncType_Active),
                            .run = [](const FuncTypeSteps& s) { s.panel("activityBegin", Value()); }});

    registry.investJumps.add({.type = 301, .act = InvestJumpAct::None});
    registry.investJumps.add({.type = 302, .act = InvestJumpAct::TaskPage});
    registry.investJumps.add({.type = 303, .act = InvestJumpAct::WeeklyPage});
}

}  // namespace zq
