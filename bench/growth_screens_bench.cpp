// The star-up and dismiss screens over a whole headless Game, with a long hero store against one that
// just overfills the list (20 heroes: four rows, one more than the view shows).
//
//   ComposeOpen/N     opening the star-up screen over N heroes of three to ten stars (120 tiers) and one
//                     frame, then closing it: the candidates, the batch plan and the rows in view
//   ComposeScroll/N   a frame of the star-up list while a finger drags it: 2,000 heroes should cost about
//                     what 20 do (within 1.2x to 1.5x)
//   DecomposeOpen/N   the same opening of the dismiss screen over N heroes of at most two stars
//   DecomposeScroll/N a frame of the dismiss list while a finger drags it
// Counter "cells": the head rows the list built, which stay the rows in view whatever the length.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/support/DraggingFinger.h"
#include "bench/support/HeadlessGame.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace {

enum class Screen { Compose, Decompose };

const char* nameOf(Screen screen) {
    return screen == Screen::Compose ? "compose" : "decompose";
}

struct GrowthScreenGame : bench::HeadlessGame {
    GrowthScreenGame(Screen screen, int64_t heroes) : HeadlessGame("growth-screens"), screen(screen) {
        skipLoginScreen();
        game().data.set("user", "user_id", zq::Value(10010001));
        game().data.set("user", "usr_level", zq::Value(60));
        // Many copies of few tiers, as in the candidate benchmarks: the star-up rules test one roster per
        // tier.
        std::mt19937 random(17);
        std::vector<int64_t> tiers;
        for (const auto& row : game().cfgMgr.t_kd_cfg_hero())
            if (screen == Screen::Compose ? row.Star >= 3 && row.Star <= 10 : row.MaxStarNow <= 2)
                tiers.push_back(row.Id);
        std::shuffle(tiers.begin(), tiers.end(), random);
        tiers.resize(std::min<size_t>(tiers.size(), 120));
        for (int64_t i = 1; i <= heroes; ++i)
            game().data.set("my_hero", i,
                            zq::Value::record({{"uuid", zq::Value(i)},
                                               {"seqno", zq::Value(i)},
                                               {"gid", zq::Value(tiers[random() % tiers.size()])},
                                               {"level", zq::Value(int64_t(1 + random() % 100))},
                                               {"hero_power", zq::Value(int64_t(random() % 100000))}}));
    }
    void open() {
        game().pnlMgr.open(nameOf(screen));
        frame();
    }
    void close() {
        game().pnlMgr.close(nameOf(screen), true, true);
        frame();
    }
    double cells() {
        zq::Panel* panel = game().pnlMgr.get(nameOf(screen));
        auto* table = panel
                          ? dynamic_cast<zq::TableViewWithBar*>(panel->root()->findChildByName("myTableView"))
                          : nullptr;
        return table ? static_cast<double>(table->tableView()->usedCellCount()) : 0;
    }
    Screen screen;
};

void openEveryIteration(benchmark::State& state, Screen screen) {
    GrowthScreenGame g(screen, state.range(0));
    double cells = 0;
    for (auto _ : state) {
        g.open();
        state.PauseTiming();
        cells = g.cells();
        g.close();
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
}

void scrollEveryFrame(benchmark::State& state, Screen screen) {
    GrowthScreenGame g(screen, state.range(0));
    g.open();
    for (int i = 0; i < 30; ++i) g.frame();
    // The finger starts on the list (the star-up list stands from 150 up, the dismiss list from 330) and
    // travels less than the short list can scroll (160 points for the star-up list), so both lists move
    // on every frame.
    bench::DraggingFinger finger{
        .at = {360, screen == Screen::Compose ? 250.0f : 400.0f}, .step = 13, .range = 150};
    finger.press(g.director);
    for (auto _ : state) finger.frame(g.director, *g.clock);
    finger.release(g.director);
    state.counters["cells"] = g.cells();
}

void ComposeOpen(benchmark::State& state) {
    openEveryIteration(state, Screen::Compose);
}
BENCHMARK(ComposeOpen)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

void ComposeScroll(benchmark::State& state) {
    scrollEveryFrame(state, Screen::Compose);
}
BENCHMARK(ComposeScroll)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void DecomposeOpen(benchmark::State& state) {
    openEveryIteration(state, Screen::Decompose);
}
BENCHMARK(DecomposeOpen)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

void DecomposeScroll(benchmark::State& state) {
    scrollEveryFrame(state, Screen::Decompose);
}
BENCHMARK(DecomposeScroll)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
