// Dispatch missions against the stand-in with two friends logged in: B lends a 3-star hero from the
// lending pages; A opens the board by its route, fills a personal mission by the automatic pick and sends
// it, moves the clock past its end, claims it and sees the reward popup with the items in the world; A
// sends a team mission with B's hero; B's take-back is refused within the hour.

#include <gtest/gtest.h>

#include <ctime>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "tests/e2e/support/SecondClient.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tests/unit/app/CentreToast.h"
#include "tools/standin/PlayerGifts.h"

namespace e2e {
namespace {

using nlohmann::json;

json waiting(int64_t seqno, int64_t taskId, json camps, int64_t expired) {
    return {{"seqno", seqno},
            {"task_id", taskId},
            {"status", 0},
            {"expired", expired},
            {"hero", std::move(camps)},
            {"bonus", {{"cat", 1}, {"gid", 1003}, {"num", 40}}}};
}

// A: heroes of camp 1 at 3 stars (codes 102, 104, 110), a personal mission of one hero and a team offer
// of two camp-1 heroes. B: a second 3-star camp-1 hero (code 103) to lend. Both friends.
void seedFriends(json& w) {
    const int64_t now = std::time(nullptr);
    w["accounts"][1]["user_id"] = kCorin;
    json& a = w["players"][std::to_string(kMe)];
    a["friends"] = json::array({{{"user_id", kCorin}, {"online_time", 0}}});
    a["task_dispatch"] = {
        {"info", {{"op_time", now + 20 * 3600}, {"level", 1}, {"point_1", 0}, {"point_2", 0}}},
        {"user", json::array({waiting(1, 630201, {1}, 0)})},
        {"team", json::array({waiting(2, 630211, {1, 1}, now + 20 * 3600)})},
        {"next_seqno", 3}};
    json& b = w["players"][std::to_string(kCorin)];
    b["friends"] = json::array({{{"user_id", kMe}, {"online_time", 0}}});
    b["my_hero"].push_back({{"uuid", 2}, {"seqno", 2}, {"gid", 1010302}, {"level", 30}, {"point", 0}});
}

bool shownIn(zq::Game& game, std::string_view name) {
    return game.pnlMgr.isShow(name);
}

eng::Node* rowOf(zq::ScreenDriver& d, std::string_view list, size_t idx, std::string_view root) {
    auto* view = dynamic_cast<zq::TableViewWithBar*>(d.find(list));
    eng::TableViewCell* cell = view ? view->tableView()->cellAtIndex(idx) : nullptr;
    return cell ? cell->findChildByName(root) : nullptr;
}

void tapNode(zq::ScreenDriver& d, eng::Node* node, double wait = 0.6) {
    ASSERT_NE(node, nullptr);
    d.tapAt(zq::ScreenDriver::centreOf(*node));
    d.wait(wait);
}

TEST(DispatchOnTheStandin, TwoFriendsLendSendClaimAndHoldTheLend) {
    SeededGame a("e2e-dispatch-a");
    ASSERT_TRUE(a.start(seedFriends));
    SecondClient b("e2e-dispatch-b");
    b.tutorialOn = false;
    ASSERT_TRUE(b.start(a.harness));
    ASSERT_TRUE(a.settle());

    // B lends hero 2.
    b.game().router.openPnl("taskDispatchAidHeroPop", zq::Value());
    ASSERT_TRUE(b.pump([&] { return shownIn(b.game(), "taskDispatchAidHeroPop"); })) << a.harness.logTail();
    b.driver().wait(0.5);
    tapNode(
        b.driver(),
        rowOf(b.driver(), "taskDispatchAidHeroPop/myTableView", 0, "pnl01_a")->findChildByName("btnAdd_a"));
    ASSERT_TRUE(shownIn(b.game(), "taskDispatchAidHeroSelect"));
    const auto cells = [&] {
        std::vector<eng::Node*> out;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                if (c->getName() == "item1" && c->isVisible())
                    out.push_back(c->findChildByName("pnlHeadBag02"));
                walk(*c);
            }
        };
        if (eng::Node* list = b.driver().find("taskDispatchAidHeroSelect/pnlList")) walk(*list);
        return out;
    }();
    ASSERT_EQ(cells.size(), 1u) << "B's one hero of 3 stars";
    tapNode(b.driver(), cells[0]);
    ASSERT_TRUE(b.driver().tap("taskDispatchAidHeroSelect/btnConfirm"));
    ASSERT_TRUE(b.pump([&] { return !shownIn(b.game(), "taskDispatchAidHeroSelect"); }))
        << a.harness.logTail();
    EXPECT_EQ(a.harness.server().world()["players"][std::to_string(kCorin)]["dispatch_offer"],
              json::array({2}));
    ASSERT_TRUE(a.pump([&] { return a.game().data.get("dispatchHeroList", kCorin).isTable(); }))
        << "A hears of the lend";

    // A: the board by its route, the personal mission by the automatic pick.
    a.game().data.set("userPlus", 9768, zq::Value::record({{"val", zq::Value(int64_t{1})}}));
    a.game().router.openPnl("taskDispatch", zq::Value());
    ASSERT_TRUE(a.pump([&] { return shownIn(a.game(), "taskDispatch"); })) << a.harness.logTail();
    zq::ScreenDriver& d = a.driver();
    d.wait(0.5);
    // The first row's send, the automatic pick and the send of the assignment.
    auto sendFirstByAutoPick = [&] {
        eng::Node* first = rowOf(d, "taskDispatch/myTableView", 0, "pnl01_c");
        ASSERT_NE(first, nullptr);
        tapNode(d, first->findChildByName("btnSend_c"));
        ASSERT_TRUE(shownIn(a.game(), "taskDispatchTaskPop"));
        ASSERT_TRUE(d.tap("taskDispatchTaskPop/imgAuto"));
        d.wait(0.6);
        ASSERT_TRUE(d.tap("taskDispatchTaskPop/imgConfirmRight"));
        ASSERT_TRUE(a.pump([&] { return !shownIn(a.game(), "taskDispatchTaskPop"); }))
            << zq::test::centreToast(a.game()) << a.harness.logTail();
    };
    ASSERT_NO_FATAL_FAILURE(sendFirstByAutoPick());
    eng::Node* row = nullptr;
    json mine = a.harness.server().world()["players"][std::to_string(kMe)];
    EXPECT_EQ(mine["task_dispatch"]["user"][0].value("status", 0), 1);
    const int64_t before = standin::itemCount(mine, 1003);

    // Past its end on both clocks, the claim and its reward popup.
    a.harness.server().moveClock(3601);
    a.host.clock->advance(3601);
    d.wait(1.5);
    row = rowOf(d, "taskDispatch/myTableView", 0, "pnl01_c");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->findChildByName("btnClaim_c")->isVisible()) << "done";
    tapNode(d, row->findChildByName("btnClaim_c"), 0.1);
    ASSERT_TRUE(a.pump([&] { return shownIn(a.game(), "commonGet"); })) << a.harness.logTail();
    mine = a.harness.server().world()["players"][std::to_string(kMe)];
    EXPECT_EQ(standin::itemCount(mine, 1003), before + 40) << "the reward is in the world";
    EXPECT_TRUE(mine["task_dispatch"]["user"].empty()) << "the claimed mission left";
    a.game().pnlMgr.close("commonGet", true, true);
    d.wait(0.5);

    // A team mission with B's hero.
    ASSERT_TRUE(d.tap("taskDispatch/nodeTop/tabMenu/ckTab2"));
    d.wait(0.6);
    ASSERT_NO_FATAL_FAILURE(sendFirstByAutoPick());
    mine = a.harness.server().world()["players"][std::to_string(kMe)];
    const json team = mine["task_dispatch"]["team"][0];
    EXPECT_EQ(team.value("status", 0), 1);
    EXPECT_EQ(team.value("aid_user_id", int64_t{0}), kCorin);
    EXPECT_EQ(team["hero"][1], 2) << "B's hero second";

    // B's take-back within the hour: the client holds it.
    b.game().pnlMgr.close("taskDispatchAidHeroPop", true, true);
    b.driver().wait(0.5);
    b.game().router.openPnl("taskDispatchAidHeroPop", zq::Value());
    ASSERT_TRUE(b.pump([&] { return shownIn(b.game(), "taskDispatchAidHeroPop"); }));
    b.driver().wait(0.5);
    eng::Node* lent = rowOf(b.driver(), "taskDispatchAidHeroPop/myTableView", 0, "pnl01_a");
    ASSERT_NE(lent, nullptr);
    EXPECT_NE(dynamic_cast<eng::Text*>(lent->findChildByName("lblStatus_a"))->getString(),
              b.game().text.lan("正在大本营休息"))
        << "B sees its hero on A's mission";
    const size_t asked = a.harness.server().requests("ReqTaskDispatchHeroAction").size();
    tapNode(b.driver(), lent->findChildByName("btnBack_a"), 0.1);
    EXPECT_EQ(zq::test::centreToast(b.game()),
              b.game().text.lan("该头目还有{1}分钟才能离开", {zq::Value(int64_t{60})}));
    EXPECT_EQ(a.harness.server().requests("ReqTaskDispatchHeroAction").size(), asked) << "nothing sent";
}

}  // namespace
}  // namespace e2e
