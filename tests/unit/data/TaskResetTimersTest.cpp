/*
 * Runs the reset timers on a real scheduler with a hand-moved server clock and checks what a daily
 * or weekly reset does to the stored task records. Applying a record calls the insert hook, which
 * arms a timer for its next_refresh; a step past that time rewrites the record and its progress,
 * then recomputes the red dot. Red dots, hook calls and screen redraws share one log, so tests can
 * compare their order. A firing arms no successor: that takes another record from the server.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "game/data/TaskResetTimers.h"
#include "tests/unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

constexpr double kStart = 1700000000;

// The task kinds arm the timers of a real manager on a scheduler driven with a manual server clock.
struct Timers : ::testing::Test {
    handleMgr ids;
    globalListenMgr listen{ids};
    dataMgr store{ids};
    eng::ManualClock clock{0, kStart};
    eng::Scheduler scheduler;
    std::vector<std::string> log;  // red-dot runs, otherHandler calls and task screen redraws, in order
    // The hook reaches timers, which is constructed after data. This holds as long as no record is
    // applied before the whole fixture exists.
    dataIndexMgr data{store, listen, [this] {
                          StoreHooks h;
                          h.callHook = [this](std::string_view key) { log.emplace_back(key); };
                          h.insertResetTimer = [this](std::string_view name) {
                              timers.insert(name);
                          };  // built next
                          return h;
                      }()};
    // Takes data and scheduler, so it is declared after both: members are built in this order and
    // destroyed in reverse.
    specialHandlerMgr timers{
        data, scheduler, [this] {
            ResetTimerHooks h;
            h.serverTime = [this] { return clock.highResSeconds(); };
            // The two category lists differ so that a mix-up shows: 2 and 3 belong to the daily
            // tasks, 4 to the weekly ones.
            h.taskCategories = [](std::string_view name) {
                return name == "taskDaily" ? std::vector<int64_t>{1, 2, 3} : std::vector<int64_t>{1, 4};
            };
            return h;
        }()};
    // What an open task screen watches: told once per firing, after the records are all rewritten.
    Subscription screen = store.reg("taskDaily", [this](const Value&, bool) { screenTold = true; });
    Subscription weeklyScreen = store.reg("taskWeekly", [this](const Value&, bool) { screenTold = true; });
    // Both subscriptions set this one flag, so a daily and a weekly firing within the same step
    // add a single redraw to the log.
    bool screenTold = false;

    void SetUp() override {
        for (auto [id, name] : {std::pair{eventId_redPoint_taskDaily, "daily"},
                                std::pair{eventId_redPoint_taskWeekly, "weekly"}})
            data.redDots().addAction(id, [this, n = std::string(name)] {
                // The record is read when the dot runs, so the logged point tells whether the
                // reset was already written. The default of -1 keeps a missing point apart from a
                // point of 0.
                const Value record = store.get(n == "daily" ? "taskDaily" : "taskWeekly");
                log.push_back(n + " dot over point " + std::to_string(record.getInt("point", -1)));
            });
    }
    // A screen redraws on the next frame after writes to what it watches, once for all of them; only the
    // writes of the firings in this step count.
    void step(double seconds) {
        // The clock moves before the scheduler, so a timer that fires in this step sees the new
        // server time.
        clock.advance(seconds);
        screenTold = false;
        scheduler.update(seconds);
        if (screenTold) log.emplace_back("task screen redraws");
        screenTold = false;
    }
    // The values 40, 75 and 5 all differ from what a reset writes, so a reset is visible in each.
    // Text in extra is spliced in before the closing brace and must start with a comma.
    void storeDaily(double next, std::string_view extra = "") {
        data.apply("isInfoTaskDailyRequired",
                   V(fmt::format(R"({{"next_refresh":{},"usr_level":40,"point":75,"taken":5{}}})",
                                 static_cast<int64_t>(next), extra)));
    }
    int count(std::string_view entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

TEST_F(Timers, AFiringStartsTheNextPeriodFromTheStoredResetAndArmsNothingMore) {
    // Category 2 gets a progress to be zeroed and a note to be kept; category 9 is not among the
    // daily categories and must stay untouched.
    store.setOneValue("taskDailyProgress", {KeyRef(2), KeyRef("progress")}, Value(7));
    store.setOneValue("taskDailyProgress", {KeyRef(2), KeyRef("note")}, Value("kept"));
    store.setOneValue("taskDailyProgress", {KeyRef(9), KeyRef("progress")}, Value(5));
    storeDaily(kStart + 100);
    // Subscribed after storeDaily, so the count covers just the write made by the firing.
    int nextWrites = 0;
    Subscription s = store.regIndex("taskDaily", "next_refresh",
                                    [&](const Value&, const Value&, KeyRef) { ++nextWrites; });
    ASSERT_TRUE(timers.isArmed("taskDaily"));

    // One second short of the reset, nothing may have run.
    step(99);
    EXPECT_TRUE(log.empty());
    // The clock now stands at kStart + 139, 39 seconds late. The next reset must still be
    // 1700000100 + 86400 = 1700086500, or late frames would push the reset hour back day by day.
    step(40);  // the frame that passes the reset runs late
    EXPECT_EQ(store.get("taskDaily", "next_refresh").asInt(), static_cast<int64_t>(kStart) + 100 + 86400)
        << "the stored reset plus one day, not the firing time plus one day";
    EXPECT_EQ(nextWrites, 1) << "the reset values are written with notification";
    // The level restarts at 1, whereas point and taken restart at 0.
    EXPECT_EQ(store.get("taskDaily", "usr_level").asInt(), 1);
    EXPECT_EQ(store.get("taskDaily", "point").asInt(-1), 0);
    EXPECT_EQ(store.get("taskDaily", "taken").asInt(-1), 0);
    // Categories 1 and 3 had no entry before, so the firing has to create them, category value
    // included.
    for (int64_t category : {1, 2, 3}) {
        EXPECT_EQ(store.get("taskDailyProgress", category).getInt("progress", -1), 0) << category;
        EXPECT_EQ(store.get("taskDailyProgress", category).getInt("category"), category) << category;
    }
    EXPECT_EQ(store.get("taskDailyProgress", 2).getString("note"), "kept");
    EXPECT_EQ(store.get("taskDailyProgress", 9).getInt("progress"), 5)
        << "a category the table does not name stays";
    EXPECT_EQ(log, (std::vector<std::string>{"daily dot over point 0", "city_main_refreshRedPoint",
                                             "task screen redraws"}))
        << "the red dot is recomputed over the reset records, then the task screen redraws from them";
    EXPECT_FALSE(timers.isArmed("taskDaily"));

    // This passes the new next_refresh as well, which shows that writing it during a firing does
    // not arm a timer.
    step(3 * 86400);
    EXPECT_EQ(count("task screen redraws"), 1) << "no further firing until the server's next record";
    EXPECT_EQ(scheduler.size(), 0u);
}

TEST_F(Timers, AResetAtTheInt64LimitStaysThereInsteadOfWrappingToThePast) {
    // The server clock a little below 2^63, where doubles are 2048 apart.
    clock.advance(9223372036854767616.0 - kStart);
    data.apply("isInfoTaskDailyRequired", V(R"({"next_refresh":9223372036854775807})"));
    ASSERT_TRUE(timers.isArmed("taskDaily"));
    // The clock stood 8192 seconds below 2^63, so 9000 seconds are enough to reach the reset.
    step(9000);
    EXPECT_EQ(count("task screen redraws"), 1);
    // Adding a day to the largest int64_t would overflow, so the stored reset has to stay at the
    // limit.
    EXPECT_EQ(store.get("taskDaily", "next_refresh").asInt(), INT64_MAX);
}

TEST_F(Timers, ArmingKeepsAtMostOneTimerPerNameAndOnlyForAFutureReset) {
    const struct {
        const char* name;
        const char* record;
        bool armed;
    } cases[] = {
        {"future reset", R"({"next_refresh":1700000500})", true},
        {"reset in the past", R"({"next_refresh":1699999000})", false},
        {"reset now", R"({"next_refresh":1700000000})", false},
        {"zero", R"({"next_refresh":0})", false},
    };
    for (const auto& c : cases) {
        // Every row starts with a timer armed, so the rows that expect none prove a cancellation.
        // The clock stays at kStart during the loop; the row with exactly that time shows that a
        // reset must lie strictly ahead.
        storeDaily(kStart + 50);
        ASSERT_TRUE(timers.isArmed("taskDaily")) << c.name;
        data.apply("isInfoTaskDailyRequired", V(c.record));
        EXPECT_EQ(timers.isArmed("taskDaily"), c.armed)
            << c.name << ": the earlier timer is cancelled either way";
        EXPECT_EQ(scheduler.size(), c.armed ? 1u : 0u) << c.name;
    }
    // Sixty seconds pass the kStart + 50 of the replaced timers, so one left over would show up in
    // the log.
    step(60);
    EXPECT_TRUE(log.empty()) << "replaced timers never fire";

    data.apply("isInfoTaskDailyRequired", V(R"({"point":3})"));
    EXPECT_FALSE(timers.isArmed("taskDaily")) << "a record without next_refresh arms nothing";
    // No next_refresh is stored for this name: it is remembered, but there is no time to arm it
    // for.
    timers.insert("taskOther");
    EXPECT_TRUE(timers.isRemembered("taskOther"));
    EXPECT_FALSE(timers.isArmed("taskOther"));
}

TEST_F(Timers, DailyAndWeeklyFiringTogetherEachRaiseTheirDotAndTheTaskScreenRedrawsOnce) {
    storeDaily(kStart + 30);
    data.apply("isInfoTaskWeeklyRequired", V(R"({"next_refresh":1700000030,"point":9})"));
    // The second weekly record replaces the timer of the first; if both stayed, the weekly dot
    // would be logged twice.
    data.apply("isInfoTaskWeeklyRequired", V(R"({"next_refresh":1700000030})"));
    step(30);
    EXPECT_EQ(count("daily dot over point 0"), 1);
    EXPECT_EQ(count("weekly dot over point 0"), 1);
    EXPECT_EQ(count("task screen redraws"), 1) << "both firings in one frame, one redraw over both";
    // A weekly reset moves on by 7 * 86400 = 604800 seconds, again counted from the stored time.
    EXPECT_EQ(store.get("taskWeekly", "next_refresh").asInt(), 1700000030 + 604800);
    EXPECT_EQ(store.get("taskWeeklyProgress", 4).getInt("progress", -1), 0);
    // Category 2 is on the daily list alone, so the weekly reset must not create it.
    EXPECT_FALSE(store.get("taskWeeklyProgress").has(2));
}

TEST_F(Timers, RemoveAndClearCancelAndForget) {
    timers.clear();
    EXPECT_EQ(scheduler.size(), 0u) << "clearing with nothing armed changes nothing";

    storeDaily(kStart + 30);
    data.apply("isInfoTaskWeeklyRequired", V(R"({"next_refresh":1700000030})"));
    timers.remove("taskWeekly");
    EXPECT_FALSE(timers.isRemembered("taskWeekly"));
    EXPECT_TRUE(timers.isArmed("taskDaily"));
    // The weekly next_refresh is still in the store and still ahead, so it is the forgotten name
    // that keeps this from arming it again.
    timers.resetAllScheduler();
    EXPECT_FALSE(timers.isArmed("taskWeekly")) << "only remembered names are re-armed";
    EXPECT_EQ(scheduler.size(), 1u);

    timers.clear();
    EXPECT_FALSE(timers.isRemembered("taskDaily"));
    step(60);
    EXPECT_TRUE(log.empty());
    // The step went 30 seconds past the reset, so an untouched 75 confirms that the cancelled
    // timer did nothing.
    EXPECT_EQ(store.get("taskDaily", "point").asInt(), 75);
}

}  // namespace
}  // namespace zq
