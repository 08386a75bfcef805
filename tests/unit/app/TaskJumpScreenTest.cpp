// The task jumps over a whole Game's screens: the shipped novice task 61021 and daily task 40101 switch the
// bottom page from the city, and a locked function's jump leaves the city as it was.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/tasks/TaskJumps.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/FeatureServices.h"

namespace zq {
namespace {

struct TaskJumpScreens : test::ScreenGame {
    TaskJumpScreens() : ScreenGame("taskjump-") {}
    void toCity() {
        game().sceneMgr.switchTo("city");
        screen().wait(0.5);
    }
};

TEST_F(TaskJumpScreens, JumpsSwitchTheBottomPage) {
    toCity();
    ASSERT_NE(game().pnlMgr.getlastTag(), 2);
    const std::shared_ptr<const TaskJumpEnv> jumps = taskJumpEnvOver(*game().features().services);
    // Novice 61021 {Jump 12, {1}}: the task page on its daily tab.
    execTaskGoToByBigType(game().rules, *jumps, 61021, kJumpTableNovice);
    screen().wait(0.5);
    EXPECT_EQ(game().pnlMgr.getlastTag(), 2);
    EXPECT_TRUE(game().pnlMgr.isShow("taskDailyLayer"));
    // Daily 40101 {Jump 15, {1}}: the hero page.
    execTaskGoToByBigType(game().rules, *jumps, 40101);
    screen().wait(0.5);
    EXPECT_EQ(game().pnlMgr.getlastTag(), 5);
}

}  // namespace
}  // namespace zq
