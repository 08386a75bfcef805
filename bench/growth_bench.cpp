// The star-up and dismiss screens' candidate lists over a large hero store, on the shipped tables
// (res/conf).
//
//   ComposeCandidates2000   getComposeCandidates over 2,000 owned heroes of 3 to 10 stars (many copies of
//                           few tiers); rebuilt at every opening, refresh and star-up, the aim is under 10 ms
//   RollbackCandidates2000  getDecomposeCandidates in rollback mode over the same store; under 10 ms
// Times are per iteration, in milliseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/support/RuleWorld.h"
#include "bench/support/Sizes.h"
#include "game/growth/ComposeRules.h"
#include "game/growth/DecomposeRules.h"

namespace {

struct ComposeWorld : bench::RuleWorld {
    ComposeWorld() {
        std::mt19937 random(17);
        std::vector<int64_t> tiers;
        for (const auto& h : cfg.t_kd_cfg_hero())
            if (h.Star >= 3 && h.Star <= 10) tiers.push_back(h.Id);
        std::shuffle(tiers.begin(), tiers.end(), random);
        tiers.resize(std::min<size_t>(tiers.size(), 120));
        for (int64_t seqno = 1; seqno <= bench::kHeroes; ++seqno)
            store.set("my_hero", seqno,
                      zq::Value::record({{"seqno", zq::Value(seqno)},
                                         {"gid", zq::Value(tiers[random() % tiers.size()])},
                                         {"level", zq::Value(int64_t(1 + random() % 100))},
                                         {"hero_power", zq::Value(int64_t(random() % 100000))}}));
    }
};

ComposeWorld& composeWorld() {
    static ComposeWorld w;
    return w;
}

void ComposeCandidates2000(benchmark::State& state) {
    ComposeWorld& w = composeWorld();
    for (auto _ : state) {
        std::vector<zq::ComposeCandidate> list = zq::getComposeCandidates(w.ctx);
        if (list.empty()) state.SkipWithError("no candidates");
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(ComposeCandidates2000)->Unit(benchmark::kMillisecond);

void RollbackCandidates2000(benchmark::State& state) {
    ComposeWorld& w = composeWorld();
    for (auto _ : state) {
        auto list = zq::getDecomposeCandidates(w.ctx, zq::HeroMode::HeroModeReturn);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(RollbackCandidates2000)->Unit(benchmark::kMillisecond);

}  // namespace
