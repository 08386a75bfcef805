// The hero tab and the idle box over a whole headless Game.
//
//   HeroTabRebuild/N  the tab's rebuild of N own heroes ("heroList_refresh": entries, power, sort, redraw);
//                     2,000 under 5 ms
//   HeroTabScroll/N   a frame of the own-hero table while a finger drags it: 2,000 heroes cost what 60 do
//                     (twelve rows, which recycle and refill as the long table's do; the four rows of 20
//                     heroes are all alive at once and measure the drag without any refill)
//   IdleBoxDrops/N    opening the idle box over N accrued drops and one frame; the cells built stay the
//                     rows in view (counter "cells")

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "bench/support/DraggingFinger.h"
#include "bench/support/HeadlessGame.h"
#include "game/core/Define.h"
#include "game/hero/heroList.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace {

struct HeroTabGame : bench::HeadlessGame {
    explicit HeroTabGame(int64_t heroes) : HeadlessGame("hero-tab") {
        game().data.set("user", "user_id", zq::Value(10010001));
        game().data.set("user", "usr_level", zq::Value(30));
        std::vector<int64_t> gids;
        for (const auto& row : game().cfgMgr.t_kd_cfg_hero())
            if (row.Star >= 2) gids.push_back(row.Id);
        for (int64_t i = 1; i <= heroes; ++i) {
            zq::Value hero = zq::Value::newTable();
            hero.set("uuid", zq::Value(i));
            hero.set("seqno", zq::Value(i));
            hero.set("gid", zq::Value(gids[static_cast<size_t>(i) % gids.size()]));
            hero.set("level", zq::Value(1 + i % 120));
            game().data.set("my_hero", i, hero);
        }
        game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_HERO));
        for (int i = 0; i < 60; ++i) frame();
    }
};

void HeroTabRebuild(benchmark::State& state) {
    HeroTabGame g(state.range(0));
    const zq::Value params = zq::Value::record({{"isFirst", zq::Value(true)}});
    for (auto _ : state) g.game().runtime.otherHandler.call("heroList_refresh", params);
}
BENCHMARK(HeroTabRebuild)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void HeroTabScroll(benchmark::State& state) {
    HeroTabGame g(state.range(0));
    bench::DraggingFinger finger{.at = {360, 500}, .step = 13, .range = 300};
    finger.press(g.director);
    for (auto _ : state) finger.frame(g.director, *g.clock);
    finger.release(g.director);
    if (auto* tab = dynamic_cast<zq::heroList*>(g.game().pnlMgr.get("heroList")))
        state.counters["cells"] = static_cast<double>(tab->ownedTable()->tableView()->usedCellCount());
}
BENCHMARK(HeroTabScroll)->Arg(20)->Arg(60)->Arg(2000)->Unit(benchmark::kMicrosecond);

void IdleBoxDrops(benchmark::State& state) {
    bench::HeadlessGame g("idle-box");
    g.game().data.set("user", "user_id", zq::Value(10010001));
    const auto now = static_cast<int64_t>(g.game().rules.now());
    zq::Value bonus = zq::Value::newTable();
    for (int64_t i = 0; i < state.range(0); ++i)
        bonus.push(
            zq::Value::record({{"cat", zq::Value(8)}, {"gid", zq::Value(2011101)}, {"num", zq::Value(1)}}));
    zq::Value drops = zq::Value::record({{"bgn_time", zq::Value(now - 600)}, {"bonus", bonus}});
    const zq::Value data = zq::Value::record({{"block", zq::Value::record({{"block_drops", drops}})}});
    size_t cells = 0;
    for (auto _ : state) {
        g.game().pnlMgr.open("blockHangUp", zq::PanelParams(zq::Value::record({{"data", data}})));
        g.frame();
        state.PauseTiming();
        if (zq::Panel* box = g.game().pnlMgr.get("blockHangUp"))
            if (auto* list = box->root()->findChildByName("myTableView1"))
                if (auto* table = dynamic_cast<zq::TableViewWithBar*>(list))
                    cells = table->tableView()->usedCellCount();
        g.game().pnlMgr.close("blockHangUp", true, true);
        g.frame();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(IdleBoxDrops)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
