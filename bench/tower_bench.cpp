// The tower's first-clear board over long lists and the labyrinth map's redraw after one step.
//
//   TowerBoardScroll/<rows>   one frame while the first-clear board scrolls, 5 or 5,000 rows (counter
//                             cells: the rows built, only those on screen); the long board's frame stays
//                             within 1.5 times the short one's
//   LabyrinthStepRedraw         one merged step (a heal node taken, then the same step undone) and its
//                             redraw, which sets only the cards whose state moved; within 1 ms
// Times are per iteration.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "engine/ui/ScrollView2D.h"
#include "game/core/JsonFront.h"
#include "game/net/api/RecordingSink.h"

namespace {

struct TowerGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;
    explicit TowerGame(const std::string& name) : HeadlessGame(name) {
        host->start();
        skipLoginScreen();
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
    }
};

// Both lengths scroll over the span the five rows allow (5 x 130 - 640).
constexpr int kFiveRowSpan = 10;

void TowerBoardScroll(benchmark::State& state) {
    TowerGame g("towerBoard" + std::to_string(state.range(0)));
    zq::Value rows = zq::Value::newTable();
    for (int64_t i = state.range(0); i >= 1; --i)
        rows.push(zq::Value::record(
            {{"idx", zq::Value(i)},
             {"user", zq::Value::record({{"user_id", zq::Value(int64_t{20000000} + i)},
                                         {"name", zq::Value("Climber " + std::to_string(i))}})},
             {"team_power", zq::Value(int64_t{1000} * i)}}));
    g.game().pnlMgr.open("towerRank01",
                         zq::Value::record({{"data", zq::Value::record({{"monument", rows}})}}));
    for (int i = 0; i < 60; ++i) g.frame();
    bench::scrollPanelEachFrame(state, g.game().pnlMgr.get("towerRank01"), kFiveRowSpan, 1,
                                [&] { g.frame(); });
}
BENCHMARK(TowerBoardScroll)->Arg(5)->Arg(5000)->Unit(benchmark::kMicrosecond);

std::string levels(int64_t taken) {
    std::string out;
    for (int64_t l = 1; l <= 10; ++l)
        out += fmt::format(R"({}{{"level":{},"path":{},"nodes":{}}})", l == 1 ? "" : ",", l,
                           l <= taken ? 1 : 0, l == 10 ? "[10]" : (l % 2 ? "[17,11]" : "[18,12,16]"));
    return "[" + out + "]";
}

std::string reply(int64_t action, int64_t level, int64_t node) {
    return fmt::format(
        R"({{"action":{},"expired":1800000000,"map":{{"cur_map":1,"cur_level":{},"cur_node":{},"status":9,"level":{}}}}})",
        action, level, node, levels(level));
}

zq::Value decodeValue(const std::string& text) {
    auto decoded = zq::jsonDecode(text);
    return decoded ? decoded.value() : zq::Value();
}

void LabyrinthStepRedraw(benchmark::State& state) {
    TowerGame g("pillageStep");
    g.game().pnlMgr.open("pillage");
    for (int i = 0; i < 5; ++i) g.frame();
    if (g.recorder.sent.empty()) {
        state.SkipWithError("no load");
        return;
    }
    g.recorder.sent.back().callback(zq::RpcRet{}, decodeValue(reply(0, 0, 0)));
    for (int i = 0; i < 60; ++i) g.frame();
    const zq::Value forward = decodeValue(reply(1, 1, 1));
    const zq::Value back = decodeValue(reply(1, 0, 0));
    bool step = true;
    for (auto _ : state) {
        g.game().runtime.otherHandler.call("pillage_refresh", step ? forward : back);
        step = !step;
    }
}
BENCHMARK(LabyrinthStepRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
