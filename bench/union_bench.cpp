// The union boss's kill log over long logs, the bag's fragment test over a large bag, the union log and
// member hooks, and the union ranking paged to thousands of unions.
//
//   UnionKillLogScroll/<records>   one frame while the kill log scrolls, 20 or 5,000 records (counter
//                                  cells: the rows built, only those on screen)
//   ComposeHeroInBag/<items>       one isComposeHeroInBag() over a bag of 10,000 items, none composable
//                                  (the whole bag is walked); well under 1 ms
// The long log's frames stay within the short one's cost. Times are per iteration.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "bench/support/TableScroll.h"
#include "engine/ui/ScrollView2D.h"
#include "game/net/api/RecordingSink.h"
#include "game/rules/UnionRules.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace {

struct UnionGame : bench::HeadlessGame {
    zq::RecordingRequestSink recorder;

    explicit UnionGame(const std::string& name) : HeadlessGame(name) {
        host->start();
        skipLoginScreen();
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
    }
};

void UnionKillLogScroll(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    UnionGame g("unionlog" + std::to_string(records));
    zq::Value log = zq::Value::newTable();
    for (int i = 1; i <= records; ++i)
        log.push(
            zq::Value::record({{"idx", zq::Value(int64_t{i})},
                               {"user", zq::Value::record({{"user_id", zq::Value(int64_t{20000000} + i)},
                                                           {"name", zq::Value("Player " + std::to_string(i))},
                                                           {"usr_lvl", zq::Value(int64_t{10} + i % 50)}})},
                               {"score", zq::Value(int64_t{1000} * i)}}));
    g.game().pnlMgr.open("unionBossLog", zq::Value::record({{"data", log}, {"slot", zq::Value(int64_t{1})}}));
    for (int i = 0; i < 120; ++i) g.frame();
    zq::Panel* shown = g.game().pnlMgr.get("unionBossLog");
    bench::scrollPanelEachFrame(state, shown, bench::kTableScrollSpan, 7, [&] { g.frame(); });
}
BENCHMARK(UnionKillLogScroll)->Arg(20)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

void ComposeHeroInBag(benchmark::State& state) {
    UnionGame g("unionbag");
    for (int64_t i = 1; i <= state.range(0); ++i)
        g.game().data.set("items", zq::KeyRef(i),
                          zq::Value::record({{"gid", zq::Value(i)}, {"cur", zq::Value(int64_t{1})}}));
    for (auto _ : state) benchmark::DoNotOptimize(zq::isComposeHeroInBag(g.game().rules));
}
BENCHMARK(ComposeHeroInBag)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---- The union log and the member list ------------------------------------------------------------------
//
//   UnionEventScroll/<entries>     one frame while the union log scrolls, 15 or 5,000 loaded entries
//   UnionMemberHooks/<members>     the four member-screen hooks in turn on a 75-member list (a rank change,
//                                  a war-god mark, an online state, a reminder) with the redraw each makes;
//                                  under 1 ms each

zq::Value unionLog(int entries) {
    zq::Value log = zq::Value::newTable();
    for (int i = entries; i >= 1; --i)
        log.push(zq::Value::record({{"seqno", zq::Value(int64_t{i})},
                                    {"op_time", zq::Value(int64_t{1767225600} + i)},
                                    {"action", zq::Value(int64_t{2 + i % 4})},
                                    {"user_id", zq::Value(int64_t{20000000} + i)},
                                    {"user_name", zq::Value("Player " + std::to_string(i))},
                                    {"memo", zq::Value("1,2")}}));
    return log;
}

void UnionEventScroll(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    UnionGame g("unionevent" + std::to_string(entries));
    g.game().pnlMgr.open("unionEvent", zq::Value::record({{"log", unionLog(entries)}}));
    for (int i = 0; i < 120; ++i) g.frame();
    bench::scrollEachFrame(state, bench::panelTableView(g.game().pnlMgr.get("unionEvent")),
                           [&] { g.frame(); });
}
BENCHMARK(UnionEventScroll)->Arg(15)->Arg(5000)->Unit(benchmark::kMicrosecond);

void UnionMemberHooks(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    UnionGame g("unionhooks");
    g.game().data.set("user", "ally_rank", zq::Value(int64_t{3}));
    zq::Value list = zq::Value::newTable();
    for (int i = 1; i <= members; ++i) {
        const int64_t rank = i == 1 ? 3 : i <= 4 ? 2 : 1;
        list.push(
            zq::Value::record({{"user_id", zq::Value(int64_t{i})},
                               {"ally_rank", zq::Value(rank)},
                               {"power", zq::Value(int64_t{1000} * i)},
                               {"online_time", zq::Value(int64_t{i % 3 == 0 ? 0 : 1767225600 + i})},
                               {"user", zq::Value::record({{"user_id", zq::Value(int64_t{i})},
                                                           {"name", zq::Value("Member " + std::to_string(i))},
                                                           {"usr_lvl", zq::Value(int64_t{10 + i % 40})}})}}));
    }
    zq::Value data = zq::Value::newTable();
    data.push(zq::Value(int64_t{75}));
    data.push(list);
    g.game().pnlMgr.open("unionMember", zq::Value::record({{"data", data}}));
    for (int i = 0; i < 60; ++i) g.frame();
    zq::Value ids = zq::Value::newTable();
    ids.push(zq::Value(int64_t{10}));
    int64_t n = 0;
    for (auto _ : state) {
        // Promote and demote the same member, so the list keeps its shape.
        const int64_t rank = (n++ % 2) == 0 ? 1 : 2;
        g.game().unionMgr.RefreshUnionMemberList(
            zq::Value::record({{"action", zq::Value(int64_t{1})},
                               {"target", zq::Value(int64_t{40})},
                               {"ally_rank", zq::Value(rank == 1 ? int64_t{2} : int64_t{1})}}),
            rank);
        g.game().runtime.otherHandler.call("unionMemberManage_Mar", ids);
        g.game().unionMgr.RefreshUnionMemberOnlineStatus(
            zq::Value::record({{"user_id", zq::Value(int64_t{30})}, {"online_time", zq::Value(n)}}));
        g.game().unionMgr.UpdateApplyRemind();
    }
    state.counters["hooks"] = 4;
}
BENCHMARK(UnionMemberHooks)->Arg(75)->Unit(benchmark::kMicrosecond);

// ---- The union ranking ------------------------------------------------------------------------------
//
//   UnionRankingScroll/<unions>    one frame while the ranking-only union list scrolls, after it was paged
//                                  in pages of 20 (each from the list's bottom bounce) to 20 or 5,000
//                                  unions; the long ranking's frames cost what the short one's do
//   UnionRankingPage/<page>        one page of 20, 200 or 2,000 unions appended to a 100-union ranking and
//                                  redrawn (the reply handled by the list); time grows with the page alone

zq::Value rankingPage(int64_t from, int64_t count) {
    zq::Value list = zq::Value::newTable();
    for (int64_t i = from; i < from + count; ++i)
        list.push(zq::Value::record(
            {{"ally", zq::Value::record({{"ally_id", zq::Value(int64_t{100000} + i)},
                                         {"name", zq::Value("Union " + std::to_string(i))},
                                         {"flag", zq::Value("U" + std::to_string(i % 90 + 10))},
                                         {"level", zq::Value(int64_t{1} + i % 10)},
                                         {"avatar", zq::Value(int64_t{1} + i % 20)}})},
             {"activity", zq::Value(int64_t{1000} * i)},
             {"cur_member", zq::Value(int64_t{10})},
             {"max_member", zq::Value(int64_t{40})},
             {"rank", zq::Value(i)}}));
    return list;
}

// The shown ranking list's table widget.
zq::TableViewWithBar* rankingList(UnionGame& g) {
    zq::Panel* p = g.game().pnlMgr.get("unionList");
    return p ? dynamic_cast<zq::TableViewWithBar*>(p->node().findChildByName("myTableView")) : nullptr;
}

// One bounce at the list's bottom answered with `page`.
void appendPage(UnionGame& g, zq::TableViewWithBar* list, const zq::Value& page) {
    list->params().bounceToBottomCallback();
    for (auto it = g.recorder.sent.rbegin(); it != g.recorder.sent.rend(); ++it)
        if (it->name == "ReqAllyList") {
            zq::RecordedRequest(*it).callback(zq::RpcRet{}, zq::Value::record({{"list", page}}));
            break;
        }
    g.recorder.sent.clear();
}

void openRanking(UnionGame& g, int64_t first) {
    g.game().pnlMgr.open(
        "unionList", zq::Value::record({{"data", rankingPage(1, first)}, {"type", zq::Value(int64_t{2})}}));
    for (int i = 0; i < 60; ++i) g.frame();
}

void UnionRankingScroll(benchmark::State& state) {
    const int64_t unions = state.range(0);
    UnionGame g("unionranking" + std::to_string(unions));
    openRanking(g, 20);
    zq::TableViewWithBar* list = rankingList(g);
    if (!list) return state.SkipWithError("no list");
    for (int64_t from = 21; from <= unions; from += 20) appendPage(g, list, rankingPage(from, 20));
    for (int i = 0; i < 60; ++i) g.frame();
    state.counters["rows"] = list->params().TableViewConfig->CELL_NUM.value_or(0);
    bench::scrollPanelEachFrame(state, g.game().pnlMgr.get("unionList"), bench::kTableScrollSpan, 7,
                                [&] { g.frame(); });
}
BENCHMARK(UnionRankingScroll)->Arg(20)->Arg(5000)->Unit(benchmark::kMicrosecond);

void UnionRankingPage(benchmark::State& state) {
    const int64_t size = state.range(0);
    UnionGame g("unionrankingpage" + std::to_string(size));
    const zq::Value page = rankingPage(101, size);
    for (auto _ : state) {
        state.PauseTiming();
        g.game().pnlMgr.close("unionList");
        for (int i = 0; i < 30; ++i) g.frame();
        openRanking(g, 100);
        zq::TableViewWithBar* list = rankingList(g);
        state.ResumeTiming();
        if (!list) return state.SkipWithError("no list");
        appendPage(g, list, page);
    }
    state.SetComplexityN(size);
}
BENCHMARK(UnionRankingPage)
    ->Arg(20)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
