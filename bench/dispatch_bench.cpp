// The mission assignment of a team mission over many heroes.
//
//   DispatchAssignOpen/<own>/<lent>   opening the assignment (candidate lists built and sorted, both grids
//                                     filled) and closing it; 2,000 own and 500 lent heroes under 20 ms
//   DispatchAssignFrame/<own>/<lent>  one frame with the own drawer shown and scrolling; the 2,000 and 500
//                                     case within 1.5x of the 20 and 5 one
//   DispatchAutoPick/<own>/<lent>     the automatic pick over the candidate lists; under 5 ms
// Times are per iteration.

#include <benchmark/benchmark.h>

#include "bench/support/HeadlessGame.h"
#include "engine/ui/ScrollView2D.h"
#include "game/dispatch/DispatchAssign.h"
#include "game/net/api/RecordingSink.h"

namespace {

// 3-star tiers of camps 1 and 2, from the shipped table.
std::vector<int64_t> heroGids(const zq::CfgMgr& cfg) {
    std::vector<int64_t> out;
    // Both ends of the star range are included. The constructor below indexes the result modulo
    // its size, so at least one row has to match.
    for (const auto& h : cfg.t_kd_cfg_hero())
        if ((h.Force == 1 || h.Force == 2) && h.Star >= 3 && h.Star <= 6) out.push_back(h.Id);
    return out;
}

// A game in the city with own heroes, lent heroes and one open team mission in its store. The
// constructor prepares all the data, so open() and close() can be repeated on the same state.
struct DispatchGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;

    DispatchGame(int own, int lent) : HeadlessGame("dispatch" + std::to_string(own) + "-" + std::to_string(lent)) {
        skipLoginScreen();
        // Set before the switch to the city, so that requests routed from the scene's first frame
        // on reach the recorder.
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
        const std::vector<int64_t> gids = heroGids(game().rules.cfg);
        // Ids are 1 to own, and heroes 1 and 2 are also the ones named in the mission below. Gids
        // cycle through the list, levels through 1 to 100: hero 100 is back at level 1.
        for (int64_t i = 1; i <= own; ++i)
            game().data.set("my_hero", i,
                            zq::Value::record({{"seqno", zq::Value(i)},
                                               {"gid", zq::Value(gids[static_cast<size_t>(i) % gids.size()])},
                                               {"level", zq::Value(i % 100 + 1)}}));
        // Rounds up to whole lenders of at most 20 heroes: 5 lent heroes need 24 / 20 = 1 lender,
        // 500 need 519 / 20 = 25, and 0 need none.
        for (int64_t lender = 0; lender < (lent + 19) / 20; ++lender) {
            zq::Value offers = zq::Value::newTable();
            // The second condition cuts the last lender short: with 5 lent, lender 0 stops after k
            // = 5. The uuid restarts at 1 for each lender, so a lent hero is identified by lender
            // and uuid together.
            for (int64_t k = 1; k <= 20 && lender * 20 + k <= lent; ++k)
                offers.set(zq::Value(k), zq::Value::record({{"uuid", zq::Value(k)},
                                                            {"gid", zq::Value(gids[static_cast<size_t>(lender * 7 + k) % gids.size()])},
                                                            {"level", zq::Value(k)}}));
            game().data.set("dispatchHeroList", 900000 + lender, offers);
        }
        const int64_t now = static_cast<int64_t>(game().getServerTime());
        // Key and seqno 1 are what open() passes to the panel, so the two must change together.
        // The expiry lies a day past the game's own clock.
        game().data.set("taskDispatchTeam", 1,
                        zq::Value::record({{"seqno", zq::Value(int64_t{1})},
                                           {"task_id", zq::Value(int64_t{630211})},
                                           {"status", zq::Value(int64_t{0})},
                                           {"expired", zq::Value(now + 86400)},
                                           {"hero", zq::Value::list({zq::Value(int64_t{1}), zq::Value(int64_t{2})})}}));
    }
    void open() {
        game().pnlMgr.open("taskDispatchTaskPop", zq::PanelParams(zq::Value::record(
                                                      {{"mType", zq::Value(int64_t{2})}, {"seqno", zq::Value(int64_t{1})}})));
        frame();
    }
    // The frame after closing is part of the cycle, so one DispatchAssignOpen iteration pays for
    // two frames besides the open and the close.
    void close() {
        game().pnlMgr.close("taskDispatchTaskPop", true, true);
        frame();
    }
};

void DispatchAssignOpen(benchmark::State& state) {
    DispatchGame g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        g.open();
        g.close();
    }
}
BENCHMARK(DispatchAssignOpen)->Args({20, 5})->Args({2000, 500})->Unit(benchmark::kMillisecond);

void DispatchAssignFrame(benchmark::State& state) {
    DispatchGame g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    g.open();
    zq::Panel* panel = g.game().pnlMgr.get("taskDispatchTaskPop");
    // The own drawer shown, as its add button leaves it.
    if (eng::Node* drawer = panel ? panel->node().findChildByName("pnlBottom1") : nullptr) {
        drawer->setVisible(true);
        drawer->setPositionY(0);
    }
    // Run before the timed loop, so the work that follows opening the panel and showing the drawer
    // is not counted.
    for (int i = 0; i < 30; ++i) g.frame();
    // The list sits two levels below the area and is found by type; if several match, the last one
    // wins. The pointer is borrowed from the node tree, so the panel stays open for the whole run.
    eng::ScrollView2D* view = nullptr;
    if (eng::Node* area = panel ? panel->node().findChildByName("pnlTableView1") : nullptr)
        for (const auto& c : area->getChildren())
            for (const auto& cc : c->getChildren())
                if (auto* v = dynamic_cast<eng::ScrollView2D*>(cc.get())) view = v;
    float travelled = 0;
    for (auto _ : state) {
        if (view) {
            travelled += 7;
            const float lowest = view->minContainerOffset().y;
            // The offset climbs 7 a frame from the lowest and wraps. With a lowest of -1000 the
            // first frame sets -993, and frame 143 has travelled 1001, which wraps to -999. The
            // minimum of 1 keeps the modulo from dividing by zero when the content fits the view.
            const float span = std::max(-lowest, 1.f);
            view->setContentOffset({0, lowest + static_cast<float>(static_cast<int>(travelled) % static_cast<int>(span))});
        }
        g.frame();
    }
    // A 0 here means no list was found and the times are those of still frames.
    state.counters["scrolled"] = view ? 1 : 0;
}
BENCHMARK(DispatchAssignFrame)->Args({20, 5})->Args({2000, 500})->Unit(benchmark::kMicrosecond);

void DispatchAutoPick(benchmark::State& state) {
    DispatchGame g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const zq::RuleContext& ctx = g.game().rules;
    // Both candidate lists are built once, outside the timing. They are const, so every iteration
    // picks from the same heroes.
    const std::vector<zq::DispatchHero> own = zq::dispatchOwnCandidates(ctx, 2);
    const std::vector<zq::DispatchHero> lent = zq::dispatchFriendCandidates(ctx);
    const std::vector<zq::DispatchNeed> personal{{.isStar = true, .needStar = 3, .needNum = 2},
                                                 {.force = 1}, {.force = 1}, {.force = 2}};
    const std::vector<zq::DispatchNeed> team{{.isStar = true, .needStar = 3, .needNum = 2}, {.force = 1}, {.force = 2}};
    // One iteration makes both picks, so the reported time is their sum.
    for (auto _ : state) {
        benchmark::DoNotOptimize(zq::dispatchAutoPick(1, personal, own, lent));
        benchmark::DoNotOptimize(zq::dispatchAutoPick(2, team, own, lent));
    }
}
BENCHMARK(DispatchAutoPick)->Args({20, 5})->Args({2000, 500})->Unit(benchmark::kMicrosecond);

}  // namespace
