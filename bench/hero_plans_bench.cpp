// The star-up plan and the dismiss reminder over a large hero store, on the shipped tables (res/conf).
//
//   AutoComposeData2000   getAutoComposeData over 2,000 owned heroes of 3, 4 and 5 stars (many copies of
//                         few tiers, so both the one-key and the smart passes have work); the aim is under
//                         5 ms, as the star-up screen recomputes it on every refresh. Arg 0 holds triples
//                         (one-key plan), arg 1 only 4-star heroes (smart plan)
//   DismissReminder2000   isShowRedPointLvMore15 over 2,000 heroes, asked at every city redraw; under 0.5 ms
// Times are per iteration, in milliseconds.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/RuleWorld.h"
#include "bench/support/Sizes.h"
#include "game/hero/HeroRedDots.h"
#include "game/hero/HeroStarUp.h"

namespace {

struct StarUpWorld : bench::RuleWorld {
    explicit StarUpWorld(bool smartOnly) {
        std::mt19937 random(11);
        std::vector<int64_t> tiers;
        for (const auto& h : cfg.t_kd_cfg_hero())
            if ((smartOnly && h.Star == 4) || (!smartOnly && h.Star >= 1 && h.Star <= 5))
                tiers.push_back(h.Id);
        tiers.resize(std::min<size_t>(tiers.size(), 60));
        for (int64_t seqno = 1; seqno <= bench::kHeroes; ++seqno)
            store.set("my_hero", seqno,
                      zq::Value::record({{"seqno", zq::Value(seqno)},
                                         {"gid", zq::Value(tiers[random() % tiers.size()])},
                                         {"level", zq::Value(int64_t(1 + random() % 100))},
                                         {"hero_power", zq::Value(int64_t(random() % 100000))}}));
    }
};

StarUpWorld& starUpWorld(bool smartOnly) {
    static StarUpWorld oneKey(false);
    static StarUpWorld smart(true);
    return smartOnly ? smart : oneKey;
}

void AutoComposeData2000(benchmark::State& state) {
    StarUpWorld& w = starUpWorld(state.range(0) != 0);
    const int want = state.range(0) != 0 ? zq::kComposePlanSmart : zq::kComposePlanOneKey;
    for (auto _ : state) {
        zq::ComposePlan plan = zq::getAutoComposeData(w.ctx);
        if (plan.type != want) state.SkipWithError("not the plan the store holds");
        benchmark::DoNotOptimize(plan.rows.data());
    }
}
BENCHMARK(AutoComposeData2000)->ArgName("smart")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void DismissReminder2000(benchmark::State& state) {
    StarUpWorld& w = starUpWorld(false);
    for (auto _ : state) benchmark::DoNotOptimize(zq::isShowRedPointLvMore15(w.ctx));
}
BENCHMARK(DismissReminder2000)->Unit(benchmark::kMillisecond);

}  // namespace
