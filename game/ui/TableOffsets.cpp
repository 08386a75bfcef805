#include "game/ui/TableOffsets.h"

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

}  // namespace zq
