// The cost of one frame of scrolling a table view, for lists of different lengths: the finger moves the
// content 13 points and the table swaps the cells that leave and enter the view. The cost should stay flat
// as the row count grows (the visible range is found by binary search and only a screenful of cells exists).
//
//   TableScrollFrame/<rows>   one scroll step of a 720 x 1280 view of 100-high rows
//   TableReload/<rows>        one reload (positions of every row, then the first screen)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/ui/ScrollView2D.h"

namespace {

std::shared_ptr<eng::TableView> makeTable(size_t rows) {
    auto t = eng::TableView::create({720, 1280});
    t->setNumberOfCellsSource([rows](eng::TableView&) { return rows; });
    t->setCellSizeSource([](eng::TableView&, size_t) { return eng::Size{720, 100}; });
    t->setCellProducer([](eng::TableView& tv, size_t idx) {
        auto cell = tv.dequeueCell(static_cast<int>(idx % 2));
        if (!cell) cell = eng::TableViewCell::create(static_cast<int>(idx % 2));
        cell->setTag(static_cast<int>(idx));
        return cell;
    });
    t->reloadData();
    return t;
}

void TableScrollFrame(benchmark::State& state) {
    auto rows = static_cast<size_t>(state.range(0));
    auto t = makeTable(rows);
    const float top = t->minContainerOffset().y;
    // Scroll within the first 50,000 rows so every size walks the same distance.
    const float bottom = std::min(0.0f, top + 50000.0f * 100 - 1280);
    eng::Vec2 o = t->getContentOffset();
    for (auto _ : state) {
        o.y += 13;
        if (o.y > bottom) o.y = top;
        t->setContentOffset(o);
        benchmark::DoNotOptimize(t->usedCellCount());
    }
    state.counters["cells"] = static_cast<double>(t->usedCellCount());
}
BENCHMARK(TableScrollFrame)->Arg(1000)->Arg(100000)->Arg(1000000);

void TableReload(benchmark::State& state) {
    auto t = makeTable(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        t->reloadData();
        benchmark::DoNotOptimize(t->usedCellCount());
    }
}
BENCHMARK(TableReload)->Arg(1000)->Arg(100000);

}  // namespace
