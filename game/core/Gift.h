#pragma once
// The gift tuple {category, id, count[, extra]} that rewards, prices and drops are made of, and the
// gift-list arithmetic of reward displays.
//
// Sections
//   Gift              the tuple, and its Value form {category, id, count, extra}
//   Gift lists        mergeGifts, addGifts, subGifts
//   Rewards summary   getRewardsTableByGifts

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Gift
// ---------------------------------------------------------------------------------------------------------

struct Gift {
    int64_t category = 0;  // 1 item, 2 diamonds, 3 player experience, 4 VIP points, 8 equipment (count = star)
    int64_t id = 0;
    int64_t count = 0;
    Value extra;           // nil when the tuple has no fourth element

    // From the list form {category, id, count[, extra]}; missing numbers read 0.
    static Gift fromValue(const Value& tuple);
    Value toValue() const;
    bool operator==(const Gift& o) const {
        return category == o.category && id == o.id && count == o.count && extra == o.extra;
    }
};

using GiftList = std::vector<Gift>;

// From a list of tuples; elements that are not tables are skipped.
GiftList giftsFromValue(const Value& list);
Value giftsToValue(const GiftList& gifts);

// ---------------------------------------------------------------------------------------------------------
// Gift lists
// ---------------------------------------------------------------------------------------------------------

// Like gifts merged: items by id, equipment never, any other category into the latest gift of that
// category (keeping that gift's id and extra). The inputs are not changed.
GiftList mergeGifts(const GiftList& gifts);
// A copy of gifts1 (left as it is, not merged within itself) with the gifts of gifts2 merged in.
GiftList addGifts(const GiftList& gifts1, const GiftList& gifts2);

struct SubGiftsResult {
    GiftList left;   // what is left of param1
    GiftList taken;  // what was taken, in list-1 order, with list-1's category and id
};
// param1 minus param2: items match by id, equipment by id and star (one equipment gift of param2 takes
// every match), other categories by category.
SubGiftsResult subGifts(const GiftList& param1, const GiftList& param2);

// ---------------------------------------------------------------------------------------------------------
// Rewards summary
// ---------------------------------------------------------------------------------------------------------

struct RewardsSummary {
    std::vector<std::pair<int64_t, int64_t>> itmes;  // {item id, count}, in order of first appearance
    std::optional<int64_t> diamond;
    std::optional<int64_t> usr_point;
    std::optional<int64_t> vip_point;
    bool operator==(const RewardsSummary&) const = default;
};

// Adds (mode 1) or subtracts (any other mode) the gifts into `oldRewardsTable` and returns it; a total
// met for the first time starts at 0. Gifts of other categories are left out.
RewardsSummary getRewardsTableByGifts(RewardsSummary oldRewardsTable, const GiftList& gifts, int mode = 1);

}  // namespace zq
