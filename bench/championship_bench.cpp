// The championship's data side over a full season's brackets.
//
//   ChampionshipDerive   the seven brackets derived from stored lists of 15 ids, the own bracket, the out
//                        test and both round titles: what a redraw of the championship screen recomputes
// Times are per iteration.

#include <benchmark/benchmark.h>

#include "game/arena/ChampionshipRules.h"

namespace {

void ChampionshipDerive(benchmark::State& state) {
    zq::Value groups = zq::Value::newTable();
    for (int64_t b = 0; b < zq::kBracketCount; ++b) {
        zq::Value ids = zq::Value::newTable();
        for (int64_t k = 1; k <= zq::kBracketSlots; ++k) ids.push(zq::Value(k <= 12 ? b * 100 + (k <= 8 ? k : 2 * (k - 8)) : 0));
        groups.set(b, ids);
    }
    for (auto _ : state) {
        const zq::ChampionshipIds ids = zq::championshipIdsOf(groups);
        const auto brackets = zq::deriveBrackets(ids);
        const zq::OwnBracket own = zq::findOwnBracket(ids, 304, 2);
        benchmark::DoNotOptimize(zq::isSelfOut(brackets, own, 304, 2));
        benchmark::DoNotOptimize(zq::roundTitle(zq::kTabGroups, 2));
        benchmark::DoNotOptimize(zq::roundTitle(zq::kTabFinals, 2));
        benchmark::DoNotOptimize(brackets);
    }
}
BENCHMARK(ChampionshipDerive);

}  // namespace
