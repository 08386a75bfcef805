// The task dots over a large task book: 2,000 achievement lines and 500 daily tasks (with their chests and
// 500 weekly tasks). Storing one message that carries every record (a login reply) recomputes each cached
// flag once; limit 2 ms a message. The readers (bars, menus, the task tab) take the stored flag and walk
// nothing.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "game/config/CfgMgr.h"
#include "game/data/RuleContext.h"
#include "game/data/dataIndexMgr.h"
#include "game/data/globalListenMgr.h"
#include "game/data/handleMgr.h"
#include "game/tasks/TaskRedDots.h"
#include "tests/unit/data/ValueJson.h"

namespace {

constexpr int kLines = 2000;
// Used for the daily and the weekly table alike, and for the progress list both share.
constexpr int kDailyTasks = 500;

class NoTexts final : public zq::LangSource {
public:
    std::optional<int64_t> textId(std::string_view) const override { return std::nullopt; }
    std::optional<zq::Value> langField(int64_t, std::string_view) const override { return std::nullopt; }
};

// The nth value of a row belongs to the nth field, so a caller that adds or moves a column must
// change its field list and its rows together.
std::string table(std::vector<std::string> fields, const nlohmann::json& rows) {
    return nlohmann::json{{"fields", fields}, {"rows", rows}}.dump();
}

// The task tables written here, every other table shipped.
std::optional<std::string> readTables(const eng::FileUtils& files, std::string_view name) {
    // The base keeps the ids of the two tables apart (40000 to 40499 and 50000 to 50499), but both
    // use Types 1000 to 1499, so one progress list fits both. Param1, the target, is 5.
    auto periodTasks = [](int64_t base) {
        nlohmann::json rows = nlohmann::json::array();
        for (int i = 0; i < kDailyTasks; ++i)
            rows.push_back(
                {base + i, 0, 0, 0, i + 1, 0, 1, 1000 + i, 5, 10, 11, 0, nlohmann::json::array(), 1});
        return table({"Id", "Name", "Info", "Pic", "Order", "MinLev", "MaxLev", "Type", "Param1", "Score",
                      "Jump", "JParam1", "JParam2", "ViewParm"},
                     rows);
    };
    if (name == "conf/t_kd_cfg_daily_task.json") return periodTasks(40000);
    if (name == "conf/t_kd_cfg_weekly_task.json") return periodTasks(50000);
    if (name == "conf/t_kd_cfg_main_task.json") {
        nlohmann::json rows = nlohmann::json::array();
        for (int line = 1; line <= kLines; ++line)
            for (int step = 1; step <= 2; ++step)
                rows.push_back({700000 + line * 1000 + step, 0, line * 10 + step, line, step, 51, 1,
                                100 * step, 10, nlohmann::json::array(), nullptr, 1, 0});
        return table({"Id", "Info", "Order", "Line", "LineOrder", "Type", "Param1", "Param2", "Score",
                      "Reward", "ViewParm", "Level", "StagePoint"},
                     rows);
    }
    return zq::cfgReaderFor(files)(name);
}

// Members are built in declaration order and hold references to earlier ones: cfg reads through
// files, store needs handles, data needs store and listen, and ctx needs cfg, store and text. Keep
// that order when adding a member. The lambdas capture this, so a TaskBook must stay where it was
// built.
struct TaskBook {
    eng::FileUtils files;
    zq::CfgMgr cfg{zq::CfgMgrOptions{.read = [this](std::string_view n) { return readTables(files, n); },
                                     .phone = false,
                                     .log = {},
                                     .onError = {}}};
    NoTexts noTexts;
    zq::TextLookup text{noTexts, "en"};
    zq::handleMgr handles;
    zq::dataMgr store{handles};
    zq::globalListenMgr listen{handles};
    zq::dataIndexMgr data{store, listen, zq::StoreHooks{}};
    zq::RuleContext ctx{cfg, store, text, [] { return 0.0; }, {}, {}};
    zq::TaskRedDots dots;
    zq::Value message;
    // Raised by the actions added in the constructor, one for each run of the event.
    int dailyRuns = 0, achieveRuns = 0;

    TaskBook() {
        // The search paths come before the load, which reads the tables not written here through
        // files.
        files.setSearchPaths({ZQ_RES_DIR});
        if (!cfg.load()) std::abort();
        // The user's own level is 10; the task level that has to fit MinLev 0 to MaxLev 1 is the
        // usr_level of 1 inside the message.
        store.set("user", "usr_level", zq::Value(10));
        store.set("block", "cur_node", zq::Value(1));
        dots.registerEvents(data.redDots(), ctx);
        data.redDots().addAction(zq::eventId_redPoint_taskDaily, [this] { ++dailyRuns; });
        data.redDots().addAction(zq::eventId_redPoint_taskAchieve, [this] { ++achieveRuns; });
        // Nothing claimable until the last task and the last line: every walk runs to its end.
        nlohmann::json daily = nlohmann::json::array(), lines = nlohmann::json::array();
        // Tasks 1000 to 1498 have progress 1 of 5; only 1499 reaches 5.
        for (int i = 0; i < kDailyTasks; ++i)
            daily.push_back({{"category", 1000 + i}, {"progress", i + 1 == kDailyTasks ? 5 : 1}});
        for (int line = 1; line <= kLines; ++line)
            lines.push_back({{"thread", line}, {"cur_step", 1}, {"progress", line == kLines ? 100 : 10}});
        const std::string body = nlohmann::json{
            {"task_daily", {{"usr_level", 1}, {"point", 0}, {"progress", daily}}},
            {"task_weekly", {{"usr_level", 1}, {"point", 0}, {"progress", daily}}},
            {"task_achieve",
             {{"progress", lines}}}}.dump();
        // Parsed once here, so the timed loops store a ready value and do not measure JSON
        // decoding.
        message = zq::test::V(body);
    }
};

void BM_TaskMessageRecomputesEachFlagOnce(benchmark::State& state) {
    TaskBook book;
    // The same message is stored again each time, so a recompute is expected even when no value
    // changed.
    for (auto _ : state) book.data.setData("ReqUserLogin", book.message);
    // The counts start at zero in a new TaskBook, and nothing may be stored through data before
    // the loop, or they would run ahead. After 1,000 iterations both must be exactly 1,000.
    if (book.dailyRuns != static_cast<int>(state.iterations()) || book.achieveRuns != book.dailyRuns)
        state.SkipWithError(("a flag was not recomputed once a message: " + std::to_string(book.dailyRuns) +
                             " " + std::to_string(book.achieveRuns) + " of " +
                             std::to_string(state.iterations()))
                                .c_str());
    // Confirms that the walks reached the claimable entries at the end, so the timing is not that
    // of a walk that found nothing.
    if (!book.dots.isShowRedPoint_task()) state.SkipWithError("the last task should light the dot");
}
BENCHMARK(BM_TaskMessageRecomputesEachFlagOnce)->Unit(benchmark::kMicrosecond);

void BM_TaskDotReaders(benchmark::State& state) {
    TaskBook book;
    // One message before the loop fills the stored flags; the loop then only reads them.
    // DoNotOptimize keeps the unused results from being dropped.
    book.data.setData("ReqUserLogin", book.message);
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.dots.isShowRedPoint_task());
        benchmark::DoNotOptimize(book.dots.isShowRedPoint_taskNovice());
    }
}
BENCHMARK(BM_TaskDotReaders);

}  // namespace
