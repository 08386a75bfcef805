// The hero rules at the size of a full hero page, over the shipped tables (res/conf).
//
//   HeroAttributes2000  the attribute record of 2,000 owned heroes, each with four pieces worn (faction
//                       pieces, so their extras and 9555 boosts count), its faction bond at level 3 and
//                       every tech value set: one iteration is all 2,000 records, without the rates
//                       (isMore:0, what lists and power previews ask) and with them (isMore:1, the
//                       detail page)
//   SortHeroList2000    sortHeroList of 2,000 rows by level (the formation screen's list), rows with
//                       their power already filled; one iteration copies the unsorted rows and sorts them
// Times are per iteration, in milliseconds.

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <vector>

#include "bench/support/RuleWorld.h"
#include "bench/support/Sizes.h"
#include "engine/assets/FileUtils.h"
#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/data/handleMgr.h"
#include "game/rules/HeroAttribute.h"
#include "game/rules/HeroSort.h"

namespace {

struct HeroPageWorld : bench::RuleWorld {
    std::vector<zq::HeroListRow> rows;

    HeroPageWorld() {
        std::mt19937 random(7);
        // Tiers and faction pieces of each type, taken from the shipped tables.
        std::vector<const zq::conf::t_kd_cfg_hero_row*> tiers;
        for (const auto& h : cfg.t_kd_cfg_hero()) tiers.push_back(&h);
        std::map<int64_t, std::vector<int64_t>> piecesByType;
        for (const auto& e : cfg.t_kd_cfg_equip())
            if (!e.PropAdd.empty()) piecesByType[e.Type].push_back(e.Id);
        int64_t equipSeqno = 0;
        for (int64_t seqno = 1; seqno <= bench::kHeroes; ++seqno) {
            const auto* tier = tiers[random() % tiers.size()];
            const int64_t level = tier->Level + static_cast<int64_t>(random() % 20);
            zq::Value hero = zq::Value::record({{"uuid", zq::Value(seqno)},
                                                {"seqno", zq::Value(seqno)},
                                                {"gid", zq::Value(tier->Id)},
                                                {"level", zq::Value(level)},
                                                {"hero_power", zq::Value(int64_t(random() % 100000))}});
            int slot = 1;
            for (zq::EquipType type : zq::EquipTypeTable) {
                const auto& pieces = piecesByType[zq::num(type)];
                if (pieces.empty()) continue;
                ++equipSeqno;
                store.set("my_equip", equipSeqno,
                          zq::Value::record({{"seqno", zq::Value(equipSeqno)},
                                             {"gid", zq::Value(pieces[random() % pieces.size()])},
                                             {"level", zq::Value(int64_t(random() % 6))}}));
                hero.set("equip_" + std::to_string(slot++), zq::Value(equipSeqno));
            }
            store.set("my_hero", seqno, hero);
            rows.push_back({.seqno = seqno,
                            .level = level,
                            .star = tier->Star,
                            .force = tier->Force,
                            .order = tier->Order,
                            .numEnough1 = int64_t(random() % 4 != 0),
                            .power = hero.getInt("hero_power")});
        }
        zq::Value bonds = zq::Value::newTable();
        for (const auto& r : cfg.t_kd_cfg_relation())
            bonds.push(zq::Value::record({{"plus_id", zq::Value(r.Id)}, {"level", zq::Value(3)}}));
        push.NtfKingdomPlus = zq::Value::record({{"kingdom_plus", bonds}});
        for (const auto* list : {&zq::TechEffectIdTable_Hp, &zq::TechEffectIdTable_Atk})
            for (int id : *list)
                store.set("userPlus", id,
                          zq::Value::record({{"gid", zq::Value(id)}, {"val", zq::Value(50)}}));
    }
};

HeroPageWorld& heroPageWorld() {
    static HeroPageWorld w;
    return w;
}

void HeroAttributes2000(benchmark::State& state) {
    HeroPageWorld& w = heroPageWorld();
    int64_t records = 0;
    for (auto _ : state) {
        for (int64_t seqno = 1; seqno <= bench::kHeroes; ++seqno) {
            auto info = zq::getPnlInfo_hero(
                w.ctx,
                {.seqno = seqno, .gid = {}, .numLevel = {}, .isMore = state.range(0) != 0, .equipTable = {}});
            records += info ? 1 : 0;
            benchmark::DoNotOptimize(info);
        }
    }
    if (records != bench::kHeroes * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a record was missing");
}
BENCHMARK(HeroAttributes2000)->ArgName("isMore")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void SortHeroList2000(benchmark::State& state) {
    HeroPageWorld& w = heroPageWorld();
    for (auto _ : state) {
        std::vector<zq::HeroListRow> rows = w.rows;
        zq::sortHeroList(w.ctx, rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(SortHeroList2000)->Unit(benchmark::kMillisecond);

}  // namespace
