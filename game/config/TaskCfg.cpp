/*
 * Looks up task rows and turns stored progress into the numbers a task list shows. The free
 * accessors hand an id straight to CfgMgr and report nothing themselves, whereas TaskCfg composes
 * step ids from a line and its current step and reports a miss through missing_. shownProgress
 * passes target and positive progress through converted, so both are in the same unit before they
 * are compared. titleParams stands apart: it needs no tables, just the parameter list and a text
 * lookup.
 */
#include "game/config/TaskCfg.h"

namespace zq {

const conf::t_kd_cfg_daily_task_row* getTaskDailyCfgData(const CfgMgr& cfg, int64_t gid) {
    return cfg.get_t_kd_cfg_daily_task_by(gid);
}
const conf::t_kd_cfg_daily_reward_row* getTaskDailyRewardCfgData(const CfgMgr& cfg, int64_t gid) {
    return cfg.get_t_kd_cfg_daily_reward_by(gid);
}
const conf::t_kd_cfg_weekly_task_row* getTaskWeeklyCfgData(const CfgMgr& cfg, int64_t gid) {
    return cfg.get_t_kd_cfg_weekly_task_by(gid);
}
const conf::t_kd_cfg_weekly_reward_row* getTaskWeeklyRewardCfgData(const CfgMgr& cfg, int64_t gid) {
    return cfg.get_t_kd_cfg_weekly_reward_by(gid);
}
const conf::t_kd_cfg_main_task_row* getTaskAchieveCfgData(const CfgMgr& cfg, int64_t gid) {
    return cfg.get_t_kd_cfg_main_task_by(gid);
}
const conf::t_kd_cfg_novice_task_row* getTaskNoviceCfgData(const CfgMgr& cfg, int64_t gid) {
    return cfg.get_t_kd_cfg_novice_task_by(gid);
}

TaskCfg::TaskCfg(const CfgMgr& cfg, LogHook log) : cfg_(cfg), missing_(std::move(log)) {}

// The node comparison is strict, the level one is not. With Level 10 and StagePoint 1010300, a
// level 10 player at node 1010300 does not see the line yet, but does at 1010400.
bool TaskCfg::achievementLineShown(const conf::t_kd_cfg_main_task_row& stepOne, int64_t playerLevel,
                                   int64_t curNode) {
    return playerLevel >= stepOne.Level && (stepOne.StagePoint == 0 || curNode > stepOne.StagePoint);
}

const conf::t_kd_cfg_main_task_row* TaskCfg::achievementStep(int64_t line,
                                                             std::optional<int64_t> curStep) const {
    const int64_t id = mainTaskId(line, taskCurStep(curStep));
    const auto* row = cfg_.get_t_kd_cfg_main_task_by(id);
    if (!row) missing_.report("t_kd_cfg_main_task", id);
    return row;
}

const conf::t_kd_cfg_novice_task_row* TaskCfg::noviceStep(int64_t line,
                                                          std::optional<int64_t> curStep) const {
    const int64_t id = noviceTaskId(line, taskCurStep(curStep));
    const auto* row = cfg_.get_t_kd_cfg_novice_task_by(id);
    if (!row) missing_.report("t_kd_cfg_novice_task", id);
    return row;
}

LanParams TaskCfg::titleParams(const Value& viewParm, const TextLookup& text) {
    LanParams params;
    for (int64_t i = 1; i <= viewParm.len(); ++i) {
        const Value entry = viewParm.get(i);
        const Value values = entry.get(2);
        switch (entry.get(1).asInt(0)) {
            case 1:
                params.push_back(values.get(1));
                break;
            case 4: {
                LanParams inner;
                // Starts at 2 because value 1 is the text id: {4, {900, 7, 8}} looks up text 900
                // with the parameters 7 and 8.
                for (int64_t k = 2; k <= values.len(); ++k) inner.push_back(values.get(k));
                params.emplace_back(text.lan(values.get(1), inner));
                break;
            }
            default:
                // The empty parameter holds the place, so later parameters keep their positions in
                // the title.
                params.emplace_back();
        }
    }
    return params;
}

std::optional<int64_t> TaskCfg::converted(int64_t kind, int64_t id) const {
    if (kind == kTaskKindStageNode) {
        if (const auto* node = cfg_.get_t_kd_cfg_stage_point_by(id)) return node->Total;
        missing_.report("t_kd_cfg_stage_point", id);
        return std::nullopt;
    }
    if (kind == kTaskKindStage) {
        if (const auto* stage = cfg_.get_t_kd_cfg_stage_by(id)) return stage->Order;
        missing_.report("t_kd_cfg_stage", id);
        return std::nullopt;
    }
    // Other kinds count plain amounts, so the number passes through without a lookup.
    return id;
}

// The target is converted first, so a target without a row gives nullopt even when the reward is
// already claimed.
std::optional<TaskProgressView> TaskCfg::shownProgress(int64_t kind, int64_t progress, int64_t target) const {
    const std::optional<int64_t> shownTarget = converted(kind, target);
    if (!shownTarget) return std::nullopt;
    // Negative and zero progress are settled before the second conversion because neither is a row
    // id; for kinds 53 and 61 a lookup would report a missing row and lose the view.
    if (progress < 0) return TaskProgressView{*shownTarget, *shownTarget};
    if (progress == 0) return TaskProgressView{0, *shownTarget};
    const std::optional<int64_t> shown = converted(kind, progress);
    if (!shown) return std::nullopt;
    // The cap applies to converted values: for kind 53, a progress node with Total 12 against a
    // target node with Total 10 shows 10 of 10.
    return TaskProgressView{std::min(*shown, *shownTarget), *shownTarget};
}

}  // namespace zq
