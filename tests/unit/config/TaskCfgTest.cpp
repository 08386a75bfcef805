// Task readers: task and chest states, the chest bar, claim bits, current steps, the preset line, shown
// progress of node and stage targets, achievement title parameters and when a line shows.

#include "game/config/TaskCfg.h"

#include <gtest/gtest.h>

#include "IndexWorld.h"

namespace zq {
namespace {

// Checks the task rules in two layers: free functions that work on plain numbers, such as states,
// claim bits and composed ids, then the TaskCfg reader, which needs the tables of an IndexWorld.
// The reader turns stored progress into the pair shown to the player, finds the step of a line and
// fills title parameters through a text lookup. A negative progress means claimed throughout, and
// a missing record falls back to a starting value.
TEST(TaskCfg, TaskAndChestStates) {
    struct Case {
        const char* name;
        int64_t progress, target;
        TaskState want;
    };
    // A negative progress has to be tested before the comparison: -1 against 100 would otherwise
    // count as in progress. From 0 up, reaching the target is enough.
    const Case tasks[] = {
        {"progress equal to the target", 2, 2, TaskState::Claimable},
        {"above it", 5, 2, TaskState::Claimable},
        {"below it", 1, 2, TaskState::InProgress},
        {"negative: claimed whatever the target", -1, 100, TaskState::Claimed},
    };
    for (const Case& c : tasks) EXPECT_EQ(taskState(c.progress, c.target), c.want) << c.name;

    // The arguments are order, claimed mask, score and points. Order n uses bit n - 1, and a
    // claimed bit wins over the score: Order 2 with 0b10 stays claimed at 100 of 40.
    EXPECT_EQ(chestState(1, 0b0, 20, 20), ChestState::Claimable) << "Score equal to the points";
    EXPECT_EQ(chestState(2, 0b10, 100, 40), ChestState::Claimed) << "bit 1 is Order 2";
    EXPECT_EQ(chestState(3, 0b10, 50, 60), ChestState::Closed);
    // Order 64 would need bit 63, which is set in -1 but is not taken as a claim. The score then
    // decides, and 0 is below 10.
    EXPECT_EQ(chestState(64, -1, 0, 10), ChestState::Closed) << "no bit beyond the mask";
    EXPECT_EQ(chestBarX(100, 100), 564) << "the last chest stands at the end of the bar";
    // The place is the share of the highest points on a bar 564 long, here 112.8. A highest value
    // of 0 gives 0 and avoids a division by zero.
    EXPECT_DOUBLE_EQ(chestBarX(20, 100), 564 * 0.2);
    EXPECT_EQ(chestBarX(20, 0), 0);
    EXPECT_TRUE(claimedBit(0b1000000, 7)) << "seven-day login day 7";
    EXPECT_FALSE(claimedBit(0b1000000, 6));

    EXPECT_EQ(taskCurStep(std::nullopt), 1);
    EXPECT_EQ(taskCurStep(0), 1);
    EXPECT_EQ(taskCurStep(4), 4);
    EXPECT_EQ(achievementProgress(63, std::nullopt), 3) << "line 63 without a record";
    EXPECT_EQ(achievementProgress(63, 7), 7);
    EXPECT_EQ(achievementProgress(1, std::nullopt), 0);
    // The ids pack their parts into decimal places: 763001 is 700000 + 63 x 1000 + 1, and 61032 is
    // 61000 + 3 x 10 + 2.
    EXPECT_EQ(mainTaskId(63, 1), 763001);
    EXPECT_EQ(noviceTaskId(3, 2), 61032);
    EXPECT_EQ(signDailyId(1, 28), 60128);
    EXPECT_EQ(medalRewardId(25), 725);
    EXPECT_EQ(labyrinthRewardId(1), 801);
}

TEST(TaskCfg, ShownProgressConvertsNodeAndStageTargets) {
    IndexWorld w;
    TaskCfg tasks(w.loaded(), w.log());
    w.logs.clear();  // the builders' lines over the fixture's broken rows
    struct Case {
        const char* name;
        int64_t kind, progress, target;
        TaskProgressView want;
    };
    // Kind 53 stores node ids but shows campaign numbers, so 1010212 against 1010313 becomes 2 of
    // 3. Progress is capped at the target, and -1 shows the target on both sides.
    const Case cases[] = {
        {"kind 53 at 0: 0 against the node's campaign number", 53, 0, 1010313, {0, 3}},
        {"kind 53 part way", 53, 1010212, 1010313, {2, 3}},
        {"kind 53 past the target shows the target", 53, 1020212, 1010313, {3, 3}},
        {"kind 53 claimed", 53, -1, 1010313, {3, 3}},
        {"kind 61 by stage Order", 61, 101, 102, {1, 1}},
        {"another kind unchanged", 51, 30, 40, {30, 40}},
        {"another kind above its target", 51, 50, 40, {40, 40}},
        {"another kind claimed", 51, -1, 40, {40, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tasks.shownProgress(c.kind, c.progress, c.target), c.want) << c.name;

    EXPECT_EQ(tasks.shownProgress(53, 0, 1999999), std::nullopt);
    EXPECT_EQ(tasks.shownProgress(53, 5, 1999999), std::nullopt);
    // The single line covers both calls for the missing node and the loop before them, so the
    // known targets must log nothing.
    EXPECT_EQ(w.logs.size(), 1u) << "a missing node logs once:\n" << (w.logs.empty() ? "" : w.logs.back());
}

// A text source that knows one text. It answers id 500001 whatever field is asked for, and every
// other lookup finds nothing.
class OneText final : public LangSource {
public:
    std::optional<int64_t> textId(std::string_view) const override { return std::nullopt; }
    std::optional<Value> langField(int64_t id, std::string_view) const override {
        if (id == 500001) return Value("Clear {1}-{2}");
        return std::nullopt;
    }
};

TEST(TaskCfg, AchievementLinesTitlesAndSteps) {
    IndexWorld w;
    TaskCfg tasks(w.loaded(), w.log());
    OneText source;
    TextLookup text(source, "en");
    // The three entries are a plain number, a text id with its own arguments, and one without a
    // payload. The second fills {1} and {2} with 3 and 7. The third becomes nil instead of being
    // dropped, so parameters keep their positions.
    const Value viewParm = Value::list(
        {Value::list({Value(1), Value::list({Value(20)})}),
         Value::list({Value(4), Value::list({Value(500001), Value(3), Value(7)})}), Value::list({Value(9)})});
    const LanParams params = TaskCfg::titleParams(viewParm, text);
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0].asInt(), 20);
    EXPECT_EQ(params[1].asString(), "Clear 3-7");
    EXPECT_TRUE(params[2].isNil()) << "an entry of another shape";

    const auto* line2 = tasks.achievementStep(2, std::nullopt);
    ASSERT_NE(line2, nullptr);
    // Level and node must both be met. The first call has a later node but level 4, the second has
    // level 5 but too early a node.
    EXPECT_FALSE(TaskCfg::achievementLineShown(*line2, 4, 1020111)) << "below the line's level";
    EXPECT_FALSE(TaskCfg::achievementLineShown(*line2, 5, 1010212)) << "not past the node";
    EXPECT_TRUE(TaskCfg::achievementLineShown(*line2, 5, 1010313));
    const auto* line1 = tasks.achievementStep(1, 0);
    ASSERT_NE(line1, nullptr);
    EXPECT_TRUE(TaskCfg::achievementLineShown(*line1, 1, 0)) << "StagePoint 0 is met by any node";
    EXPECT_EQ(tasks.achievementStep(1, 3)->Param2, 60);
    // Past the last step the result is null, so callers check it before reading the row.
    EXPECT_EQ(tasks.achievementStep(1, 4), nullptr);
    EXPECT_EQ(tasks.noviceStep(1, 2)->Param1, 30);
}

}  // namespace
}  // namespace zq
