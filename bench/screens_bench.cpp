// Toasts and the top bar over a whole headless Game.
//
//   TopToastHeld/<held>        one more top toast while a battle plays, with <held> (1 or 10,000) already
//                              waiting: the cost must not grow with the queue
//   FrameWithHeldToasts/<held> one frame of the city with <held> (0 or 10,000) top toasts waiting: the
//                              same cost either way
//   RefreshTopOver20Pages/<changed>  refreshTop over 20 full-screen pages that carry the top bar; with
//                              <changed> 1 the gold moves between calls (a rise pulses the visible bar, a
//                              fall settles every bar); must stay under 0.1 ms

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <memory>
#include <string>

#include "bench/support/HeadlessGame.h"

namespace {

constexpr int kPages = 20;

std::string pageName(int i) {
    return "barPage" + std::to_string(i);
}

// A started Game in the city, with kPages full-screen pages laid out as the campaign page (its top bar).
struct ScreensGame : bench::HeadlessGame {
    ScreensGame()
        : HeadlessGame("screens", [](zq::Game& g) {
              for (int i = 0; i < kPages; ++i) {
                  g.popInfo.set(pageName(i), zq::PanelRow{.path = "game.ui.bench." + pageName(i),
                                                          .csbName = "street2",
                                                          .top = "nodeTop",
                                                          .adaptType = 1});
                  g.panels.add<zq::Panel>(pageName(i));
              }
          }) {
        game().data.set("user", "diamond", zq::Value(1500));
        setGold(25800);
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
    }
    void setGold(int64_t gold) {
        game().data.set("items", 1001,
                        zq::Value::record({{"gid", zq::Value(1001)}, {"cur", zq::Value(gold)}}));
    }
    void holdTopToasts(int count) {
        game().battle.setInBattle(true);
        for (int i = 0; i < count; ++i) game().tipsMgr.open("held " + std::to_string(i), zq::TipsTypeTop);
    }
};

void TopToastHeld(benchmark::State& state) {
    ScreensGame g;
    g.holdTopToasts(static_cast<int>(state.range(0)));
    for (auto _ : state) g.game().tipsMgr.open("one more", zq::TipsTypeTop);
    state.counters["queued_at_end"] = static_cast<double>(g.game().tipsMgr.topQueued());
    if (g.game().tipsMgr.topTips() != nullptr) state.SkipWithError("a top toast showed during the battle");
}
// A fixed count keeps the growing queue small beside the 10,000 held before.
BENCHMARK(TopToastHeld)->Arg(1)->Arg(10000)->Iterations(100000)->Unit(benchmark::kMicrosecond);

void FrameWithHeldToasts(benchmark::State& state) {
    ScreensGame g;
    g.holdTopToasts(static_cast<int>(state.range(0)));
    if (state.range(0) == 0) g.game().battle.setInBattle(true);
    for (auto _ : state) g.frame();
    state.counters["queued"] = static_cast<double>(g.game().tipsMgr.topQueued());
}
BENCHMARK(FrameWithHeldToasts)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void RefreshTopOver20Pages(benchmark::State& state) {
    ScreensGame g;
    for (int i = 0; i < kPages; ++i) g.game().pnlMgr.open(pageName(i));
    g.frame();
    const bool changed = state.range(0) != 0;
    int64_t gold = 25800;
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            gold = gold == 25800 ? 30800 : 25800;
            g.setGold(gold);
            state.ResumeTiming();
        }
        g.game().pnlMgr.refreshTop();
    }
    state.counters["bars"] = static_cast<double>(g.game().bars.topCopies());
}
BENCHMARK(RefreshTopOver20Pages)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
