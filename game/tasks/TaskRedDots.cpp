/*
 * Answers for the task pages whether something waits to be claimed. The four init methods each
 * rewrite one cached flag from the store and the config tables, and registerEvents ties them to
 * their events, so a flag keeps its last value until its event runs. Daily and weekly share one
 * check over the tasks and chests of the stored usr_level. The achievement and novice checks build
 * on the line states of TaskRules.
 */
#include "game/tasks/TaskRedDots.h"

#include "game/config/TaskCfg.h"
#include "game/tasks/TaskRules.h"

namespace zq {

namespace {

// Progress is stored by task type, not by task id, so tasks of one type share a count and differ
// only in Param1. A task without a row is skipped silently here.
template <class Row>
bool anyTaskClaimable(const RuleContext& ctx, const TaskList* tasks, std::string_view progressField,
                      const Row* (*rowOf)(const CfgMgr&, int64_t)) {
    if (!tasks) return false;
    for (const TaskListEntry& t : *tasks) {
        const Row* row = rowOf(ctx.cfg, t.gid);
        if (!row) continue;
        const Value* stored = ctx.store.peek(progressField, row->Type);
        const int64_t progress = stored && stored->isTable() ? stored->getInt("progress") : 0;
        if (taskState(progress, row->Param1) == TaskState::Claimable) return true;
    }
    return false;
}

// Only state 1 lights the dot: a chest short of points (0) or already claimed (2) does not.
bool anyChestClaimable(const RuleContext& ctx, const TaskList* chests,
                       int (*stateOf)(const RuleContext&, int64_t)) {
    if (!chests) return false;
    for (const TaskListEntry& c : *chests)
        if (stateOf(ctx, c.gid) == 1) return true;
    return false;
}

}  // namespace

bool isShowRedPoint_taskDailyOrWeekly(const RuleContext& ctx, int tab) {
    const bool daily = tab == 1;
    const Value* level = ctx.store.peek(daily ? "taskDaily" : "taskWeekly", "usr_level");
    if (!level || level->asInt(0) <= 0) return false;
    const CfgIndexes& idx = ctx.cfg.indexes();
    const int64_t lv = level->asInt();
    // Chests are scanned only when no task of the level is claimable.
    if (daily)
        return anyTaskClaimable(ctx, idx.getTaskDailyListByManorLevel(lv), "taskDailyProgress",
                                &getTaskDailyCfgData) ||
               anyChestClaimable(ctx, idx.getTaskDailyRewardListByManorLevel(lv), &getTaskDailyRewardState);
    return anyTaskClaimable(ctx, idx.getTaskWeeklyListByManorLevel(lv), "taskWeeklyProgress",
                            &getTaskWeeklyCfgData) ||
           anyChestClaimable(ctx, idx.getTaskWeeklyRewardListByManorLevel(lv), &getTaskWeeklyRewardState);
}

bool isShowRedPointTaskNoviceByDay(const RuleContext& ctx, int64_t day) {
    for (const NoviceTaskEntry& e : getCurTaskNoviceList(ctx, day))
        if (getTaskNoviceRewardState(ctx, e.line) == 1) return true;
    return false;
}

// Money of exactly 50 already lights the dot, 49 does not.
bool isShowRedPointInvest(dataMgr& store) {
    const Value* info = store.peek("investUser", "info");
    return info && info->isTable() && info->getInt("money") >= kInvestCost;
}

void TaskRedDots::initIsShowRedPoint_taskDaily(const RuleContext& ctx) {
    daily_ = isShowRedPoint_taskDailyOrWeekly(ctx, 1);
}

void TaskRedDots::initIsShowRedPoint_taskWeekly(const RuleContext& ctx) {
    weekly_ = isShowRedPoint_taskDailyOrWeekly(ctx, 2);
}

void TaskRedDots::initIsShowRedPoint_taskAchieve(const RuleContext& ctx) {
    achieve_ = false;
    for (const MainTaskEntry& e : getCurMainTaskList(ctx))
        if (e.numEnough1 == 1) {
            achieve_ = true;
            break;
        }
}

// Checks each day up to today, so a reward left on day 2 still lights the dot on day 5. Outside
// the period today is 0, the loop does not run and the flag ends false.
void TaskRedDots::initIsShowRedPoint_taskNovice(const RuleContext& ctx) {
    novice_ = false;
    const int64_t today = getCurTaskNoviceDay(ctx);
    for (int64_t day = 1; day <= today && !novice_; ++day) novice_ = isShowRedPointTaskNoviceByDay(ctx, day);
}

// The actions capture this and a reference to ctx, so both must still exist whenever one of these
// events runs.
void TaskRedDots::registerEvents(RedDotEvents& events, const RuleContext& ctx) {
    events.addAction(eventId_redPoint_taskDaily, [this, &ctx] { initIsShowRedPoint_taskDaily(ctx); });
    events.addAction(eventId_redPoint_taskWeekly, [this, &ctx] { initIsShowRedPoint_taskWeekly(ctx); });
    events.addAction(eventId_redPoint_taskAchieve, [this, &ctx] { initIsShowRedPoint_taskAchieve(ctx); });
    events.addAction(eventId_redPoint_taskNovice, [this, &ctx] { initIsShowRedPoint_taskNovice(ctx); });
}

}  // namespace zq
