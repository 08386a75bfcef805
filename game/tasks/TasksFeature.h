#pragma once
// The registration of this folder: the task page and the event screens over the Game's services, and the
// bars' task and holiday dots.

#include <functional>
#include <memory>

#include "game/tasks/TaskJumps.h"
#include "game/tasks/TaskRedDots.h"
#include "game/ui/PanelFactory.h"

namespace zq {

// What the task page and the event screens reach of the game, provided by the folder's registration over
// the Game's services.
class TaskEventHooks {
public:
    virtual ~TaskEventHooks() = default;
    // The jumps of the go buttons (task and investment goals, coupon sources), kept as long as these hooks,
    // so the union answers that come later find them.
    virtual const TaskJumpEnv& jumps() const = 0;
    // The holiday screen's mark of the day: the stored day end and the cached flag (markThanksGivingSeen).
    virtual void markThanksGivingSeen() const = 0;
    // The cached task dots (the task page's tabs).
    virtual const TaskRedDots* taskDots() const = 0;
    // The events hub's holiday red point.
    virtual bool isShowThanksGivingRed() const = 0;
    // The events hub's redraw of the corner menus (refrseshTopRedPoint without forcing).
    virtual void refrseshTopRedPoint() const = 0;
};

// What the go buttons of tasks and investments jump to over the Game's services (which must outlive it):
// the function gate, the bottom pages, panels and routes, the campaign's attack button, the union shop
// and the union queries.
struct FeatureServices;
std::shared_ptr<const TaskJumpEnv> taskJumpEnvOver(const FeatureServices& services);

// Without services (a registry of panels alone) it registers nothing.
void registerTasksFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerTasksEntries(FeatureRegistry& registry);
// Opens "activityTrain" while the novice period runs (day 1 to 7).
void openTaskNoviceLayer(const RuleContext& ctx, const TaskJumpEnv& env);
// The task page and the event screens, over the given hooks.
void registerTaskEventPanels(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks);

}  // namespace zq
