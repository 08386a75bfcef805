// The arena page's ladder and the fight log over long stored lists.
//
//   ArenaLadderScroll/<entries>   one frame while the arena page's ladder scrolls, 20 or 5,000 entries
//                                 (counter cells: the rows built, only those on screen)
//   ArenaLogScroll/<entries>      the same for the fight log, 20 or 1,000 entries
// The long lists' frames stay within the short ones' cost. Times are per iteration.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "engine/ui/ScrollView2D.h"
#include "game/net/api/RecordingSink.h"

namespace {

struct ArenaGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;

    explicit ArenaGame(int entries) : HeadlessGame("arena" + std::to_string(entries)) {
        host->start();
        skipLoginScreen();
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
        const auto now = static_cast<int64_t>(game().getServerTime());
        zq::Value ladder = zq::Value::newTable(), log = zq::Value::newTable();
        for (int i = 1; i <= entries; ++i) {
            const zq::Value user = zq::Value::record({{"user_id", zq::Value(int64_t{20000000} + i)},
                                                      {"name", zq::Value("Player " + std::to_string(i))},
                                                      {"usr_lvl", zq::Value(int64_t{10} + i % 50)}});
            ladder.push(zq::Value::record({{"user", user},
                                           {"arena_power", zq::Value(int64_t{90000} - i)},
                                           {"point", zq::Value(int64_t{3000} - i % 2000)},
                                           {"idx", zq::Value(int64_t{i})}}));
            log.push(zq::Value::record(
                {{"target", zq::Value::record({{"user", user}})},
                 {"battle_time", zq::Value(now - i * 60)},
                 {"arena_fight", zq::Value::record({{"is_win", zq::Value(i % 2 == 0)},
                                                    {"is_attacker", zq::Value(i % 3 == 0)},
                                                    {"atk_chg_point", zq::Value(int64_t{16})},
                                                    {"def_chg_point", zq::Value(int64_t{-16})}})}}));
        }
        zq::Value user = zq::Value::record({{"season_bgn", zq::Value(now - 100)},
                                            {"season_end", zq::Value(now + 86400)},
                                            {"ticket_cur", zq::Value(int64_t{2})},
                                            {"ticket_max", zq::Value(int64_t{3})},
                                            {"ticket_reset", zq::Value(now + 3600)},
                                            {"rank", zq::Value(int64_t{12})}});
        game().data.setDataByField("arena",
                                   zq::Value::record({{"arena_user", user}, {"rank", ladder}, {"log", log}}));
    }
};

// Both lengths scroll over the same span (bench::kTableScrollSpan): a long list may cost no more.
void scrollArenaPanel(benchmark::State& state, const char* panel) {
    ArenaGame g(static_cast<int>(state.range(0)));
    g.game().pnlMgr.open(panel);
    for (int i = 0; i < 60; ++i) g.frame();
    bench::scrollPanelEachFrame(state, g.game().pnlMgr.get(panel), bench::kTableScrollSpan, 7,
                                [&] { g.frame(); });
}

void ArenaLadderScroll(benchmark::State& state) {
    scrollArenaPanel(state, "arena");
}
BENCHMARK(ArenaLadderScroll)->Arg(20)->Arg(5000)->Unit(benchmark::kMicrosecond);

void ArenaLogScroll(benchmark::State& state) {
    scrollArenaPanel(state, "arenaVideoList");
}
BENCHMARK(ArenaLogScroll)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
