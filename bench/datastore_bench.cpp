// The player data store under a full login reply: 300 heroes, 300 equipment records and 500 items.
#include <benchmark/benchmark.h>

#include "game/data/DataViews.h"
#include "game/data/dataIndexMgr.h"

namespace {

using zq::Value;

// Hero i wears equipment record i in equip_1, so kEquips must not fall below kHeroes or some
// heroes would point at pieces the reply lacks.
Value makeLoginReply() {
    constexpr int kHeroes = 300, kEquips = 300, kItems = 500;
    Value body = Value::newTable();
    body.set("user", Value::record({{"user_id", Value(7)}, {"name", Value("Tony")}, {"usr_lvl", Value(30)}}));
    Value equips = Value::newTable(kEquips, 0);
    // Kinds and levels repeat on purpose: piece 41 gets gid 501 and level 1, the same as piece 1.
    for (int i = 1; i <= kEquips; ++i)
        equips.push(Value::record({{"seqno", Value(i)}, {"gid", Value(500 + i % 40)}, {"level", Value(i % 20)}, {"point", Value(0)}}));
    body.set("my_equip", equips);
    Value heroes = Value::newTable(kHeroes, 0);
    // Levels run from 1 to 100 and wrap: hero 300 has level 1, point 900 and power 1300.
    for (int i = 1; i <= kHeroes; ++i)
        heroes.push(Value::record({{"uuid", Value(i)}, {"gid", Value(10000 + i)}, {"level", Value(i % 100 + 1)},
                                   {"point", Value(i * 3)}, {"equip_1", Value(i)}, {"equip_2", Value(0)},
                                   {"equip_3", Value(0)}, {"equip_4", Value(0)}, {"hero_power", Value(1000 + i)}}));
    body.set("my_hero", heroes);
    Value items = Value::newTable(kItems, 0);
    for (int i = 1; i <= kItems; ++i) items.push(Value::record({{"gid", Value(1000 + i)}, {"cur", Value(i)}, {"chg", Value(0)}}));
    body.set("items", items);
    Value power = Value::newTable(5, 0);
    for (int i = 0; i < 5; ++i) power.push(Value(20000 + i));
    body.set("power", power);
    body.set("diamond", Value(1200));
    return body;
}

// Members are constructed in declaration order and each takes references to earlier ones, so ids
// must stay first and data last.
struct Client {
    zq::handleMgr ids;
    zq::globalListenMgr listen{ids};
    zq::dataMgr store{ids};
    zq::dataIndexMgr data{store, listen};
    int heroEventRuns = 0;
    Client() {
        // The handler captures this, so a Client has to stay at the address where it was built.
        data.redDots().addAction(zq::eventId_redPoint_city_hero, [this] { ++heroEventRuns; });
    }
};

void BM_StoreLoginReply(benchmark::State& state) {
    const Value reply = makeLoginReply();
    int runs = 0;
    for (auto _ : state) {
        // Each iteration stores into a new client, since a second reply into a filled store would
        // measure an update instead. Building it is kept out of the time.
        state.PauseTiming();
        auto client = std::make_unique<Client>();
        state.ResumeTiming();
        client->data.setData("ReqUserLogin", reply);
        benchmark::DoNotOptimize(client->store.get("my_hero").size());
        state.PauseTiming();
        // The count lives in the client, so it is copied out before the reset; the counter reports
        // the last iteration's value.
        runs = client->heroEventRuns;
        client.reset();  // not part of storing
        state.ResumeTiming();
    }
    state.counters["heroEventRuns"] = runs;  // one however many heroes arrive
}
BENCHMARK(BM_StoreLoginReply)->Unit(benchmark::kMicrosecond);

void BM_ReadEveryHeroPower(benchmark::State& state) {
    Client client;
    client.data.setData("ReqUserLogin", makeLoginReply());
    for (auto _ : state) {
        int64_t total = 0;
        // The stored powers are 1001 to 1300, a sum of 345,150.
        zq::forEachHero(client.store, [&](const zq::HeroView& hero) { total += hero.hero_power(); });
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadEveryHeroPower)->Unit(benchmark::kMicrosecond);

// Looks up each hero by id instead of walking them. The result is dereferenced unchecked, so the
// bound of 300 must stay within the ids makeLoginReply hands out.
void BM_ReadEveryHeroPowerBySeqno(benchmark::State& state) {
    Client client;
    client.data.setData("ReqUserLogin", makeLoginReply());
    for (auto _ : state) {
        int64_t total = 0;
        for (int seqno = 1; seqno <= 300; ++seqno) total += zq::findHero(client.store, seqno)->hero_power();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadEveryHeroPowerBySeqno)->Unit(benchmark::kMicrosecond);

}  // namespace
