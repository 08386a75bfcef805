// The city's street map over a whole headless Game.
//
//   CityFrame         one frame of the city with the street map shown (page 1); must stay under 2 ms
//   CityOneSecondPass the map's one-second pass (bubble pacing and red dots of the buildings in view)
//   CityLockLine      the lock line over the nineteen buildings

#include <benchmark/benchmark.h>

#include "bench/support/HeadlessGame.h"
#include "game/city/CityBg.h"
#include "game/core/Define.h"

namespace {

struct CityGame : bench::HeadlessGame {
    CityGame() : HeadlessGame("city") {
        game().data.set("block", "clr_node", zq::Value(99999999));
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
        game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_CITY));
        for (int i = 0; i < 60; ++i) frame();
    }
    zq::CityBg* map() { return dynamic_cast<zq::CityBg*>(zq::getCityBg(game().sceneMgr.get())); }
};

void CityFrame(benchmark::State& state) {
    CityGame g;
    for (auto _ : state) g.frame();
}
BENCHMARK(CityFrame)->Unit(benchmark::kMicrosecond);

void CityOneSecondPass(benchmark::State& state) {
    CityGame g;
    zq::CityBg* map = g.map();
    if (!map) {
        state.SkipWithError("no city map");
        return;
    }
    for (auto _ : state) map->update();
}
BENCHMARK(CityOneSecondPass)->Unit(benchmark::kMicrosecond);

void CityLockLine(benchmark::State& state) {
    CityGame g;
    zq::CityBg* map = g.map();
    if (!map) {
        state.SkipWithError("no city map");
        return;
    }
    for (auto _ : state) {
        map->refreshLock();
        benchmark::DoNotOptimize(map->lastPos());
    }
}
BENCHMARK(CityLockLine)->Unit(benchmark::kMicrosecond);

}  // namespace
