/*
 * Builds plain view structs from the investment record, the level rows and a query reply, for the
 * screen to draw. investRewardShown works on the level view made after an investment and on the
 * money shown before it, so the caller must keep that older figure.
 */
#include "game/tasks/InvestRules.h"

#include <algorithm>

#include "game/tasks/TaskRedDots.h"

namespace zq {

std::optional<InvestLevelView> investLevelView(dataMgr& store, const VipCfg& vip) {
    const Value* info = store.peek("investUser", "info");
    if (!info || !info->isTable()) return std::nullopt;
    InvestLevelView v;
    v.thread = info->getInt("thread");
    v.level = info->getInt("level");
    v.point = info->getInt("point");
    v.money = info->getInt("money");
    v.expired = info->getInt("expired");
    // Only the picture is capped: level 8 shows picture 6, while its reward id in thread 2 is
    // 30208.
    v.picLevel = std::min(v.level, kInvestLoopLevel);
    v.rewardInvestId = investRowId(v.thread, v.level);
    if (const auto* row = vip.investRow(v.thread, v.level)) {
        v.score = row->Score;
        // Without a row, or with a Score of 0, the division is skipped and percent stays 0; 30
        // points of 120 give 25.
        if (v.score > 0) v.percent = static_cast<double>(v.point) * 100.0 / static_cast<double>(v.score);
    }
    return v;
}

bool canInvest(dataMgr& store) {
    return isShowRedPointInvest(store);
}

std::vector<InvestTaskView> investGoals(const RuleContext& ctx, const Value& tasks) {
    std::vector<InvestTaskView> out;
    for (int64_t i = 1; i <= tasks.len(); ++i) {
        const Value t = tasks.get(i);
        if (!t.isTable()) continue;
        const int64_t id = t.getInt("task_id");
        const auto* row = ctx.cfg.get_t_kd_cfg_invest_task_by(id);
        if (!row) {
            ctx.missingRows.report("t_kd_cfg_invest_task", id);
            continue;
        }
        out.push_back(VipCfg::investTask(*row, t.getInt("get_point"), t.getInt("use_point")));
    }
    VipCfg::sortInvestTasks(out);
    return out;
}

InvestRewardShown investRewardShown(const InvestLevelView& now, const VipCfg& vip, int64_t shownMoney) {
    InvestRewardShown s;
    // A point of 0 is taken to mean the investment just filled a level, so now already describes
    // the next one and the completed row is one level down, at least level 1.
    s.levelReached = now.point == 0;
    if (s.levelReached) {
        const auto* done = vip.investRow(now.thread, std::max<int64_t>(now.level - 1, 1));
        s.barScore = done ? done->Score : 0;
        s.barPoint = s.barScore;
        s.money = shownMoney - kInvestCost;
        s.titleLevel = now.level - 1;
    } else {
        s.barPoint = now.point;
        s.barScore = now.score;
        s.money = now.money;
        s.titleLevel = now.level;
    }
    return s;
}

InvestRewardMark investRewardMark(const InvestOverviewEntry& entry, int64_t level) {
    InvestRewardMark m;
    if (!entry.row) return m;
    // Strictly above: a row with LineOrder 6 is first marked at level 7.
    m.shown = level > entry.row->LineOrder;
    if (entry.row->Loop == 1) m.times = m.shown ? entry.timesTaken : 0;
    return m;
}

}  // namespace zq
