// The task page and the events hub.
//
//   TaskPageOpen/<tasks>    opening bottom page 2 on a task level of 20 or 2,000 daily tasks, then closing
//                           it; the 2,000-task level within 1.5x of the 20-task one
//   TaskPageScroll/<tasks>  one frame while the daily list scrolls (counter cells: the rows built, only
//                           those on screen)
//   HubRefresh              one 1 s step of the events hub with four entries that stay the same (counter
//                           nodesCreated: the nodes the step added, 0)
// Times are per iteration.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "engine/core/BuildPaths.h"
#include "engine/ui/ScrollView2D.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/ResPaths.h"

namespace {

// The column list comes from the shipped table itself, so the rows written below follow its order.
// A file without "fields" gives an empty list.
nlohmann::json fieldsOfShipped() {
    std::ifstream in(std::string(ZQ_RES_DIR) + "/conf/t_kd_cfg_daily_task.json");
    return nlohmann::json::parse(in, nullptr, false).value("fields", nlohmann::json::array());
}

// A daily task table in the shipped one's columns whose level 1 offers `tasks` tasks.
void writeDailyTasks(const std::string& dir, int tasks) {
    // An ofstream does not create folders, so the folder has to exist before the table is written.
    eng::FileUtils::createDirectory(dir + "/conf");
    const nlohmann::json fields = fieldsOfShipped();
    nlohmann::json file{{"fields", fields}, {"rows", nlohmann::json::array()}};
    for (int i = 0; i < tasks; ++i) {
        // Type 1000 + i is unique per task and is the key under which TaskGame stores that task's
        // progress; the two must change together.
        const nlohmann::json values{{"Id", 100000 + i}, {"Name", 450111},   {"Info", 450111},
                                    {"Pic", 346101},    {"Order", i + 1},   {"MinLev", 0},
                                    {"MaxLev", 1},      {"Type", 1000 + i}, {"Param1", 3},
                                    {"Score", 10},      {"ViewParm", 3}};
        nlohmann::json row = nlohmann::json::array();
        for (const auto& f : fields) {
            // Rows are positional: one value is pushed for each shipped column, in column order. A
            // column without a value here still gets a filler, an empty array for JParam2 and 0
            // for the rest, so later values do not shift.
            const std::string name = f.get<std::string>();
            row.push_back(values.contains(name) ? values[name]
                          : name == "JParam2"   ? nlohmann::json::array()
                                                : nlohmann::json(0));
        }
        file["rows"].push_back(std::move(row));
    }
    // The temporary stream closes at the end of this statement, so the table is fully on disk
    // before the game starts.
    std::ofstream(dir + "/conf/t_kd_cfg_daily_task.json") << file.dump();
}

struct TaskGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;

    // Order matters: the table is written and the search roots are set before host->start(). The
    // game's own folder is the first root, ahead of the shipped resources that hold a table at the
    // same path.
    explicit TaskGame(int tasks) : HeadlessGame("task-page" + std::to_string(tasks), {}, false) {
        writeDailyTasks(dir, tasks);
        std::vector<std::string> roots{dir};
        for (const std::string& r : zq::resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR)) roots.push_back(r);
        roots.emplace_back(zq::kFixtureSearchPath);
        files.setSearchPaths(roots);
        host->start();
        skipLoginScreen();
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
        // The next refresh lies an hour ahead of the server time.
        const double now = game().getServerTime();
        game().data.set("taskDaily", "usr_level", zq::Value(int64_t{1}));
        game().data.set("taskDaily", "point", zq::Value(int64_t{50}));
        game().data.set("taskDaily", "next_refresh", zq::Value(now + 3600));
        // Gives part of the tasks a progress record. With 20 tasks nine get one: 0, 5, 10 and 15
        // store -3, while 3, 6, 9, 12 and 18 store 3, which equals their Param1.
        for (int i = 0; i < tasks; ++i)
            if (i % 3 == 0 || i % 5 == 0)
                game().data.set("taskDailyProgress", int64_t{1000} + i,
                                zq::Value::record({{"progress", zq::Value(int64_t{i % 5 == 0 ? -3 : 3})}}));
    }
    void openPage() {
        game().pnlMgr.showLayerByBottomTag(
            2, zq::PanelParams(zq::Value::record({{"tabCurTag", zq::Value(int64_t{1})}})));
        frame();
    }
    // This page names its list "myTableView1", so the shared panelTableView, which looks for
    // "myTableView", would not find it. The pointer is borrowed from the node tree; null makes
    // scrollEachFrame skip with an error.
    eng::ScrollView2D* view() {
        zq::Panel* panel = game().pnlMgr.get("taskDailyLayer");
        eng::Node* list = panel ? panel->node().findChildByName("myTableView1") : nullptr;
        if (!list) return nullptr;
        for (const auto& c : list->getChildren())
            if (auto* v = dynamic_cast<eng::ScrollView2D*>(c.get())) return v;
        return nullptr;
    }
};

void TaskPageOpen(benchmark::State& state) {
    TaskGame g(static_cast<int>(state.range(0)));
    // One iteration covers two frames: the one inside openPage and the one after page 1 is shown.
    // Going back to page 1 lets the next iteration open page 2 afresh.
    for (auto _ : state) {
        g.openPage();
        g.game().pnlMgr.showLayerByBottomTag(1);
        g.frame();
    }
}
BENCHMARK(TaskPageOpen)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void TaskPageScroll(benchmark::State& state) {
    TaskGame g(static_cast<int>(state.range(0)));
    g.openPage();
    // The opening settles before the list is looked up, so its cost stays out of the timed frames.
    for (int i = 0; i < 30; ++i) g.frame();
    eng::ScrollView2D* view = g.view();
    bench::scrollEachFrame(state, view, [&] { g.frame(); });
}
BENCHMARK(TaskPageScroll)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void HubRefresh(benchmark::State& state) {
    bench::HeadlessGame g("hub-refresh");
    g.skipLoginScreen();
    g.game().sceneMgr.switchTo("city");
    for (int i = 0; i < 30; ++i) g.frame();
    const double now = g.game().getServerTime();
    zq::dataMgr& data = g.game().data;
    // The end times here lie 864,000 s (ten days) ahead and an iteration advances one second, so
    // the entries stay unchanged for that many steps.
    data.set("activity", "theme",
             zq::Value::record({{"bgn_time", zq::Value(now - 100)}, {"end_time", zq::Value(now + 864000)}}));
    data.set("user", "born_time", zq::Value(static_cast<int64_t>(now) - 100));
    data.set("taskNovice", "expired", zq::Value(now + 864000));
    data.setType(
        "investUser", "info",
        zq::Value::record({{"money", zq::Value(int64_t{60})}, {"expired", zq::Value(now + 864000)}}));
    g.game().pnlMgr.open("activityBegin");
    for (int i = 0; i < 30; ++i) g.frame();
    zq::Panel* hub = g.game().pnlMgr.get("activityBegin");
    if (!hub) {
        state.SkipWithError("no hub");
        return;
    }
    // Taken after the 30 settling frames, so nodes made by the opening are not counted.
    const size_t before = bench::nodesUnder(hub->node());
    for (auto _ : state) g.frame(1.0);
    // This is a net difference: nodes removed offset nodes added. Both counts become doubles
    // before the subtraction because size_t would wrap; 120 before and 118 after gives -2.
    state.counters["nodesCreated"] =
        static_cast<double>(bench::nodesUnder(hub->node())) - static_cast<double>(before);
}
BENCHMARK(HubRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
