// The panel manager over a whole headless Game, on the fixture panels.
//
//   PanelOpenCloseCycles       10,000 cycles of a cached popup (with its open animation), a free panel
//                              (built and released each time) and a full-screen page; prints the resident
//                              memory and the live node count before and after, which must match
//   PanelReopen/<built>        one open and close of a cached panel while <built> panels are built (1 or
//                              160): the cost must not grow with the number of built panels

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/HeadlessGame.h"

namespace {

// A started Game with the fixture panels and `extraPanels` more built from one small layout.
struct BenchGame : bench::HeadlessGame {
    explicit BenchGame(int extraPanels)
        : HeadlessGame("panels", [extraPanels](zq::Game& g) {
              for (int i = 0; i < extraPanels; ++i) {
                  const std::string name = "bulk" + std::to_string(i);
                  g.popInfo.set(name, zq::PanelRow{.path = "game.ui.bench." + name, .csbName = "fixtureBox"});
                  g.panels.add<zq::Panel>(name);
              }
          }) {
        frame();
        frame();
    }
    // The scene's nodes and those of every built panel (cached ones are off the scene).
    size_t liveNodes() {
        size_t n = bench::nodesUnder(*game().sceneMgr.get());
        for (const std::string& name : game().pnlMgr.builtNames()) {
            zq::Panel* p = game().pnlMgr.isExist(name);
            if (p && !p->isShown()) n += bench::nodesUnder(p->node());
        }
        return n;
    }
};

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

void cycle(BenchGame& g) {
    zq::pnlMgr& m = g.game().pnlMgr;
    m.open("fixturePage");
    m.open("fixturePopup");
    g.frame();
    m.close("fixturePopup");
    m.open("fixtureFree");
    m.close("fixtureFree");
    m.close("fixturePage");
}

void PanelOpenCloseCycles(benchmark::State& state) {
    BenchGame g(0);
    // Warm up: the cached panels are built, the caches and pools at their working size.
    for (int i = 0; i < 200; ++i) cycle(g);
    const size_t rssBefore = residentBytes();
    const size_t nodesBefore = g.liveNodes();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) cycle(g);
    }
    const size_t rssAfter = residentBytes();
    const size_t nodesAfter = g.liveNodes();
    state.counters["rss_before_kB"] = static_cast<double>(rssBefore / 1024);
    state.counters["rss_after_kB"] = static_cast<double>(rssAfter / 1024);
    state.counters["nodes_before"] = static_cast<double>(nodesBefore);
    state.counters["nodes_after"] = static_cast<double>(nodesAfter);
    std::printf("PanelOpenCloseCycles: resident %zu kB -> %zu kB, live nodes %zu -> %zu\n", rssBefore / 1024,
                rssAfter / 1024, nodesBefore, nodesAfter);
    if (nodesAfter != nodesBefore) state.SkipWithError("the node count moved");
}
BENCHMARK(PanelOpenCloseCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

void PanelReopen(benchmark::State& state) {
    const int built = static_cast<int>(state.range(0));
    BenchGame g(built);
    zq::pnlMgr& m = g.game().pnlMgr;
    for (int i = 0; i < built; ++i) {
        m.open("bulk" + std::to_string(i));
        m.close("bulk" + std::to_string(i));
    }
    m.open("fixturePage");
    for (auto _ : state) {
        m.open("bulk0");
        m.close("bulk0");
    }
    state.counters["built"] = static_cast<double>(m.builtNames().size());
}
BENCHMARK(PanelReopen)->Arg(1)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
