// Every registered panel opened and closed on the stand-in's seeded player, logged in over loopback the
// way the client program does: no error report, no missing child, nothing left behind.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/arena/ArenaScreens.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "tests/e2e/support/SeededGame.h"
#include "unit/app/FontMeasuredUi.h"

namespace e2e {
namespace {

using zq::kArenaOffer;

// `fontWidths`: text measured with the renderer's font, as the client's screenshots and window draw it.
void openAndCloseEveryPanelOnTheSeededPlayer(bool fontWidths) {
    SeededGame seeded(
        fontWidths ? "e2e-every-panel-font" : "e2e-every-panel",
        [wire = zq::gameWiring()](zq::Game& g) {
            wire(g);
            zq::registerFixturePanels(g.popInfo, g.panels);
        },
        0.1);
    if (fontWidths) seeded.host.ui = zq::test::fontMeasuredUi(seeded.host.files);
    ASSERT_TRUE(seeded.start());
    zq::Game& game = seeded.game();
    zq::GameScreens& screens = *seeded.screens;
    ASSERT_GT(zq::getUserId(game.data), 0) << "the seeded player is stored";
    ASSERT_FALSE(game.data.get("my_hero").table()->empty()) << "with the seeded heroes";
    screens.driver().wait(0.2);
    ASSERT_FALSE(game.pnlMgr.isShow("networkTips")) << "no request is in flight";

    zq::test::openAndCloseEveryPanel(game, seeded.host, screens.driver(),
                                     fontWidths ? "seeded player, the font's widths" : "seeded player",
                                     [&] { seeded.settle(); }, /*measureFill=*/true, [&](const std::string& name) {
                                         // The opponents' list: its route asks for the offer first.
                                         if (name != "arenaSelect") return;
                                         bool offered = false;
                                         game.apis.ArenaApi.ArenaUserAction(
                                             [&](const zq::RpcRet& ret, const zq::Value& reply) {
                                                 const zq::Value* target = reply.find("target");
                                                 if (ret.retcode == zq::WCODE::OK && target)
                                                     game.data.get("arena").set("target", *target);
                                                 offered = true;
                                             },
                                             kArenaOffer);
                                         ASSERT_TRUE(seeded.pump([&] { return offered; }));
                                         ASSERT_GT(game.data.get("arena").getTable("target").len(), 0)
                                             << "the arena offers opponents";
                                     });
    // The city overlay's open is an entry into the city: it sends the hub's start-up requests.
    const std::vector<std::string> cityStartup = {
        "ReqGetChat", "ReqGetSnsGroups", "ReqGetFriends", "ReqBlackListAction", "ReqTaskDispatchAction",
        "ReqArenaUserAction", "ReqChannelSubscribe",
        // The investment screen asks for its goals at every opening, the labyrinth map for its run, the
        // mailbox for its first page while the folder counters say there is mail, the shop for the goods
        // of a shop nothing has fetched yet.
        "ReqEvtInvest", "ReqLabyrinthAction", "ReqGetRpt", "ReqStoreAction",
        // A player's card, opened with the friend it shows, asks for that player's profile: the union,
        // power and campaign team it draws.
        "ReqGetUserProfile"};
    for (const std::string& request : screens.requests())
        EXPECT_NE(std::find(cityStartup.begin(), cityStartup.end(), request), cityStartup.end())
            << "opening a panel with default parameters sends nothing yet: " << request;
}

TEST(EveryPanel, OpensAndClosesCleanlyOnTheSeededPlayer) {
    openAndCloseEveryPanelOnTheSeededPlayer(false);
}

TEST(EveryPanel, OpensAndClosesCleanlyOnTheSeededPlayerMeasuredWithTheFont) {
    openAndCloseEveryPanelOnTheSeededPlayer(true);
}

}  // namespace
}  // namespace e2e
