/*
 * Logs a missing row only when its pair is new to the set.
 */
#include "game/config/MissingRows.h"

#include <fmt/format.h>

namespace zq {

void MissingRows::report(std::string_view table, int64_t id) const {
    if (reported_.emplace(table, id).second) log_.error(fmt::format("{}: no row {}", table, id));
}

}  // namespace zq
