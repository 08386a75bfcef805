// The fight playback over a whole headless game at x4, on the manual clock (60 frames a second):
//
//   PlaybackRounds/15, /60   a five-against-five report of that many rounds (ten strikes a round, a buff
//                            and a round-end heal): frame cost in the first and the last round, and the
//                            scene's node count after the first and after the last round, which must match
//   SkillRounds/60           the same with each side's first strike of a round a skill on two targets, so
//                            the skill shows reuse their effect nodes from round to round
//   Playbacks20              twenty short playbacks in a row to their end: scene nodes against the baseline
//                            before the first, the skeleton cache against that after the first
// One iteration each; the figures are the counters (ms per frame; nodes; skeletons).

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cstdint>

#include "bench/support/FightReports.h"
#include "bench/support/HeadlessGame.h"
#include "game/app/Game.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"

namespace {

zq::BattleReport longReport(int rounds, bool skills = false) {
    using namespace zq;
    BattleReport r = bench::fullTeamsReport(0);
    int64_t hp = 1'000'000;
    for (int i = 1; i <= rounds; ++i) {
        ReportRound round;
        round.round = i;
        hp -= 100;
        for (int a = 0; a < 10; ++a) {
            const int side = a % 2 + 1;
            ReportAction act;
            act.party = side;
            act.position = a / 2 + 1;
            act.action = 1;
            ReportTarget t{.position = a / 2 + 1,
                           .party = 3 - side,
                           .is_hit = true,
                           .is_cri = a == 3,
                           .hp_chg = -50,
                           .hp_cur = hp,
                           .fury = 10 * (i % 11),
                           .effect_id = 0,
                           .buff = {}};
            t.buff.push_back({.effect_id = 9001, .piles = i % 3});
            act.on_atk.push_back(ReportEffect{.effect_id = 1, .target = {t}});
            if (skills && a < 2) {
                act.action = 4;
                ReportTarget second = t;
                second.position = t.position % 5 + 1;
                act.on_atk[0].target.push_back(second);
            }
            act.fury = 20;
            round.action.push_back(std::move(act));
        }
        ReportRoundEnd end;
        end.party = 1;
        end.position = 1;
        end.hp_change.push_back({.effect_id = 9005, .hp_chg = 30, .hp_cur = hp});
        round.round_end.push_back(std::move(end));
        r.round.push_back(std::move(round));
    }
    return r;
}

double frameMs(bench::HeadlessGame& h) {
    const auto t0 = std::chrono::steady_clock::now();
    h.frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void runRounds(benchmark::State& state, bool skills) {
    const int rounds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench::HeadlessGame h("battle-playback");
        zq::Game& g = h.game();
        zq::battleManagerOf(g.states)->setTimeScale(25);
        zq::battleManagerOf(g.states)->setMsg(
            zq::PlaybackRequest{.report = longReport(rounds, skills),
                                .battleType = zq::BattleType::BattleTypeForShow,
                                .resultData = {},
                                .closeCallback = {}});
        double firstMs = 0, lastMs = 0;
        int firstFrames = 0, lastFrames = 0;
        size_t nodesFirst = SIZE_MAX, nodesLast = SIZE_MAX;
        for (int f = 0; f < 60 * 60 * 10 && !zq::battleManagerOf(g.states)->isEnd(); ++f) {
            const int64_t before = zq::battleManagerOf(g.states)->roundIndex().value_or(0);
            const double ms = frameMs(h);
            const int64_t after = zq::battleManagerOf(g.states)->roundIndex().value_or(0);
            if (before == 1) firstMs += ms, ++firstFrames;
            if (before == rounds) lastMs += ms, ++lastFrames;
            auto* scene = h.director.getRunningScene();
            if (!scene || before != after) continue;
            if (after == 2) nodesFirst = std::min(nodesFirst, bench::nodesUnder(*scene));
            if (after == rounds) nodesLast = std::min(nodesLast, bench::nodesUnder(*scene));
        }
        state.counters["msPerFrameRound1"] = firstFrames ? firstMs / firstFrames : 0;
        state.counters["msPerFrameLastRound"] = lastFrames ? lastMs / lastFrames : 0;
        state.counters["nodesAfterRound1"] = static_cast<double>(nodesFirst);
        state.counters["nodesAfterLastRound"] = static_cast<double>(nodesLast);
        state.counters["ended"] = zq::battleManagerOf(g.states)->isEnd() ? 1 : 0;
        if (nodesFirst != nodesLast)
            state.SkipWithError(
                fmt::format("the scene grew from {} nodes after the first round to {} after the last",
                            nodesFirst, nodesLast)
                    .c_str());
    }
}
void PlaybackRounds(benchmark::State& state) {
    runRounds(state, false);
}
BENCHMARK(PlaybackRounds)->Arg(15)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

void SkillRounds(benchmark::State& state) {
    runRounds(state, true);
}
BENCHMARK(SkillRounds)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

void Playbacks20(benchmark::State& state) {
    for (auto _ : state) {
        bench::HeadlessGame h("battle-playbacks");
        zq::Game& g = h.game();
        for (int f = 0; f < 30; ++f) h.frame();
        auto* scene = h.director.getRunningScene();
        const size_t baseNodes = scene ? bench::nodesUnder(*scene) : 0;
        // The battle screen's own (halo) skeletons are read at its first opening and stay like every
        // screen's: the baseline is the cache after the first playback, which must hold none of the fight's.
        size_t baseSkeletons = 0;
        bool fightKept = false;
        zq::battleManagerOf(g.states)->setTimeScale(25);
        size_t worstNodes = 0, worstSkeletons = 0;
        for (int i = 0; i < 20; ++i) {
            zq::battleManagerOf(g.states)->setMsg(
                zq::PlaybackRequest{.report = longReport(2),
                                    .battleType = zq::BattleType::BattleTypeForShow,
                                    .resultData = {},
                                    .closeCallback = {}});
            for (int f = 0; f < 60 * 120 && !zq::battleManagerOf(g.states)->isEnd(); ++f) h.frame();
            for (int f = 0; f < 90; ++f) h.frame();  // the hand-off
            scene = h.director.getRunningScene();
            worstNodes = std::max(worstNodes, scene ? bench::nodesUnder(*scene) : 0);
            if (i == 0) baseSkeletons = g.skeletons.size();
            worstSkeletons = std::max(worstSkeletons, g.skeletons.size());
            for (const char* fight : {"440002", "440004", "440006", "440309", "440010"})
                fightKept = fightKept || g.skeletons.has(fight);
        }
        state.counters["baselineNodes"] = static_cast<double>(baseNodes);
        state.counters["nodesAfterPlaybacks"] = static_cast<double>(worstNodes);
        state.counters["baselineSkeletons"] = static_cast<double>(baseSkeletons);
        state.counters["skeletonsAfterPlaybacks"] = static_cast<double>(worstSkeletons);
        if (worstNodes != baseNodes || worstSkeletons != baseSkeletons || fightKept)
            state.SkipWithError(
                fmt::format("the playbacks left nodes ({} of {}) or skeletons ({} of {}) behind", worstNodes,
                            baseNodes, worstSkeletons, baseSkeletons)
                    .c_str());
    }
}
BENCHMARK(Playbacks20)->Iterations(1)->Unit(benchmark::kMillisecond);

// The victory screen's reveal of n rewards: the mean frame cost while the list loads and after it.
void VictoryRewards(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench::HeadlessGame h("battle-victory");
        h.skipLoginScreen();
        zq::Game& g = h.game();
        zq::Value rewards = zq::Value::newTable();
        for (int i = 0; i < n; ++i)
            rewards.push(zq::Value::list(
                {zq::Value(int64_t{1}), zq::Value(int64_t{1001}), zq::Value(int64_t{i + 1})}));
        g.pnlMgr.open("battleVictory",
                      zq::PanelParams(zq::Value::record(
                          {{"battleType", zq::Value(static_cast<int64_t>(zq::BattleType::BattleTypeBlock))},
                           {"resultData", zq::Value::record({{"rewards", rewards}})}})));
        double ms = 0;
        int frames = 0;
        // The banner and the fade take two seconds; then the rewards pop in.
        for (int f = 0; f < 60 * 6; ++f) {
            const double one = frameMs(h);
            if (f >= 120) ms += one, ++frames;
        }
        state.counters["msPerFrame"] = frames ? ms / frames : 0;
        state.counters["shown"] = g.pnlMgr.isShow("battleVictory") ? 1 : 0;
    }
}
BENCHMARK(VictoryRewards)->Arg(5)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
