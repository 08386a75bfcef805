/*
 * Converts gift tuples between their Value form and Gift records, and merges, adds, subtracts and
 * totals lists of them. mergeGifts and addGifts feed gifts one at a time through mergeInto, while
 * subGifts carries its own matching rule in its inner loop, so a change to how a category matches
 * has to be made in both places. No state is kept between calls.
 */
#include "game/core/Gift.h"

#include "engine/core/SafeMath.h"

namespace zq {

namespace {

constexpr int64_t kItem = 1;
constexpr int64_t kDiamond = 2;
constexpr int64_t kUsrPoint = 3;
constexpr int64_t kVipPoint = 4;
constexpr int64_t kEquip = 8;

void mergeInto(GiftList& result, const Gift& incoming) {
    Gift copy{incoming.category, incoming.id, incoming.count, clone(incoming.extra)};
    // Searching from the back lets the latest match take the count: merging item 7 x4 into {7 x2,
    // 7 x3} gives {7 x2, 7 x7}.
    for (size_t i = result.size(); i-- > 0;) {
        Gift& g = result[i];
        if (g.category != copy.category) continue;
        if (copy.category == kEquip) break;  // equipment never merges
        // An item with another id lets the search go on; the remaining categories ignore the id.
        // The incoming extra is dropped on a merge.
        if (copy.category != kItem || g.id == copy.id) {
            g.count = eng::addSat(g.count, copy.count);
            return;
        }
    }
    result.push_back(std::move(copy));
}

}  // namespace

Gift Gift::fromValue(const Value& tuple) {
    return Gift{tuple.getInt(1), tuple.getInt(2), tuple.getInt(3), tuple.get(4)};
}

Value Gift::toValue() const {
    Value v = Value::newTable(4, 0);
    v.push(category);
    v.push(id);
    v.push(count);
    if (!extra.isNil()) v.push(extra);
    return v;
}

GiftList giftsFromValue(const Value& list) {
    GiftList out;
    const int64_t n = list.len();
    out.reserve(static_cast<size_t>(n));
    for (int64_t i = 1; i <= n; ++i) {
        const Value* g = list.find(i);
        if (g && g->isTable()) out.push_back(Gift::fromValue(*g));
    }
    return out;
}

Value giftsToValue(const GiftList& gifts) {
    Value out = Value::newTable(gifts.size(), 0);
    for (const Gift& g : gifts) out.push(g.toValue());
    return out;
}

GiftList mergeGifts(const GiftList& gifts) {
    GiftList result;
    for (const Gift& g : gifts) mergeInto(result, g);
    return result;
}

GiftList addGifts(const GiftList& gifts1, const GiftList& gifts2) {
    GiftList result;
    result.reserve(gifts1.size() + gifts2.size());
    for (const Gift& g : gifts1) result.push_back(Gift{g.category, g.id, g.count, clone(g.extra)});
    for (const Gift& g : gifts2) mergeInto(result, g);
    return result;
}

SubGiftsResult subGifts(const GiftList& param1, const GiftList& param2) {
    // Worked on as copies, because counts are lowered and entries erased in place below.
    GiftList list1 = param1;
    GiftList list2 = param2;
    GiftList takenReversed;  // built back to front, so each push is "put at the front"
    for (size_t i1 = list1.size(); i1-- > 0;) {
        bool gone = false;
        // Both walks run backwards, so an erase shifts only entries already visited. When param2
        // cannot cover everything, the later gifts of list1 are served first.
        for (size_t i2 = list2.size(); i2-- > 0 && !gone;) {
            Gift& g1 = list1[i1];
            Gift& g2 = list2[i2];
            if (g1.category != g2.category) continue;
            if (g1.category == kItem && g1.id != g2.id) continue;
            if (g1.category == kEquip && (g1.id != g2.id || g1.count != g2.count)) continue;
            // The count is part of the match here, not an amount, so nothing is subtracted from
            // g2.
            if (g1.category == kEquip) {
                takenReversed.push_back(Gift{g1.category, g1.id, g1.count, Value()});
                gone = true;
            } else if (g2.count > g1.count) {
                takenReversed.push_back(Gift{g1.category, g1.id, g1.count, Value()});
                g2.count = eng::subSat(g2.count, g1.count);
                gone = true;
            } else if (g2.count == g1.count) {
                takenReversed.push_back(Gift{g1.category, g1.id, g1.count, Value()});
                list2.erase(list2.begin() + static_cast<long>(i2));
                gone = true;
            } else {
                // g2 runs out first and g1 stays to meet the next match. With g1 at 10 and list2
                // holding 4 then 3, the walk takes 3, then 4, and leaves g1 at 3; after the final
                // reversal, taken reads 4, 3.
                takenReversed.push_back(Gift{g1.category, g1.id, g2.count, Value()});
                g1.count = eng::subSat(g1.count, g2.count);
                list2.erase(list2.begin() + static_cast<long>(i2));
            }
        }
        if (gone) list1.erase(list1.begin() + static_cast<long>(i1));
    }
    return SubGiftsResult{std::move(list1), GiftList(takenReversed.rbegin(), takenReversed.rend())};
}

RewardsSummary getRewardsTableByGifts(RewardsSummary oldRewardsTable, const GiftList& gifts, int mode) {
    // The table came in by value, so the caller's summary stays as it was; the totals are in the
    // returned one.
    RewardsSummary& sum = oldRewardsTable;
    for (const Gift& g : gifts) {
        // Negating here lets the same additions below serve both directions. An item first met
        // while subtracting gets a negative row: a count of 3 is stored as -3.
        const int64_t amount = mode == 1 ? g.count : eng::negSat(g.count);
        switch (g.category) {
            case kItem: {
                bool found = false;
                for (auto& [id, count] : sum.itmes) {
                    if (id == g.id) {
                        count = eng::addSat(count, amount);
                        found = true;
                        break;
                    }
                }
                if (!found) sum.itmes.emplace_back(g.id, amount);
                break;
            }
            case kDiamond:
                sum.diamond = eng::addSat(sum.diamond.value_or(0), amount);
                break;
            case kUsrPoint:
                sum.usr_point = eng::addSat(sum.usr_point.value_or(0), amount);
                break;
            case kVipPoint:
                sum.vip_point = eng::addSat(sum.vip_point.value_or(0), amount);
                break;
            default:
                break;
        }
    }
    return oldRewardsTable;
}

}  // namespace zq
