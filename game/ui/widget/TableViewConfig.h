#pragma once
// TableViewConfig: the record a screen keeps to describe one list, read by the table view widget
// (TableViewWithBar), its scroll bar (TableScrollBar), the recycling scroll table (ScrollViewTable) and the
// offset range of the toolkit (TableOffsets.h).
//
// The screen owns the record and shares it with the widgets, which read it afresh at every use: the screen
// changes its list by changing the record and reloading. Every field is optional; absent and 0 differ.
// Cell indexes count from 1, as the screens count them.

#include <memory>
#include <optional>
#include <vector>

namespace zq {

struct CellSize {
    float width = 0;
    float height = 0;
};

struct TableViewConfig {
    std::optional<float> TABLE_VIEW_WIDTH =
        std::nullopt;  // the visible area; both are required by the widgets
    std::optional<float> TABLE_VIEW_HEIGHT = std::nullopt;
    std::optional<float> CELL_WIDTH = std::nullopt;  // the size of every cell, when both are given
    std::optional<float> CELL_HEIGHT = std::nullopt;
    std::vector<CellSize> CELL_DATA = {};        // per-cell sizes otherwise: CELL_DATA[n - 1] is cell n's
    std::optional<int> CELL_NUM = std::nullopt;  // the number of cells, read at every reload
    std::optional<int> NUM = std::nullopt;       // items side by side in one cell
    std::optional<float> SROLL_BAR_SIZE =
        std::nullopt;  // 0: no scroll bar; otherwise the bar's inset from the edge x 2
    std::optional<float> ALL_CELL_WIDTH =
        std::nullopt;  // the total content length of a list of per-cell sizes
    std::optional<float> ALL_CELL_HEIGHT = std::nullopt;
    std::optional<int> ITEM_MAX_TAG = std::nullopt;  // the tag of the last real item (the entry count)

    // Cell n's entry of CELL_DATA, or null when there is none.
    const CellSize* cellData(int n) const {
        if (n < 1 || static_cast<size_t>(n) > CELL_DATA.size()) return nullptr;
        return &CELL_DATA[static_cast<size_t>(n) - 1];
    }
    // Items per cell: NUM, 1 when absent or below 1.
    int itemsPerCell() const { return NUM && *NUM >= 1 ? *NUM : 1; }
    // The cell count: CELL_NUM, 0 when absent or below 0.
    int cellCount() const { return CELL_NUM && *CELL_NUM > 0 ? *CELL_NUM : 0; }
};

using TableViewConfigPtr = std::shared_ptr<TableViewConfig>;

}  // namespace zq
