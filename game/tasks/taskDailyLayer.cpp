// taskDailyLayer: the daily, weekly and achievement tasks, bottom page 2. Until its screen is built it is the
// page itself: the shared top and bottom bars over an empty page, which the bottom bar opens and closes like
// the real one.

#include "game/tasks/TasksFeature.h"
#include "game/ui/BottomPage.h"

namespace zq {

namespace {

class taskDailyLayer final : public BottomPage {
public:
    using BottomPage::BottomPage;
};

}  // namespace

// Each in its panel's file.
void registerActivityGetPop(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks);
void registerExchangeGold(PanelFactory& panels);
void registerThanksgiving(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks);
void registerBusinessInvest(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks);
void registerBusinessRwdView(PanelFactory& panels);

void registerTasksFeature(FeatureRegistry& registry) {
    registry.panels.add<taskDailyLayer>("taskDailyLayer");
}

void registerTaskEventPanels(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks) {
    registerActivityGetPop(panels, hooks);
    registerExchangeGold(panels);
    registerThanksgiving(panels, hooks);
    registerBusinessInvest(panels, hooks);
    registerBusinessRwdView(panels);
}

}  // namespace zq
