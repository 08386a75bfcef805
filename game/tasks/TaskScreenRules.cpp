/*
 * Prepares what the task, chest, seven-day login, novice and activity hub screens draw, as plain
 * values without touching a widget. Task rows and the chest bar start from the period's stored
 * usr_level, which picks the config lists, and then join the rows with stored progress, points and
 * taken bits. The seven-day functions derive everything from the birth time, the claim mask and
 * the clock. Nothing is cached, so a screen must ask again after the store or the time has moved
 * on.
 */
#include "game/tasks/TaskScreenRules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/core/Formats.h"
#include "game/core/Geometry.h"
#include "game/mall/RewardTracks.h"
#include "game/tasks/TaskRedDots.h"
#include "game/tasks/TaskRules.h"

namespace zq {

namespace {

constexpr int64_t kDaySeconds = 24 * 3600;

// Every tab but weekly reads the daily record, which is why taskResetText checks the tab before it
// gets here.
const char* periodField(int tab) {
    return tab == kTaskTabWeekly ? "taskWeekly" : "taskDaily";
}

std::optional<int64_t> periodLevel(const RuleContext& ctx, int tab) {
    const Value* level = ctx.store.peek(periodField(tab), "usr_level");
    if (!level || level->asInt(0) <= 0) return std::nullopt;
    return level->asInt();
}

int64_t periodInt(const RuleContext& ctx, int tab, std::string_view key) {
    const Value* v = ctx.store.peek(periodField(tab), key);
    return v ? v->asInt(0) : 0;
}

// Appends in list order and leaves sorting to taskRows. have is passed on raw, so a negative
// progress survives for taskSortFlag and taskCountText.
template <class Row>
void addTaskRows(const RuleContext& ctx, const TaskList* list, std::string_view progressField,
                 const Row* (*rowOf)(const CfgMgr&, int64_t), std::string_view table,
                 std::vector<TaskRowView>& out) {
    if (!list) return;
    for (const TaskListEntry& e : *list) {
        const Row* row = rowOf(ctx.cfg, e.gid);
        if (!row) {
            ctx.missingRows.report(table, e.gid);
            continue;
        }
        const Value* stored = ctx.store.peek(progressField, row->Type);
        const int64_t have = stored && stored->isTable() ? stored->getInt("progress") : 0;
        out.push_back({.gid = e.gid,
                       .order = row->Order,
                       .type = row->Type,
                       .have = have,
                       .need = row->Param1,
                       .score = row->Score,
                       .sortFlag = taskSortFlag(have, row->Param1)});
    }
}

// Gives daily and weekly chest rows one shape. The pointers lead into the config row and own
// nothing, so they must not outlive it.
struct ChestRowData {
    int64_t score = 0;
    const std::vector<Gift>* reward = nullptr;
    const std::vector<Gift>* eventReward = nullptr;
};

std::optional<ChestRowData> chestRow(const RuleContext& ctx, int tab, int64_t gid) {
    if (tab == kTaskTabWeekly) {
        const auto* r = getTaskWeeklyRewardCfgData(ctx.cfg, gid);
        if (!r) return std::nullopt;
        return ChestRowData{r->Score, &r->Reward, &r->EventReward};
    }
    const auto* r = getTaskDailyRewardCfgData(ctx.cfg, gid);
    if (!r) return std::nullopt;
    return ChestRowData{r->Score, &r->Reward, &r->EventReward};
}

}  // namespace

// A negative progress marks a claimed task and sinks to the bottom (3). Claimable tasks come first
// (1) and running ones between (2).
int taskSortFlag(int64_t have, int64_t need) {
    if (have < 0) return 3;
    return have >= need ? 1 : 2;
}

std::vector<TaskRowView> taskRows(const RuleContext& ctx, int tab) {
    std::vector<TaskRowView> out;
    const auto level = periodLevel(ctx, tab);
    if (!level) return out;
    const CfgIndexes& idx = ctx.cfg.indexes();
    if (tab == kTaskTabWeekly)
        addTaskRows(ctx, idx.getTaskWeeklyListByManorLevel(*level), "taskWeeklyProgress",
                    &getTaskWeeklyCfgData, "t_kd_cfg_weekly_task", out);
    else
        addTaskRows(ctx, idx.getTaskDailyListByManorLevel(*level), "taskDailyProgress", &getTaskDailyCfgData,
                    "t_kd_cfg_daily_task", out);
    std::sort(out.begin(), out.end(), [](const TaskRowView& a, const TaskRowView& b) {
        return a.sortFlag != b.sortFlag ? a.sortFlag < b.sortFlag : a.order < b.order;
    });
    return out;
}

// The sign only marks a claimed task, so it is dropped for display: -5 of 5 shows as (5/5).
std::string taskCountText(int64_t have, int64_t need) {
    return "(" + getFormatNum(have < 0 ? -have : have) + "/" + getFormatNum(need) + ")";
}

std::string taskResetText(const RuleContext& ctx, int tab) {
    if (tab != kTaskTabDaily && tab != kTaskTabWeekly) return {};
    const Value* next = ctx.store.peek(periodField(tab), "next_refresh");
    if (!next) return {};
    // A refresh time already past counts as 0 seconds left instead of a negative time.
    const double left = std::max(0.0, next->asNumber(0) - ctx.now());
    return getOfflineShowTime(ctx.text, left) + " " + ctx.text.lan("后重置");
}

int chestFillPercent(int64_t point, int64_t maxScore) {
    if (maxScore <= 0) return 0;
    // Rounding up makes a small start visible: 1 point of 300 is 0.33 and shows as 1 percent. The
    // tiny subtraction keeps a whole result from being pushed to the next percent by rounding
    // noise, and the clamp holds 150 of 100 at 100.
    const double raw = std::ceil(static_cast<double>(point) * 100.0 / static_cast<double>(maxScore) - 1e-9);
    return static_cast<int>(std::clamp(raw, 0.0, 100.0));
}

// The points are filled in before the level check, so even a bar without chests carries them.
ChestBarView chestBar(const RuleContext& ctx, int tab) {
    ChestBarView bar;
    bar.point = periodInt(ctx, tab, "point");
    const auto level = periodLevel(ctx, tab);
    if (!level) return bar;
    const CfgIndexes& idx = ctx.cfg.indexes();
    const TaskList* list = tab == kTaskTabWeekly ? idx.getTaskWeeklyRewardListByManorLevel(*level)
                                                 : idx.getTaskDailyRewardListByManorLevel(*level);
    if (!list || list->empty()) return bar;
    size_t count = list->size();
    if (count > kMaxChests) {
        ctx.log.warn(fmt::format("task level {} has {} chests; the bar draws the first {}", *level, count,
                                 kMaxChests));
        count = kMaxChests;
    }
    // The top threshold is the last chest of the level's whole list, even past the eighth.
    const auto last = chestRow(ctx, tab, list->back().gid);
    // A last chest without a row leaves maxScore at 0, and the fill is then 0 percent.
    bar.maxScore = last ? last->score : 0;
    bar.percent = chestFillPercent(bar.point, bar.maxScore);
    const int64_t taken = periodInt(ctx, tab, "taken");
    for (size_t i = 0; i < count; ++i) {
        const TaskListEntry& e = (*list)[i];
        const auto row = chestRow(ctx, tab, e.gid);
        if (!row) {
            ctx.missingRows.report(tab == kTaskTabWeekly ? "t_kd_cfg_weekly_reward" : "t_kd_cfg_daily_reward",
                                   e.gid);
            // A skipped chest leaves a gap, and the others keep their place: if the second of
            // three lacks a row, the positions are 1 and 3.
            continue;
        }
        bar.chests.push_back({.pos = static_cast<int>(i + 1),
                              .gid = e.gid,
                              .score = row->score,
                              .x = chestBarX(row->score, bar.maxScore),
                              .state = static_cast<int>(chestState(e.order, taken, bar.point, row->score))});
    }
    return bar;
}

// Joins the two numbers as text: digit 2 and position 3 give "23".
std::string chestAnimName(int digit, int pos) {
    return std::to_string(digit) + std::to_string(pos);
}

int chestAnimDigit(int state) {
    switch (state) {
        case 1:
            return 2;
        case 2:
            return 5;
        default:
            return 1;
    }
}

// Starts from a copy of the chest's own gifts, so the config row stays unchanged. Event gifts
// follow while the medal activity is open, and a daily chest can gain one more from the running
// drop bonus.
std::vector<Gift> lockedChestPreview(const RuleContext& ctx, int tab, int64_t chestGid, int pos) {
    std::vector<Gift> out;
    const auto row = chestRow(ctx, tab, chestGid);
    if (!row) return out;
    out = *row->reward;
    if (isOpenActivity_medal(ctx)) out.insert(out.end(), row->eventReward->begin(), row->eventReward->end());
    if (tab != kTaskTabDaily) return out;
    const Value* bonus = ctx.store.peek("activity", "drops_task_daily");
    if (!bonus || !bonus->isTable()) return out;
    const double now = ctx.now();
    // The begin second belongs to the bonus window, the end second does not.
    if (!(bonus->getNumber("bgn_time") <= now && now < bonus->getNumber("end_time"))) return out;
    const Value entries = bonus->getTable("bonus");
    for (int64_t i = 1; i <= entries.len(); ++i) {
        const Value entry = entries.get(i);
        // The bonus names its chest by position on the bar, not by gid.
        if (entry.getInt("idx") != pos) continue;
        const Value first = entry.getTable("bonus").get(1);
        if (first.isTable())
            out.push_back(Gift{.category = first.getInt("cat"),
                               .id = first.getInt("gid"),
                               .count = first.getInt("num"),
                               .extra = {}});
        // Only the first entry for this position counts, and of its gifts only the first one is
        // shown.
        break;
    }
    return out;
}

int64_t sevenDayIndex(int64_t bornTime, double now) {
    if (bornTime <= 0) return 0;
    // Days are 24-hour spans from the birth time, not calendar days. Half a day after birth gives
    // 1, exactly one day still gives 1, and a second later gives 2. The lower bound of 1 covers
    // the birth second itself and a clock that runs behind it.
    const auto c = static_cast<int64_t>(std::ceil((now - static_cast<double>(bornTime)) / kDaySeconds));
    return std::max<int64_t>(c, 1);
}

// Gives 2 when a reached day is unclaimed, 1 when all seven are claimed, and 3 when the rest must
// be waited for. With days 1 and 2 claimed, day index 2 gives 3 and day index 3 gives 2.
int sevenDayState(int64_t mask, int64_t dayIndex) {
    bool all = true;
    for (int d = 1; d <= kSevenDays; ++d) {
        if (claimedBit(mask, d)) continue;
        if (dayIndex >= d) return 2;
        all = false;
    }
    return all ? 1 : 3;
}

// Returns the state number of sevenDayState, not a flag. All three values are nonzero, so compare
// the result instead of testing it for truth.
int64_t isShowRedPoint_ActivitySeven(const RuleContext& ctx) {
    const Value* born = ctx.store.peek("user", "born_time");
    const int64_t bornTime = born ? born->asInt(0) : 0;
    // Logged once: the hub and the corner menu ask every second.
    if (bornTime <= 0) ctx.missingRows.report("user.born_time (no 7-day login day counts as reached)", 0);
    const Value* mask = ctx.store.peek("user", "bit_flag_evt_7days_login");
    return sevenDayState(mask ? mask->asInt(0) : 0, sevenDayIndex(bornTime, ctx.now()));
}

SevenDayRow sevenDayRow(int day, int64_t mask, int64_t bornTime, double now) {
    if (claimedBit(mask, day)) return {SevenDayRow::State::Claimed, 0};
    if (sevenDayIndex(bornTime, now) >= day) return {SevenDayRow::State::Claimable, 0};
    if (bornTime <= 0) return {SevenDayRow::State::Locked, 0};
    // Day d opens d - 1 full days after birth, so day 3 of a player born 30 hours ago has 18 hours
    // left. Rounding up keeps the countdown above 0 until the time is really used up.
    const double left = static_cast<double>(bornTime) + (day - 1) * kDaySeconds - now;
    return {SevenDayRow::State::Locked, static_cast<int64_t>(std::ceil(std::max(left, 0.0)))};
}

// Days 3 and 4 scroll by one and two row gaps, and from day 5 the list goes to its end. Everything
// lower, including 0, stays at the top.
SevenDayScroll sevenDayScroll(int firstClaimable) {
    if (firstClaimable >= 5) return {SevenDayScroll::Kind::End, 0};
    if (firstClaimable == 3 || firstClaimable == 4)
        return {SevenDayScroll::Kind::Offset, (firstClaimable - 2) * kSevenDayRowGap};
    return {SevenDayScroll::Kind::Top, 0};
}

// The order of the checks is the order of the entries on the hub.
std::vector<HubEntry> hubEntries(const RuleContext& ctx) {
    std::vector<HubEntry> out;
    const double now = ctx.now();
    auto left = [now](double end) { return static_cast<int64_t>(std::max(0.0, std::ceil(end - now))); };
    if (const Value* theme = ctx.store.peek("activity", "theme"); theme && theme->isTable()) {
        const double bgn = theme->getNumber("bgn_time");
        const double end = theme->getNumber("end_time");
        // Unlike the daily drop bonus, the theme still counts at its exact end second, with 0
        // seconds left.
        if (bgn <= now && now <= end) out.push_back({HubKind::Holiday, left(end)});
    }
    // The login entry disappears only once all seven days are claimed. It carries -1 in place of a
    // remaining time.
    if (isShowRedPoint_ActivitySeven(ctx) != 1) out.push_back({HubKind::SevenDays, -1});
    if (const Value* exp = ctx.store.peek("taskNovice", "expired"); exp && exp->asNumber(0) - now > 0)
        out.push_back({HubKind::Novice, left(exp->asNumber(0))});
    if (const Value* info = ctx.store.peek("investUser", "info"); info && info->isTable()) {
        const double expired = info->getNumber("expired");
        if (expired - now > 0) out.push_back({HubKind::Invest, left(expired)});
    }
    return out;
}

HubLayout hubLayout(size_t entries, double listHeight) {
    HubLayout out;
    // Content is never shorter than the list, so a few entries hang from the top edge. When the
    // entries need more room than the list has, the last one lands at y 0.
    out.contentHeight = std::max(kHubEntryGap * static_cast<double>(entries), listHeight);
    for (size_t i = 1; i <= entries; ++i)
        out.y.push_back(out.contentHeight - kHubEntryGap * static_cast<double>(i));
    out.tipY = listHeight / 2;
    return out;
}

int64_t noviceOpeningDay(const RuleContext& ctx) {
    const int64_t n = getCurTaskNoviceDay(ctx);
    int64_t shown = n;
    // The earliest past day with a claimable line wins over today. Today itself is not checked,
    // since it is the fallback anyway.
    for (int64_t d = 1; d <= kTaskNoviceShowMaxDay && d < n; ++d)
        if (isShowRedPointTaskNoviceByDay(ctx, d)) {
            shown = d;
            break;
        }
    // Outside the novice period the day is 0 and the screen opens on day 1.
    return std::clamp<int64_t>(shown, 1, kTaskNoviceShowMaxDay);
}

double progressPercent(int64_t have, int64_t need) {
    // A target of 0 or less counts as reached, the opposite of chestFillPercent, and also avoids a
    // division by zero.
    if (need <= 0) return 100;
    return std::clamp(static_cast<double>(have) * 100.0 / static_cast<double>(need), 0.0, 100.0);
}

}  // namespace zq
