/*
 * Sorts the held top-up products into the lists the mall sells from and answers questions about
 * the first top-up event. One walk over topupItem feeds the gift groups, the gold packs and the
 * month-card slots, each caller picking products by main type. Grouping also fills in missing
 * purchase counts in the held records, so it is not a pure read. refreshGift uses the grouping to
 * choose between the triggered offer's popup and the ordinary map refresh.
 */
#include "game/mall/RechargeGifts.h"
#include "game/core/keys/CampaignKeys.h"

#include <algorithm>

#include "game/data/DataViews.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

// Products with the same sort_id keep the order in which the store's table was walked.
void sortBySortId(std::vector<RechargeGift>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const RechargeGift& a, const RechargeGift& b) { return a.sort_id < b.sort_id; });
}

// Begun at or before now and ending after it; a product without a window is never on sale.
bool inWindow(const Value& product, double now) {
    // The window is half open: with bgn_time 100 and end_time 200 a product is on sale at 100 and
    // at 199, but no longer at 200.
    const Value duration = product.getTable("duration");
    if (duration.isNil()) return false;
    return duration.getNumber("bgn_time") <= now && now < duration.getNumber("end_time");
}

// The limitation record of the product, created in it when missing.
Value limitationOf(Value& product) {
    Value limit = product.getTable("limitation");
    if (limit.isNil()) {
        // The new table is attached to the product before it is returned, so what the caller then
        // sets in it lands in the held record.
        limit = Value::newTable();
        product.set("limitation", limit);
    }
    return limit;
}

// Entries that are not tables are skipped. The callback runs while the table is being walked, so
// it may change fields inside a product but must not add or remove products.
template <typename Fn>
void forEachProduct(const RuleContext& ctx, Fn&& fn) {
    const Value items = ctx.store.get("topupItem");
    const Table* t = items.table();
    if (!t) return;
    for (auto entry : *t)
        if (entry.value.isTable()) fn(entry.value);
}

RechargeGift entryOf(const Value& product) {
    return {product.getInt("topup_gid"), product.getInt("sort_id")};
}

}  // namespace

// Anything but a table gives an empty list, and entries that are not tables are dropped.
GiftList bonusGifts(const Value& list) {
    GiftList out;
    if (const Table* t = list.table())
        for (auto e : *t)
            if (e.value.isTable())
                out.push_back(Gift{.category = e.value.getInt("cat"),
                                   .id = e.value.getInt("gid"),
                                   .count = e.value.getInt("num"),
                                   .extra = Value()});
    return out;
}

std::map<int, std::vector<RechargeGift>> getRechargeGiftData(const RuleContext& ctx) {
    std::map<int, std::vector<RechargeGift>> groups;
    const double now = ctx.now();
    forEachProduct(ctx, [&](Value product) {
        // Tested before the main type, and the return keeps a promoted daily pack out of group 1,
        // so no product lands in two groups. A promoted novice or triggered pack also skips the
        // count defaults below.
        if (product.getBool("is_promote_sales")) {
            groups[kGroupPromoted].push_back(entryOf(product));
            return;
        }
        switch (product.getInt("maj_type")) {
            case kMajDaily:
                groups[kGroupDaily].push_back(entryOf(product));
                return;
            case kMajWeekly:
                groups[kGroupWeekly].push_back(entryOf(product));
                return;
            case kMajMonthly:
                groups[kGroupMonthly].push_back(entryOf(product));
                return;
            case kMajNovice: {
                // Taking the reference creates the group, which is why it exists even when the
                // product then fails the checks.
                auto& group = groups[kGroupNovice];
                Value limit = product.getTable("limitation");
                // The default is written before the window is tested, so packs not on sale get it
                // too. A product without a limitation table is left as it is.
                if (limit.isTable() && !limit.has("has_buy")) limit.set("has_buy", Value(int64_t{0}));
                if (inWindow(product, now) && purchasesLeft(product) > 0) group.push_back(entryOf(product));
                return;
            }
            case kMajTriggered: {
                auto& group = groups[kGroupTrigger];
                // A triggered pack never bought counts as one purchase allowed.
                if (product.getTable("limitation").isNil() ||
                    !product.getTable("limitation").has("has_buy")) {
                    // Both counts are written together, so a record holding only can_buy 3 becomes
                    // has_buy 0, can_buy 1. From then on has_buy is present and later calls leave
                    // the counts alone.
                    Value limit = limitationOf(product);
                    limit.set("has_buy", Value(int64_t{0}));
                    limit.set("can_buy", Value(int64_t{1}));
                }
                if (inWindow(product, now) && purchasesLeft(product) > 0) group.push_back(entryOf(product));
                return;
            }
            default:
                return;
        }
    });
    for (auto& [group, list] : groups) sortBySortId(list);
    return groups;
}

std::vector<RechargeGift> rechargeGroup(const std::map<int, std::vector<RechargeGift>>& groups, int group) {
    auto it = groups.find(group);
    return it == groups.end() ? std::vector<RechargeGift>{} : it->second;
}

std::vector<RechargeGift> getMallGoldData(const RuleContext& ctx) {
    std::vector<RechargeGift> list;
    forEachProduct(ctx, [&](const Value& product) {
        const int64_t major = product.getInt("maj_type");
        if (major == kMajGold || major == kMajGoldFirstDouble) list.push_back(entryOf(product));
    });
    sortBySortId(list);
    return list;
}

std::map<int, int64_t> getMonthCardData(const RuleContext& ctx) {
    std::map<int, int64_t> slots;
    forEachProduct(ctx, [&](const Value& product) {
        const int64_t major = product.getInt("maj_type");
        // If several products share a card type, the last one walked takes the slot.
        if (major == kMajMonthCard1) slots[1] = product.getInt("topup_gid");
        if (major == kMajMonthCard2) slots[2] = product.getInt("topup_gid");
    });
    return slots;
}

// ---------------------------------------------------------------------------------------------------------
// First top-up event
// ---------------------------------------------------------------------------------------------------------

namespace {

// An absent or non-numeric field gives nullopt rather than 0, so callers can tell a missing record
// from a real zero. peek creates no field in the store.
std::optional<int64_t> firstTopupField(dataMgr& store, std::string_view name) {
    const Value* v = store.peek("evt_1st_topup_bonus", KeyRef(name));
    if (!v || !v->isNumber()) return std::nullopt;
    return v->asInt(0);
}

}  // namespace

bool isHaveFirstRecharge(dataMgr& store) {
    const auto cur = firstTopupField(store, "cur_point");
    return cur && *cur > 0;
}

bool isTakenGiftFirstRecharge(dataMgr& store) {
    const auto max = firstTopupField(store, "max_point");
    return !(max && *max != -1);
}

// Compares the two numbers only; the -1 that isTakenGiftFirstRecharge reads as taken gets no
// special treatment here.
bool isCanTakenGiftFirstRecharge(dataMgr& store) {
    const auto cur = firstTopupField(store, "cur_point");
    const auto max = firstTopupField(store, "max_point");
    return cur && max && *cur >= *max;
}

FirstTopupProgress firstTopupProgress(dataMgr& store) {
    FirstTopupProgress p;
    p.cur = firstTopupField(store, "cur_point").value_or(0);
    p.max = firstTopupField(store, "max_point").value_or(0);
    // A missing record reads as 0 of 0 and therefore also ends up here, as full with nothing
    // missing.
    if (p.max <= 0) {
        p.percent = 100;
    } else {
        // Integer division rounds down, so 199 of 200 gives 99 and the bar is full only once the
        // target is truly reached; 45 of 60 gives 75. The clamp holds overshoot at 100 and a
        // negative cur at 0.
        p.percent = static_cast<int>(std::clamp<int64_t>(p.cur * 100 / p.max, 0, 100));
    }
    p.full = p.percent >= 100;
    p.missing = std::max<int64_t>(p.max - p.cur, 0);
    return p;
}

void refreshGift(const RuleContext& ctx, PushState* push, pnlMgr& panels, const OtherHandler& otherHandler,
                 const Value& params) {
    // The groups are built only when an offer was announced; a null push goes straight to the map
    // refresh.
    if (push && push->isrefreshGift) {
        const auto group = rechargeGroup(getRechargeGiftData(ctx), kGroupTrigger);
        if (!group.empty() && group.front().topup_gid != 0) {
            // Cleared before the popup opens, so a further call goes to the map refresh instead of
            // opening the offer again.
            push->isrefreshGift = false;
            panels.open("giftTrigger", PanelParams(Value::record({{"call", params}})));
            return;
        }
    }
    otherHandler.call(keys::street_refreshMapAndUI, params);
}

}  // namespace zq
