// Dispatch mission states and stars, the finished-team-mission dot, the refresh price, and the labyrinth's
// once-a-day dot with the screen's mark and the new day.

#include <gtest/gtest.h>

#include <map>

#include "game/labyrinth/LabyrinthSeen.h"
#include "game/tasks/DispatchRules.h"
#include "unit/data/MemorySettings.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::MemorySettings;

// A mission is finished, state 2, only with status 1 and a clock strictly past expired; at expired
// itself it still runs. Without status 1 the state is 0 however long ago it ended.
TEST(DispatchRules, MissionStateFollowsTheClock) {
    struct Case {
        const char* name;
        int64_t kind, seqno;
        const char* record;  // nullptr: none
        double expiredOffset;
        int state;
        bool teamDot;
    };
    const Case cases[] = {
        {"running one second before expired", 2, 5, R"({"status": 1})", 1, 1, false},
        {"at expired it still runs", 2, 5, R"({"status": 1})", 0, 1, false},
        {"one second after: finished", 2, 5, R"({"status": 1})", -1, 2, true},
        {"a lapsed offer stays 0", 2, 5, R"({"status": 0})", -100, 0, false},
        {"no status", 2, 5, R"({"seqno": 5})", -100, 0, false},
        {"a personal mission lights no team dot", 1, 5, R"({"status": 1})", -1, 2, false},
        {"seqno 0", 1, 0, R"({"status": 1})", -1, 0, false},
        {"another kind asks nothing of the finished team mission", 3, 5, R"({"status": 1})", -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RuleWorld w;
        // Kind 3 falls to the team field too. Its case therefore holds a finished team mission,
        // which lights the dot, while the state asked for kind 3 stays 0.
        const char* field = c.kind == 1 ? "taskDispatchUser" : "taskDispatchTeam";
        if (c.record) {
            w.set(field, c.seqno, c.record);
            // Written after the record because the end is counted from the clock of this case's
            // own world.
            w.store.setOneValue(field, {KeyRef(c.seqno), KeyRef("expired")},
                                Value(static_cast<int64_t>(w.now + c.expiredOffset)));
        }
        EXPECT_EQ(getTaskDispatchRewardState(w.ctx, c.kind, c.seqno), c.state);
        // The dot takes no kind: it reads the team mission alone, so a finished personal one
        // leaves it dark.
        EXPECT_EQ(isShowTaskTeamRed(w.ctx), c.teamDot);
        EXPECT_EQ(getTaskDispatchData(w.ctx, c.kind, c.seqno).has_value(),
                  c.record && c.seqno != 0 && (c.kind == 1 || c.kind == 2));
    }
}

TEST(DispatchRules, StarsAndPrices) {
    // Several qualities share a star, as 2 and 3 both give one, and quality 0 still gives one and
    // not none.
    for (const auto& [quality, stars] : std::vector<std::pair<int64_t, int64_t>>{
             {2, 1}, {3, 1}, {4, 2}, {7, 3}, {11, 4}, {16, 5}, {22, 6}, {0, 1}})
        EXPECT_EQ(getTaskDispatchStarByQuality(quality), stars) << quality;
    test::RuleWorld w;
    // The row's CostType becomes the gift's category, 2, and the first number in Param its count,
    // 50.
    w.rows("t_kd_cfg_gold_price", {{{"Id", 52054}, {"Type", 54}, {"CostType", 2}, {"Param", {{50}}}}});
    const std::optional<Gift> cost = getTaskDispatchRefreshCost(w.ctx);
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->category, 2);
    EXPECT_EQ(cost->count, 50);
    test::RuleWorld unpriced;
    EXPECT_FALSE(getTaskDispatchRefreshCost(unpriced.ctx)) << "no row: not purchasable, never free";
    EXPECT_TRUE(getDispatchHeroData(unpriced.store, 7, 1).isTable()) << "an empty record, not nothing";
}

// The setting holds the day end last seen and flag caches the answer, empty meaning not worked out
// yet. Both have to be out of date before the dot lights again.
TEST(LabyrinthDot, OnceADayAroundTheNewDay) {
    test::RuleWorld w;
    MemorySettings settings;
    std::optional<bool> flag;
    // Replaces the whole push, so a season set by an earlier call does not linger.
    auto newDay = [&w](int64_t ends, bool season) {
        w.push.NtfNewDay = Value::record({{"today_ends", Value(ends)}});
        if (season) w.push.NtfNewDay.set("additional", Value::record({{"labyrinth_bgn", Value(1)}}));
    };
    newDay(1000, false);
    // 900 is an older day end than 1000, so only the missing season keeps the dot off here.
    settings.values["ShowPillageRed"] = "900";
    EXPECT_FALSE(isShowLabyrinthRed(w.ctx, settings, flag)) << "no season: off whatever the setting";
    EXPECT_FALSE(flag.has_value());
    markLabyrinthSeen(w.ctx, settings, flag);
    EXPECT_EQ(settings.values["ShowPillageRed"], "900") << "no season: the screen marks nothing";

    newDay(1000, true);
    EXPECT_TRUE(isShowLabyrinthRed(w.ctx, settings, flag)) << "yesterday's day end";
    markLabyrinthSeen(w.ctx, settings, flag);
    EXPECT_EQ(settings.values["ShowPillageRed"], "1000");
    // A single flush also shows that the earlier call without a season wrote nothing.
    EXPECT_EQ(settings.flushes, 1);
    EXPECT_FALSE(isShowLabyrinthRed(w.ctx, settings, flag));

    // One day on, the day end is 87400 against the 1000 stored, yet the cached flag answers first.
    newDay(1000 + 86400, true);
    EXPECT_FALSE(isShowLabyrinthRed(w.ctx, settings, flag)) << "the flag holds until the new day resets it";
    flag.reset();  // what the new-day push does
    EXPECT_TRUE(isShowLabyrinthRed(w.ctx, settings, flag)) << "the next server day lights it again";

    // "1000x" and " 1000" would equal today's end under a lenient parse and put the dot out; the
    // whole text must be a plain number to count.
    for (const char* text : {"1000x", "abc", " 1000", ""}) {
        // An empty flag for each text, or the first cached answer would serve them all.
        std::optional<bool> fresh;
        settings.values["ShowPillageRed"] = text;
        newDay(1000, true);
        EXPECT_TRUE(isShowLabyrinthRed(w.ctx, settings, fresh)) << "'" << text << "' reads as never seen";
    }
}

}  // namespace
}  // namespace zq
