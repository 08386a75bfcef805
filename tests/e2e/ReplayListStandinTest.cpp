// The replay lists against the stand-in: the seed world's kept clear of the seeded player's current node
// (and of the first tower floor) lists its player and heads; its replay button fetches the report, which
// plays as the node's or floor's replay type and ends on a result screen whose close hands back to nobody;
// nothing of the world changes.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/core/Define.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

struct ReplayList : ::testing::Test {
    SeededGame g{"replays-"};

    bool shown(const char* name) { return g.game().pnlMgr.isShow(name); }

    // Opens the route, checks the seeded clear, plays it to its result screen and closes that.
    void replay(const char* route, zq::Value params, zq::BattleType type) {
        const nlohmann::json before = g.harness.server().world();
        g.game().router.openPnl(route, std::move(params));
        ASSERT_TRUE(g.pump([&] { return shown("battleVideoList"); })) << g.harness.logTail();
        g.driver().wait(0.3);
        EXPECT_TRUE(g.driver().visible("battleVideoList/layerBg/pnlMain/pnlVideo01"));
        EXPECT_FALSE(g.driver().visible("battleVideoList/layerBg/pnlMain/pnlVideo02"));
        EXPECT_EQ(g.driver().text("battleVideoList/layerBg/pnlMain/pnlVideo01/lblPlayerName"), "Wanderer");
        eng::Node* head = g.driver().find("battleVideoList/layerBg/pnlMain/pnlVideo01/teamH1");
        eng::Node* cell = head ? head->findChildByName("pnl01_headBag01") : nullptr;
        EXPECT_TRUE(cell && cell->isVisible()) << "the clearing line-up's first head";

        ASSERT_TRUE(g.driver().tap("battleVideoList/layerBg/pnlMain/pnlVideo01/btnVideo"));
        ASSERT_TRUE(g.pump([&] { return shown("battle"); })) << g.harness.logTail();
        zq::BattleManager& mgr = *zq::battleManagerOf(g.game().states);
        EXPECT_EQ(mgr.battleType(), type);
        mgr.setTimeScale(25);
        for (int i = 0; i < 4000 && !mgr.isEnd(); ++i) g.driver().wait(0.05);
        ASSERT_TRUE(mgr.isEnd());
        g.driver().wait(1.3);
        const bool won = shown("battleVictory");
        ASSERT_TRUE(won || shown("battleDefeat"));
        if (won) {
            EXPECT_TRUE(mgr.resultData().getTable("rewards").isTable()) << "the report's booty";
        }
        // The victory screen closes once its content is in view, by a tap on the shade beside it.
        if (won) {
            g.driver().wait(2.2);
            g.driver().tapAt({20, 20});
        } else {
            ASSERT_TRUE(g.driver().tap("battleDefeat/btnConfirm"));
        }
        g.driver().wait(0.5);
        EXPECT_TRUE(shown("battleVideoList")) << "the list is still open under the result";
        EXPECT_EQ(g.harness.server().world()["replays"], before["replays"]) << "replays change nothing";
        const nlohmann::json after = g.harness.server().world();
        for (const char* field : {"block", "tower", "my_hero"})
            EXPECT_EQ(after["players"]["10010001"].value(field, nlohmann::json()),
                      before["players"]["10010001"].value(field, nlohmann::json()))
                << field;
        g.game().pnlMgr.close("battleVideoList");
        g.driver().wait(0.3);
    }
};

TEST_F(ReplayList, TheSeededClearsOfTheNodeAndTheFirstFloorPlayBack) {
    ASSERT_TRUE(g.start());
    g.game().sceneMgr.switchTo("city");
    ASSERT_TRUE(g.pump([&] { return shown("city_main"); }));
    g.settle();
    replay("blockVideoList", zq::Value::record({{"blockNodeId", zq::Value(int64_t{1010981})}}),
           zq::BattleType::BattleTypeBlockVideo);
    replay("towerVideoList", zq::Value::newTable(), zq::BattleType::BattleTypeTowerVideo);
}

}  // namespace
}  // namespace e2e
