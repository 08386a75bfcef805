// The union boss's kill log over long logs, and the bag's fragment test over a large bag.
//
//   UnionKillLogScroll/<records>   one frame while the kill log scrolls, 20 or 5,000 records (counter
//                                  cells: the rows built, only those on screen)
//   ComposeHeroInBag/<items>       one isComposeHeroInBag() over a bag of 10,000 items, none composable
//                                  (the whole bag is walked); well under 1 ms
// The long log's frames stay within the short one's cost. Times are per iteration.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "engine/ui/ScrollView2D.h"
#include "game/net/api/RecordingSink.h"
#include "game/union/UnionRules.h"

namespace {

struct UnionGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;

    explicit UnionGame(const std::string& name) : HeadlessGame(name) {
        host->start();
        skipLoginScreen();
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
    }
};

constexpr int kSpan = 1900;

void UnionKillLogScroll(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    UnionGame g("unionlog" + std::to_string(records));
    zq::Value log = zq::Value::newTable();
    for (int i = 1; i <= records; ++i)
        log.push(zq::Value::record(
            {{"idx", zq::Value(int64_t{i})},
             {"user", zq::Value::record({{"user_id", zq::Value(int64_t{20000000} + i)},
                                         {"name", zq::Value("Player " + std::to_string(i))},
                                         {"usr_lvl", zq::Value(int64_t{10} + i % 50)}})},
             {"score", zq::Value(int64_t{1000} * i)}}));
    g.game().pnlMgr.open("unionBossLog", zq::Value::record({{"data", log}, {"slot", zq::Value(int64_t{1})}}));
    for (int i = 0; i < 120; ++i) g.frame();
    zq::Panel* shown = g.game().pnlMgr.get("unionBossLog");
    bench::scrollPanelEachFrame(state, shown, kSpan, 7, [&] { g.frame(); });
}
BENCHMARK(UnionKillLogScroll)->Arg(20)->Arg(5000)->Unit(benchmark::kMicrosecond);

void ComposeHeroInBag(benchmark::State& state) {
    UnionGame g("unionbag");
    for (int64_t i = 1; i <= state.range(0); ++i)
        g.game().data.set("items", zq::KeyRef(i),
                          zq::Value::record({{"gid", zq::Value(i)}, {"cur", zq::Value(int64_t{1})}}));
    for (auto _ : state) benchmark::DoNotOptimize(zq::isComposeHeroInBag(g.game().rules));
}
BENCHMARK(ComposeHeroInBag)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
