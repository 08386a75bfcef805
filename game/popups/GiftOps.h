#pragma once
// The shared gift check: what a gift costs or gives measured against what the player holds, with the
// name and icon a reward display shows for it.

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

struct GiftRecord {
    int64_t have = 0;
    int64_t need = 0;
    std::string name;
    std::string icon;
    int loadType = 0;
};
struct GiftCheck {
    bool isFull = true;
    std::optional<GiftRecord> record;  // no record: a category without one
};

// Items (category 1): held against the count times `num`, the item's name and picture. Every other
// category has no record here and counts as full.
GiftCheck checkGift(const RuleContext& ctx, Gift& gift, int64_t num = 1);

}  // namespace zq
