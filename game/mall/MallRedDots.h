#pragma once
// The mall's red dots: the live dot of one gift group or one event section, the three cached tab flags
// (MallRedDots) recomputed by the red-dot events of the store, and the mall as a whole.

#include <functional>

#include "game/data/RuleContext.h"
#include "game/mall/VipRights.h"

namespace zq {

class RedDotEvents;

// The group's first free pack (lowest sort_id, cents 0) has purchases left; later free packs are not
// looked at. A group without a free pack has no dot.
bool isShowRedPoint_mallGiftTimeByType(const RuleContext& ctx, int group);

// Recompute one cached flag: any gift-pack section (1, 2, 3, 11, 13; never 12), any event section
// (1, 2, 3), any VIP level from 1 up whose bonus may be claimed.
void initIsShowRedPoint_mallGiftTime(const RuleContext& ctx, MallRedDots& dots);
void initIsShowRedPoint_mallActivity(const RuleContext& ctx, MallRedDots& dots);
void initIsShowRedPoint_mallVip(const RuleContext& ctx, MallRedDots& dots);

// Any mall tab shows its dot.
bool isShowRedPoint_mall(const MallRedDots& dots);

// Registers the recomputations on the store's red-dot events: 1009 all three flags, 1010 the VIP flag,
// 1011 the event flag; after each, `refreshTop` (the corner menus, forced).
void wireMallRedDots(RedDotEvents& events, const RuleContext& ctx, MallRedDots& dots,
                     std::function<void()> refreshTop);

}  // namespace zq
