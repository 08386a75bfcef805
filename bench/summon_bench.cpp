// The summon screens over a whole headless game.
//
//   SummonPageMove/20/0, /2000/0   one page move of the summon screen (a tap on the tab strip's right
//                                  third, then the frames of its slide and settle) with 20 heroes and 20
//                                  items, or 2,000 heroes and 5,000 items in the store; an error when a
//                                  touch moved no page or the store lost what the benchmark put in
//   SummonPageMove/20/1, /2000/1   the same with a swipe of 100 px to the left over the pages
//   SummonTenCardDeal          the frames of a ten-card deal and its automatic reveal; the counter
//                              max_frame_ms is the longest single frame
// Times are per iteration, in milliseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/support/HeadlessGame.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameScreens.h"
#include "game/ui/widget/SwipePager.h"

namespace {

constexpr int64_t kRare = 1010202;  // a rare tier (Star 3)

struct SummonGame : bench::HeadlessGame {
    explicit SummonGame(int heroes, int items) : HeadlessGame("summon-" + std::to_string(heroes)) {
        screens = std::make_unique<zq::GameScreens>(game(), [this](double dt) { frame(dt); });
        skipLoginScreen();
        for (int i = 0; i < 5; ++i) frame();
        for (int64_t s = 1; s <= heroes; ++s)
            game().data.set(
                "my_hero", s,
                zq::Value::record(
                    {{"seqno", zq::Value(s)}, {"gid", zq::Value(kRare)}, {"level", zq::Value(int64_t{1})}}));
        for (int64_t i = 0; i < items; ++i)
            game().data.set(
                "items", 1000 + i,
                zq::Value::record({{"gid", zq::Value(1000 + i)}, {"cur", zq::Value(int64_t{5})}}));
    }
    ~SummonGame() { screens.reset(); }
    zq::ScreenDriver& driver() { return screens->driver(); }
    std::unique_ptr<zq::GameScreens> screens;
};

void SummonPageMove(benchmark::State& state) {
    const int heroes = static_cast<int>(state.range(0));
    const bool swipe = state.range(1) == 1;
    SummonGame g(heroes, heroes == 20 ? 20 : 5000);
    // A camp pool that lasts, so the camp page shows its own picture.
    g.game().data.set("recruit", "kingdom",
                      zq::Value::record({{"kingdom", zq::Value(int64_t{1})},
                                         {"tdy_kingdom", zq::Value::list({zq::Value(int64_t{2})})},
                                         {"expired", zq::Value(int64_t{4'000'000'000})}}));
    g.driver().open("summon2");
    g.driver().wait(0.3);
    // What a page move changes: the pool's tip and camp row, and the page cell in view. A tap that moved
    // nothing would time an idle screen, so every iteration must change both.
    const auto pageState = [&g] {
        std::string s =
            g.driver().visible("summon2/lblTips") ? g.driver().text("summon2/lblTips").value_or("") : "-";
        s += g.driver().visible("summon2/pnlTime") ? "|camp" : "|";
        return s;
    };
    const auto cellInView = [&g]() -> std::string {
        auto* view = dynamic_cast<zq::SwipePager*>(g.driver().find("summon2/myScrollView"));
        eng::Node* cell = view ? view->getCurPageCell() : nullptr;
        auto* bg = cell ? dynamic_cast<eng::ImageView*>(cell->getChildByName("imgBg")) : nullptr;
        return bg ? bg->getTextureName() : "";
    };
    eng::Node* pages = g.driver().find("summon2/pnlScrollView");
    if (!pages) return state.SkipWithError("the summon screen has no pages");
    const eng::Vec2 centre = zq::ScreenDriver::centreOf(*pages);
    std::string before = pageState();
    std::string cell = cellInView();
    int64_t unmoved = 0;
    int64_t sameCell = 0;
    for (auto _ : state) {
        if (swipe)
            g.driver().dragAt(centre, {centre.x - 100, centre.y});
        else
            g.driver().tap("summon2/m3");
        g.driver().wait(0.35);
        state.PauseTiming();
        std::string after = pageState();
        std::string now = cellInView();
        unmoved += after == before;
        sameCell += now.empty() || now == cell;
        before = std::move(after);
        cell = std::move(now);
        state.ResumeTiming();
    }
    if (!g.game().data.peek("my_hero", int64_t{heroes}) || !g.game().data.peek("recruit", "kingdom"))
        return state.SkipWithError("the store lost the heroes or the camp pool");
    if (unmoved > 0 || sameCell > 0)
        state.SkipWithError(
            ("the page did not move in " + std::to_string(std::max(unmoved, sameCell)) + " iterations")
                .c_str());
}
BENCHMARK(SummonPageMove)->ArgsProduct({{20, 2000}, {0, 1}})->Unit(benchmark::kMillisecond);

void SummonTenCardDeal(benchmark::State& state) {
    SummonGame g(20, 20);
    zq::Value list = zq::Value::newTable();
    for (int i = 0; i < 10; ++i) list.push(zq::Value::record({{"gid", zq::Value(kRare)}}));
    double worst = 0;
    for (auto _ : state) {
        g.driver().open("summonResult2",
                        zq::PanelParams(zq::Value::record({{"showList", list},
                                                           {"recruitType", zq::Value(int64_t{1})},
                                                           {"counts", zq::Value(int64_t{10})}})));
        const auto timed = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                g.driver().frame();
                worst = std::max(
                    worst,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
        };
        timed(150);
        g.driver().tap("summonResult2/btnAuto");
        timed(180);
        g.driver().close("summonResult2");
        g.driver().wait(0.1);
    }
    state.counters["max_frame_ms"] = worst;
}
BENCHMARK(SummonTenCardDeal)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
