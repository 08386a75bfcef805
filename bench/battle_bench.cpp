// The team rules and the stand-in's fight simulator at full size, over the shipped tables (res/conf).
//
//   MainTeam2000        getMyMainTeam with a stored main team of two heroes, topped up from 2,000 own
//                       heroes (one iteration is one call)
//   TeamPower2000       getTeamPower of the arena defence team and of a five-hero line-up, 2,000 heroes held
//   Simulate15Rounds    one five-against-five report that lasts the full 15 rounds (sturdy, slow-hitting
//                       heroes on both sides)
// Times are per iteration, in milliseconds; the budgets are 1 ms for the team rules and 5 ms for a report.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <random>
#include <vector>

#include "bench/support/RuleWorld.h"
#include "bench/support/Sizes.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "game/config/CfgMgr.h"
#include "game/core/AppUserDefault.h"
#include "game/core/GameLog.h"
#include "game/data/RuleContext.h"
#include "game/data/handleMgr.h"
#include "game/rules/TeamPos.h"
#include "tools/standin/FightSim.h"

namespace {

struct TeamWorld : bench::RuleWorld {
    std::unique_ptr<eng::KeyValueStore> kv = eng::KeyValueStore::open(":memory:");
    zq::DebugLog debug{zq::PrintSink{[](std::string_view) {}}, false};
    zq::AppUserDefault settings{*kv, debug};

    TeamWorld() {
        std::mt19937 random(7);
        std::vector<int64_t> tiers;
        for (const auto& h : cfg.t_kd_cfg_hero()) tiers.push_back(h.Id);
        for (int64_t seqno = 1; seqno <= bench::kHeroes; ++seqno) {
            zq::Value hero = zq::Value::record({{"uuid", zq::Value(seqno)},
                                                {"seqno", zq::Value(seqno)},
                                                {"gid", zq::Value(tiers[random() % tiers.size()])},
                                                {"level", zq::Value(int64_t(1 + random() % 100))},
                                                {"hero_power", zq::Value(int64_t(1000 + random() % 50000))}});
            store.set("my_hero", zq::KeyRef(seqno), hero);
        }
        auto team = [](std::initializer_list<std::pair<int64_t, int64_t>> members) {
            zq::Value list = zq::Value::newTable();
            for (auto [p, s] : members)
                list.push(zq::Value::record({{"position", zq::Value(p)}, {"seqno", zq::Value(s)}}));
            return list;
        };
        store.set("teams", zq::KeyRef(zq::num(zq::TeamType::TeamTypeMain)),
                  zq::Value::record({{"team", zq::Value(zq::num(zq::TeamType::TeamTypeMain))},
                                     {"team_heros", team({{3, 10}, {5, 20}})}}));
        store.set("teams", zq::KeyRef(zq::num(zq::TeamType::TeamTypeArenaDef)),
                  zq::Value::record({{"team", zq::Value(int64_t{1})},
                                     {"team_heros", team({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}})}}));
        store.setType("user", zq::KeyRef("numEditMainTeam"), zq::Value(int64_t{1}));
    }
};

TeamWorld& teamWorld() {
    static TeamWorld w;
    return w;
}

void MainTeam2000(benchmark::State& state) {
    TeamWorld& w = teamWorld();
    for (auto _ : state) benchmark::DoNotOptimize(zq::getMyMainTeam(w.ctx, w.settings));
}
BENCHMARK(MainTeam2000)->Unit(benchmark::kMillisecond);

void TeamPower2000(benchmark::State& state) {
    TeamWorld& w = teamWorld();
    const zq::TeamPosMap lineup{{1, 100}, {2, 200}, {3, 300}, {4, 400}, {5, 500}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            zq::getTeamPower(w.ctx, w.settings, zq::num(zq::TeamType::TeamTypeArenaDef)));
        benchmark::DoNotOptimize(zq::getTeamPower(w.ctx, lineup));
    }
}
BENCHMARK(TeamPower2000)->Unit(benchmark::kMillisecond);

void Simulate15Rounds(benchmark::State& state) {
    TeamWorld& w = teamWorld();
    // The sturdiest heroes of the shipped table at level 1 against the same: no side falls in 15 rounds.
    std::vector<const zq::conf::t_kd_cfg_hero_row*> rows;
    for (const auto& h : w.cfg.t_kd_cfg_hero()) rows.push_back(&h);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) {
        return a->DEF * 2 - a->ATK + a->HP / 20 > b->DEF * 2 - b->ATK + b->HP / 20;
    });
    standin::SimFight fight;
    for (int i = 0; i < 5; ++i) {
        fight.attacker.heroes.push_back(
            {.gid = rows[i]->Id, .position = i + 1, .level = 1, .hp = {}, .fury = 0});
        fight.defender.heroes.push_back(
            {.gid = rows[i]->Id, .position = i + 1, .level = 1, .hp = {}, .fury = 0});
    }
    fight.field = standin::FightField::Arena;
    size_t rounds = 0;
    for (auto _ : state) {
        const nlohmann::json report = standin::simulateFight(w.cfg, fight);
        rounds = report["round"].size();
        benchmark::DoNotOptimize(report);
    }
    state.counters["rounds"] = static_cast<double>(rounds);
}
BENCHMARK(Simulate15Rounds)->Unit(benchmark::kMillisecond);

}  // namespace
