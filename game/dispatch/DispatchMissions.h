#pragma once
// The dispatch board's rules without UI: the rows of each tab in their order, the duration text, the
// reset countdown's back-off, the level page's columns and bars, and the take-back wait of a lent hero.
//
// Sections
//   Board rows   one row per shown mission with its sort keys, both tab orders, the duration text
//   Reset        the retry delay of a reset query that found the reset not yet passed
//   Level        unlocked stars of a level row, progress ratios
//   Lending      the minutes a lent hero must still stay, the status line of a lent hero

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Value.h"
#include "game/data/NewHeroMarks.h"
#include "game/data/RuleContext.h"

namespace zq {

namespace conf {
struct t_kd_cfg_send_level_row;
struct t_kd_cfg_send_task_row;
}  // namespace conf

// ---------------------------------------------------------------------------------------------------------
// Board rows
// ---------------------------------------------------------------------------------------------------------

// Stands for "no time" in the sort keys.
inline constexpr int64_t kDispatchNoTime = 2147483647;

struct DispatchRow {
    int64_t seqno = 0;
    int64_t taskId = 0;
    int64_t star = 1;
    int64_t kind = 0;  // the design row's Type; the list's kind for a mission without a row
    int64_t time = 0;  // the design row's Time
    int state = 0;     // getTaskDispatchRewardState
    bool hasRow = false;
    int64_t completeTime = kDispatchNoTime;
    int64_t qualitySort = 0;
    int64_t remainTime = 0;
    int64_t invalidTime = kDispatchNoTime;
};

// The mission's design row; null (logged once per id) without one.
const conf::t_kd_cfg_send_task_row* dispatchTaskRow(const RuleContext& ctx, int64_t taskId);

// The rows of tab 1 (personal) or 2 (team) in display order. Personal: done by completion time, then not
// started by Order (highest first), then running by time left. Team: lapsed offers (status 0 past expired)
// are left out; done, then offers by the soonest lapse, then running by time left.
std::vector<DispatchRow> dispatchBoardRows(const RuleContext& ctx, int64_t tab);

// "任务时长:{1}小时" with the hours whole when they are, else with one decimal.
std::string dispatchDurationText(const TextLookup& text, int64_t seconds);

// Seconds left before expired (never below 0) and the bar's percent of a running mission; a duration of 0
// shows a full bar.
int64_t dispatchLeft(const RuleContext& ctx, const Value& mission);
double dispatchRunPercent(int64_t duration, int64_t left);

// The board's opening: "ShowTaskNewDay" = today_ends of the latest new-day push, flushed, and the cached
// dot false. Before the first new-day push of a login nothing is stored.
void markTaskNewDaySeen(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& isShowTaskNewDay);

// ---------------------------------------------------------------------------------------------------------
// Reset
// ---------------------------------------------------------------------------------------------------------

// The wait before the next reset query: 0.5 s after a countdown reached zero, then doubling for every
// reply whose reset is still not in the future, at most 30 s. `misses` counts those replies.
double dispatchResetDelay(int misses);

// ---------------------------------------------------------------------------------------------------------
// Level
// ---------------------------------------------------------------------------------------------------------

// The stars (1 to 6) of the qualities a level row unlocks, at most four.
std::vector<int64_t> dispatchUnlockedStars(const conf::t_kd_cfg_send_level_row& level);
// have / need x 100, a full bar when nothing is needed.
double dispatchProgressPercent(int64_t have, int64_t need);

// ---------------------------------------------------------------------------------------------------------
// Lending
// ---------------------------------------------------------------------------------------------------------

inline constexpr int64_t kDispatchLendHold = 3600;
// 0 when a hero lent at opTime (0: unknown) may be taken back now; otherwise the minutes of the toast
// "该头目还有{1}分钟才能离开" (60 for one lent less than a minute ago, 1 for one lent 59 minutes ago).
int64_t dispatchTakeBackMinutes(int64_t now, int64_t opTime);

// The five status lines of a hero a friend uses and the one of a resting hero.
inline constexpr std::string_view kDispatchHelping[] = {"正在帮助{1}保养装备", "正在帮助{1}打扫战场",
                                                        "正在帮助{1}赚取赏金", "正在和{1}喝酒聊天",
                                                        "正在帮助{1}执行任务"};
inline constexpr std::string_view kDispatchResting = "正在大本营休息";
// The status line `pick` (0 to 4) names for a hero on a friend's mission: the friend's name enters in one
// literal pass, so braces or markup in it stay plain text.
std::string dispatchHelpingText(const TextLookup& text, size_t pick, std::string_view friendName);

}  // namespace zq
