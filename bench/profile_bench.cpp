// The player card's avatar picker over a long gallery, on a whole headless Game.
//
//   AvatarPickerFirstOpen/<heroes>  the card's picker opened the first time over <heroes> gallery heroes
//                                   (20 or 2,000), the cells of the rows in view made: under 30 ms at 2,000
//                                   (counter cells: head cells made, rows_shown: rows attached)
//   AvatarPickerReopen/<heroes>     the picker opened again: the pooled rows refilled, no cell made
//                                   (counter cells_made must read 0)
//   AvatarPickerScrollFrame/<heroes>  one frame while the grid scrolls: at 2,000 the cost of 20

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "bench/support/HeadlessGame.h"
#include "engine/core/BuildPaths.h"
#include "engine/ui/ScrollView.h"
#include "game/app/GameScreens.h"
#include "game/login/ProfilePanels.h"
#include "game/ui/ResPaths.h"

namespace {

using nlohmann::json;

constexpr int64_t kFirstGid = 9000000;

// A design-data root that adds `heroes` heroes of code 202 (always offered) and their gallery rows to the
// sample world's tables; searched before the shipped resources.
std::string writeGallery(const std::string& dir, int heroes) {
    const std::string root = dir + "/gallery-res";
    eng::FileUtils::createDirectory(root);
    eng::FileUtils::createDirectory(root + "/conf");
    std::ifstream in(std::string(ZQ_RES_DIR) + "/conf/t_kd_cfg_hero.json");
    json hero = json::parse(in);
    const auto& fields = hero["fields"];
    const auto col = [&](const char* name) {
        return static_cast<size_t>(std::find(fields.begin(), fields.end(), name) - fields.begin());
    };
    json model;
    for (const json& row : hero["rows"])
        if (row[col("Code")] == 202) model = row;
    for (int i = 0; i < heroes; ++i) {
        json row = model;
        row[col("Id")] = kFirstGid + i;
        hero["rows"].push_back(row);
    }
    std::ofstream(root + "/conf/t_kd_cfg_hero.json") << hero.dump();
    json gallery = {
        {"fields", {"Id", "Force", "Order", "HeroId", "List", "MazeList", "Reward", "Code", "Select"}},
        {"rows", json::array()}};
    for (int i = 0; i < heroes; ++i)
        gallery["rows"].push_back({i + 1, 1, heroes - i, kFirstGid + i, 0, 0, json::array(), 202, 0});
    std::ofstream(root + "/conf/t_kd_cfg_gallery.json") << gallery.dump();
    return root;
}

struct AvatarPickerGame : bench::HeadlessGame {
    explicit AvatarPickerGame(int heroes) : HeadlessGame("profile-" + std::to_string(heroes), {}, false) {
        std::vector<std::string> roots = {writeGallery(dir, heroes)};
        for (const std::string& r : zq::resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR)) roots.push_back(r);
        roots.emplace_back(zq::kFixtureSearchPath);
        files.setSearchPaths(roots);
        host->start();
        screens_ = std::make_unique<zq::GameScreens>(game(), [this](double dt) { frame(dt); });
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
        game().pnlMgr.open(
            "playerMain",
            zq::PanelParams(zq::Value::record({{"user", zq::Value::record({{"user_id", zq::Value(1)}})}})));
        for (int i = 0; i < 30; ++i) frame();
    }
    zq::Panel* card() { return game().pnlMgr.get("playerMain"); }
    eng::ScrollView* grid() {
        return card() ? dynamic_cast<eng::ScrollView*>(card()->child("list2")) : nullptr;
    }
    size_t rowsShown() { return grid() ? grid()->getInnerContainer()->getChildren().size() : 0; }
    size_t cellsMade() { return card() ? zq::playerMainGridCellsMade(*card()) : 0; }
    void openPicker() { screens_->driver().tap("playerMain/change"); }
    void closePicker() { screens_->driver().tap("playerMain/closeBtn"); }
    ~AvatarPickerGame() { screens_.reset(); }

    std::unique_ptr<zq::GameScreens> screens_;
};

void AvatarPickerFirstOpen(benchmark::State& state) {
    const int heroes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<AvatarPickerGame>(heroes);
        state.ResumeTiming();
        g->openPicker();
        state.PauseTiming();
        state.counters["cells"] = static_cast<double>(g->cellsMade());
        state.counters["rows_shown"] = static_cast<double>(g->rowsShown());
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(AvatarPickerFirstOpen)->Arg(20)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

void AvatarPickerReopen(benchmark::State& state) {
    AvatarPickerGame g(static_cast<int>(state.range(0)));
    g.openPicker();
    g.closePicker();
    const size_t before = g.cellsMade();
    for (auto _ : state) {
        g.openPicker();
        state.PauseTiming();
        g.closePicker();
        state.ResumeTiming();
    }
    state.counters["cells_made"] = static_cast<double>(g.cellsMade() - before);
}
BENCHMARK(AvatarPickerReopen)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

void AvatarPickerScrollFrame(benchmark::State& state) {
    AvatarPickerGame g(static_cast<int>(state.range(0)));
    g.openPicker();
    g.frame();
    eng::ScrollView* grid = g.grid();
    if (!grid) return state.SkipWithError("no grid");
    float y = 0;
    for (auto _ : state) {
        y = y > -200 ? y - 7 : 0;
        grid->getInnerContainer()->setPositionY(y);
        g.frame();
    }
}
BENCHMARK(AvatarPickerScrollFrame)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
