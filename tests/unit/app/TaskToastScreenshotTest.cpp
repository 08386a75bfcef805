// The top toast of a task that reached its target, drawn over the city page.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/ui/Text.h"
#include "game/tasks/TaskRules.h"
#include "game/ui/TipsMgr.h"

namespace zq {
namespace {

// Draws the toast of a finished task over the city page and checks its wording and that the
// picture is not blank. The test writes the progress to the store, hands the same progress to the
// task rules as a pushed list, and the rules pass the finished text to a callback that opens the
// toast.
struct TaskToastShot : test::RenderedGame {
    TaskToastShot() : RenderedGame("tasktoast-") {}
};

TEST_F(TaskToastShot, ACompletedTaskToastsOverTheCity) {
    ScreenDriver& s = screens->driver();
    game().sceneMgr.switchTo("city");
    s.wait(0.5);
    game().pnlMgr.showLayerByBottomTag(1);
    s.wait(0.5);
    game().data.set("taskDaily", "usr_level", Value(1));
    // Writes just the progress field of category 23; the pushed list below repeats the same value.
    game().data.setOneValue("taskDailyProgress", {KeyRef(23), KeyRef("progress")}, Value(1));
    const Value pushed = Value::list({Value::record({{"category", Value(23)}, {"progress", Value(1)}})});
    // The function only produces the text. The callback decides where it appears, here as a toast
    // of the top type, which is what topTips returns afterwards.
    showTaskDailyOrWeeklyUpdateTips(game().rules, TaskType::TaskTypeDaily, pushed,
                                    [this](const std::string& t) { game().tipsMgr.open(t, TipsTypeTop); });
    s.wait(0.3);
    eng::Node* toast = game().tipsMgr.topTips();
    ASSERT_NE(toast, nullptr);
    auto* label = dynamic_cast<eng::Text*>(toast->findChildByName("lab_tips"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Task done: Fight a campaign battle 1 time(s)");
    eng::PixelImagePtr image = shoot("taskToastOverCity.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u) << "not blank";
}

}  // namespace
}  // namespace zq
