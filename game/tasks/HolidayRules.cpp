/*
 * Turns the stored activity records into values the event's screens can show. Exchange entries go
 * through exchangeRowView with the coupons held, and a reply's new count is written back into the
 * same stored record, so the next read of the entries sees it. The gold count stays within its
 * maximum, mostly through one setter. The red point needs the event window, a caller-owned flag,
 * the new-day push and a user setting, which the check reads and the mark writes under one key.
 */
#include "game/tasks/HolidayRules.h"

#include <algorithm>
#include <cmath>

#include "game/core/Formats.h"
#include "game/data/DayDot.h"

namespace zq {

namespace {

int64_t recordTime(dataMgr& store, std::string_view part, std::string_view field) {
    const Value* r = store.peek("activity", part);
    return r && r->isTable() ? r->getInt(field) : 0;
}

// The new-day push while a labyrinth season has begun; nil otherwise.
Value seasonNewDay(const RuleContext& ctx) {
    const PushState* push = ctx.push();
    if (!push || !push->NtfNewDay.isTable()) return Value();
    const Value additional = push->NtfNewDay.get("additional");
    if (!additional.isTable() || additional.get("labyrinth_bgn").isNil()) return Value();
    // The whole push is returned rather than its additional part, because markThanksGivingSeen
    // takes today_ends from it.
    return push->NtfNewDay;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Sources
// ---------------------------------------------------------------------------------------------------------

std::array<ActivitySource, 4> getActivitySources(const RuleContext& ctx) {
    return {{
        {"活动礼包", recordTime(ctx.store, "topup", "end_time")},
        {"挂机掉落", recordTime(ctx.store, "drops_block", "effective_time")},
        {"每日任务", recordTime(ctx.store, "drops_task_daily", "end_time")},
        {"召唤奖励", recordTime(ctx.store, "drops_recruit", "end_time")},
    }};
}

int64_t activityTimeLeft(const RuleContext& ctx, int64_t endTime) {
    // The server time loses its fraction before the subtraction: an end of 1000 at 940.9 leaves
    // 60.
    return std::max<int64_t>(endTime - static_cast<int64_t>(ctx.now()), 0);
}

int64_t activitySourceJumpType(size_t index) {
    // Places follow the order of getActivitySources, so reordering one list means reordering the
    // other.
    constexpr std::array<int64_t, 4> kTypes{330, 0, 302, 323};
    return index < kTypes.size() ? kTypes[index] : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------------------------------------

ExchangeRowView exchangeRowView(const Value& entry, int64_t held) {
    ExchangeRowView v;
    v.gid = entry.getInt("gid");
    v.held = held;
    const Value bonus = entry.get("bonus");
    if (bonus.isTable() && bonus.get(1).isTable()) v.reward = bonus.get(1);
    const Value material = entry.get("material");
    // Without a material, cost stays 0 and enough would hold even for zero coupons, so priced is
    // kept apart to hold the button inactive.
    const bool priced = material.isTable() && material.get(1).isTable();
    if (priced) v.cost = material.get(1).getInt("num");
    v.enough = held >= v.cost;
    const Value* max = entry.find("cnt_max");
    const Value* use = entry.find("cnt_use");
    v.limited = max && use && !max->isNil() && !use->isNil();
    if (v.limited) {
        // A use count past the maximum makes left negative, and that counts as sold out too: 5
        // allowed and 6 used gives -1.
        v.left = max->asInt() - use->asInt();
        v.soldOut = v.left <= 0;
    }
    v.buttonShown = !v.soldOut;
    v.buttonActive = v.buttonShown && v.enough && priced && !v.reward.isNil();
    v.opensGoldPopup = v.gid == kGoldExchangeGid;
    return v;
}

std::vector<Value> exchangeEntries(dataMgr& store) {
    std::vector<Value> out;
    const Value* exchange = store.peek("activity", "exchange");
    if (!exchange || !exchange->isTable()) return out;
    const Value items = exchange->get("item");
    for (int64_t i = 1; i <= items.len(); ++i)
        if (items.get(i).isTable()) out.push_back(items.get(i));
    return out;
}

bool needsFillerRow(size_t rows, double listHeight) {
    // For a height of 700 the limit is 650: five rows reach it and get the filler, four rows at
    // 520 do not.
    return 130.0 * static_cast<double>(rows) >= listHeight - 50;
}

bool storeExchangeCntUse(dataMgr& store, int64_t gid, const Value& reply) {
    const Value* cntUse = reply.isTable() ? reply.find("cnt_use") : nullptr;
    if (!cntUse || !cntUse->isNumber()) return false;
    const Value* exchange = store.peek("activity", "exchange");
    if (!exchange || !exchange->isTable()) return false;
    // The edit is made on a clone, which row reaches through items; the stored record stays as it
    // was until setType replaces it, and a gid that is not found stores nothing.
    Value record = clone(*exchange);
    const Value items = record.get("item");
    for (int64_t i = 1; i <= items.len(); ++i) {
        Value row = items.get(i);
        if (!row.isTable() || row.getInt("gid") != gid) continue;
        row.set("cnt_use", Value(cntUse->asInt()));
        store.setType("activity", "exchange", record);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Gold count
// ---------------------------------------------------------------------------------------------------------

int GoldExchangeCount::percentOf(int64_t count) const {
    // Guards the division when the maximum is 0. The quotient is cut down, so 2 of 3 gives 66.
    if (max_ <= 0) return 0;
    return static_cast<int>(count * 100 / max_);
}

void GoldExchangeCount::set(int64_t v) {
    // The lower limit is applied before the upper one, so a maximum of 0 wins and the count
    // becomes 0, which canSend refuses.
    count_ = std::min(v > 0 ? v : 1, max_);
    slider_ = percentOf(count_);
}

void GoldExchangeCount::minus() {
    if (max_ > 1) set(std::max<int64_t>(count_ - 1, 1));
}

void GoldExchangeCount::plus() {
    if (max_ > 0) set(std::min(count_ + 1, max_));
}

void GoldExchangeCount::drag(double percent) {
    // With a maximum of 40, 37 percent is 14.8 and gives 14 units; 2 percent is 0.8 and falls into
    // the branch below, which makes it 1 unit and puts slider_ at 2.
    const auto n = static_cast<int64_t>(std::floor(percent * static_cast<double>(max_) / 100.0));
    if (n < 1) {
        count_ = std::min<int64_t>(1, max_);
        slider_ = percentOf(1);
        return;
    }
    count_ = std::min(n, max_);
}

void GoldExchangeCount::typed(std::string_view text) {
    const std::optional<int64_t> n = settingNumber(text);
    set(n && *n >= 1 ? *n : 1);
}

std::string GoldExchangeCount::countText() const {
    return getFormatNum(count_);
}

std::string GoldExchangeCount::costText() const {
    return getFormatNum(count_) + "/" + std::to_string(max_);
}

std::string GoldExchangeCount::amountText() const {
    return getFormatUnit(count_ * num_);
}

// ---------------------------------------------------------------------------------------------------------
// Red point
// ---------------------------------------------------------------------------------------------------------

bool isThanksGivingRunning(const RuleContext& ctx) {
    const Value* theme = ctx.store.peek("activity", "theme");
    if (!theme || !theme->isTable()) return false;
    const double now = ctx.now();
    return theme->getNumber("bgn_time") <= now && now <= theme->getNumber("end_time");
}

bool isShowThanksGivingRed(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& flag) {
    if (!isThanksGivingRunning(ctx)) return false;
    if (flag.has_value() && !*flag) return false;
    const Value newDay = seasonNewDay(ctx);
    if (newDay.isNil()) return false;
    return dayDotShows(flag, settings.getStringForKey("ShowThanksGivingRed", ""), newDay);
}

void markThanksGivingSeen(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& flag) {
    const Value newDay = seasonNewDay(ctx);
    if (newDay.isNil()) return;
    settings.setStringForKey("ShowThanksGivingRed", std::to_string(newDay.getInt("today_ends")));
    settings.flush();
    // With the flag false the next check stops before it reads the setting; the stored today_ends
    // keeps the day marked when the flag starts unset again.
    flag = false;
}

}  // namespace zq
