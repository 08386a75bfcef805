// Task and reward-step indexes: per-level lists over overlapping, gapped, inverted and very wide bands,
// achievement lines, novice days, and the one-record accessors.

#include <gtest/gtest.h>

#include <vector>

#include "IndexWorld.h"
#include "game/config/TaskCfg.h"

namespace zq {
namespace {

// Loads the mode fixture catalogue and checks the task indexes built from it against literal ids.
// Each test makes its own IndexWorld, whose idx() loads the catalogue on first use, so the log
// lines checked later come from that load. The per-level getters answer with a pointer that is
// null when no band covers the level, while the line and day getters return containers. The helper
// here flattens a list to its ids in list order and turns null into an empty vector.
std::vector<int64_t> gids(const TaskList* list) {
    std::vector<int64_t> out;
    if (list)
        for (const auto& e : *list) out.push_back(e.gid);
    return out;
}

TEST(IndexTasks, DailyListsFollowTheBandsSortedByOrder) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    struct Case {
        const char* name;
        // Needs 64 bits: the wide band is probed at 1000000000000, far beyond a 32-bit integer.
        int64_t level;
        std::vector<int64_t> want;  // empty: none
    };
    const Case cases[] = {
        {"below every band", -1, {}},
        {"level 0: only the 0-1 band", 0, {40101}},
        {"two overlapping bands, by order", 1, {40102, 40101}},
        {"only the 1-4 band", 2, {40102}},
        {"a one-level band inside another", 3, {40102, 40103}},
        {"after the one-level band", 4, {40102}},
        {"a gap between bands", 7, {}},
        {"start of a very wide band", 10, {40105}},
        {"far inside it", 1000000000000, {40105}},
        {"above every band", 9000000000001, {}},
    };
    for (const Case& c : cases) {
        const TaskList* list = idx.getTaskDailyListByManorLevel(c.level);
        // The id comparison below can't tell null from an empty list, since both flatten to an
        // empty vector; this check does.
        EXPECT_EQ(list == nullptr, c.want.empty()) << c.name << ": none, not an empty list";
        EXPECT_EQ(gids(list), c.want) << c.name;
    }
    const TaskList* one = idx.getTaskDailyListByManorLevel(1);
    ASSERT_NE(one, nullptr);
    // 40102 comes before 40101 although its id is higher, so the sort key is not the id.
    EXPECT_EQ((*one)[0], (TaskListEntry{40102, 1}));
    EXPECT_TRUE(w.logged("initTaskDailyData")) << "the band with MaxLev below MinLev is named";
    EXPECT_TRUE(w.logged("40104"));

    EXPECT_EQ(idx.getTaskWeeklyListByManorLevel(0), nullptr) << "an empty table offers nothing";
}

TEST(IndexTasks, RewardStepsEndWithTheFinalStep) {
    IndexWorld w;
    const TaskList* steps = w.idx().getTaskDailyRewardListByManorLevel(1);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(gids(steps), (std::vector<int64_t>{30101, 30102, 30103, 30104, 30105}));
    const auto* last = getTaskDailyRewardCfgData(w.loaded(), steps->back().gid);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Score, 100) << "the bar's maximum";
    EXPECT_EQ(w.idx().getTaskDailyRewardListByManorLevel(2), nullptr);
}

TEST(IndexTasks, AchievementLinesAndNoviceDaysHoldEachLineOnce) {
    IndexWorld w;
    EXPECT_EQ(w.idx().getAllMainTaskIdList(), (std::vector<int64_t>{1, 2, 63}));
    const auto& days = w.idx().getAllNoviceTaskIdList();
    // Size 2 together with at(2) shows that the keys are day numbers, not positions from zero.
    ASSERT_EQ(days.size(), 2u) << "days 1 and 2 only";
    EXPECT_EQ(days.at(1), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(days.at(2), (std::vector<int64_t>{3}));

    IndexWorld empty("empty");
    EXPECT_TRUE(empty.idx().getAllMainTaskIdList().empty());
}

TEST(IndexTasks, RecordAccessorsGiveTheRowOrNone) {
    IndexWorld w;
    const CfgMgr& cfg = w.loaded();
    EXPECT_NE(getTaskDailyCfgData(cfg, 40101), nullptr);
    // The id that exists as a daily task must not be found through the weekly accessor.
    EXPECT_EQ(getTaskWeeklyCfgData(cfg, 40101), nullptr);
    EXPECT_NE(getTaskAchieveCfgData(cfg, 763001), nullptr);
    EXPECT_NE(getTaskNoviceCfgData(cfg, 61031), nullptr);
    EXPECT_EQ(getTaskWeeklyRewardCfgData(cfg, 30101), nullptr);
}

}  // namespace
}  // namespace zq
