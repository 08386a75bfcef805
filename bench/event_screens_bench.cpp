// The holiday exchange and business investment screens over long lists.
//
//   ExchangeScroll/<rows>  one frame of "thanksgiving" while an exchange list of 20 or 2,000 rows scrolls;
//                          the 2,000-row list within 1.5x of the 20-row one (counter cells: the rows built,
//                          only those on screen)
//   GoalScroll/<rows>      the same for the goals of "businessInvest"
//   Countdown/<rows>       one 1 s step of the holiday screen's countdown: the same with 20 and 2,000 rows
// Times are per iteration.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "engine/ui/ScrollView2D.h"
#include "game/net/api/RecordingSink.h"

namespace {

// Builds the exchange data under one "item" list, with gids from 1001 up. Bonus and material are
// new tables for each row, so no two rows share one.
zq::Value exchangeRows(int rows) {
    zq::Value items = zq::Value::newTable();
    for (int i = 1; i <= rows; ++i) {
        zq::Value row = zq::Value::record({{"gid", zq::Value(int64_t{1000} + i)}});
        zq::Value bonus = zq::Value::newTable();
        bonus.push(zq::Value::record({{"cat", zq::Value(int64_t{1})},
                                      {"gid", zq::Value(int64_t{1004})},
                                      {"num", zq::Value(int64_t{2})}}));
        zq::Value material = zq::Value::newTable();
        material.push(zq::Value::record({{"cat", zq::Value(int64_t{1})},
                                         {"gid", zq::Value(int64_t{1118})},
                                         {"num", zq::Value(int64_t{5})}}));
        row.set("bonus", bonus);
        row.set("material", material);
        // Every third row carries a limit, so the list mixes limited and unlimited rows. The used
        // count covers 0 to 3: row 3 has used 3 of 3, row 6 has 2, row 9 has 1 and row 12 has 0.
        if (i % 3 == 0) {
            row.set("cnt_max", zq::Value(int64_t{3}));
            row.set("cnt_use", zq::Value(int64_t{i % 4}));
        }
        items.push(row);
    }
    return zq::Value::record({{"item", items}});
}

// Nine task ids repeat over the rows, so a task_id is not unique once there are more than nine:
// row index 9 is 3101 again, this time with get_point 9 % 7 = 2.
zq::Value goals(int rows) {
    const int64_t ids[] = {3101, 3102, 3103, 3111, 3112, 3113, 3114, 3115, 3116};
    zq::Value tasks = zq::Value::newTable();
    for (int i = 0; i < rows; ++i)
        tasks.push(zq::Value::record({{"task_id", zq::Value(ids[i % 9])},
                                      {"get_point", zq::Value(int64_t{i % 7})},
                                      {"use_point", zq::Value(int64_t{0})}}));
    return zq::Value::record({{"task", tasks}});
}

// Opens one event screen over prepared data. The store is filled before the panel opens, while the
// goals arrive afterwards as the answer to a recorded request.
struct EventGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;

    EventGame(const std::string& panel, int rows) : HeadlessGame("events-" + panel + std::to_string(rows)) {
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
        // All times are relative to the game's clock, so the theme has already begun and nothing
        // set here has ended when the screen opens.
        const double now = game().getServerTime();
        game().data.set(
            "activity", "theme",
            zq::Value::record({{"bgn_time", zq::Value(now - 100)}, {"end_time", zq::Value(now + 86400)}}));
        game().data.set("activity", "drops_block",
                        zq::Value::record({{"effective_time", zq::Value(now + 3600)}}));
        game().data.set("activity", "exchange", exchangeRows(rows));
        game().data.setType("investUser", "info",
                            zq::Value::record({{"thread", zq::Value(int64_t{1})},
                                               {"level", zq::Value(int64_t{2})},
                                               {"point", zq::Value(int64_t{100})},
                                               {"money", zq::Value(int64_t{80})},
                                               {"expired", zq::Value(now + 86400)}}));
        game().pnlMgr.open(panel);
        for (int i = 0; i < 30; ++i) frame();
        // The recorder stands in for the server: each recorded ReqEvtInvest gets its goals by
        // calling its callback here. This has to follow the frames after the open, which give the
        // screen time to send it. If none was sent, the loop does nothing.
        for (auto& r : recorder.sent)
            if (r.name == "ReqEvtInvest") r.callback(zq::RpcRet{}, goals(rows));
        // Lets the screen take in the answer before a benchmark looks up its list or starts
        // timing.
        for (int i = 0; i < 30; ++i) frame();
        panel_ = panel;
    }
    // Finds the scrolling view inside the panel's list, or null when any step of the path is
    // missing. The node tree owns the result, so it is good only while the panel keeps that list.
    // It depends on panel_, which the constructor sets last.
    eng::ScrollView2D* view() {
        zq::Panel* panel = game().pnlMgr.get(panel_);
        eng::Node* holder = panel ? panel->node().findChildByName("pnlTableView1") : nullptr;
        eng::Node* list = holder ? holder->findChildByName("myTableView") : nullptr;
        if (!list) return nullptr;
        for (const auto& c : list->getChildren())
            if (auto* v = dynamic_cast<eng::ScrollView2D*>(c.get())) return v;
        return nullptr;
    }
    std::string panel_;
};

// The view is looked up once, before the loop, so finding it costs the frames nothing.
void scrollEventList(benchmark::State& state, const std::string& panel) {
    EventGame g(panel, static_cast<int>(state.range(0)));
    eng::ScrollView2D* view = g.view();
    bench::scrollEachFrame(state, view, [&] { g.frame(); });
}

void ExchangeScroll(benchmark::State& state) {
    scrollEventList(state, "thanksgiving");
}
BENCHMARK(ExchangeScroll)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void GoalScroll(benchmark::State& state) {
    scrollEventList(state, "businessInvest");
}
BENCHMARK(GoalScroll)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void Countdown(benchmark::State& state) {
    EventGame g("thanksgiving", static_cast<int>(state.range(0)));
    // Nothing scrolls here; each frame is given a step of a full second, so a cost that grew with
    // the row count would come from the tick itself.
    for (auto _ : state) g.frame(1.0);
}
BENCHMARK(Countdown)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
