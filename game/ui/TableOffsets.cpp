/*
 * Works out how far a list may scroll and where it should stand after a reload. Both axes share
 * range(), which takes the fields of one direction. reloadKeepingPlace measures the list before
 * the reload and passes the old and new heights to keepPlaceOffset.
 */
#include "game/ui/TableOffsets.h"

#include <algorithm>

#include "game/ui/widget/TableViewWithBar.h"

#include <optional>
#include <string>

namespace zq {

namespace {

OffsetRange range(const TableViewConfig& c, const std::optional<float>& view,
                  const std::optional<float>& cell, const std::optional<float>& all, std::string_view what,
                  const LogHook& log) {
    if (!c.CELL_NUM || !view || (!cell && !all)) {
        log.debug("table offset range (" + std::string(what) +
                  "): the list configuration lacks its cell count, " + "view length or content length");
        return {};
    }
    // Ten cells of 80 in a view of 500 give -300 to 0; three give 260 for both ends.
    const float content = cell ? static_cast<float>(*c.CELL_NUM) * *cell : *all;
    const float least = *view - content;
    if (content < *view) return {least, least};
    return {least, 0};
}

}  // namespace

OffsetRange getTableViewMinAndMaxOffestY(const TableViewConfig& config, const LogHook& log) {
    return range(config, config.TABLE_VIEW_HEIGHT, config.CELL_HEIGHT, config.ALL_CELL_HEIGHT, "y", log);
}

OffsetRange getTableViewMinAndMaxOffestX(const TableViewConfig& config, const LogHook& log) {
    return range(config, config.TABLE_VIEW_WIDTH, config.CELL_WIDTH, config.ALL_CELL_WIDTH, "x", log);
}

float keepPlaceOffset(float offset, float oldTotal, float newTotal, float viewHeight) {
    const float next = offset - (newTotal - oldTotal);
    const float top = viewHeight - newTotal;
    // Must come before the clamp, whose lower bound may not exceed its upper one.
    if (top >= 0) return top;
    return std::clamp(next, top, 0.0F);
}

void reloadKeepingPlace(TableViewWithBar& list, TableViewConfig& config, int cells, float cellHeight,
                        bool first) {
    eng::TableView* view = list.tableView();
    // Height and offset are read before the count is replaced and the list reloaded, as the
    // correction needs the old values.
    const float oldTotal = static_cast<float>(config.cellCount()) * cellHeight;
    const float offset = view->getContentOffset().y;
    config.CELL_NUM = cells;
    view->reloadData();
    if (first) return;
    const float total = static_cast<float>(cells) * cellHeight;
    view->setContentOffset({0, keepPlaceOffset(offset, oldTotal, total, config.TABLE_VIEW_HEIGHT.value_or(0))});
}

}  // namespace zq
