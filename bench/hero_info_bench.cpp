// The hero detail page on a whole headless Game, over the shipped tables.
//
//   HeroInfoFrame/<entries>  one idle frame of the gallery page opened in the middle of a list of
//                            <entries> (3 or 2,000): the same at 2,000 as at 3 (counters cells and
//                            skeletons: the pager's cells and figures). Both pages hold the same three
//                            tiers: an idle frame's cost is the figures' animation, so other tiers would
//                            measure other skeletons, not the list's length
//   HeroInfoPageTurns        100 arrow turns forward over a 2,000-entry list, each slide run to its end; the
//                            pager still holds three cells and three skeletons afterwards (counters)
//   HeroInfoHoldStep         one step of a held level-up button (the tenth frame of a hold, a level run
//                            ahead with its floaters): under 2 ms
// Times are per iteration: frames and the hold step in microseconds, the turns in milliseconds.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "bench/support/HeadlessGame.h"
#include "game/app/GameScreens.h"
#include "game/config/CfgMgr.h"

namespace {

struct HeroPage : bench::HeadlessGame {
    explicit HeroPage(const std::string& name) : HeadlessGame("heroinfo-" + name) {
        screens = std::make_unique<zq::GameScreens>(game(), [this](double dt) { frame(dt); });
        // The login screen's staged loading would empty the store under the page: it goes once it is up.
        for (int i = 0; i < 10 && !game().pnlMgr.isShow("login"); ++i) frame();
        game().pnlMgr.close("login", true, true);
        for (int i = 0; i < 5; ++i) frame();
    }
    ~HeroPage() { screens.reset(); }
    zq::ScreenDriver& driver() { return screens->driver(); }

    // A gallery list of `entries` tiers taken in turn from the shipped hero table, shown at `index`. With
    // `sameFigures`, the shown entry and its neighbours are the table's first three tiers whatever the
    // length, so pages of a short and a long list hold the same figures.
    void openGallery(int entries, int index, bool sameFigures = false) {
        std::vector<int64_t> tiers;
        for (const auto& h : game().cfgMgr.t_kd_cfg_hero()) tiers.push_back(h.Id);
        const size_t n = tiers.size();
        const size_t shift = sameFigures ? (n + 2 - static_cast<size_t>(index) % n) % n : 0;
        zq::Value list = zq::Value::newTable();
        for (int i = 0; i < entries; ++i)
            list.push(zq::Value::record({{"gid", zq::Value(tiers[(static_cast<size_t>(i) + shift) % n])}}));
        open(2, list, index);
    }
    void open(int mode, zq::Value list, int index) {
        driver().open("heroInfo", zq::PanelParams(zq::Value::record({{"heroMode", zq::Value(mode)},
                                                                     {"showList", std::move(list)},
                                                                     {"showIndex", zq::Value(index)}})));
        for (int i = 0; i < 30; ++i) frame();
    }
    static void count(const eng::Node& n, int& cells, int& skeletons) {
        for (const auto& c : n.getChildren()) {
            if (c->getName().rfind("cell", 0) == 0) ++cells;
            if (c->getName() == "nodeSpine") ++skeletons;
            count(*c, cells, skeletons);
        }
    }
    void report(benchmark::State& state) {
        int cells = 0, skeletons = 0;
        if (eng::Node* pager = driver().find("heroInfo/heroPager")) count(*pager, cells, skeletons);
        state.counters["cells"] = cells;
        state.counters["skeletons"] = skeletons;
    }

    std::unique_ptr<zq::GameScreens> screens;
};

void HeroInfoFrame(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    HeroPage g("frame-" + std::to_string(entries));
    g.openGallery(entries, (entries + 1) / 2, true);
    for (auto _ : state) g.frame();
    g.report(state);
}
BENCHMARK(HeroInfoFrame)->Arg(3)->Arg(2000)->Unit(benchmark::kMicrosecond);

void HeroInfoPageTurns(benchmark::State& state) {
    HeroPage g("turns");
    for (auto _ : state) {
        state.PauseTiming();
        g.openGallery(2000, 1);
        state.ResumeTiming();
        for (int turn = 0; turn < 100; ++turn) {
            g.driver().tap("heroInfo/btnRightArrow");
            for (int i = 0; i < 22; ++i) g.frame();  // the 0.3 s slide, its settle and the idle frame
        }
        state.PauseTiming();
        g.report(state);
        if (g.driver().text("heroInfo/lblCurLevel1").value_or("").empty())
            state.SkipWithError("no level shown after the turns");
        g.game().pnlMgr.close("heroInfo", true, true);
        for (int i = 0; i < 5; ++i) g.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(HeroInfoPageTurns)->Iterations(3)->Unit(benchmark::kMillisecond);

void HeroInfoHoldStep(benchmark::State& state) {
    HeroPage g("hold");
    zq::dataMgr& data = g.game().data;
    data.set(
        "my_hero", 1,
        zq::Value::record({{"seqno", zq::Value(1)}, {"gid", zq::Value(1000100)}, {"level", zq::Value(1)}}));
    for (int64_t item : {1001, 1002, 1003})
        data.set("items", item,
                 zq::Value::record({{"gid", zq::Value(item)}, {"cur", zq::Value(int64_t{1} << 40)}}));
    g.open(1, zq::Value::list({zq::Value::record({{"seqno", zq::Value(1)}, {"gid", zq::Value(1000100)}})}),
           1);
    eng::Node* button = g.driver().find("heroInfo/btnLevelUp");
    if (!button) {
        state.SkipWithError("no level-up button");
        return;
    }
    const eng::Vec2 at = zq::ScreenDriver::centreOf(*button);
    auto& touches = g.director.getEventDispatcher();
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new hold from level 1 each time: a hold step runs on hold frames 10, 20, ...
        data.set("my_hero", 1,
                 zq::Value::record(
                     {{"seqno", zq::Value(1)}, {"gid", zq::Value(1000100)}, {"level", zq::Value(1)}}));
        g.game().runtime.otherHandler.call("heroInfo_refresh");
        touches.injectTouchBegan(0, at);
        for (int i = 0; i < 9; ++i) g.frame();
        const std::string before = g.driver().text("heroInfo/lblCurLevel1").value_or("");
        state.ResumeTiming();
        g.frame();
        state.PauseTiming();
        if (g.driver().text("heroInfo/lblCurLevel1").value_or("") != before) ++steps;
        touches.injectTouchCancelled(0, {at.x + 400, at.y + 400});
        g.frame();
        state.ResumeTiming();
    }
    if (steps != static_cast<int64_t>(state.iterations())) state.SkipWithError("a hold frame ran no level");
}
BENCHMARK(HeroInfoHoldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
