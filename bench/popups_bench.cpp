// The training-slot hero picker over a whole headless Game.
//
//   MaterialPopOpen/<heroes>     opening commonMaterialPop over 20 or 2,000 own heroes and its first frame:
//                                under 20 ms at 2,000
//   MaterialPopScroll/<heroes>   one frame while its list scrolls end to end (wrapping): the same cost at
//                                2,000 heroes as at 45 (nine rows, three screenfuls: rows recycle and refill
//                                as they do at 2,000, where the four rows of 20 barely scroll and were
//                                scrolled past their end, refilling nothing)

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"

namespace {

struct MaterialPickerGame : bench::HeadlessGame {
    explicit MaterialPickerGame(int heroes) : HeadlessGame("popups") {
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
        static constexpr int64_t kTiers[] = {1010204, 1010210, 1011804, 1011404};
        for (int64_t seqno = 1; seqno <= heroes; ++seqno)
            game().data.set("my_hero", seqno,
                            zq::Value::record({{"uuid", zq::Value(seqno)},
                                               {"gid", zq::Value(kTiers[seqno % 4])},
                                               {"level", zq::Value(seqno % 120 + 1)},
                                               {"hero_power", zq::Value(seqno * 37 % 5000)}}));
    }
    void open() {
        game().pnlMgr.open("commonMaterialPop",
                           zq::PanelParams(zq::Value::record({{"param1", zq::Value(int64_t{1})}})));
    }
};

void MaterialPopOpen(benchmark::State& state) {
    MaterialPickerGame g(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g.open();
        g.frame();
        state.PauseTiming();
        g.game().pnlMgr.close("commonMaterialPop");
        for (int i = 0; i < 30; ++i) g.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(MaterialPopOpen)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

void MaterialPopScroll(benchmark::State& state) {
    MaterialPickerGame g(static_cast<int>(state.range(0)));
    g.open();
    for (int i = 0; i < 120; ++i) g.frame();
    bench::scrollEachFrame(state, bench::panelTableView(g.game().pnlMgr.get("commonMaterialPop")),
                           [&] { g.frame(); });
}
BENCHMARK(MaterialPopScroll)->Arg(20)->Arg(45)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
