// The championship's data side over a full season's brackets.
//
//   ChampionshipDerive   the seven brackets derived from stored lists of 15 ids, the own bracket, the out
//                        test and both round titles: what a redraw of the championship screen recomputes
//   ChampionshipRefresh  the screen's "match_refresh" on the finals tab in round 5: the seven brackets
//                        derived again and the screen with the finals bracket redrawn
//   PastChampionsScroll/<entries>  one frame while the past champions scroll, 10 or 1,000 entries (counter
//                        cells: the rows built, only those on screen); the long list within the short's cost
// Times are per iteration.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "engine/ui/ScrollView2D.h"
#include "game/arena/ChampionshipRules.h"
#include "game/net/api/RecordingSink.h"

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

struct ChampionshipGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;

    explicit ChampionshipGame(const std::string& name) : HeadlessGame(name) {
        skipLoginScreen();
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
    }
    // A full season's reply at `round`: every slot a player with a record, decided up to the round.
    void storeSeason(int64_t round) {
        const auto now = static_cast<int64_t>(game().getServerTime());
        zq::Value players = zq::Value::newTable(), groups = zq::Value::newTable();
        for (int64_t b = 0; b < zq::kBracketCount; ++b) {
            zq::Value ids = zq::Value::newTable();
            for (int64_t k = 1; k <= zq::kBracketSlots; ++k) {
                const int64_t id = k <= 8 ? b * 100 + k : k <= 12 ? b * 100 + 2 * (k - 8) - 1 : 0;
                ids.push(zq::Value(id));
                if (k <= 8)
                    players.push(zq::Value::record({{"user_id", zq::Value(id)},
                                                    {"name", zq::Value("Player " + std::to_string(id))},
                                                    {"avatar", zq::Value(int64_t{1})},
                                                    {"usr_lvl", zq::Value(int64_t{30})},
                                                    {"ally_flag", zq::Value("UF")}}));
            }
            groups.push(zq::Value::record({{"group", zq::Value(b)}, {"user_id", ids}}));
        }
        const zq::Value match = zq::Value::record({{"season_bgn", zq::Value(now - 100)},
                                                    {"season_end", zq::Value(now + 7 * 86400)},
                                                    {"round", zq::Value(round)},
                                                    {"round_end", zq::Value(now + 3600)},
                                                    {"group_end", zq::Value(now + 7200)}});
        game().dataIndex.setData("ReqArenaUserChampionshipAction",
                                 zq::Value::record({{"action", zq::Value(int64_t{0})},
                                                    {"match", match},
                                                    {"honor", zq::Value::newTable()},
                                                    {"player", players},
                                                    {"group", groups}}));
    }
};

void ChampionshipRefresh(benchmark::State& state) {
    ChampionshipGame g("match-refresh");
    g.storeSeason(5);
    g.game().pnlMgr.open("match");
    for (int i = 0; i < 60; ++i) g.frame();
    for (auto _ : state) g.game().runtime.otherHandler.call("match_refresh");
}
BENCHMARK(ChampionshipRefresh)->Unit(benchmark::kMicrosecond);

void PastChampionsScroll(benchmark::State& state) {
    ChampionshipGame g("match-champions" + std::to_string(state.range(0)));
    zq::Value champions = zq::Value::newTable();
    for (int64_t i = 1; i <= state.range(0); ++i)
        champions.push(zq::Value::record(
            {{"season", zq::Value(int64_t{1700000000} - i * 604800)},
             {"user", zq::Value::record({{"user_id", zq::Value(int64_t{20000000} + i)},
                                         {"name", zq::Value("Champion " + std::to_string(i))},
                                         {"avatar", zq::Value(int64_t{1})},
                                         {"usr_lvl", zq::Value(int64_t{40})},
                                         {"ally_flag", zq::Value("UF")},
                                         {"ally_name", zq::Value("Union")}})}}));
    g.game().pnlMgr.open("matchPastChampion",
                         zq::Value::record({{"data", zq::Value::record({{"champion", champions}})}}));
    for (int i = 0; i < 60; ++i) g.frame();
    // The span the shortest list covers (10 rows of 120 in a view of 500).
    bench::scrollPanelEachFrame(state, g.game().pnlMgr.get("matchPastChampion"), 600, 7, [&] { g.frame(); });
}
BENCHMARK(PastChampionsScroll)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
