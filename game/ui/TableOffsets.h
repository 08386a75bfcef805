#pragma once
// The range of content offsets of a list, from its TableViewConfig: what a list that scrolls by code (a
// row advance, a jump to the last row, a kept position after a reload) clamps its offset into.
//
// Vertical: the offset y runs from TABLE_VIEW_HEIGHT - content height (the first cell at the top) up to 0
// (the last cell at the bottom); horizontal: x runs from TABLE_VIEW_WIDTH - content width up to 0. The
// content length is CELL_NUM x the cell length when that is given, else the total (ALL_CELL_HEIGHT or
// ALL_CELL_WIDTH). Content shorter than the view gives view - content for both ends, so it stays at the
// top (left) of the view. A record that lacks the count, the view length or both content lengths gives
// (0, 0) and one debug line.

#include <utility>

#include "game/core/LogHook.h"
#include "game/ui/widget/TableViewConfig.h"

namespace zq {

struct OffsetRange {
    float min = 0;
    float max = 0;
    bool operator==(const OffsetRange&) const = default;
    float clamp(float v) const { return v < min ? min : (v > max ? max : v); }
};

OffsetRange getTableViewMinAndMaxOffestY(const TableViewConfig& config, const LogHook& log = {});
OffsetRange getTableViewMinAndMaxOffestX(const TableViewConfig& config, const LogHook& log = {});

// The offset that keeps the rows at the top where they were after the total height changed from
// `oldTotal` to `newTotal`, clamped to the list's range (a list shorter than its view stands at the top).
// Offsets are the table view's: 0 shows the bottom, viewHeight - total the top.
float keepPlaceOffset(float offset, float oldTotal, float newTotal, float viewHeight);

class TableViewWithBar;
// Reloads a vertical list of `cells` rows of one height: a first build shows the top, a later one keeps
// the rows at the top in place (keepPlaceOffset).
void reloadKeepingPlace(TableViewWithBar& list, TableViewConfig& config, int cells, float cellHeight,
                        bool first);

}  // namespace zq
