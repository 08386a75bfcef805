// The shop screen and the lucky wheel's odds list.
//
//   ShopCountdown        one 1 s tick of the black market's countdown and tip; the node count of the
//                        screen is the same after 10,000 ticks (counter nodesGrown, 0)
//   OddsScroll/<rows>    one frame of "turntableProbability" while an odds list of 10 or 1,000 rows
//                        scrolls; the 1,000-row list at the frame cost of the 10-row one (counter cells:
//                        only the rows on screen are built)
// Times are per iteration.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/HeadlessGame.h"
#include "engine/core/BuildPaths.h"
#include "engine/ui/ScrollView2D.h"
#include "game/net/api/RecordingSink.h"

namespace {

// A headless game brought as far as the city, with the base told not to start the host so that a
// wheel table can be in place first. Each benchmark builds one, opens a panel, lets it settle and
// then times single frames of it.
struct ShopGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;

    // With `oddsRows`, the normal wheel's goods are that many rows of a table written for the run.
    ShopGame(const std::string& name, int oddsRows) : HeadlessGame(name, {}, false) {
        if (oddsRows > 0) writeWheel(oddsRows);
        host->start();
        skipLoginScreen();
        // The recorder takes the requests from here on, so it is in place before the city and the
        // panels run.
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
    }
    void writeWheel(int rows) {
        eng::FileUtils::createDirectory(dir + "/over");
        eng::FileUtils::createDirectory(dir + "/over/conf");
        // Rows are positional: the ten values pushed below must keep the order of these ten field
        // names.
        nlohmann::json file{
            {"fields",
             {"Id", "Item", "ItemShow", "Level", "Chance", "Show", "Pic", "Quality", "ShowOrder", "Number"}},
            {"rows", nlohmann::json::array()}};
        for (int i = 0; i < rows; ++i) {
            // Row 25 gives the triple 1, 1006, 35 inside a list of one. array() is spelled out
            // because braces around a single element can be read as a copy of that element.
            const nlohmann::json gift =
                nlohmann::json::array({nlohmann::json::array({1, 1001 + i % 20, 10 + i})});
            file["rows"].push_back({541001 + i, gift, gift, 1, 1 + i, 1 + i % 8, 341004, 4, i, 10 + i});
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the host starts.
        std::ofstream(dir + "/over/conf/t_kd_cfg_roulette_new.json") << file.dump();
        // Rebuilds the base constructor's list with the written directory in front, so the fixture
        // path has to be added again.
        std::vector<std::string> roots = zq::resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR);
        roots.insert(roots.begin(), dir + "/over");
        roots.emplace_back(zq::kFixtureSearchPath);
        files.setSearchPaths(roots);
    }
    eng::Node* panel(std::string_view name) {
        zq::Panel* p = game().pnlMgr.get(name);
        return p ? &p->node() : nullptr;
    }
};

void ShopCountdown(benchmark::State& state) {
    ShopGame g("shop-countdown", 0);
    const double now = g.game().getServerTime();
    g.game().data.set("block", "clr_node", zq::Value(int64_t{1060111}));
    for (int64_t i = 1; i <= 8; ++i)
        g.game().data.set("shopBlack", i,
                          zq::Value::record({{"idx", zq::Value(i)},
                                             {"bonus", zq::Value::record({{"cat", zq::Value(int64_t{1})},
                                                                          {"gid", zq::Value(int64_t{1020})},
                                                                          {"num", zq::Value(int64_t{5})}})},
                                             {"price", zq::Value::record({{"cat", zq::Value(int64_t{1})},
                                                                          {"gid", zq::Value(int64_t{1001})},
                                                                          {"num", zq::Value(int64_t{500})}})},
                                             {"has_buy", zq::Value(int64_t{0})},
                                             {"can_buy", zq::Value(int64_t{1})}}));
    // Far enough ahead that no tick of the run reaches the renewal.
    g.game().data.set("shopBlackOther", "expired", zq::Value(now + 10'000'000));
    g.game().data.set("shopBlackOther", "key_node", zq::Value(int64_t{1070111}));
    g.game().pnlMgr.open("shopLayer", zq::Value::record({{"shopType", zq::Value(int64_t{3})}}));
    // Half a second of frames lets the screen settle, so nodes built while it opens fall in the
    // baseline and not in nodesGrown.
    for (int i = 0; i < 30; ++i) g.frame();
    eng::Node* root = g.panel("shopLayer");
    if (!root) {
        state.SkipWithError("no shop screen");
        return;
    }
    const size_t before = bench::nodesUnder(*root);
    for (auto _ : state) g.frame(1.0);
    // Converted before subtracting: the counts are unsigned, so going from 120 nodes to 118 would
    // wrap round instead of giving -2.
    state.counters["nodesGrown"] =
        static_cast<double>(bench::nodesUnder(*root)) - static_cast<double>(before);
}
BENCHMARK(ShopCountdown)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void OddsScroll(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    ShopGame g("shop-odds" + std::to_string(rows), rows);
    g.game().pnlMgr.open("turntableProbability",
                         zq::Value::record({{"turntableType", zq::Value(int64_t{1})}}));
    for (int i = 0; i < 30; ++i) g.frame();
    eng::Node* root = g.panel("turntableProbability");
    eng::Node* list = root ? root->findChildByName("myTableView1") : nullptr;
    eng::ScrollView2D* view = nullptr;
    // Looks through the direct children of the list, and the last match wins. Without a list the
    // empty vector gives no turns and view stays null, which the check below reports.
    for (const auto& c : list ? list->getChildren() : std::vector<eng::NodePtr>{})
        if (auto* v = dynamic_cast<eng::ScrollView2D*>(c.get())) view = v;
    if (!view) {
        state.SkipWithError("no list");
        return;
    }
    const float lowest = view->minContainerOffset().y;
    float travelled = 0;
    for (auto _ : state) {
        travelled += 7;
        // With lowest at -300 the offset climbs -293, -286 and so on to -6, then 301 % 300 puts it
        // back at -299. If lowest is not negative, span is 1 and the remainder 0, so the offset
        // stays at lowest and nothing is divided by zero.
        const float span = std::max(-lowest, 1.f);
        view->setContentOffset(
            {0, lowest + static_cast<float>(static_cast<int>(travelled) % static_cast<int>(span))});
        g.frame();
    }
    const eng::Node* container = view->getContainer();
    state.counters["cells"] = container ? static_cast<double>(container->getChildren().size()) : -1;
    if (auto* table = dynamic_cast<eng::TableView*>(view))
        state.counters["rows"] = static_cast<double>(table->numberOfCells());
}
BENCHMARK(OddsScroll)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
