// The formation screen over 2,000 heroes: opening it (line-up, candidates, the first rows), scrolling its
// pick grid a frame at a time, and building and sorting the candidate list alone.

#include <benchmark/benchmark.h>

#include "bench/support/DraggingFinger.h"
#include "bench/support/HeadlessGame.h"
#include "game/battle/FormationRules.h"
#include "game/core/Define.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace {

// A game past its login screen with the given number of heroes. The panel is left closed, so each
// benchmark decides what to open and what to time.
struct FormationGame : bench::HeadlessGame {
    explicit FormationGame(int64_t heroes) : HeadlessGame("formation") {
        // Must come before the store is filled, as the game's start steps empty it.
        skipLoginScreen();
        game().data.set("user", "user_id", zq::Value(10010001));
        std::vector<int64_t> gids;
        for (const auto& row : game().cfgMgr.t_kd_cfg_hero()) gids.push_back(row.Id);
        for (int64_t i = 1; i <= heroes; ++i) {
            zq::Value hero = zq::Value::newTable();
            hero.set("uuid", zq::Value(i));
            hero.set("seqno", zq::Value(i));
            hero.set("gid", zq::Value(gids[static_cast<size_t>(i) % gids.size()]));
            // Levels run from 1 to 120 and wrap, so 2,000 heroes give 16 or 17 per level and a
            // sort by level meets many ties.
            hero.set("level", zq::Value(1 + i % 120));
            // Multiplies first, then takes the remainder: hero 714 gets 1000 + 4998 = 5998, hero
            // 715 gets 1000 + 5 = 1005. No two of 2,000 heroes share a power.
            hero.set("hero_power", zq::Value(1000 + i * 7 % 5000));
            game().data.set("my_hero", i, hero);
        }
    }
    // Shared by the open and scroll benchmarks, so both show the same stage.
    zq::PanelParams stage() const {
        return zq::PanelParams(
            zq::Value::record({{"teamType", zq::Value(zq::num(zq::TeamType::TeamTypeBlock))},
                               {"target_uid", zq::Value(int64_t{1010111})}}));
    }
};

void FormationOpen(benchmark::State& state) {
    FormationGame g(state.range(0));
    for (auto _ : state) {
        g.game().pnlMgr.open("battleTeamSet", g.stage());
        g.frame();
        // The panel has to be closed again so that the next iteration really opens it; that close
        // and its frame stay out of the time.
        state.PauseTiming();
        g.game().pnlMgr.close("battleTeamSet", true, true);
        g.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(FormationOpen)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void FormationScroll(benchmark::State& state) {
    FormationGame g(state.range(0));
    g.game().pnlMgr.open("battleTeamSet", g.stage());
    for (int i = 0; i < 30; ++i) g.frame();
    bench::DraggingFinger finger{.at = {360, 200}, .step = 13, .range = 150};
    // One press is held for the whole run and released after it, so each timed frame is part of a
    // single drag.
    finger.press(g.director);
    for (auto _ : state) finger.frame(g.director, *g.clock);
    finger.release(g.director);
}
BENCHMARK(FormationScroll)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void FormationCandidates(benchmark::State& state) {
    FormationGame g(state.range(0));
    // Same team type and target as stage(), so this times the list for the same stage without any
    // panel. Keep the two in step.
    const zq::FormationOpen open{.teamType = zq::num(zq::TeamType::TeamTypeBlock), .target_uid = 1010111};
    for (auto _ : state)
        benchmark::DoNotOptimize(zq::buildCandidates(
            g.game().rules, open, zq::num(zq::ForceType::ForceTypeAll), zq::SortType::SortTypeLevel));
}
BENCHMARK(FormationCandidates)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
