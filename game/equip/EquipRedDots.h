#pragma once
// What the city and the item popup ask of the equipment and the lucky wheels: whether one-key equipping
// would improve a hero, whether a wheel has not been visited since the day began, and which heroes an
// equipment material serves.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/data/RuleContext.h"

namespace zq {

class UserSettings;

// The pieces one-key equipping would put on: {slot 1 to 4, equipment seqno}.
struct AutoEquip {
    bool can = false;
    std::vector<std::pair<int, int64_t>> proposal;
};
// For each slot, the best unworn piece of that slot's part and the hero's class (score, then quality,
// then the higher tier id) is proposed when the slot is empty or the worn piece scores lower (ties: lower
// quality, then lower tier id). Nothing for a seqno without an own hero.
AutoEquip getIsCanAutoEquip(const RuleContext& ctx, int64_t seqno);
// Whether the own hero wears any piece; false for a seqno without an own hero.
bool isExistEquip_hero(const RuleContext& ctx, int64_t seqno);

// The wheels' "visited today" flags of this run; unset until first asked.
struct WheelDotFlags {
    std::optional<bool> isShowTurnTableNormal;
    std::optional<bool> isShowTurnTableHeigh;
};
// False while the wheel's function is shut; else whether the setting "TurnTableNormal" (resp.
// "TurnTableHeigh") differs from the day end of the last new-day push, through the flag.
bool getTurnTableNormalShowRed(const RuleContext& ctx, UserSettings& settings, WheelDotFlags& flags);
bool getTurnTableHeighShowRed(const RuleContext& ctx, UserSettings& settings, WheelDotFlags& flags);

// The seqnos of the own heroes (in the store's order) wearing a piece with a next tier whose first
// advance cost is item `itemId`, each hero once. Pieces or rows that cannot be read are skipped.
std::vector<int64_t> isShowItemRedForEquip(const RuleContext& ctx, int64_t itemId);

}  // namespace zq
