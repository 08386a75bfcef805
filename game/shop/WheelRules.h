#pragma once
// The lucky wheels' rules over the store and the wheel goods: the wheel's current hero, the pointer's
// turn, the odds list and the wish list.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

// The wheel's record of the store ("rouletteHero" by wheel type); nil when none was stored.
Value wheelRecord(const RuleContext& ctx, int64_t wheel);
// The player's chosen hero when set, else the batch's featured hero; 0 for none (no record included).
int64_t wheelCurrentHero(const RuleContext& ctx, int64_t wheel);

// The pointer stands at 180 + 45 x (slot - 1) degrees; a spin turns it clockwise by more than five whole
// turns: 1800 + 45 x (to + 8 - from).
constexpr double wheelPointerRotation(int64_t slot) {
    return 180.0 + 45.0 * static_cast<double>(slot - 1);
}
constexpr double wheelSpinTurn(int64_t from, int64_t to) {
    return 1800.0 + 45.0 * static_cast<double>(to + 8 - from);
}

// One reward of the odds list: the first ItemShow tuple, or the current hero for the featured row.
struct WheelOdds {
    Gift gift;
    int64_t chance = 0;  // hundredths of a per cent
    int64_t showOrder = 0;
    std::string chanceText;  // "%.2f%%" of chance / 100
};
// Every good of the wheel by ShowOrder; the featured row only while the wheel has a current hero.
std::vector<WheelOdds> wheelOddsList(const RuleContext& ctx, int64_t wheel);
// The name shown beside a reward: its name, "*" and its count ("*1" for equipment, whose count is its
// star).
std::string wheelRewardName(const RuleContext& ctx, const Gift& gift);

struct WishEntry {
    int64_t gid = 0;
    int64_t order = 0;
    int mType = 2;  // 1 the batch's featured hero, 2 a selectable hero
};
struct WishChoice {
    std::vector<WishEntry> entries;
    int selectedIndex = 0;  // from 1; 0 none
};
// The batch hero first (when the record has one), then every hero with Select above 0 by Select, the batch
// hero again at its own place; selected: the first entry of the chosen hero, else of the batch hero.
WishChoice wheelWishChoice(const RuleContext& ctx, int64_t wheel);

}  // namespace zq
