// The hero trial's report from the stand-in played back as a showcase: no intro, the fight starts as soon
// as the cards have entered, and the end closes the battle screen without a result screen.

#include <gtest/gtest.h>

#include "game/app/Game.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

TEST(HeroTrialPlayback, TheTrialPlaysAsAShowcaseAndEndsWithoutAResultScreen) {
    SeededGame g{"herotrial-"};
    ASSERT_TRUE(g.start());
    zq::BattleManager& mgr = *zq::battleManagerOf(g.game().states);
    mgr.setTimeScale(25);
    // The gallery page of a 2-star tier offers the trial.
    const zq::Value entry = zq::Value::record({{"gid", zq::Value(int64_t{1010101})}});
    g.driver().open("heroInfo", zq::PanelParams(zq::Value::record({{"heroMode", zq::Value(int64_t{2})},
                                                                   {"showList", zq::Value::list({entry})},
                                                                   {"showIndex", zq::Value(int64_t{1})}})));
    g.driver().wait(0.2);
    ASSERT_TRUE(g.driver().tap("heroInfo/btnTest"));
    auto& pnl = g.game().pnlMgr;
    ASSERT_TRUE(g.pump([&] { return pnl.isShow("battle"); })) << g.harness.logTail();
    EXPECT_EQ(mgr.battleType(), zq::BattleType::BattleTypeForShow);
    g.driver().wait(0.05);
    EXPECT_FALSE(g.driver().visible("battle/heroSpine")) << "no intro";
    double waited = 0;
    while (waited < 6 && mgr.battleState() != "FIGHT") {
        g.driver().wait(0.05);
        waited += 0.05;
    }
    EXPECT_EQ(mgr.battleState(), "FIGHT");
    EXPECT_LT(waited, 2.5) << "the fight starts once the cards have entered";
    for (int i = 0; i < 2400 && !mgr.isEnd(); ++i) g.driver().wait(0.05);
    ASSERT_TRUE(mgr.isEnd());
    g.driver().wait(1.2);
    EXPECT_FALSE(pnl.isShow("battle"));
    EXPECT_FALSE(pnl.isShow("battleVictory"));
    EXPECT_FALSE(pnl.isShow("battleDefeat"));
}

}  // namespace
}  // namespace e2e
