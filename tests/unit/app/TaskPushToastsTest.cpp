// The daily and weekly task pushes over a whole Game: stored through the push table, then one top toast
// per pushed category that reached its target, for updates only; the stored message moves the cached task
// dot once.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "game/app/GameWiring.h"
#include "game/ui/TipsMgr.h"

namespace zq {
namespace {

struct TaskPushes : test::HostedGame {
    TaskPushes() : HostedGame("taskpush-") {}
    NetStack& net() { return game().wiring()->net(); }
    // The one on screen heads the queue.
    size_t topToasts() { return game().tipsMgr.topQueued(); }
    // Hero level-ups (category 11, target 1) and campaign fights (23, target 1) reached.
    Value push(int reason) {
        return json(R"({"reason": )" + std::to_string(reason) +
                    R"(, "task_daily": {"usr_level": 1, "point": 0,
            "progress": [{"category": 11, "progress": 1}, {"category": 23, "progress": 1}]}})");
    }
};

TEST_F(TaskPushes, AnUpdateToastsEachReachedCategoryTheLoginNone) {
    start(gameWiring());
    net().dataDeal.DoNoticeMessage(push(0), "NtfTaskDaily");
    EXPECT_EQ(topToasts(), 0u) << "reason 0 is the login's";
    EXPECT_TRUE(game().states.get<TaskRedDots>().isShowRedPoint_taskDaily())
        << "the stored progress lit the cached dot";
    EXPECT_EQ(game().data.get("taskDailyProgress", 23).getInt("progress"), 1);

    net().dataDeal.DoNoticeMessage(push(1), "NtfTaskDaily");
    EXPECT_EQ(topToasts(), 2u);
    const Value weekly = json(R"({"reason": 1, "task_weekly": {"usr_level": 1,
        "progress": [{"category": 11, "progress": 3}]}})");
    net().dataDeal.DoNoticeMessage(weekly, "NtfTaskWeekly");
    EXPECT_EQ(topToasts(), 2u) << "3 of the weekly 10 level-ups is no toast";
}

}  // namespace
}  // namespace zq
