#pragma once
// Where a tutorial step's highlight goes on a screen that names its target by fields rather than by a
// child path.

#include <cstdint>
#include <map>

namespace eng {
class Node;
}

namespace zq {

// Step 4 of GUIDE_LINE_TRIGGER_HERO_MEIJINBUZU: the cell "item" + column of the bag row built under `row`
// (the bag's guide_cellTable1, guide_cell_index, guide_cell_i). Null when that row is not built (it lies
// outside the rows the grid made): the step then has no highlight.
eng::Node* bagGoldCellTarget(const std::map<int64_t, eng::Node*>& rows, int64_t row, int64_t column);

// The highlight's frame of that step: "BlackBlock", 167 x 0.7 by 166 x 0.7.
inline constexpr float kBagGoldHighlightWidth = 167 * 0.7f;
inline constexpr float kBagGoldHighlightHeight = 166 * 0.7f;

}  // namespace zq
