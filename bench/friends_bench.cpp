// Loan management and the mercenary grid over long lists, and the two loan dots over many receipts.
//
//   MercenaryManageScroll/<applications>  one frame while the applications list scrolls, 20 or 2,000
//                                         applications (one hero each: one row each)
//   MercenaryGridScroll/<heroes>          one frame while the friend list's hero grid scrolls, 20, 50 or 500
//                                         heroes (five a row); 50 (ten rows, three screenfuls) is the short
//                                         case to hold 500 against: the four rows of 20 barely scroll, so
//                                         they refill few rows a frame
//   MercenaryDots/<receipts>              events 1007 and 1008 recomputed once over 5,000 receipts of each
//                                         kind, as at the end of one stored message, the loans newest first
//                                         (each one would enter the first three); under 1 ms: 0.5 to 0.85 ms
//                                         (RelWithDebInfo, a busy 15-core machine), the walk over the
//                                         records themselves
// The long lists' frames stay within the short ones' cost. Times are per iteration.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "game/data/RedDotEvents.h"
#include "game/friends/Mercenary.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/ScreenDriver.h"

namespace {

struct FriendsGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;

    explicit FriendsGame(const std::string& name) : HeadlessGame(name) {
        host->start();
        skipLoginScreen();
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
    }
    // Own heroes 1..n, each with one pending application.
    void applications(int n) {
        for (int64_t h = 1; h <= n; ++h) {
            game().data.set(
                "my_hero", zq::KeyRef(h),
                zq::Value::record({{"gid", zq::Value(int64_t{1010200})}, {"level", zq::Value(int64_t{5})}}));
            game().data.set("mercenary_apply_me", zq::KeyRef(h),
                            zq::Value::record({{"seqno", zq::Value(h)},
                                               {"status", zq::Value(int64_t{0})},
                                               {"op_time", zq::Value(1000 + h)},
                                               {"hero", zq::Value::record({{"uuid", zq::Value(h)}})},
                                               {"leaser", zq::Value::record({{"user_id", zq::Value(h + 500)},
                                                                             {"name", zq::Value("P")}})}}));
        }
    }
};

void MercenaryManageScroll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FriendsGame g("mercmanage" + std::to_string(n));
    g.applications(n);
    g.game().pnlMgr.open("mercenaryManage");
    for (int i = 0; i < 120; ++i) g.frame();
    bench::scrollPanelEachFrame(state, g.game().pnlMgr.get("mercenaryManage"), bench::kTableScrollSpan, 7,
                                [&] { g.frame(); });
}
BENCHMARK(MercenaryManageScroll)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void MercenaryGridScroll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FriendsGame g("mercgrid" + std::to_string(n));
    g.game().data.set("block", "clr_node", zq::Value(int64_t{9999999}));
    g.game().pnlMgr.open("friendList");
    for (int i = 0; i < 60; ++i) g.frame();
    zq::Panel* shown = g.game().pnlMgr.get("friendList");
    zq::Value ids = zq::Value::newTable(), tops = zq::Value::newTable();
    for (int i = 0; i < n; ++i) {
        ids.push(int64_t{1010200});
        tops.push(int64_t{1010202});
    }
    const zq::Value reply = zq::Value::record({{"hero_gid", ids}, {"top_hero_gid", tops}});
    if (eng::Node* tab = shown ? shown->node().findChildByName("tab2") : nullptr) {
        const eng::Vec2 at = zq::ScreenDriver::centreOf(*tab);
        g.director.getEventDispatcher().injectTouchBegan(0, at);
        g.director.getEventDispatcher().injectTouchEnded(0, at);
        g.frame();
    }
    if (!g.recorder.sent.empty()) g.recorder.sent.back().callback(zq::RpcRet{}, reply);
    for (int i = 0; i < 30; ++i) g.frame();
    eng::ScrollView2D* grid = nullptr;
    if (shown)
        if (eng::Node* holder = shown->node().findChildByName("pnlGrid"))
            if (eng::Node* list = holder->findChildByName("myTableView"))
                for (const auto& c : list->getChildren())
                    if (auto* v = dynamic_cast<eng::ScrollView2D*>(c.get())) grid = v;
    bench::scrollEachFrame(state, grid, [&] { g.frame(); });
}
BENCHMARK(MercenaryGridScroll)->Arg(20)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void MercenaryDots(benchmark::State& state) {
    FriendsGame g("mercdots");
    const int64_t n = state.range(0);
    g.applications(static_cast<int>(n));
    for (int64_t i = 1; i <= n; ++i)
        g.game().data.set(
            "mercenary_lend_me", zq::KeyRef(zq::MercenaryHeroMinSeqno + i),
            zq::Value::record({{"seqno", zq::Value(zq::MercenaryHeroMinSeqno + i)},
                               {"status", zq::Value(int64_t{1})},
                               {"op_time", zq::Value(2000 + n - i)},
                               {"hero", zq::Value::record({{"uuid", zq::Value(i)},
                                                           {"hero_gid", zq::Value(int64_t{1010200})}})},
                               {"lender", zq::Value::record({{"user_id", zq::Value(i + 9)}})}}));
    zq::RedDotEvents& events = g.game().dataIndex.redDots();
    for (auto _ : state) {
        events.clearEvent();
        events.pushEvent(zq::eventId_redPoint_mercenary_apply_me);
        events.pushEvent(zq::eventId_redPoint_mercenary_lend_me);
        events.execEvent({});
        benchmark::DoNotOptimize(g.game().states.get<zq::MercenaryDots>().lend_me);
    }
}
BENCHMARK(MercenaryDots)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
