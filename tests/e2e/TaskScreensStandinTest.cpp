// The task page, the 7-day page and the novice page against the stand-in as the seeded player, through
// the screens: a task's points, the chest they open, an achievement step, 7-day day 1 and a novice step,
// each claimed; the store, the screen and the world file agree after each.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

// The same number serves twice: as the category of the task seeded into the world, and as the key
// under which the client's store holds its progress.
constexpr int64_t kHeroLevelUps = 11;

// Goes from the table to the cell at idx, then to root inside it, then to name under root. A miss
// on the way gives nullptr, which tapIfFound turns into a failed assertion instead of a crash.
eng::Node* rowChild(zq::ScreenDriver& d, std::string_view list, size_t idx, std::string_view root,
                    std::string_view name) {
    auto* table = dynamic_cast<zq::TableViewWithBar*>(d.find(list));
    eng::TableViewCell* c = table ? table->tableView()->cellAtIndex(idx) : nullptr;
    eng::Node* r = c ? c->findChildByName(root) : nullptr;
    return r ? r->findChildByName(name) : nullptr;
}

// True means only that a tap was sent at the node's centre, not that the screen acted on it, so
// the callers go on to pump for the change in the store.
bool tapIfFound(zq::ScreenDriver& d, eng::Node* n) {
    if (!n) return false;
    d.tapAt(zq::ScreenDriver::centreOf(*n));
    return true;
}

// Returns the field from the first entry with this thread. A missing line and a missing key both
// give -999, which cannot be mistaken for the step 2 the test expects.
int64_t lineField(const nlohmann::json& book, int64_t thread, const char* key) {
    for (const auto& e : book.value("progress", nlohmann::json::array()))
        if (e.value("thread", 0) == thread) return e.value(key, -999);
    return -999;
}

// The claims share one running game, and their order matters: the task's 20 points have to arrive
// before the chest is tapped. After each tap the test pumps until the store changes, and only then
// compares the world.
TEST(TaskScreensStandin, ATaskAChestAnAchievementStepDayOneAndANoviceStepAreClaimed) {
    e2e::SeededGame g("task-screens-standin");
    int64_t born = 0;
    ASSERT_TRUE(g.start([&](nlohmann::json& w) {
        nlohmann::json& me = w["players"][std::to_string(kMe)];
        born = g.harness.server().now() - 100;
        me["born_time"] = born;
        me["bit_flag_evt_7days_login"] = 0;
        // The hero level-up task reached once.
        me["task_daily"] = {
            {"next_refresh", born + 86400},
            {"usr_level", 1},
            {"point", 0},
            {"taken", 0},
            {"progress", nlohmann::json::array({{{"category", kHeroLevelUps}, {"progress", 1}}})}};
        me["task_achieve"] = {
            {"progress", nlohmann::json::array({{{"thread", 1}, {"cur_step", 1}, {"progress", 25}}})}};
        me["task_novice"] = {
            {"progress", nlohmann::json::array({{{"thread", 3}, {"cur_step", 1}, {"progress", 1}}})}};
    }));
    ASSERT_TRUE(g.settle());
    zq::Game& game = g.game();
    zq::ScreenDriver& d = g.driver();
    auto world = [&] { return g.harness.server().world()["players"][std::to_string(kMe)]; };

    game.pnlMgr.showLayerByBottomTag(
        2, zq::PanelParams(zq::Value::record({{"tabCurTag", zq::Value(int64_t{1})}})));
    d.wait(0.5);
    ASSERT_TRUE(isShown(d, "taskDailyLayer"));
    ASSERT_TRUE(tapIfFound(d, rowChild(d, "taskDailyLayer/myTableView1", 0, "pnl01_c", "btnGet_c")));
    ASSERT_TRUE(g.pump([&] { return game.data.get("taskDaily", "point").asInt() == 20; }))
        << g.harness.logTail();
    // A claimed task is marked by a negative progress, so the seeded 1 has to drop below zero
    // here.
    EXPECT_LT(game.data.get("taskDailyProgress", kHeroLevelUps).getInt("progress"), 0);
    EXPECT_EQ(world()["task_daily"].value("point", 0), 20);
    d.wait(1.5);
    EXPECT_EQ(d.text("taskDailyLayer/lblAllScore"), "20/100");

    // This pointer is used again after the claim to read the chest's animation, so the task layer
    // must stay open until then.
    eng::Node* chest = d.find("taskDailyLayer/nodeGift1");
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(tapIfFound(d, chest->findChildByName("btnGift_g")));
    ASSERT_TRUE(g.pump([&] { return game.data.get("taskDaily", "taken").asInt() == 1; }))
        << g.harness.logTail();
    EXPECT_EQ(world()["task_daily"].value("taken", 0), 1);
    EXPECT_TRUE(isShown(d, "commonGet"));
    game.pnlMgr.close("commonGet", true);
    d.wait(1.5);
    auto* spine = dynamic_cast<eng::SkeletonNode*>(chest->findChildByName("nodeSpine"));
    ASSERT_NE(spine, nullptr);
    EXPECT_EQ(*spine->getCurrentAnimation(0), "51") << "drawn as claimed after the opening";
    EXPECT_EQ(d.stacks().guard, 0);

    ASSERT_TRUE(d.tap("taskDailyLayer/ckTab3"));
    d.wait(0.4);
    ASSERT_TRUE(tapIfFound(d, rowChild(d, "taskDailyLayer/myTableView2", 0, "pnl01_c", "btnAction_c")));
    ASSERT_TRUE(g.pump([&] {
        return game.data.get("taskAchieveProgress", int64_t{1}).getInt("cur_step") == 2;
    })) << g.harness.logTail();
    EXPECT_EQ(lineField(world()["task_achieve"], 1, "cur_step"), 2);
    game.pnlMgr.close("commonGet", true);
    game.pnlMgr.showLayerByBottomTag(1);
    d.wait(0.5);

    d.open("activitySeven");
    d.wait(0.5);
    eng::Node* day1 = d.find("activitySeven/day1");
    ASSERT_NE(day1, nullptr);
    // The flag starts at 0 and claiming day 1 sets its lowest bit, giving 1 in both the store and
    // the world.
    ASSERT_TRUE(tapIfFound(d, day1->findChildByName("nodeReceiveBtn")));
    ASSERT_TRUE(g.pump([&] { return game.data.get("user", "bit_flag_evt_7days_login").asInt(0) == 1; }))
        << g.harness.logTail();
    EXPECT_EQ(world().value("bit_flag_evt_7days_login", 0), 1);
    d.wait(0.2);
    EXPECT_FALSE(day1->findChildByName("red01")->isVisible()) << "claimed";
    game.pnlMgr.close("commonGet", true);
    game.pnlMgr.close("activitySeven", true);
    d.wait(0.4);

    d.open("activityTrain");
    d.wait(0.5);
    ASSERT_TRUE(isShown(d, "activityTrain"));
    eng::Node* get = nullptr;
    // The claimable line's row is not assumed: the first of six rows with a visible button is
    // taken. If none has one, get stays null and the tap below fails the test.
    for (size_t i = 0; i < 6 && !get; ++i) {
        eng::Node* b = rowChild(d, "activityTrain/myTableView1", i, "pnl01_e1", "btnGet_e1");
        if (b && b->isVisible()) get = b;
    }
    ASSERT_TRUE(tapIfFound(d, get)) << "line 3 reached its target";
    ASSERT_TRUE(g.pump([&] {
        return game.data.get("taskNoviceProgress", int64_t{3}).getInt("cur_step") == 2;
    })) << g.harness.logTail();
    EXPECT_EQ(lineField(world()["task_novice"], 3, "cur_step"), 2);
}

}  // namespace
}  // namespace e2e
