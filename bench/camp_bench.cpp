// The faction district's fetter page: the rows with their slot states, better-hero dots and counts, plus
// the faction tab's dot, over 2,000 own heroes and 100 lenders offering 20 heroes each, with a few slots
// filled by lenders. Limit: 2 ms a redraw.

#include <benchmark/benchmark.h>

#include "bench/support/RuleWorld.h"
#include "game/chat/ChatMgr.h"
#include "game/city/CampRules.h"
#include "game/city/CityRedDots.h"

namespace {

// Own and lent heroes draw their gid from the same pool, so the page's searches for better heroes
// meet candidates on both sides.
struct CampWorld {
    bench::RuleWorld w;
    zq::ChatMgr chat;
    // Hero ids whose Code fills a slot in faction 1's relation rows; a code used by several rows
    // puts its ids in several times. It must not end up empty, because the loops below take an
    // index modulo its size.
    std::vector<int64_t> gids;

    CampWorld() {
        // Tiers of faction 1's fetter codes.
        for (const auto& [place, row] : *w.cfg.indexes().getCfgRelationByForce(1))
            for (int64_t code : {row->Hero1, row->Hero2, row->Hero3})
                for (const auto& hero : w.cfg.t_kd_cfg_hero())
                    if (code > 0 && hero.Code == code) gids.push_back(hero.Id);
        // Levels run from 0 to 99: hero 99 has level 99, hero 100 level 0.
        for (int64_t i = 1; i <= 2000; ++i) {
            zq::Value h = zq::Value::newTable();
            h.set("seqno", zq::Value(i));
            h.set("gid", zq::Value(gids[static_cast<size_t>(i) % gids.size()]));
            h.set("level", zq::Value(i % 100));
            w.store.set("my_hero", i, h);
        }
        // The index lender * 20 + k runs on without gaps: lender 1 takes 21 to 40, lender 2 takes
        // 41 to 60, each wrapped to the pool. A uuid repeats across lenders, so only lender and
        // uuid together name an offer.
        for (int64_t lender = 1; lender <= 100; ++lender) {
            zq::Value offers = zq::Value::newTable();
            for (int64_t k = 1; k <= 20; ++k) {
                zq::Value h = zq::Value::newTable();
                h.set("uuid", zq::Value(k));
                h.set("gid", zq::Value(gids[static_cast<size_t>(lender * 20 + k) % gids.size()]));
                h.set("level", zq::Value(k));
                offers.set(zq::Value(k), h);
            }
            w.store.set("dispatchHeroList", 900000 + lender, offers);
        }
        zq::Value record = zq::Value::newTable();
        record.set("plus_id", zq::Value(int64_t{3101}));
        record.set("level", zq::Value(int64_t{1}));
        zq::Value slots = zq::Value::newTable();
        // Slot s points at an offer stored above: user 900002 with hero 2 is lender 2's offer of
        // uuid 2.
        for (int64_t s = 1; s <= 3; ++s) {
            zq::Value slot = zq::Value::newTable();
            slot.set("user_id", zq::Value(900000 + s));
            slot.set("hero_id", zq::Value(s));
            slots.push(slot);
        }
        record.set("hero", slots);
        zq::Value list = zq::Value::newTable();
        list.push(record);
        w.push.NtfKingdomPlus = zq::Value::newTable();
        w.push.NtfKingdomPlus.set("kingdom_plus", list);
    }
};

// The world is built outside the timed loop and declared before the dots, which take its context
// and chat by address. The unit is microseconds, so the 2 ms limit reads as 2,000.
void CampFetterPage(benchmark::State& state) {
    CampWorld world;
    zq::CityRedDots dots(world.w.ctx, zq::CityDotSources{.chat = &world.chat});
    for (auto _ : state) {
        auto rows = zq::fetterRows(world.w.ctx, &world.chat, 1);
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(dots.isShowCampRed(1));
    }
}
BENCHMARK(CampFetterPage)->Unit(benchmark::kMicrosecond);

}  // namespace
