#pragma once
// The once-only report of a design row a reader needs and its table lacks. Screens ask the readers every
// frame, so a broken table logs one line per missing (table, key), not one per frame.

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

#include "game/core/LogHook.h"

namespace zq {

class MissingRows {
public:
    explicit MissingRows(LogHook log = {}) : log_(std::move(log)) {}

    // Logs "<table>: no row <id>" the first time this pair is reported. `table` must outlive the
    // reporter (the readers pass literals).
    void report(std::string_view table, int64_t id) const;

private:
    LogHook log_;
    mutable std::set<std::pair<std::string_view, int64_t>> reported_;
};

}  // namespace zq
