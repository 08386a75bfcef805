// Every registered panel opened on a short and on a long account, side by side: what a player with 2,000
// heroes (and as many items and equipment pieces) waits for against one with 20.
//
//   EveryPanelOpening/<heroes>   opens, draws one frame of, closes and releases each panel in turn; the
//                                time of the open and its frame per panel (median of a few) goes to a
//                                table printed at the end, with the ratio long/short and a mark where a
//                                panel passes 5 ms, or 1 ms and 1.2x its short cost; beside them a
//                                middle account of 100 heroes (every list's screen full, as with 2,000)
//                                and the ratio long/middle: what still grows once the visible rows are
//                                all there
//
// ZQ_BENCH_PANELS=a,b opens only the panels named (a profile of one opening without the rest around it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/support/HeadlessGame.h"
#include "bench/support/Sizes.h"
#include "game/app/GameWiring.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace {

constexpr int kOpeningRepeats = 5;
// Enough heroes, pieces and items to fill every list a panel shows.
constexpr int64_t kMiddleAccount = 100;

struct AccountGame : bench::HeadlessGame {
    explicit AccountGame(int64_t heroes)
        : HeadlessGame("panel-openings", [wire = zq::gameWiring()](zq::Game& g) { wire(g); }) {
        skipLoginScreen();
        zq::dataMgr& data = game().data;
        data.set("user", "user_id", zq::Value(10010001));
        data.set("user", "level", zq::Value(120));
        std::vector<int64_t> heroGids, equipGids, itemGids;
        for (const auto& row : game().cfgMgr.t_kd_cfg_hero()) heroGids.push_back(row.Id);
        for (const auto& row : game().cfgMgr.t_kd_cfg_equip()) equipGids.push_back(row.Id);
        for (const auto& row : game().cfgMgr.t_kd_cfg_props()) itemGids.push_back(row.Id);
        for (int64_t i = 1; i <= heroes; ++i) {
            zq::Value hero = zq::Value::newTable();
            hero.set("uuid", zq::Value(i));
            hero.set("seqno", zq::Value(i));
            hero.set("gid", zq::Value(heroGids[static_cast<size_t>(i) % heroGids.size()]));
            hero.set("level", zq::Value(1 + i % 120));
            hero.set("star", zq::Value(1 + i % 10));
            hero.set("hero_power", zq::Value(1000 + i * 7 % 5000));
            data.set("my_hero", i, hero);
            zq::Value piece = zq::Value::newTable();
            piece.set("seqno", zq::Value(i));
            piece.set("gid", zq::Value(equipGids[static_cast<size_t>(i) % equipGids.size()]));
            piece.set("level", zq::Value(i % 3));
            data.set("my_equip", i, piece);
        }
        const size_t items = std::min(itemGids.size(), static_cast<size_t>(heroes));
        for (size_t i = 0; i < items; ++i)
            data.set("items", itemGids[i],
                     zq::Value::record({{"gid", zq::Value(itemGids[i])}, {"cur", zq::Value(50)}}));
        frame();
    }
};

// Per panel name, the median opening in milliseconds per account size.
std::map<std::string, std::map<int64_t, double>>& openings() {
    static std::map<std::string, std::map<int64_t, double>> table;
    return table;
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void printOpenings() {
    const int64_t shortAccount = 20, longAccount = bench::kHeroes;
    std::printf("\n%-28s %10s %10s %7s %10s %9s\n", "panel", "20 (ms)", "2000 (ms)", "ratio", "100 (ms)",
                "2000/100");
    int marked = 0;
    for (const auto& [name, bySize] : openings()) {
        auto s = bySize.find(shortAccount), l = bySize.find(longAccount), m = bySize.find(kMiddleAccount);
        if (s == bySize.end() || l == bySize.end()) continue;
        const double ratio = s->second > 0 ? l->second / s->second : 0;
        const bool over = l->second > 5.0 || (l->second > 1.0 && ratio > 1.2);
        marked += over;
        const double middle = m != bySize.end() ? m->second : 0;
        std::printf("%-28s %10.3f %10.3f %7.2f %10.3f %9.2f%s\n", name.c_str(), s->second, l->second, ratio,
                    middle, middle > 0 ? l->second / middle : 0, over ? "  <" : "");
    }
    std::printf("%d panels over 5 ms, or over 1 ms and 1.2x their short cost (marked <)\n", marked);
}

std::vector<std::string> panelsToOpen(std::vector<std::string> names) {
    const char* only = std::getenv("ZQ_BENCH_PANELS");
    if (!only || !*only) return names;
    const std::string wanted = "," + std::string(only) + ",";
    std::erase_if(
        names, [&wanted](const std::string& n) { return wanted.find("," + n + ",") == std::string::npos; });
    return names;
}

void EveryPanelOpening(benchmark::State& state) {
    const int64_t heroes = state.range(0);
    AccountGame g(heroes);
    zq::Game& game = g.game();
    game.guideLines.isOpenGuide = false;
    std::vector<std::string> names = panelsToOpen(game.panels.names());
    for (auto _ : state) {
        for (const std::string& name : names) {
            std::vector<double> times;
            for (int i = 0; i < kOpeningRepeats; ++i) {
                const auto start = std::chrono::steady_clock::now();
                game.pnlMgr.open(name);
                g.frame();
                const auto end = std::chrono::steady_clock::now();
                times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
                game.pnlMgr.close(name, true, true);
                g.frame();
            }
            openings()[name][heroes] = medianOf(times);
        }
    }
    state.counters["panels"] = static_cast<double>(names.size());
    if (heroes == bench::kHeroes) printOpenings();
}
BENCHMARK(EveryPanelOpening)->Arg(20)->Arg(kMiddleAccount)->Arg(bench::kHeroes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
