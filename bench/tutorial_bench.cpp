// The tutorial driver and the dialogue player.
//
//   GuideCheck/N   a test-only check of a due step with the guide table copied N times over (other line
//                  ids): the lookups go through the line index, so ten times the rows costs at most 1.2x
//   StoryRows/N    a story of N rows whose speakers rotate over the four places, tapped through: the time
//                  per row is flat in N and the layer never holds more than four row nodes (counter
//                  "rowNodes")

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "bench/support/HeadlessGame.h"
#include "bench/support/RuleWorld.h"
#include "engine/core/BuildPaths.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/StoryDialog.h"
#include "game/tutorial/TutorialFeature.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A resource root whose conf/ is the shipped one with `table` rewritten by `edit`.
std::string confWith(const std::string& name, const std::string& table,
                     const std::function<void(json&)>& edit) {
    const fs::path root = fs::path("/tmp") / ("zq-bench-tutorial-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "conf");
    for (const auto& e : fs::directory_iterator(fs::path(ZQ_RES_DIR) / "conf"))
        if (e.path().filename() != table + ".json")
            fs::create_symlink(e.path(), root / "conf" / e.path().filename());
    json t;
    std::ifstream(fs::path(ZQ_RES_DIR) / "conf" / (table + ".json")) >> t;
    edit(t);
    std::ofstream(root / "conf" / (table + ".json")) << t.dump();
    return root.string();
}

void GuideCheck(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const std::string root = confWith("guide" + std::to_string(copies), "t_kd_cfg_guide", [copies](json& t) {
        const json rows = t["rows"];
        for (int c = 1; c < copies; ++c)
            for (json r : rows) {
                // Copies live on trigger line ids of their own, far above the shipped ones.
                r[1] = 20000000 + c * 100000 + r[1].get<int64_t>() % 100000;
                r[0] = r[1].get<int64_t>() * 10 + r[2].get<int64_t>();
                t["rows"].push_back(r);
            }
    });
    eng::FileUtils files;
    files.setSearchPaths({root});
    zq::CfgMgr cfg{
        zq::CfgMgrOptions{.read = zq::cfgReaderFor(files), .phone = false, .log = {}, .onError = {}}};
    if (!cfg.load()) std::abort();
    bench::NoTexts noTexts;
    zq::TextLookup text{noTexts, "en"};
    zq::handleMgr handles;
    zq::dataMgr store{handles};
    zq::RuleContext ctx{cfg, store, text};
    zq::GuideAnimState anim;
    zq::GuideLines lines(anim, &ctx);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            lines.checkGuideLine(zq::GuideStepParams{zq::GUIDE_LINE_TRIGGER_SUMMON, 1}, false));
    state.counters["guideRows"] = static_cast<double>(cfg.t_kd_cfg_guide().size());
    std::filesystem::remove_all(root);
}
BENCHMARK(GuideCheck)->Arg(1)->Arg(10)->Unit(benchmark::kNanosecond);

constexpr int64_t kLongStory = 990001;

struct StoryGame : bench::HeadlessGame {
    std::string root;
    explicit StoryGame(int rows)
        : HeadlessGame("story", {}, false),
          root(confWith("story" + std::to_string(rows), "t_kd_cfg_story_line", [rows](json& t) {
              const int64_t places[] = {11, 12, 21, 22};
              for (int i = 1; i <= rows; ++i)
                  t["rows"].push_back(json::array({kLongStory * 100 + i, kLongStory, i, 471001 + i % 7, 0,
                                                   1003, places[i % 4], 0, places[i % 4], 1 + i % 3,
                                                   json::array({json::array({632001})}), json::array(), 0}));
          })) {
        files.addSearchPath(root, true);
        host->start();
        skipLoginScreen();
        for (int i = 0; i < 30; ++i) frame();
    }
    ~StoryGame() { std::filesystem::remove_all(root); }
    eng::Node* layer() {
        eng::Node* scene = director.getRunningScene();
        return scene ? scene->getChildByName("dialogBg") : nullptr;
    }
    size_t rowNodes() {
        eng::Node* l = layer();
        eng::Node* shadow = l ? l->getChildByName("pnlShadow") : nullptr;
        return shadow ? shadow->getChildren().size() : 0;
    }
};

void StoryRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    StoryGame g(rows);
    size_t most = 0;
    int64_t shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool ended = false;
        g.game().tutorial->stories().execStory(kLongStory, [&] { ended = true; });
        state.ResumeTiming();
        for (int guard = 0; !ended && guard < rows * 80; ++guard) {
            g.frame(0.1);
            g.director.getEventDispatcher().injectTap({360, 640});
            most = std::max(most, g.rowNodes());
        }
        shown += rows;
    }
    state.SetItemsProcessed(shown);
    state.counters["rowNodes"] = static_cast<double>(most);
}
BENCHMARK(StoryRows)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
