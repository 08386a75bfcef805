// The standard cells in a table view under a dragging finger, one frame at a time: the finger moves 13
// points and the director steps a 60 Hz frame. Cells are made on demand and refilled as they come into
// view, so a list of 2,000 costs about what a list of 20 costs.
//
//   CellScrollFrame/<kind>/<count>   one frame: kind 0 item cells (six to a row), 1 head cells (one a row)
//   CellScrollFrameRatio             2,000 against three screenfuls of each kind (36 items: six full rows;
//                                    25 heads); fails above 1.5 times. The 20 of each stay beside them in
//                                    CellScrollFrame, but 20 items are two screenfuls whose last row is a
//                                    third full, so a sixth of the slots it scrolls in are hidden

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/support/DraggingFinger.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/ui/UiFactories.h"
#include "game/config/CfgMgr.h"
#include "game/core/Lang.h"
#include "game/data/handleMgr.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace {

// The item grid's view is two rows high, so that a short list (four or six rows) scrolls and recycles rows
// as often per scrolled point as 2,000 items do.
constexpr float kHeadView = 1000;
constexpr float kItemView = 240;
constexpr float kCellRowHeight = 120;
constexpr int kPerRow = 6;

class NoLang final : public zq::LangSource {
public:
    std::optional<int64_t> textId(std::string_view) const override { return std::nullopt; }
    std::optional<zq::Value> langField(int64_t, std::string_view) const override { return std::nullopt; }
};

struct CellBench {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>(1000, 1000, 0);
    eng::Director director{clock};
    eng::ScenePtr scene = eng::Scene::create();
    eng::FileUtils files;
    zq::CfgMgr cfg{
        zq::CfgMgrOptions{.read = zq::cfgReaderFor(files), .phone = false, .log = {}, .onError = {}}};
    eng::LayoutReader layouts{files};
    zq::handleMgr handles;
    zq::dataMgr data{handles};
    NoLang lang;
    zq::TextLookup text{lang, "en"};
    std::unique_ptr<zq::CellEnv> env;
    std::shared_ptr<zq::TableViewWithBar> table;
    bench::DraggingFinger finger{.at = {360, 200}};

    CellBench(int kind, int count) {
        files.setSearchPaths(zq::resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR));
        if (!cfg.load()) std::abort();
        eng::registerUiWidgets(layouts.factories());
        env = std::make_unique<zq::CellEnv>(cfg, data, text, layouts);
        director.runWithScene(scene);
        director.step(0);
        const float view = kind == 0 ? kItemView : kHeadView;
        const int rows = kind == 0 ? (count + kPerRow - 1) / kPerRow : count;
        auto config = std::make_shared<zq::TableViewConfig>(zq::TableViewConfig{.TABLE_VIEW_WIDTH = 720,
                                                                                .TABLE_VIEW_HEIGHT = view,
                                                                                .CELL_WIDTH = 720,
                                                                                .CELL_HEIGHT = kCellRowHeight,
                                                                                .CELL_NUM = rows});
        table = zq::TableViewWithBar::create(
            zq::WidgetEnv{.director = &director},
            {.TableViewConfig = config,
             .parent = scene.get(),
             .refreshcell = [this, kind, count](eng::TableViewCell& cell,
                                                int index) { fill(cell, index, kind, count); },
             .direction = eng::ScrollDirection::Vertical});
        table->tableView()->reloadData();
        finger.range = static_cast<float>(rows) * kCellRowHeight - view;
        finger.press(director);
    }
    ~CellBench() { finger.release(director); }

    void fill(eng::TableViewCell& cell, int index, int kind, int count) {
        const int perRow = kind == 0 ? kPerRow : 1;
        for (int i = 1; i <= perRow; ++i) {
            const std::string name = "item" + std::to_string(i);
            eng::Node* item = cell.getChildByName(name);
            if (!item) {
                eng::LayoutLoad load = zq::createWidget(layouts, kind == 0 ? "bagItem" : "headBag01");
                if (!load) return;
                load.root->setName(name);
                load.root->setPosition({static_cast<float>(i - 1) * 118, 0});
                cell.addChild(load.root);
                item = load.root.get();
            }
            const int entry = (index - 1) * perRow + i;
            eng::Node* root = item->getChildren().empty() ? item : item->getChildren().front().get();
            item->setVisible(entry <= count);
            if (kind == 0)
                zq::fillItemCell(
                    *env, root,
                    zq::ItemParams{
                        .cat = 1, .itemId = 1001 + entry % 4, .showNum = entry, .isShowNum = true});
            else
                zq::fillHeroHead(*env, root, zq::HeadParams{.gid = 1010100 + entry % 16, .numLevel = entry});
        }
    }

    void frame() { finger.frame(director, *clock); }
};

void CellScrollFrame(benchmark::State& state) {
    CellBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) bench.frame();
}
BENCHMARK(CellScrollFrame)
    ->Args({0, 20})
    ->Args({0, 36})
    ->Args({0, 2000})
    ->Args({1, 20})
    ->Args({1, 25})
    ->Args({1, 2000});

double perFrame(int kind, int count) {
    CellBench bench(kind, count);
    for (int i = 0; i < 60; ++i) bench.frame();
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int kFrames = 600;
    for (int i = 0; i < kFrames; ++i) bench.frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kFrames;
}

void CellScrollFrameRatio(benchmark::State& state) {
    for (auto _ : state) {
        for (int kind : {0, 1}) {
            const double small = perFrame(kind, kind == 0 ? 36 : 25);
            const double large = perFrame(kind, 2000);
            const double ratio = large / small;
            state.counters[kind == 0 ? "items_ratio" : "heads_ratio"] = ratio;
            if (ratio > 1.5) state.SkipWithError("a long list costs more per frame than a short one");
        }
    }
}
BENCHMARK(CellScrollFrameRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
