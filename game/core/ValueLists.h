#pragma once
// Lists read out of store tables.

#include <vector>

#include "game/core/Value.h"

namespace zq {

// The values of a table in its iteration order (array part first); empty for a non-table.
inline std::vector<Value> valuesOf(const Value& t) {
    std::vector<Value> out;
    if (const Table* table = t.table())
        for (auto entry : *table) out.push_back(entry.value);
    return out;
}

}  // namespace zq
