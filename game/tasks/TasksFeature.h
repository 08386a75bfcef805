#pragma once
// The registration of this folder: its panels, and the event screens with the hooks into the game they
// read.

#include <functional>
#include <memory>

#include "game/tasks/TaskJumps.h"
#include "game/ui/PanelFactory.h"

namespace zq {

struct TaskEventHooks {
    // The jumps of the go buttons (task and investment goals, coupon sources).
    std::function<TaskJumpEnv()> jumps = {};
    // The holiday screen's mark of the day: the stored day end and the cached flag (markThanksGivingSeen).
    std::function<void()> markThanksGivingSeen = {};
};

void registerTasksFeature(FeatureRegistry& registry);
// The holiday and investment screens, over the hooks the application wires once they exist.
void registerTaskEventPanels(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks);

}  // namespace zq
