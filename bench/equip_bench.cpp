// The equipment lists and the bag and strengthening grids over a whole headless Game.
//
//   EquipLists/N       the spare list and the weapon list over N pieces worn in part by 2,000 heroes
//                      (grouped by key): 5,000 pieces under 5 ms
//   BagScroll/N        a frame of the bag's equipment tab while a finger drags it: 5,000 cost at most
//                      1.2x what 100 do (20 rows of 130, so the 870-high view is full and scrolls its 300)
//   StrengthenScroll/N a frame of the strengthening grid while a finger drags it, likewise (100 pieces
//                      list 83 materials: 17 rows of 124 under a 725-high view that scrolls its 200)
// Both report the entries listed ("entries") and how far the list really moved ("scrolled", its offset
// span over the run), so a size that fills less than a view, and so costs only a still frame, shows.
// The store is filled after the login screen is gone, as the game's start steps empty it.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/support/DraggingFinger.h"
#include "bench/support/HeadlessGame.h"
#include "game/core/Define.h"
#include "game/equip/BagRules.h"
#include "game/equip/StrengthenRules.h"
#include "game/rules/EquipRules.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ScreenDriver.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace {

// The list's vertical offset, read through its panel; 0 when the panel or list is missing.
float listOffset(zq::pnlMgr& panels, std::string_view panel) {
    zq::Panel* p = panels.get(panel);
    auto* list = p ? dynamic_cast<zq::TableViewWithBar*>(p->root()->findChildByName("myTableView")) : nullptr;
    return list ? list->tableView()->getContentOffset().y : 0;
}

// Drags for the whole run and records how far the list's offset moved.
void dragEquipList(benchmark::State& state, bench::HeadlessGame& g, bench::DraggingFinger finger,
                   std::string_view panel) {
    float low = listOffset(g.game().pnlMgr, panel);
    float high = low;
    finger.press(g.director);
    for (auto _ : state) {
        finger.frame(g.director, *g.clock);
        const float y = listOffset(g.game().pnlMgr, panel);
        low = std::min(low, y);
        high = std::max(high, y);
    }
    finger.release(g.director);
    state.counters["scrolled"] = high - low;
}

struct EquipGame : bench::HeadlessGame {
    EquipGame(int64_t pieces, int64_t heroes) : HeadlessGame("equip") {
        skipLoginScreen();
        game().data.set("user", "user_id", zq::Value(10010001));
        std::vector<int64_t> gids;
        for (const auto& row : game().cfgMgr.t_kd_cfg_equip()) gids.push_back(row.Id);
        for (int64_t i = 1; i <= pieces; ++i) {
            zq::Value piece = zq::Value::newTable();
            piece.set("seqno", zq::Value(i));
            piece.set("gid", zq::Value(gids[static_cast<size_t>(i) % gids.size()]));
            piece.set("level", zq::Value(i % 3));
            piece.set("point", zq::Value(i % 7 == 0 ? i % 50 : 0));
            game().data.set("my_equip", i, piece);
        }
        for (int64_t i = 1; i <= heroes; ++i) {
            zq::Value hero = zq::Value::newTable();
            hero.set("uuid", zq::Value(i));
            hero.set("seqno", zq::Value(i));
            hero.set("gid", zq::Value(1000100));
            hero.set("level", zq::Value(10));
            if (i <= pieces) hero.set("equip_1", zq::Value(i));
            game().data.set("my_hero", i, hero);
        }
        game().data.set("items", 1030, zq::Value::record({{"gid", zq::Value(1030)}, {"cur", zq::Value(50)}}));
    }
};

void EquipLists(benchmark::State& state) {
    EquipGame g(state.range(0), 2000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zq::getNotUsedEquipList(g.game().rules));
        benchmark::DoNotOptimize(zq::getAllEquipByType(g.game().rules, 1));
    }
}
BENCHMARK(EquipLists)->Arg(20)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BagScroll(benchmark::State& state) {
    EquipGame g(state.range(0), 0);
    g.game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_PACKAGE));
    for (int i = 0; i < 60; ++i) g.frame();
    // The equipment tab, by a tap on it.
    if (zq::Panel* bag = g.game().pnlMgr.get("package"))
        if (eng::Node* tab = bag->root()->findChildByName("menu02")) {
            const eng::Vec2 at = zq::ScreenDriver::centreOf(*tab);
            g.director.getEventDispatcher().injectTouchBegan(0, at);
            g.director.getEventDispatcher().injectTouchEnded(0, at);
            for (int i = 0; i < 10; ++i) g.frame();
        }
    state.counters["entries"] = static_cast<double>(
        zq::buildBagLists(g.game().rules)[zq::num(zq::ItemBagType::ItemBagTypeEquip)].size());
    dragEquipList(state, g, {.at = {360, 600}, .step = 13, .range = 300}, "package");
}
BENCHMARK(BagScroll)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);

void StrengthenScroll(benchmark::State& state) {
    EquipGame g(state.range(0), 1);
    const zq::Value data = zq::Value::record(
        {{"gid", zq::Value(2041101)}, {"equipUUID", zq::Value(1)}, {"equipStar", zq::Value(0)}});
    g.game().data.set(
        "my_equip", 1,
        zq::Value::record({{"seqno", zq::Value(1)}, {"gid", zq::Value(2041101)}, {"level", zq::Value(0)}}));
    g.game().pnlMgr.open("equipStrengthen2", zq::PanelParams(zq::Value::record({{"data", data}})));
    for (int i = 0; i < 60; ++i) g.frame();
    state.counters["entries"] = static_cast<double>(zq::strengthenMaterials(g.game().rules).size());
    dragEquipList(state, g, {.at = {360, 500}, .step = 13, .range = 200}, "equipStrengthen2");
}
BENCHMARK(StrengthenScroll)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
