/*
 * Turns the stored missions into sorted board rows and works out the times, percentages and texts
 * the dispatch screens show. For each mission the row builder takes the design row and the reward
 * state, and the state decides which sort field is filled; the sort then groups the states through
 * those fields. The other functions are small calculations that give a fixed answer for empty or
 * out-of-range input, except markTaskNewDaySeen, which writes to the settings.
 */
#include "game/dispatch/DispatchMissions.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <fmt/format.h>

#include "game/config/DispatchCfg.h"
#include "game/dispatch/DispatchRules.h"

namespace zq {

const conf::t_kd_cfg_send_task_row* dispatchTaskRow(const RuleContext& ctx, int64_t taskId) {
    const auto* row = ctx.cfg.get_t_kd_cfg_send_task_by(taskId);
    // A missing row is reported and still returned as null, so callers must test it.
    if (!row) ctx.missingRows.report("t_kd_cfg_send_task", taskId);
    return row;
}

std::vector<DispatchRow> dispatchBoardRows(const RuleContext& ctx, int64_t tab) {
    const bool team = tab == TaskDispatchTypeTeam;
    const Value missions = ctx.store.get(team ? "taskDispatchTeam" : "taskDispatchUser");
    std::vector<DispatchRow> rows;
    const Table* t = missions.table();
    if (!t) return rows;
    const int64_t now = static_cast<int64_t>(ctx.now());
    for (auto [key, mission] : *t) {
        if (!mission.isTable()) continue;
        DispatchRow r;
        r.seqno = mission.getInt("seqno");
        if (r.seqno == 0) continue;
        const int64_t expired = mission.getInt("expired");
        // Drops team missions of status 0 once their time is past. At exactly expired the mission
        // still shows, and one without a status field stays.
        if (team && mission.has("status") && mission.getInt("status") == 0 && now > expired) continue;
        r.taskId = mission.getInt("task_id");
        const auto* row = dispatchTaskRow(ctx, r.taskId);
        r.hasRow = row != nullptr;
        // Without a design row the mission still gets a board row, with the tab as its kind and 1
        // as its star; hasRow tells the two cases apart.
        r.kind = row ? row->Type : tab;
        r.time = row ? row->Time : 0;
        r.star = row ? getTaskDispatchStarByQuality(row->Quality) : 1;
        r.state = getTaskDispatchRewardState(ctx, tab, r.seqno);
        if (r.state == 0) {
            if (team) r.invalidTime = expired;
            else r.qualitySort = row ? row->Order : 0;
        } else if (r.state == 1) {
            r.remainTime = expired - now;
        } else {
            r.completeTime = expired;
        }
        rows.push_back(r);
    }
    if (team)
        std::stable_sort(rows.begin(), rows.end(), [](const DispatchRow& a, const DispatchRow& b) {
            // Provided unfilled fields are 0, running missions come first by time left, then state
            // 0 by expiry, then the remaining states by completion time.
            return std::tie(a.completeTime, a.invalidTime, a.remainTime) <
                   std::tie(b.completeTime, b.invalidTime, b.remainTime);
        });
    else
        std::stable_sort(rows.begin(), rows.end(), [](const DispatchRow& a, const DispatchRow& b) {
            if (a.completeTime != b.completeTime) return a.completeTime < b.completeTime;
            // Higher Order first. Running missions have no qualitySort, so they follow the state 0
            // missions with a positive Order.
            if (a.qualitySort != b.qualitySort) return a.qualitySort > b.qualitySort;
            return a.remainTime < b.remainTime;
        });
    return rows;
}

std::string dispatchDurationText(const TextLookup& text, int64_t seconds) {
    // Whole hours print without a decimal: 7200 gives 2, 5400 gives 1.5.
    const std::string hours =
        seconds % 3600 == 0 ? std::to_string(seconds / 3600) : fmt::format("{:.1f}", seconds / 3600.0);
    return text.lan("任务时长:{1}小时", {Value(hours)});
}

int64_t dispatchLeft(const RuleContext& ctx, const Value& mission) {
    return std::max<int64_t>(0, mission.getInt("expired") - static_cast<int64_t>(ctx.now()));
}

double dispatchRunPercent(int64_t duration, int64_t left) {
    if (duration <= 0) return 100;
    // With a duration of 3600 and 900 left this gives 75; more left than the duration gives 0.
    return std::clamp(static_cast<double>(duration - left) * 100.0 / static_cast<double>(duration), 0.0, 100.0);
}

void markTaskNewDaySeen(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& isShowTaskNewDay) {
    const PushState* push = ctx.push();
    // Returns before the cached answer is touched, so without a new-day push the dot keeps its
    // state.
    if (!push || !push->NtfNewDay.isTable() || !push->NtfNewDay.has("today_ends")) return;
    settings.setStringForKey("ShowTaskNewDay", std::to_string(push->NtfNewDay.getInt("today_ends")));
    settings.flush();
    isShowTaskNewDay = false;
}

double dispatchResetDelay(int misses) {
    constexpr double kFirst = 0.5, kMost = 30;
    // Doubles with each miss: 0.5, 1, 2, 4, 8, 16, then 30 from the sixth on. Negative counts act
    // as 0, and the limit of 16 keeps the power small.
    return std::min(kMost, kFirst * std::pow(2.0, std::clamp(misses, 0, 16)));
}

std::vector<int64_t> dispatchUnlockedStars(const conf::t_kd_cfg_send_level_row& level) {
    std::vector<int64_t> stars;
    for (int64_t q : dispatchOfferedQualities(level)) stars.push_back(getTaskDispatchStarByQuality(q));
    return stars;
}

double dispatchProgressPercent(int64_t have, int64_t need) {
    if (need <= 0) return 100;
    // Not limited to 100: 15 of 10 gives 150.
    return static_cast<double>(have) * 100.0 / static_cast<double>(need);
}

int64_t dispatchTakeBackMinutes(int64_t now, int64_t opTime) {
    if (opTime == 0) return 0;
    const int64_t held = std::max<int64_t>(0, now - opTime);
    if (held >= kDispatchLendHold) return 0;
    // Counts started minutes as whole ones: 59 seconds held leaves 60, 61 seconds leaves 59. The
    // result stays above 0 only while kDispatchLendHold is at most 3600.
    return 60 - held / 60;
}

std::string dispatchHelpingText(const TextLookup& text, size_t pick, std::string_view friendName) {
    std::string line = text.lan(kDispatchHelping[pick % std::size(kDispatchHelping)]);
    // Only the first {1} is replaced; a text without one is returned unchanged.
    if (const size_t at = line.find("{1}"); at != std::string::npos) line.replace(at, 3, friendName);
    return line;
}

}  // namespace zq
