// The labyrinth's long lists: the roster of own heroes and the treasure statistics, scrolled end to end.
//
//   LabyrinthRosterScroll/<heroes>    one frame while the roster's plain list scrolls, 20 or 2,000 own heroes
//                                   (counter cells: the rows built); the long list's frame stays within 1.5
//                                   times the short one's
//   LabyrinthBuffScroll/<treasures>   the same for the treasure statistics, 20 or 1,000 treasures
// Times are per iteration.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "engine/ui/ScrollView2D.h"
#include "game/net/api/RecordingSink.h"

namespace {

// Measures one frame of a scrolling list for two panels of a headless game. Each benchmark builds
// its own LabyrinthGame, prepares the list's data, opens the panel, runs frames untimed, and then
// hands the scroll view and a frame callback to scrollEachFrame together with the benchmark state.
// The data is in place before the panel opens, and the game has to outlive the scrolling, because
// the view is a raw pointer into the open panel.
struct LabyrinthGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;
    explicit LabyrinthGame(const std::string& name) : HeadlessGame(name) {
        host->start();
        skipLoginScreen();
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
    }
};

// Goes by name from the panel to the holder to "myTableView", then takes the first direct child
// that is a ScrollView2D; a view nested deeper is not found. A null panel or a missing step gives
// null.
eng::ScrollView2D* tableUnder(zq::Panel* panel, std::string_view holder) {
    eng::Node* at = panel ? panel->node().findChildByName(holder) : nullptr;
    eng::Node* list = at ? at->findChildByName("myTableView") : nullptr;
    if (!list) return nullptr;
    for (const auto& c : list->getChildren())
        if (auto* view = dynamic_cast<eng::ScrollView2D*>(c.get())) return view;
    return nullptr;
}

void LabyrinthRosterScroll(benchmark::State& state) {
    LabyrinthGame g("pillageRoster" + std::to_string(state.range(0)));
    // Clears the table first, so the roster's length is the benchmark's argument alone.
    g.game().data.del("my_hero");
    // Levels run from 2 to 91 and then repeat: hero 89 gets 91, hero 90 gets 2. Power is ten times
    // the seqno, so no two heroes tie on it.
    for (int64_t i = 1; i <= state.range(0); ++i)
        g.game().data.set("my_hero", i,
                          zq::Value::record({{"seqno", zq::Value(i)},
                                             {"gid", zq::Value(i % 2 ? int64_t{1000100} : int64_t{1000200})},
                                             {"level", zq::Value(int64_t{2} + i % 90)},
                                             {"hero_power", zq::Value(i * 10)}}));
    g.game().data.set("my_pillage_hero", 1,
                      zq::Value::record({{"slot", zq::Value(int64_t{1})}, {"owner", zq::Value(int64_t{0})},
                                         {"gid", zq::Value(int64_t{1})}, {"cur_hp", zq::Value(int64_t{5})},
                                         {"max_hp", zq::Value(int64_t{10})}}));
    g.game().pnlMgr.open("pillageHeroList", zq::Value::record({}));
    for (int i = 0; i < 60; ++i) g.frame();
    bench::scrollEachFrame(state, tableUnder(g.game().pnlMgr.get("pillageHeroList"), "pnlList2"), [&] { g.frame(); });
}
BENCHMARK(LabyrinthRosterScroll)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void LabyrinthBuffScroll(benchmark::State& state) {
    LabyrinthGame g("pillageBuff" + std::to_string(state.range(0)));
    // The modulo in the loop below is this array's length; the two must change together.
    static constexpr int64_t kIds[] = {50401, 50402, 50405, 50406, 50701, 50707, 51101, 51109};
    zq::Value ids = zq::Value::newTable();
    // Ids repeat: 20 entries hold the first four ids three times and the others twice, 1,000 hold
    // each id 125 times.
    for (int64_t i = 0; i < state.range(0); ++i) ids.push(zq::Value(kIds[i % 8]));
    g.game().pnlMgr.open("pillageBuffStatistics", zq::Value::record({{"buffList", ids}}));
    for (int i = 0; i < 60; ++i) g.frame();
    bench::scrollEachFrame(state, tableUnder(g.game().pnlMgr.get("pillageBuffStatistics"), "pnlList"), [&] { g.frame(); });
}
BENCHMARK(LabyrinthBuffScroll)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
