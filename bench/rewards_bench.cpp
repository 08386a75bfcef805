// The gift display order and the obtained-items popup over a whole headless Game.
//
//   SortShowList/10000         display order of 10,000 mixed gifts (heroes, items, equipment, currencies):
//                              must stay under 5 ms
//   CommonGetOpen/<gifts>      opening commonGet with 10 or 1,000 gifts and its first frame: under 30 ms
//                              at 1,000
//   CommonGetScroll/<gifts>    one frame while the grid scrolls end to end (wrapping): the same cost at
//                              1,000 gifts as at 30 (six rows, three screenfuls: rows recycle and refill as
//                              they do at 1,000, where the two rows of 10 fit the view and never refill)

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <memory>
#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "game/rules/GiftOps.h"

namespace {

struct RewardsGame : bench::HeadlessGame {
    RewardsGame() : HeadlessGame("rewards") {
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
    }
};

zq::GiftList mixedGifts(int n) {
    static constexpr int64_t kItems[] = {1001, 1002, 1003, 1004, 1008, 1009};
    static constexpr int64_t kHeroes[] = {1010101, 1010202, 1010402, 1011002};
    zq::GiftList out;
    for (int i = 0; i < n; ++i) {
        switch (i % 5) {
            case 0:
                out.push_back({.category = 1, .id = kItems[i % 6], .count = i, .extra = {}});
                break;
            case 1:
                out.push_back({.category = 5, .id = kHeroes[i % 4], .count = i % 100, .extra = {}});
                break;
            case 2:
                out.push_back({.category = 8, .id = 2021101, .count = 1, .extra = {}});
                break;
            case 3:
                out.push_back({.category = 2, .id = 0, .count = i, .extra = {}});
                break;
            default:
                out.push_back({.category = 10, .id = 0, .count = i, .extra = {}});
                break;
        }
    }
    return out;
}

void SortShowList(benchmark::State& state) {
    RewardsGame g;
    const zq::GiftList gifts = mixedGifts(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(zq::sortShowList(g.game().rules, gifts));
}
BENCHMARK(SortShowList)->Arg(10000)->Unit(benchmark::kMillisecond);

zq::Value itemGifts(int n) {
    zq::GiftList list;
    for (int i = 0; i < n; ++i) list.push_back({.category = 1, .id = 1001, .count = i + 1, .extra = {}});
    return zq::giftsToValue(list);
}

void CommonGetOpen(benchmark::State& state) {
    RewardsGame g;
    const zq::Value gifts = itemGifts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g.game().pnlMgr.open("commonGet", zq::PanelParams(zq::Value::record({{"showList", gifts}})));
        g.frame();
        state.PauseTiming();
        g.game().pnlMgr.close("commonGet");
        for (int i = 0; i < 30; ++i) g.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(CommonGetOpen)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void CommonGetScroll(benchmark::State& state) {
    RewardsGame g;
    g.game().pnlMgr.open(
        "commonGet",
        zq::PanelParams(zq::Value::record({{"showList", itemGifts(static_cast<int>(state.range(0)))}})));
    for (int i = 0; i < 120; ++i) g.frame();
    bench::scrollEachFrame(state, bench::panelTableView(g.game().pnlMgr.get("commonGet")),
                           [&] { g.frame(); });
}
BENCHMARK(CommonGetScroll)->Arg(10)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
