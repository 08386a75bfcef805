// The tasks feature's one registration over a wired Game: the bars' task dot follows the store's red-dot
// events into the dots the task page reads, the holiday flag the bars and the holiday screen share is
// cleared by the new-day push, and the handle it leaves takes the bars' dots back when its owner lets go.

#include <gtest/gtest.h>

#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/net/push/PushContext.h"
#include "game/tasks/HolidayRules.h"
#include "game/tasks/TasksFeature.h"
#include "unit/app/AppFixture.h"

namespace zq {
namespace {

struct TasksFeature : test::HostedGame {
    TasksFeature() : HostedGame("tasks-feature-") {}
    void SetUp() override { start(gameWiring()); }
};

TEST_F(TasksFeature, TheBarsTaskDotFollowsTheStoreIntoTheDotsThePageReads) {
    const TaskBarDots* bars = game().bars.answers().tasks.get();
    ASSERT_TRUE(bars);
    EXPECT_FALSE(bars->isShowRedPoint_task()) << "no task record yet";
    game().dataIndex.setData("ReqTaskDailyAction", json(R"({"task_daily": {"usr_level": 1, "point": 20,
        "progress": [{"category": 11, "progress": 0}, {"category": 12, "progress": 1}]}})"));
    EXPECT_TRUE(game().states.get<TaskRedDots>().isShowRedPoint_taskDaily()) << "recomputed on the event";
    EXPECT_TRUE(bars->isShowRedPoint_task()) << "the bar reads the same dots";
}

TEST_F(TasksFeature, AnotherRegistrationsPushHookClearsTheHolidayFlagAndItsHandleTakesTheBarsDotsBack) {
    PanelFactory panels;
    FeatureRegistry registry{.panels = panels, .services = game().features().services};
    registerTasksFeature(registry);
    EXPECT_TRUE(panels.find("taskDailyLayer") && panels.find("thanksgiving") &&
                panels.find("businessInvest"));
    ASSERT_EQ(registry.pushHooks.size(), 1u);
    PushEvents events;
    PushState state;
    std::vector<OwnerHandle> keep;
    registry.pushHooks.front()(events, state, keep);
    ASSERT_EQ(events.newDay.subscriberCount(), 1u);
    std::optional<bool>& seen = game().states.get<HolidayDot>().isShowThanksGiving;
    seen = false;
    events.newDay.emit();
    EXPECT_FALSE(seen.has_value()) << "a new day asks again";
    keep.clear();
    EXPECT_EQ(events.newDay.subscriberCount(), 0u) << "the subscription goes with its handle";

    registry.owned.clear();
    EXPECT_FALSE(game().bars.answers().tasks) << "nothing of the registration is left behind";

    // Without services nothing registers.
    PanelFactory bare;
    FeatureRegistry panelsOnly{.panels = bare};
    registerTasksFeature(panelsOnly);
    EXPECT_EQ(bare.size(), 0u);
    EXPECT_TRUE(panelsOnly.pushHooks.empty() && panelsOnly.owned.empty());
}

}  // namespace
}  // namespace zq
