#pragma once
// The bag page's rules: its lists by bag type, the grid's rows, the tutorial's gold cell, and the quantity
// chooser's counts.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/RuleContext.h"
#include "game/rules/EquipRules.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Bag lists
// ---------------------------------------------------------------------------------------------------------

inline constexpr int64_t kBagTypeConsumables = 24;
inline constexpr int64_t kBagCellsPerRow = 5;
inline constexpr float kBagRowHeight = 130;
inline constexpr float kBagFillerHeight = 50;

struct BagEntry {
    int64_t gid = 0;
    int64_t cur = 0;    // the count held (equipment: the group's size)
    int64_t order = 0;  // props Order
    std::optional<SpareEquipGroup> equip = std::nullopt;
};
// Items with a props row, a bag type above 20 and a count, by bag type; the equipment tab (22) is the
// spare list instead. Equipment by quality descending, gid ascending, star and points descending; the
// rest by Order ascending.
std::map<int64_t, std::vector<BagEntry>> buildBagLists(const RuleContext& ctx);

// A tab's tag (3 consumables, 2 equipment, 1 fragments) to the page's curTag; the list is bag type 20 + it.
constexpr int64_t bagCurTag(int64_t tag) {
    return tag == 3 ? 4 : tag;
}

struct BagRows {
    int64_t itemRows = 0;
    bool filler = false;
};
// ceil(n / 5) rows and, when they reach the view height less 50, the filler row.
BagRows bagRows(size_t entries, float viewHeight);

// The row and column (from 1) of the first gold item (1051-1054, 1061-1064) among the consumables.
struct GridCell {
    int64_t row = 1;
    int64_t column = 1;
};
std::optional<GridCell> tutorialGoldCell(const std::vector<BagEntry>& consumables);

// ---------------------------------------------------------------------------------------------------------
// Quantity chooser
// ---------------------------------------------------------------------------------------------------------

enum class ChooserAction : int64_t { Use = 1, Decompose = 2, Compose = 3, Sell = 4 };

struct ChooserCounts {
    int64_t needCnt = 0;  // fragments per conversion (compose only)
    int64_t numMax = 0;
    int64_t numUse = 0;
    bool fragment = false;
};
// The held count clamped by the action: conversions by Param3 (and Use), sales by SellNo, other uses by
// `oneUseMaxNum`. The count starts at the most.
ChooserCounts chooserCounts(const RuleContext& ctx, int64_t gid, ChooserAction action, int64_t oneUseMaxNum);

// A count brought within 1 .. most; with a most of 0 it stays 0.
int64_t chooserClamp(int64_t value, int64_t most);
// The edit box's text as a count: digits read with saturation, anything not a number of at least 1 is 1,
// then clamped.
int64_t chooserParse(std::string_view text, int64_t most);
// The slider's percent as a count: ceil(percent / 100 x most), clamped.
int64_t chooserFromPercent(double percent, int64_t most);
// What the callback gets: conversions count fragments.
int64_t chooserResult(const ChooserCounts& counts, ChooserAction action);

}  // namespace zq
