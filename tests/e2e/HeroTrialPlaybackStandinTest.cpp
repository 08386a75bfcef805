// The hero trial's report from the stand-in played back as a showcase: no intro, the fight starts as soon
// as the cards have entered, and the end closes the battle screen without a result screen.

#include <gtest/gtest.h>

#include "game/app/Game.h"
#include "game/app/GameBattle.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleReport.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

TEST(HeroTrialPlayback, TheTrialPlaysAsAShowcaseAndEndsWithoutAResultScreen) {
    SeededGame g{"herotrial-"};
    ASSERT_TRUE(g.start());
    std::optional<zq::Value> reply;
    g.game().apis.HeroApi.ReqHeroTrial(
        [&](const zq::RpcRet& ret, const zq::Value& msg) {
            if (ret.retcode == 0) reply = msg;
        },
        101);
    ASSERT_TRUE(g.pump([&] { return reply.has_value(); })) << g.harness.logTail();
    const zq::Value raw = reply->get("report");
    auto report = zq::readBattleReport(raw, zq::LogHook{});
    ASSERT_TRUE(report);
    zq::BattleManager& mgr = *zq::battleManagerOf(g.game());
    mgr.setTimeScale(25);
    mgr.setMsg(zq::PlaybackRequest{.report = std::move(*report),
                                   .battleType = zq::BattleType::BattleTypeForShow,
                                   .resultData = {},
                                   .closeCallback = {}},
               raw);
    auto& pnl = g.game().pnlMgr;
    ASSERT_TRUE(g.pump([&] { return pnl.isShow("battle"); }));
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
