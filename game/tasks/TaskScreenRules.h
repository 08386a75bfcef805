#pragma once
// What the task page, the events hub, the 7-day login page and the novice training page show, worked out
// from the task tables, the store and the server clock. The panels only draw these answers.
//
// Sections
//   Task rows     row order, counts, the reset countdown
//   Chests        the activity-point bar: fill, chest positions and states, the locked-chest preview
//   Seven days    day index, the 7-day state, a day's row, the scroll to the first claimable day
//   Hub           the entries shown and their layout
//   Novice        the day tab shown at opening, a progress bar's percent

#include <cstdint>
#include <string>
#include <vector>

#include "game/config/TaskCfg.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Task rows
// ---------------------------------------------------------------------------------------------------------

inline constexpr int kTaskTabDaily = 1;
inline constexpr int kTaskTabWeekly = 2;
inline constexpr int kTaskTabAchieve = 3;

// 1 claimable, 2 in progress, 3 claimed (a negative progress).
int taskSortFlag(int64_t have, int64_t need);

struct TaskRowView {
    int64_t gid = 0;
    int64_t order = 0;
    int64_t type = 0;   // the progress category, sent as the claim's param
    int64_t have = 0;   // the stored progress, 0 without a record
    int64_t need = 0;   // Param1
    int64_t score = 0;  // activity points of the claim
    int sortFlag = 2;
    bool operator==(const TaskRowView&) const = default;
};
// The daily (tab 1) or weekly (tab 2) tasks of the period's level, claimable first, then in progress, then
// claimed, each group by Order. A task without its row is left out (reported once).
std::vector<TaskRowView> taskRows(const RuleContext& ctx, int tab);

// "(1,250/2,000)": the count's magnitude and the target, comma-grouped.
std::string taskCountText(int64_t have, int64_t need);
// The period's remaining time as getOfflineShowTime, a blank and "后重置"; nothing on the achievement tab
// or without the period's record.
std::string taskResetText(const RuleContext& ctx, int tab);

// ---------------------------------------------------------------------------------------------------------
// Chests
// ---------------------------------------------------------------------------------------------------------

inline constexpr size_t kMaxChests = 8;

struct ChestView {
    int pos = 0;  // 1 up, by Order
    int64_t gid = 0;
    int64_t score = 0;
    double x = 0;   // along the bar
    int state = 0;  // 0 locked, 1 claimable, 2 claimed
    bool operator==(const ChestView&) const = default;
};
struct ChestBarView {
    int64_t point = 0;
    int64_t maxScore = 0;
    int percent = 0;  // rounded up, at most 100; 0 without chests
    std::vector<ChestView> chests;
};
// The bar of the daily or weekly period's level: at most eight chests (a longer list draws eight and logs),
// none (an empty bar) for a level without chests.
ChestBarView chestBar(const RuleContext& ctx, int tab);
// The percent of point against the top threshold, rounded up, 0 to 100 (0 for a threshold of 0 or less).
int chestFillPercent(int64_t point, int64_t maxScore);
// The chest skeleton's animation: the state digit ("1" locked, "2" claimable, "4" opening, "5" claimed)
// followed by the position.
std::string chestAnimName(int digit, int pos);
inline constexpr int kChestAnimOpening = 4;
int chestAnimDigit(int state);

// What a locked chest previews: Reward, then EventReward while the medal pass runs, then on the daily tab
// the first bonus of the running daily-task bonus event's entry for the position.
std::vector<Gift> lockedChestPreview(const RuleContext& ctx, int tab, int64_t chestGid, int pos);

// ---------------------------------------------------------------------------------------------------------
// Seven days
// ---------------------------------------------------------------------------------------------------------

inline constexpr int kSevenDays = 7;
inline constexpr double kSevenDayRowGap = 165;

// ⌈(now - born) / 1 day⌉, at least 1; 0 (no day reached) without a creation time.
int64_t sevenDayIndex(int64_t bornTime, double now);
// 1 all seven claimed, 2 a reached day unclaimed, 3 otherwise.
int sevenDayState(int64_t mask, int64_t dayIndex);
// The state over the store and the clock (a missing born_time logs once per call).
int64_t isShowRedPoint_ActivitySeven(const RuleContext& ctx);

struct SevenDayRow {
    enum class State { Claimed, Claimable, Locked } state = State::Locked;
    int64_t secondsLeft = 0;  // locked: until the day is reached
    bool operator==(const SevenDayRow&) const = default;
};
SevenDayRow sevenDayRow(int day, int64_t mask, int64_t bornTime, double now);

struct SevenDayScroll {
    enum class Kind { Top, End, Offset } kind = Kind::Top;
    double shift = 0;  // Offset: how far the list is moved up from its top
    bool operator==(const SevenDayScroll&) const = default;
};
// firstClaimable 0 when none.
SevenDayScroll sevenDayScroll(int firstClaimable);

// ---------------------------------------------------------------------------------------------------------
// Hub
// ---------------------------------------------------------------------------------------------------------

enum class HubKind { Holiday = 4, SevenDays = 1, Novice = 2, Invest = 3 };  // the banner's digit
struct HubEntry {
    HubKind kind = HubKind::Holiday;
    int64_t secondsLeft = -1;  // -1: no countdown
    bool operator==(const HubEntry&) const = default;
};
// The running events in hub order: holiday (window ends included), 7 days (unless all claimed), novice,
// investment (before its expired).
std::vector<HubEntry> hubEntries(const RuleContext& ctx);

inline constexpr double kHubEntryGap = 244;
inline constexpr double kHubWidth = 720;
struct HubLayout {
    double contentHeight = 0;
    std::vector<double> y;  // entry i from the top
    double tipY = 0;        // the empty tip (no entry), centred
};
HubLayout hubLayout(size_t entries, double listHeight);

// ---------------------------------------------------------------------------------------------------------
// Novice
// ---------------------------------------------------------------------------------------------------------

inline constexpr int64_t kTaskNoviceShowMaxDay = 5;
// The tab shown at opening: the first earlier day with a claimable task, else the novice day, within 1..5.
int64_t noviceOpeningDay(const RuleContext& ctx);
// have / need as a percent; a target of 0 or less is a full bar.
double progressPercent(int64_t have, int64_t need);

}  // namespace zq
