// The mall's catalogue rule and the reward-track page.
//
//   RechargeGiftData5000   getRechargeGiftData over 5,000 held products of every kind (a fifth promoted,
//                          novice and triggered packs inside and outside their windows): under 2 ms
//   PassScroll/<rows>      one frame of "mallActivity" while a medal pass of 25 or 1,000 rows scrolls (its
//                          rows built on demand, the trailing bar redrawn): the 1,000-row pass within 1.5x
//                          of the 25-row one
//   OfferCountdown2000     one countdown step of the offer popups (offerTick) over 2,000 held products:
//                          under 0.5 ms
//   VipPaging              the VIP page turned one page by its arrow and settled, through every level and
//                          back; the pager keeps three page cells (counter "cells")
// Times are per iteration.

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/RuleWorld.h"
#include "bench/support/TableScroll.h"
#include "engine/core/BuildPaths.h"
#include "engine/ui/ScrollView2D.h"
#include "game/mall/MallOffers.h"
#include "game/mall/RechargeGifts.h"
#include "game/ui/widget/SwipePager.h"

namespace {

void RechargeGiftData5000(benchmark::State& state) {
    bench::RuleWorld w;
    const int64_t kinds[] = {21, 22, 23, 26, 50, 9, 4};
    for (int64_t gid = 1; gid <= 5000; ++gid) {
        zq::Value p = zq::Value::record({{"topup_gid", zq::Value(gid)},
                                         {"maj_type", zq::Value(kinds[gid % 7])},
                                         {"sort_id", zq::Value((gid * 7919) % 1000)},
                                         {"cents", zq::Value(gid % 3 == 0 ? int64_t{0} : int64_t{99})}});
        if (gid % 5 == 0) p.set("is_promote_sales", zq::Value(true));
        p.set("duration", zq::Value::record({{"bgn_time", zq::Value(gid % 2 == 0 ? -10 : 10)},
                                             {"end_time", zq::Value(int64_t{100})}}));
        p.set("limitation",
              zq::Value::record({{"can_buy", zq::Value(int64_t{2})}, {"has_buy", zq::Value(gid % 3)}}));
        w.store.set("topupItem", gid, p);
    }
    for (auto _ : state) benchmark::DoNotOptimize(zq::getRechargeGiftData(w.ctx));
}
BENCHMARK(RechargeGiftData5000)->Unit(benchmark::kMicrosecond);

void OfferCountdown2000(benchmark::State& state) {
    bench::RuleWorld w;
    const int64_t kinds[] = {26, 50, 21, 9};
    for (int64_t gid = 1; gid <= 2000; ++gid) {
        zq::Value p = zq::Value::record({{"topup_gid", zq::Value(gid)},
                                         {"maj_type", zq::Value(kinds[gid % 4])},
                                         {"sort_id", zq::Value((gid * 7919) % 1000)},
                                         {"value", zq::Value(gid % 90)}});
        p.set("duration", zq::Value::record({{"bgn_time", zq::Value(int64_t{-10})},
                                             {"end_time", zq::Value(int64_t{100} + gid)}}));
        p.set("limitation",
              zq::Value::record({{"can_buy", zq::Value(int64_t{1})}, {"has_buy", zq::Value(int64_t{0})}}));
        w.store.set("topupItem", gid, p);
    }
    for (auto _ : state) benchmark::DoNotOptimize(zq::offerTick(w.ctx, 12));
}
BENCHMARK(OfferCountdown2000)->Unit(benchmark::kMicrosecond);

// A headless game whose medal pass has `rows` rows (its table written over the shipped one) and is open.
struct PassGame : bench::HeadlessGame {
    explicit PassGame(int rows) : HeadlessGame("mall-pass-" + std::to_string(rows), {}, false) {
        nlohmann::json table{{"fields", {"Id", "Order", "Score", "Reward1", "Reward2", "Reward3"}},
                             {"rows", nlohmann::json::array()}};
        for (int i = 1; i <= rows; ++i)
            table["rows"].push_back(
                {700 + i, i, 100 * (i - 1), {{1, 9501, 10}}, {{1, 9502, 2}}, {{2, 0, 50}}});
        eng::FileUtils::createDirectory(dir + "/over/conf");
        std::ofstream(dir + "/over/conf/t_kd_cfg_medal_reward.json") << table.dump();
        std::vector<std::string> roots{dir + "/over"};
        for (const std::string& r : zq::resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR)) roots.push_back(r);
        roots.emplace_back(zq::kFixtureSearchPath);
        files.setSearchPaths(roots);
        host->start();
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
        const double now = game().getServerTime();
        game().data.setType("medal", "medal", zq::Value(int64_t{100} * rows / 2));
        game().data.setType("medal", "expired", zq::Value(static_cast<int64_t>(now) + 86400));
        game().pnlMgr.open("mallActivity", zq::PanelParams(zq::Value::record({{"mType", zq::Value(2)}})));
        for (int i = 0; i < 60; ++i) frame();
    }
    eng::ScrollView2D* passView() {
        zq::Panel* panel = game().pnlMgr.get("mallActivity");
        eng::Node* holder = panel ? panel->node().findChildByName("pnlTableView2") : nullptr;
        eng::Node* list = holder ? holder->findChildByName("myTableView") : nullptr;
        if (!list) return nullptr;
        for (const auto& c : list->getChildren())
            if (auto* view = dynamic_cast<eng::ScrollView2D*>(c.get())) return view;
        return nullptr;
    }
};

void PassScroll(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    PassGame g(rows);
    eng::ScrollView2D* view = g.passView();
    bench::scrollEachFrame(state, view, [&] { g.frame(); });
}
BENCHMARK(PassScroll)->Arg(25)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct VipGame : bench::HeadlessGame {
    VipGame() : HeadlessGame("mall-vip") {
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
        game().data.set("user", "vip_level", zq::Value(int64_t{15}));
        game().data.set("user", "bit_flag_vip_bonused", zq::Value(int64_t{0xFFFF}));
        game().pnlMgr.open("mallVip");
        for (int i = 0; i < 60; ++i) frame();
    }
    zq::SwipePager* pager() {
        zq::Panel* panel = game().pnlMgr.get("mallVip");
        return panel ? dynamic_cast<zq::SwipePager*>(panel->node().findChildByName("myScrollView")) : nullptr;
    }
};

void VipPaging(benchmark::State& state) {
    VipGame g;
    zq::SwipePager* pager = g.pager();
    if (!pager) {
        state.SkipWithError("no pager");
        return;
    }
    int direction = 1;
    size_t cells = 0;
    for (auto _ : state) {
        if (pager->m_nRealPage >= pager->getCellNum()) direction = -1;
        if (pager->m_nRealPage <= 1) direction = 1;
        pager->adjustScrollView(direction > 0 ? -100 : 100);
        for (int i = 0; i < 24; ++i) g.frame();
        cells = 0;
        for (const auto& c : pager->layer()->getChildren()) cells += c->getName().rfind("cell", 0) == 0;
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(VipPaging)->Unit(benchmark::kMillisecond);

}  // namespace
