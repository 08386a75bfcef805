// Tasks against the stand-in as the seeded player: a campaign fight counts toward the day's campaign task,
// whose push reaches the store, moves the cached task dot once and shows its top toast; and the server's
// day end starts a new period that the client stores.

#include <gtest/gtest.h>

#include "game/data/RedDotEvents.h"
#include "game/ui/TipsMgr.h"
#include "tests/e2e/support/SeededGame.h"

namespace {

constexpr int64_t kCampaignFights = 23;

int64_t clientProgress(zq::Game& g) {
    return g.data.get("taskDailyProgress", kCampaignFights).getInt("progress", -999);
}

int64_t serverProgress(const nlohmann::json& world) {
    for (const auto& e : world["players"]["10010001"]["task_daily"]["progress"])
        if (e.value("category", 0) == kCampaignFights) return e.value("progress", -999);
    return -999;
}

TEST(TaskStandin, ACampaignFightCountsAndTheDayEndStartsANewPeriod) {
    e2e::SeededGame g("task-standin");
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.settle());
    zq::Game& game = g.game();
    ASSERT_EQ(clientProgress(game), 0) << "the login carried the day's campaign task";
    ASSERT_FALSE(game.states.get<zq::TaskRedDots>().isShowRedPoint_taskDaily());
    int recomputed = 0;
    game.dataIndex.redDots().addAction(zq::eventId_redPoint_taskDaily, [&] { ++recomputed; });

    std::optional<bool> fought;
    game.apis.BlockApi.BlockAction(
        [&](const zq::RpcRet& ret, const zq::Value&) { fought = ret.retcode == zq::WCODE::OK; }, 1, 0,
        zq::TeamHeros{{.position = 1, .seqno = 1}, {.position = 2, .seqno = 2}, {.position = 4, .seqno = 3}});
    ASSERT_TRUE(g.pump([&] { return fought.has_value(); })) << g.harness.logTail();
    ASSERT_TRUE(*fought);
    EXPECT_EQ(clientProgress(game), 1);
    EXPECT_EQ(recomputed, 1) << "the push's one stored message";
    EXPECT_TRUE(game.states.get<zq::TaskRedDots>().isShowRedPoint_taskDaily())
        << "one fight reaches the target of 1";
    EXPECT_TRUE(game.tipsMgr.topTips() || game.tipsMgr.topQueued() > 0) << "the task's top toast";
    EXPECT_EQ(serverProgress(g.harness.server().world()), 1);

    const int64_t end = game.data.get("taskDaily", "next_refresh").asInt();
    ASSERT_GT(end, 0);
    g.harness.server().moveClock(end - g.harness.server().now() + 1);
    ASSERT_TRUE(g.pump([&] { return game.data.get("taskDaily", "next_refresh").asInt() > end; }))
        << "the new period's push\n"
        << g.harness.logTail();
    EXPECT_EQ(game.data.get("taskDaily", "next_refresh").asInt(), end + 86400);
    EXPECT_EQ(clientProgress(game), 0);
    EXPECT_EQ(serverProgress(g.harness.server().world()), 0);
}

}  // namespace
