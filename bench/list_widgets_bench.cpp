// The list widgets under a dragging finger, one frame at a time: the finger moves 13 points and the
// director steps a 60 Hz frame. The frame of a long list must cost about what the frame of a short one
// costs (only the cells in view exist), and the recycling table's range update must stay far under a frame.
//
//   ListScrollFrame/<kind>/<count>   one frame: kind 0 the table (TableViewWithBar), 1 the grid
//                                    (ScrollViewGrid, recycled window); counters: cells alive and the
//                                    two-screenful limit
//   ListScrollFrameRatio             the 100,000-row table against a 10-row table, the 10,000-item grid
//                                    against a 30-row grid (90 items, three screenfuls: it recycles and
//                                    refills rows as the long one does, where the 30 items of
//                                    ListScrollFrame/1/30 are all alive at once and measure no refill);
//                                    fails above 1.5 times, or with more than two screenfuls alive
//   RecyclingTableRange/<cells>      one moved frame's range update of ScrollViewTable; fails at 20 us
//                                    or more

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/support/DraggingFinger.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/widget/ScrollViewGrid.h"
#include "game/ui/widget/ScrollViewTable.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace {

constexpr float kView = 1000;
constexpr float kListRowHeight = 130;
constexpr float kStep = 13;

std::shared_ptr<eng::Layout> box(eng::Size s) {
    auto l = eng::Layout::create();
    l->setContentSize(s);
    return l;
}

// A running scene with one list, and a finger held down on it.
struct ListBench {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>(1000, 1000, 0);
    eng::Director director{clock};
    eng::ScenePtr scene = eng::Scene::create();
    std::shared_ptr<zq::TableViewWithBar> table;
    std::shared_ptr<eng::ScrollView> view;
    zq::ScrollViewGrid* grid = nullptr;
    bench::DraggingFinger finger{.at = {360, 500}};

    ListBench(int kind, int count) {
        director.runWithScene(scene);
        director.step(0);
        zq::WidgetEnv env{.director = &director};
        if (kind == 0) {
            auto cfg =
                std::make_shared<zq::TableViewConfig>(zq::TableViewConfig{.TABLE_VIEW_WIDTH = 720,
                                                                          .TABLE_VIEW_HEIGHT = kView,
                                                                          .CELL_WIDTH = 720,
                                                                          .CELL_HEIGHT = kListRowHeight,
                                                                          .CELL_NUM = count,
                                                                          .SROLL_BAR_SIZE = 20});
            table =
                zq::TableViewWithBar::create(env, {.TableViewConfig = cfg,
                                                   .parent = scene.get(),
                                                   .refreshcell =
                                                       [](eng::TableViewCell& cell, int index) {
                                                           eng::Node* item = cell.getChildByName("item1");
                                                           if (!item) {
                                                               auto made = box({700, kListRowHeight - 10});
                                                               made->setName("item1");
                                                               cell.addChild(made);
                                                               item = made.get();
                                                           }
                                                           item->setTag(index);
                                                       },
                                                   .direction = eng::ScrollDirection::Vertical});
            table->tableView()->reloadData();
            finger.range = static_cast<float>(count) * kListRowHeight - kView;
        } else {
            view = eng::ScrollView::create();
            view->setContentSize({660, kView});
            view->setDirection(eng::ScrollDirection::Vertical);
            scene->addChild(view);
            grid = &zq::ScrollViewGrid::extend(*view);
            grid->init(env, {.oneSize = {150, 100},
                             .create =
                                 [](int) {
                                     return box({150, 100});
                                 },
                             .set =
                                 [](eng::Node& item, int i) {
                                     item.setTag(i);
                                     return false;
                                 },
                             .pos = {.top = 10, .bottom = 10, .left = 15, .right = 15, .LR = 20, .TB = 15}});
            grid->setLoadMode(2);
            grid->refresh(count, {.isSet = true});
            finger.range = view->getInnerContainerSize().height - kView;
        }
        finger.press(director);
    }
    ~ListBench() { finger.release(director); }

    // One frame: the finger moves, then the director steps; it turns back at the ends of the content.
    void frame() { finger.frame(director, *clock); }
    size_t alive() const {
        if (table) return table->tableView()->usedCellCount() + table->tableView()->freeCellCount();
        return grid->getAllItem().size();
    }
    // Two screenfuls of cells (of grid items).
    size_t limit() const {
        if (table) return static_cast<size_t>(2 * std::ceil(kView / kListRowHeight));
        return static_cast<size_t>(2 * std::ceil(kView / 115) * 3);
    }
};

void ListScrollFrame(benchmark::State& state) {
    ListBench b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 200; ++i) b.frame();
    for (auto _ : state) b.frame();
    state.counters["alive"] = static_cast<double>(b.alive());
    state.counters["limit"] = static_cast<double>(b.limit());
    if (b.alive() > b.limit()) state.SkipWithError("more than two screenfuls alive");
}
BENCHMARK(ListScrollFrame)
    ->Args({0, 10})
    ->Args({0, 100000})
    ->Args({1, 30})
    ->Args({1, 90})
    ->Args({1, 10000})
    ->Unit(benchmark::kMicrosecond);

// The mean frame of a list, in nanoseconds, over `frames` frames after a warm-up.
double meanFrame(int kind, int count, int frames, size_t* alive, size_t* limit) {
    ListBench b(kind, count);
    for (int i = 0; i < 300; ++i) b.frame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) b.frame();
    const auto ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    *alive = b.alive();
    *limit = b.limit();
    return ns / frames;
}

void ListScrollFrameRatio(benchmark::State& state) {
    double shortTable = 0, longTable = 0, shortGrid = 0, longGrid = 0;
    size_t alive = 0, limit = 0, tableAlive = 0, tableLimit = 0, gridAlive = 0, gridLimit = 0;
    for (auto _ : state) {
        // The best of three rounds of each, so a stray pause on the machine does not decide.
        shortTable = longTable = shortGrid = longGrid = 1e18;
        for (int round = 0; round < 3; ++round) {
            shortTable = std::min(shortTable, meanFrame(0, 10, 3000, &alive, &limit));
            longTable = std::min(longTable, meanFrame(0, 100000, 3000, &tableAlive, &tableLimit));
            shortGrid = std::min(shortGrid, meanFrame(1, 90, 3000, &alive, &limit));
            longGrid = std::min(longGrid, meanFrame(1, 10000, 3000, &gridAlive, &gridLimit));
        }
    }
    const double tableRatio = longTable / shortTable, gridRatio = longGrid / shortGrid;
    state.counters["table10_us"] = shortTable / 1000;
    state.counters["table100k_us"] = longTable / 1000;
    state.counters["grid90_us"] = shortGrid / 1000;
    state.counters["grid10k_us"] = longGrid / 1000;
    state.counters["table_ratio"] = tableRatio;
    state.counters["grid_ratio"] = gridRatio;
    std::printf(
        "ListScrollFrameRatio: table 10 rows %.2f us, 100,000 rows %.2f us (x%.2f, %zu cells alive of %zu); "
        "grid 90 items %.2f us, 10,000 items %.2f us (x%.2f, %zu items alive of %zu)\n",
        shortTable / 1000, longTable / 1000, tableRatio, tableAlive, tableLimit, shortGrid / 1000,
        longGrid / 1000, gridRatio, gridAlive, gridLimit);
    if (tableRatio > 1.5 || gridRatio > 1.5)
        state.SkipWithError("a long list's frame is above 1.5 times the short one's");
    if (tableAlive > tableLimit || gridAlive > gridLimit)
        state.SkipWithError("more than two screenfuls alive");
}
BENCHMARK(ListScrollFrameRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

void RecyclingTableRange(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    auto clock = std::make_shared<eng::ManualClock>(1000, 1000, 0);
    eng::Director director{clock};
    eng::ScenePtr scene = eng::Scene::create();
    director.runWithScene(scene);
    auto view = eng::ScrollView::create();
    view->setContentSize({720, kView});
    view->setDirection(eng::ScrollDirection::Vertical);
    scene->addChild(view);
    director.step(0);
    zq::ScrollViewTable& table = zq::ScrollViewTable::extend(*view);
    auto cfg = std::make_shared<zq::TableViewConfig>(zq::TableViewConfig{.TABLE_VIEW_WIDTH = 720,
                                                                         .TABLE_VIEW_HEIGHT = kView,
                                                                         .CELL_WIDTH = 720,
                                                                         .CELL_HEIGHT = 100,
                                                                         .CELL_NUM = cells});
    table.init({.TableViewConfig = cfg,
                .refreshcell = [](zq::ScrollViewTable::Cell& cell, int index) { cell.setTag(index); }});
    const float lowest = kView - view->getInnerContainerSize().height;
    float y = lowest;
    double worst = 0, total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        y += kStep;
        if (y > 0) y = lowest;
        view->setInnerContainerPosition({0, y});
        const auto start = std::chrono::steady_clock::now();
        table.refresh(1.0f / 60);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, us);
        total += us;
        ++n;
    }
    const double mean = n ? total / static_cast<double>(n) : 0;
    state.counters["mean_us"] = mean;
    state.counters["cells_attached"] = static_cast<double>(table.usedCount());
    if (mean >= 20) state.SkipWithError("the range update takes 20 us or more a frame");
}
BENCHMARK(RecyclingTableRange)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
