// Every route of the router against the stand-in server, logged in as the seeded player in the city: each
// opens its panel or names the panel that is not built yet, and none is left waiting.

#include <gtest/gtest.h>

#include "game/data/DataViews.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/unit/app/CentreToast.h"

namespace e2e {
namespace {

TEST(RoutesOnTheStandin, EveryRouteOpensOrNamesItsPanel) {
    SeededGame seeded("e2e-routes");
    ASSERT_TRUE(seeded.start());
    zq::Game& game = seeded.game();
    zq::test::TestHost& host = seeded.host;
    zq::GameScreens& screens = *seeded.screens;
    auto pump = [&](const std::function<bool()>& done) { return seeded.pump(done); };
    game.sceneMgr.switchTo("city");
    screens.driver().wait(0.2);
    ASSERT_TRUE(seeded.settle()) << "the city's start-up requests are answered";
    ASSERT_EQ(screens.driver().shown(), (std::vector<std::string>{"city_main", "street2"}));

    std::vector<std::string> routes;
    for (const zq::RouteRow& row : game.router.routes()) routes.push_back(row.route);
    for (std::string_view route : routes) {
        const size_t before = screens.requests().size();
        const size_t lines = host.console.size();
        // The friend's team of a known player: the player's own.
        game.router.openPnl(route, route == "blockFriendTeam"
                                       ? zq::Value::record({{"user_id", zq::Value(zq::getUserId(game.data))}})
                                       : zq::Value());
        ASSERT_TRUE(pump([&] { return !game.pnlMgr.isShow("networkTips"); })) << route << " hangs";
        screens.driver().wait(0.1);
        bool named = false;
        for (size_t i = lines; i < host.console.size(); ++i)
            named = named || host.console[i].find("openPnl " + std::string(route)) != std::string::npos;
        const bool page =
            route == "taskDailyLayer" || route == "street2" || route == "package" || route == "heroList";
        if (page) {
            EXPECT_TRUE(game.pnlMgr.isShow(route)) << route;
        } else if (route != "towerVideo") {
            // The two replay routes open one list; the tower's ranking opens the board screen, the
            // first-clear route its board and the friend's team the player card.
            const std::string panel = route == "towerVideoList" || route == "blockVideoList"
                                          ? std::string("battleVideoList")
                                      : route == "towerRank"           ? std::string("rankCamp")
                                      : route == "towerFirstBloodRank" ? std::string("towerRank01")
                                      : route == "blockFriendTeam"     ? std::string("friendInfo2")
                                                                       : std::string(route);
            const bool opened = game.pnlMgr.isShow(panel);
            // The stand-in's arena season closes in the last two hours of each week (real time here),
            // when the route answers with its toast instead.
            const bool closedSeason =
                route == "arena" && zq::test::centreToast(game) == game.text.lan("竞技场还在准备中");
            // The fight record without a fight id asks for it, and the stand-in refuses an id outside
            // the brackets, so nothing opens.
            const bool refusedFight = route == "matchRecord" && screens.requests().size() > before;
            EXPECT_TRUE(named || opened || closedSeason || refusedFight)
                << route << ": neither opened nor named its panel";
            if (opened) {
                game.pnlMgr.close(panel);
                screens.driver().wait(0.3);
            }
        }
        EXPECT_TRUE(game.netUi.toasts().empty() ||
                    game.netUi.toasts().back().find("error") == std::string::npos)
            << route;
        if (route == "tower") {
            EXPECT_EQ(screens.requests().size() - before, 1u) << "below the top floor: one query";
        }
    }
}

// The table's own rows: each route ends on the panel its row names, or names it as not built yet.
TEST(RoutesOnTheStandin, EveryRowOfTheTableEndsOnThePanelItNames) {
    SeededGame seeded("e2e-route-rows");
    ASSERT_TRUE(seeded.start());
    zq::Game& game = seeded.game();
    zq::test::TestHost& host = seeded.host;
    zq::GameScreens& screens = *seeded.screens;
    game.sceneMgr.switchTo("city");
    screens.driver().wait(0.2);
    ASSERT_TRUE(seeded.settle()) << "the city's start-up requests are answered";

    for (const zq::RouteRow& row : game.router.routes()) {
        if (row.panel.empty()) continue;
        const size_t before = screens.requests().size();
        const size_t lines = host.console.size();
        game.router.openPnl(row.route,
                            row.route == "blockFriendTeam"
                                ? zq::Value::record({{"user_id", zq::Value(zq::getUserId(game.data))}})
                                : zq::Value());
        ASSERT_TRUE(seeded.pump([&] { return !game.pnlMgr.isShow("networkTips"); })) << row.route << " hangs";
        screens.driver().wait(0.1);
        bool named = false;
        for (size_t i = lines; i < host.console.size(); ++i)
            named = named || host.console[i].find("openPnl " + row.route) != std::string::npos;
        const bool opened = game.pnlMgr.isShow(row.panel);
        // The arena's closed season answers with its toast; a fight record without a fight id is refused.
        const bool closedSeason =
            row.route == "arena" && zq::test::centreToast(game) == game.text.lan("竞技场还在准备中");
        const bool refusedFight = row.route == "matchRecord" && screens.requests().size() > before;
        EXPECT_TRUE(named || opened || closedSeason || refusedFight)
            << row.route << " did not end on " << row.panel;
        if (opened && row.bottomPage == 0) {
            game.pnlMgr.close(row.panel);
            screens.driver().wait(0.3);
        }
    }
}

}  // namespace
}  // namespace e2e
