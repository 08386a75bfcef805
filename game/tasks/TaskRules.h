#pragma once
// The player's tasks as the server's records and the task tables say they stand: the state of each chest,
// task and task line, the achievement lines shown, the novice day and its lines, and the toast of a
// pushed task that reached its target. The server decides progress, claims and period resets; nothing
// here sends a request or writes the store.
//
// Sections
//   States        chests, a line's current step and shown progress, line states
//   Lists         achievement lines shown, novice lines of a day, the novice day
//   Update tips   the top toast of a daily or weekly push

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------------------------------------

// 0 too few points, 1 claimable, 2 claimed (bit Order - 1 of taken); 0 for a chest without a row.
int getTaskDailyRewardState(const RuleContext& ctx, int64_t chestId);
int getTaskWeeklyRewardState(const RuleContext& ctx, int64_t chestId);

// (step, step id) of a line: cur_step of its record, 1 without one or at 0.
std::pair<int64_t, int64_t> getLineOrderAndTaskGidByLine(const RuleContext& ctx, int64_t line);
std::pair<int64_t, int64_t> getTaskNoviceLineOrderAndTaskGidByLine(const RuleContext& ctx, int64_t line);

struct HaveAndNeed {
    int64_t have = 0;      // the count shown, at most need
    int64_t need = 0;      // the target shown
    int64_t realHave = 0;  // the stored progress, 0 without a record
    bool operator==(const HaveAndNeed&) const = default;
};
// The current step's progress as shown. Kind 53 shows campaign numbers of stage nodes, kind 61 stage
// orders; a node or stage without a row keeps its id (reported once). A step without a row gives {0, 0,
// stored progress} (reported once).
HaveAndNeed getTaskAchieveShowHaveAndNeed(const RuleContext& ctx, int64_t line);
HaveAndNeed getTaskNoviceShowHaveAndNeed(const RuleContext& ctx, int64_t line);

// 0 current step not done, 1 claimable, 2 line finished (a negative stored progress).
int lineState(const HaveAndNeed& h);
int getTaskAchieveRewardState(const RuleContext& ctx, int64_t line);
int getTaskNoviceRewardState(const RuleContext& ctx, int64_t line);

// ---------------------------------------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------------------------------------

struct MainTaskEntry {
    int64_t taskGid = 0;
    int64_t order = 0;
    int64_t line = 0;
    int64_t lineOrder = 0;
    int64_t numEnough1 = 0;  // 1 claimable
    bool operator==(const MainTaskEntry&) const = default;
};
// The open, unfinished achievement lines, claimable first, then by the step's Order. A line is open at the
// player level of its step-1 row's Level and a campaign node above its StagePoint. A line whose step 1 or
// current step has no row is left out (reported once).
std::vector<MainTaskEntry> getCurMainTaskList(const RuleContext& ctx);

struct NoviceTaskEntry {
    int64_t line = 0;
    int64_t taskGid = 0;
    bool operator==(const NoviceTaskEntry&) const = default;
};
// The novice lines of a day in the table's order, finished ones included; empty for a day without lines.
std::vector<NoviceTaskEntry> getCurTaskNoviceList(const RuleContext& ctx, int64_t day);

// 1 to 7 by whole days left before taskNovice.expired (6 or more left is day 1), 0 outside the period.
int64_t getCurTaskNoviceDay(const RuleContext& ctx);

// ---------------------------------------------------------------------------------------------------------
// Update tips
// ---------------------------------------------------------------------------------------------------------

// The texts "{1}任务完成" of the pushed daily or weekly entries {category, progress} whose category's first
// task of the period's level has a stored progress at its target, one per entry in order. Nothing for
// other kinds, an empty list or a period record without usr_level.
std::vector<std::string> taskUpdateTips(const RuleContext& ctx, TaskType kind, const Value& entries);
// Shows each of them as a top toast.
void showTaskDailyOrWeeklyUpdateTips(const RuleContext& ctx, TaskType kind, const Value& entries,
                                     const std::function<void(const std::string&)>& topToast);

}  // namespace zq
