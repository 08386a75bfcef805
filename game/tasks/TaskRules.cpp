/*
 * Turns stored progress and config rows into the states and lists that the task screens and red
 * dots read. For a line, the path runs from its record to the current step, then to the step's
 * row, then to a HaveAndNeed, and lineState reduces that to 0, 1 or 2. Chests skip this path and
 * compare the period's points and taken bits with their row. The update tips read progress back
 * from the store, so a push has to be stored before they are asked for.
 */
#include "game/tasks/TaskRules.h"

#include <algorithm>

#include "game/config/TaskCfg.h"
#include "game/core/ValueLists.h"
#include "game/data/DataViews.h"

namespace zq {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kNoviceDays = 7;
// The one achievement step that counts from 3 until the server sends its record.
constexpr int64_t kPresetStepId = 763001;

int64_t storedInt(const RuleContext& ctx, std::string_view field, KeyRef index) {
    const Value* v = ctx.store.peek(field, index);
    return v ? v->asInt(0) : 0;
}

template <class Row>
int chestStateOf(const RuleContext& ctx, std::string_view period, const Row* row) {
    if (!row) return 0;
    return static_cast<int>(
        chestState(row->Order, storedInt(ctx, period, "taken"), storedInt(ctx, period, "point"), row->Score));
}

// Finds which step a line stands on and the id of that step's row. A missing record and a cur_step
// that is not a number both reach taskCurStep as nullopt, so the fallback step is decided in that
// one place.
std::pair<int64_t, int64_t> currentStep(const RuleContext& ctx, std::string_view field, int64_t line,
                                        int64_t (*idOf)(int64_t, int64_t)) {
    const Value* record = ctx.store.peek(field, line);
    const Value* cur = record && record->isTable() ? record->find("cur_step") : nullptr;
    const int64_t step =
        taskCurStep(cur && cur->isNumber() ? std::optional<int64_t>(cur->asInt()) : std::nullopt);
    return {step, idOf(line, step)};
}

// The Total of a stage node (kind 53) or the Order of a stage (kind 61); the id itself for other kinds and
// for a row the tables lack (reported once).
int64_t shownOf(const RuleContext& ctx, int64_t kind, int64_t id) {
    if (kind == kTaskKindStageNode) {
        if (const auto* node = ctx.cfg.get_t_kd_cfg_stage_point_by(id)) return node->Total;
        ctx.missingRows.report("t_kd_cfg_stage_point", id);
    } else if (kind == kTaskKindStage) {
        if (const auto* stage = ctx.cfg.get_t_kd_cfg_stage_by(id)) return stage->Order;
        ctx.missingRows.report("t_kd_cfg_stage", id);
    }
    return id;
}

// The start value counts only while the line has no record; a stored progress replaces it even
// when it is 0. realHave stays 0 in that case, so a preset start is never taken for stored
// progress.
HaveAndNeed haveAndNeed(const RuleContext& ctx, std::string_view field, int64_t line, int64_t kind,
                        int64_t target, int64_t start) {
    HaveAndNeed out{.have = start, .need = target, .realHave = 0};
    if (const Value* record = ctx.store.peek(field, line); record && record->isTable()) {
        out.have = record->getInt("progress");
        out.realHave = out.have;
    }
    // For these kinds both numbers are ids and must be turned into shown numbers before they are
    // compared. A have of 0 or below is no id but "none yet" or "finished", so it is not looked
    // up.
    if (kind == kTaskKindStageNode || kind == kTaskKindStage) {
        out.need = shownOf(ctx, kind, out.need);
        if (out.have > 0) out.have = shownOf(ctx, kind, out.have);
    }
    // A finished line, stored as a negative number, shows a full count, and progress past the
    // target is cut to it. With need 10, a stored 12 gives have 10 and realHave 12, while a stored
    // -1 gives have 10 and realHave -1.
    if (out.have < 0 || out.have > out.need) out.have = out.need;
    return out;
}

// Returns the period's usr_level and also sets progressField to the field holding that period's
// progress. Every kind but daily is read as weekly, so callers must filter other kinds first.
const Value* periodRecord(const RuleContext& ctx, TaskType kind, std::string_view& progressField) {
    progressField = kind == TaskType::TaskTypeDaily ? "taskDailyProgress" : "taskWeeklyProgress";
    return ctx.store.peek(kind == TaskType::TaskTypeDaily ? "taskDaily" : "taskWeekly", "usr_level");
}

}  // namespace

int getTaskDailyRewardState(const RuleContext& ctx, int64_t chestId) {
    return chestStateOf(ctx, "taskDaily", getTaskDailyRewardCfgData(ctx.cfg, chestId));
}

int getTaskWeeklyRewardState(const RuleContext& ctx, int64_t chestId) {
    return chestStateOf(ctx, "taskWeekly", getTaskWeeklyRewardCfgData(ctx.cfg, chestId));
}

std::pair<int64_t, int64_t> getLineOrderAndTaskGidByLine(const RuleContext& ctx, int64_t line) {
    return currentStep(ctx, "taskAchieveProgress", line,
                       [](int64_t l, int64_t s) { return mainTaskId(l, s); });
}

std::pair<int64_t, int64_t> getTaskNoviceLineOrderAndTaskGidByLine(const RuleContext& ctx, int64_t line) {
    return currentStep(ctx, "taskNoviceProgress", line,
                       [](int64_t l, int64_t s) { return noviceTaskId(l, s); });
}

HaveAndNeed getTaskAchieveShowHaveAndNeed(const RuleContext& ctx, int64_t line) {
    const int64_t id = getLineOrderAndTaskGidByLine(ctx, line).second;
    const auto* row = getTaskAchieveCfgData(ctx.cfg, id);
    if (!row) {
        ctx.missingRows.report("t_kd_cfg_main_task", id);
        return haveAndNeed(ctx, "taskAchieveProgress", line, 0, 0, 0);
    }
    return haveAndNeed(ctx, "taskAchieveProgress", line, row->Type, row->Param2,
                       id == kPresetStepId ? kTaskPresetProgress : 0);
}

// The target comes from Param1, where an achievement row keeps it in Param2, and no novice step
// has a preset start.
HaveAndNeed getTaskNoviceShowHaveAndNeed(const RuleContext& ctx, int64_t line) {
    const int64_t id = getTaskNoviceLineOrderAndTaskGidByLine(ctx, line).second;
    const auto* row = getTaskNoviceCfgData(ctx.cfg, id);
    if (!row) {
        ctx.missingRows.report("t_kd_cfg_novice_task", id);
        return haveAndNeed(ctx, "taskNoviceProgress", line, 0, 0, 0);
    }
    return haveAndNeed(ctx, "taskNoviceProgress", line, row->Type, row->Param1, 0);
}

// realHave is tested first because have was already raised to need for a finished line and would
// otherwise read as claimable.
int lineState(const HaveAndNeed& h) {
    if (h.realHave < 0) return 2;
    return h.have >= h.need ? 1 : 0;
}

int getTaskAchieveRewardState(const RuleContext& ctx, int64_t line) {
    return lineState(getTaskAchieveShowHaveAndNeed(ctx, line));
}

int getTaskNoviceRewardState(const RuleContext& ctx, int64_t line) {
    return lineState(getTaskNoviceShowHaveAndNeed(ctx, line));
}

// Builds the list in three cuts: lines not yet open, lines without a needed row, and finished
// lines. What is left is then sorted for display.
std::vector<MainTaskEntry> getCurMainTaskList(const RuleContext& ctx) {
    std::vector<MainTaskEntry> out;
    const int64_t level = getUserLevel(ctx.store);
    const int64_t curNode = storedInt(ctx, "block", "cur_node");
    for (int64_t line : ctx.cfg.indexes().getAllMainTaskIdList()) {
        const auto* first = getTaskAchieveCfgData(ctx.cfg, mainTaskId(line, 1));
        if (!first) {
            ctx.missingRows.report("t_kd_cfg_main_task", mainTaskId(line, 1));
            continue;
        }
        // Opening depends on the step-1 row even when the line is further on. The level may equal
        // Level, but the node must be past StagePoint: with StagePoint 10 the line opens at node
        // 11.
        if (level < first->Level || curNode <= first->StagePoint) continue;
        const auto [step, id] = getLineOrderAndTaskGidByLine(ctx, line);
        const auto* row = getTaskAchieveCfgData(ctx.cfg, id);
        if (!row) {
            ctx.missingRows.report("t_kd_cfg_main_task", id);
            continue;
        }
        const int state = getTaskAchieveRewardState(ctx, line);
        if (state == 2) continue;
        out.push_back({.taskGid = id,
                       .order = row->Order,
                       .line = line,
                       .lineOrder = step,
                       .numEnough1 = state == 1 ? 1 : 0});
    }
    // std::sort is not stable, so the line number settles equal orders and keeps rows from
    // swapping places between calls.
    std::sort(out.begin(), out.end(), [](const MainTaskEntry& a, const MainTaskEntry& b) {
        if (a.numEnough1 != b.numEnough1) return a.numEnough1 > b.numEnough1;
        if (a.order != b.order) return a.order < b.order;
        return a.line < b.line;
    });
    return out;
}

std::vector<NoviceTaskEntry> getCurTaskNoviceList(const RuleContext& ctx, int64_t day) {
    std::vector<NoviceTaskEntry> out;
    const auto& byDay = ctx.cfg.indexes().getAllNoviceTaskIdList();
    const auto it = byDay.find(day);
    if (it == byDay.end()) return out;
    for (int64_t line : it->second)
        out.push_back({.line = line, .taskGid = getTaskNoviceLineOrderAndTaskGidByLine(ctx, line).second});
    return out;
}

int64_t getCurTaskNoviceDay(const RuleContext& ctx) {
    const double expired = static_cast<double>(storedInt(ctx, "taskNovice", "expired"));
    const double now = ctx.now();
    // storedInt gives 0 for a missing record, so a player without a novice period leaves here too.
    if (expired == 0 || now >= expired) return 0;
    // The cast drops the part of a day: 6.5 days left gives 7 - 6 = day 1, 2.3 left gives day 5,
    // and 0.4 left gives day 7. With 7 or more days left the result would be 0 or less, which the
    // next line raises to 1.
    const int64_t day = kNoviceDays - static_cast<int64_t>((expired - now) / kDay);
    return day <= 0 ? 1 : day;
}

// Only the category of a pushed entry is used. The progress compared is the stored one, so calling
// this before the push is stored would judge the old count.
std::vector<std::string> taskUpdateTips(const RuleContext& ctx, TaskType kind, const Value& entries) {
    std::vector<std::string> out;
    if (kind != TaskType::TaskTypeDaily && kind != TaskType::TaskTypeWeekly) return out;
    if (!entries.isTable() || entries.size() == 0) return out;
    std::string_view progressField;
    const Value* level = periodRecord(ctx, kind, progressField);
    if (!level || !level->isNumber()) return out;
    const TaskList* tasks = kind == TaskType::TaskTypeDaily
                                ? ctx.cfg.indexes().getTaskDailyListByManorLevel(level->asInt())
                                : ctx.cfg.indexes().getTaskWeeklyListByManorLevel(level->asInt());
    if (!tasks) return out;
    for (const Value& entry : valuesOf(entries)) {
        // The default -1 keeps an entry without a category from being taken for type 0.
        const int64_t category = entry.getInt("category", -1);
        for (const TaskListEntry& t : *tasks) {
            int64_t type = 0, target = 0, info = 0, view = 0;
            if (kind == TaskType::TaskTypeDaily) {
                const auto* row = getTaskDailyCfgData(ctx.cfg, t.gid);
                if (!row) continue;
                type = row->Type, target = row->Param1, info = row->Info, view = row->ViewParm;
            } else {
                const auto* row = getTaskWeeklyCfgData(ctx.cfg, t.gid);
                if (!row) continue;
                type = row->Type, target = row->Param1, info = row->Info, view = row->ViewParm;
            }
            if (type != category) continue;
            const Value* stored = ctx.store.peek(progressField, category);
            const int64_t progress = stored && stored->isTable() ? stored->getInt("progress") : 0;
            if (progress >= target) {
                // The task's own text is filled with ViewParm first, then becomes the argument of
                // the outer text.
                const std::string taskText = ctx.text.lan(info, {Value(view)});
                out.push_back(ctx.text.lan("{1}任务完成", {Value(taskText)}));
            }
            // The first task of the category that has a row settles the entry, whether its target
            // is reached or not. If two tasks of one type need 3 and 5, a progress of 5 gives one
            // text, for whichever stands first in the list.
            break;
        }
    }
    return out;
}

// Without a toast hook the texts are not even built.
void showTaskDailyOrWeeklyUpdateTips(const RuleContext& ctx, TaskType kind, const Value& entries,
                                     const std::function<void(const std::string&)>& topToast) {
    if (!topToast) return;
    for (const std::string& text : taskUpdateTips(ctx, kind, entries)) topToast(text);
}

}  // namespace zq
