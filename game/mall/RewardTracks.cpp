/*
 * Builds the rows of the fund and of the two pass tracks, medal and conqueror, by joining the
 * configuration tables with the store's claim records and the purchase state of the matching
 * top-up product. Each row gets one state that says what can be claimed, and the red dot and the
 * first row to show are both derived from those states. Rows are built anew at each call, so a
 * list obtained earlier does not follow later claims or purchases.
 */
#include "game/mall/RewardTracks.h"

#include <algorithm>

#include "game/config/VipCfg.h"
#include "game/mall/RechargeGifts.h"
#include "game/rules/CampaignRules.h"

namespace zq {

namespace {

template <typename Fn>
void forEachOfType(const RuleContext& ctx, int64_t majType, Fn&& fn) {
    const Value items = ctx.store.get("topupItem");
    const Table* t = items.table();
    if (!t) return;
    for (auto entry : *t)
        if (entry.value.isTable() && entry.value.getInt("maj_type") == majType) fn(entry.value);
}

// Every type other than kTrackConqueror falls back to the medal record, so isOpenActivity_track
// and getMedalOrConqueror_showList turn unknown types away before reading.
const char* recordField(int mType) {
    return mType == kTrackConqueror ? "conqueror" : "medal";
}

// A nil value counts as missing, so callers have just the null pointer to test. The result points
// at the store's value rather than a copy; use it before the record changes.
const Value* trackValue(const RuleContext& ctx, int mType, std::string_view name) {
    const Value* v = ctx.store.peek(recordField(mType), KeyRef(name));
    return v && !v->isNil() ? v : nullptr;
}

// Compares the entries' values, not their keys. A missing list means nothing has been claimed.
bool listHas(const Value* list, int64_t n) {
    if (!list || !list->isTable()) return false;
    for (auto entry : *list->table())
        if (entry.value.asInt(0) == n) return true;
    return false;
}

PassUnlock passUnlock(const RuleContext& ctx, int64_t majType) {
    PassUnlock out;
    const double now = ctx.now();
    forEachOfType(ctx, majType, [&](const Value& product) {
        // Set whether or not the product was bought, so the id is known while the track is still
        // locked. With several products of the type the last one walked gives the id, while a
        // valid purchase of any of them sets isBuy.
        out.topup_gid = product.getInt("topup_gid");
        const Value limit = product.getTable("limitation");
        const Value duration = product.getTable("duration");
        // The unlock lapses at its product's end.
        if (limit.has("has_buy") && limit.getInt("has_buy") >= 1 && duration.has("end_time") &&
            now < duration.getNumber("end_time"))
            out.isBuy = true;
    });
    return out;
}

Gift firstGift(const GiftList& list) {
    return list.empty() ? Gift{} : list.front();
}

}  // namespace

FundActivity getActivityData_fund(const RuleContext& ctx) {
    FundActivity out;
    const double now = ctx.now();
    forEachOfType(ctx, kMajFund, [&](const Value& product) {
        out.topup_gid = product.getInt("topup_gid");
        const Value limit = product.getTable("limitation");
        // A bought fund stays open after its sale window: with a window from 100 to 200, at 250 a
        // buyer still has it open and everyone else finds it closed. The return leaves only this
        // callback, so the walk goes on to the next product.
        if (limit.has("has_buy") && limit.has("can_buy") && limit.getInt("has_buy") == 1) {
            out.isOpen = true;
            out.isBuy = true;
            return;
        }
        const Value duration = product.getTable("duration");
        if (!duration.isNil() && duration.getNumber("bgn_time") <= now &&
            now < duration.getNumber("end_time"))
            out.isOpen = true;
    });
    return out;
}

bool isOpenActivity_track(const RuleContext& ctx, int mType) {
    if (mType != kTrackMedal && mType != kTrackConqueror) return false;
    const Value* expired = trackValue(ctx, mType, "expired");
    // Without a numeric expired the track is closed; at the exact moment of expiry it is closed as
    // well.
    return expired && expired->isNumber() && ctx.now() < expired->asNumber();
}

bool isOpenActivity_medal(const RuleContext& ctx) {
    return isOpenActivity_track(ctx, kTrackMedal);
}

bool isOpenActivity_conqueror(const RuleContext& ctx) {
    return isOpenActivity_track(ctx, kTrackConqueror);
}

PassUnlock isUnlockExtraMedalGift(const RuleContext& ctx) {
    return passUnlock(ctx, kMajMedalUnlock);
}

PassUnlock isUnlockExtraConquerorGift(const RuleContext& ctx) {
    return passUnlock(ctx, kMajConquerorUnlock);
}

std::vector<FundRow> getFund_showList(const RuleContext& ctx) {
    std::vector<FundRow> rows;
    const FundActivity fund = getActivityData_fund(ctx);
    // A closed fund has no rows at all, whereas an open one not yet bought lists its steps as
    // Locked.
    if (!fund.isOpen) return rows;
    const Value taken = ctx.store.get("fund", "taken");
    std::vector<int64_t> takenIds;
    if (const Table* t = taken.table())
        for (auto entry : *t) takenIds.push_back(entry.value.asInt(0));
    const VipCfg vip(ctx.cfg, ctx.log);
    const int64_t cleared = getClearBlockNode(ctx);
    // The step's state is cast straight to FundRowState below, so the enumeration must keep the
    // numbering that fundSteps uses.
    for (const FundStep& step : vip.fundSteps(takenIds, fund.isBuy, cleared)) {
        FundRow row;
        row.id = step.row->Id;
        row.chapter = vip.fundChapter(*step.row).value_or(0);
        row.reward = firstGift(step.row->Reward);
        // Nothing of a fund not activated counts as claimed.
        row.state = !fund.isBuy ? FundRowState::Locked : static_cast<FundRowState>(step.state);
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FundRow& a, const FundRow& b) { return a.id < b.id; });
    return rows;
}

int64_t passPoints(const RuleContext& ctx, int mType) {
    // Both tracks keep their points in a field called medal, the conqueror record included.
    // Without it the points are 0.
    const Value* points = trackValue(ctx, mType, "medal");
    return points ? points->asInt(0) : 0;
}

std::vector<PassRow> getMedalOrConqueror_showList(const RuleContext& ctx, int mType) {
    std::vector<PassRow> rows;
    if (mType != kTrackMedal && mType != kTrackConqueror) return rows;
    const double now = ctx.now();
    const Value* basTaken = trackValue(ctx, mType, "bas_taken");
    const Value* extTaken = trackValue(ctx, mType, "ext_taken");
    const Value* expired = trackValue(ctx, mType, "expired");
    const Value* buyFrom = trackValue(ctx, mType, "time_to_buy_point");
    // Without time_to_buy_point there is no point-buy window.
    const bool window = expired && buyFrom && now < expired->asNumber() && now > buyFrom->asNumber();
    const bool unlocked =
        (mType == kTrackMedal ? isUnlockExtraMedalGift(ctx) : isUnlockExtraConquerorGift(ctx)).isBuy;
    // Points and the unlock are read once, before the loop, so all rows are judged against the
    // same values.
    const int64_t points = passPoints(ctx, mType);

    // Generic because the two reward tables have their own row types; it needs only that both
    // offer the same field names.
    auto build = [&](const auto& table) {
        for (const auto& r : table) {
            PassRow row;
            row.id = r.Id;
            row.order = r.Order;
            row.score = r.Score;
            row.isUnlockNormal = points >= r.Score;
            row.isUnlockExtra = unlocked;
            row.isTakenNormal = listHas(basTaken, r.Order);
            row.isTakenExtra = listHas(extTaken, r.Order);
            row.reward1 = firstGift(r.Reward1);
            row.reward2 = firstGift(r.Reward2);
            row.reward3 = firstGift(r.Reward3);
            // Take 500 points and two unclaimed rows with scores 300 and 600. With the extra track
            // unlocked the first is BothClaimable and the second CanBuyPoints inside the point-buy
            // window, BelowUnlocked outside it. Without the unlock they are BaseClaimable and
            // Below. In the unlocked branch a claimed base reward is tested first, so such a row
            // depends only on its extra reward, not on the points.
            if (unlocked) {
                if (row.isTakenNormal)
                    row.state = row.isTakenExtra ? PassRowState::AllTaken : PassRowState::ExtraClaimable;
                else if (row.isUnlockNormal)
                    row.state = PassRowState::BothClaimable;
                else
                    row.state = window ? PassRowState::CanBuyPoints : PassRowState::BelowUnlocked;
            } else if (row.isUnlockNormal) {
                row.state = row.isTakenNormal ? PassRowState::BaseTaken : PassRowState::BaseClaimable;
            } else {
                row.state = PassRowState::Below;
            }
            rows.push_back(row);
        }
    };
    if (mType == kTrackMedal)
        build(ctx.cfg.t_kd_cfg_medal_reward());
    else
        build(ctx.cfg.t_kd_cfg_maze_reward());

    // The total is known only after all rows have their state, hence the second pass. Every row
    // carries the same number: with three rows in CanBuyPoints each gets 3, and outside the window
    // each gets 0.
    const auto need = std::count_if(rows.begin(), rows.end(),
                                    [](const PassRow& r) { return r.state == PassRowState::CanBuyPoints; });
    for (PassRow& r : rows) r.needBuyNum = need;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PassRow& a, const PassRow& b) { return a.order < b.order; });
    return rows;
}

bool isShowRedPoint_mallActivityByType(const RuleContext& ctx, int mType) {
    if (mType == kTrackFund) {
        if (!getActivityData_fund(ctx).isOpen) return false;
        const auto rows = getFund_showList(ctx);
        return std::any_of(rows.begin(), rows.end(),
                           [](const FundRow& r) { return r.state == FundRowState::Claimable; });
    }
    // The list builder does not check that the track is still running, so without this test
    // unclaimed rewards of an expired track would light the dot. Unknown types end here too.
    if (!isOpenActivity_track(ctx, mType)) return false;
    const auto rows = getMedalOrConqueror_showList(ctx, mType);
    return std::any_of(rows.begin(), rows.end(), [](const PassRow& r) {
        return r.state == PassRowState::BaseClaimable || r.state == PassRowState::ExtraClaimable ||
               r.state == PassRowState::BothClaimable;
    });
}

namespace {

// Returns a row number counted from 1, namely the row just before the first interesting one, so
// that one finished row stays visible above it. If the fifth row is the first match, i is 4 and
// the answer is 4. A match in the first row, no match and an empty list all give 1.
template <typename Row, typename Pred>
int firstDraw(const std::vector<Row>& rows, Pred interesting) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (interesting(rows[i])) return i >= 1 ? static_cast<int>(i) : 1;  // i is 0-based: row i+1, so k = i
    return 1;
}

}  // namespace

// For a fund not bought all rows are Locked, so the list starts at row 1.
int firstDrawRow(const std::vector<FundRow>& rows) {
    return firstDraw(rows, [](const FundRow& r) {
        return r.state == FundRowState::Claimable || r.state == FundRowState::WaitChapter;
    });
}

// Rows still out of reach count as well: after three BaseTaken rows a fourth in Below gives 3.
int firstDrawRow(const std::vector<PassRow>& rows) {
    return firstDraw(rows, [](const PassRow& r) {
        const auto s = r.state;
        return s != PassRowState::BaseTaken && s != PassRowState::AllTaken;
    });
}

int segmentPercent(int64_t points, int64_t from, int64_t to) {
    // An empty or reversed segment is answered here, which also keeps the division below from
    // dividing by zero.
    if (to <= from) return points >= to ? 100 : 0;
    // From 100 to 300, 150 points give 50 * 100 / 200 = 25. Points short of the segment's start
    // count as 0, those past its end are capped at 100, and rounding down keeps 299 points at 99.
    const int64_t done = std::max<int64_t>(points - from, 0);
    return static_cast<int>(std::min<int64_t>(done * 100 / (to - from), 100));
}

}  // namespace zq
