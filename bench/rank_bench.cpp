// The leaderboard screens over long lists and many openings.
//
//   RankBoardScroll/<rows>    one frame while a board's ranking scrolls end to end, 50 or 10,000 rows
//                             (counter cells: the rows built, only those on screen)
//   RankCampPopReopen         the milestone popup opened and closed again (counters nodes_first and
//                             nodes_last: the popup's node count after its first and its last opening)
// The long board's frames stay within the short one's cost; reopening keeps the node count. Times are per
// iteration.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "game/net/api/RecordingSink.h"

namespace {

struct RankGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;

    explicit RankGame(const std::string& name) : HeadlessGame(name) {
        host->start();
        skipLoginScreen();
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
    }
};

size_t countNodes(const eng::Node& n) {
    size_t total = 1;
    for (const auto& c : n.getChildren()) total += countNodes(*c);
    return total;
}

void RankBoardScroll(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    RankGame g("rank" + std::to_string(rows));
    zq::Value list = zq::Value::newTable();
    for (int i = 1; i <= rows; ++i)
        list.push(zq::Value::record(
            {{"idx", zq::Value(int64_t{i})},
             {"score", zq::Value(int64_t{1000000} - i)},
             {"user", zq::Value::record({{"user_id", zq::Value(int64_t{20500000} + i)},
                                         {"name", zq::Value("Player " + std::to_string(i))},
                                         {"usr_lvl", zq::Value(int64_t{10} + i % 50)}})}}));
    g.game().pnlMgr.open("rankCamp",
                         zq::Value::record({{"msg", zq::Value::record({{"category", zq::Value(int64_t{1})},
                                                                       {"list", list},
                                                                       {"my_rank", zq::Value(int64_t{-1})}})}}));
    for (int i = 0; i < 60; ++i) g.frame();
    bench::scrollEachFrame(state, bench::panelTableView(g.game().pnlMgr.get("rankCamp")), [&g] { g.frame(); });
}
BENCHMARK(RankBoardScroll)->Arg(50)->Arg(10000)->Unit(benchmark::kMicrosecond);

void RankCampPopReopen(benchmark::State& state) {
    RankGame g("rankpop");
    zq::Value reached = zq::Value::newTable();
    reached.push(zq::Value::record({{"idx", zq::Value(int64_t{5950})},
                                    {"user", zq::Value::record({{"user_id", zq::Value(int64_t{20500001})},
                                                                {"name", zq::Value("Ace")}})}}));
    const zq::Value params = zq::Value::record({{"category", zq::Value(int64_t{1})}, {"list", reached}});
    size_t first = 0, last = 0;
    for (auto _ : state) {
        g.game().pnlMgr.open("rankCampPop", params);
        g.frame();
        if (zq::Panel* p = g.game().pnlMgr.get("rankCampPop")) (first ? last : first) = countNodes(p->node());
        g.game().pnlMgr.close("rankCampPop");
        for (int i = 0; i < 20; ++i) g.frame();
    }
    state.counters["nodes_first"] = static_cast<double>(first);
    state.counters["nodes_last"] = static_cast<double>(last ? last : first);
}
BENCHMARK(RankCampPopReopen)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
