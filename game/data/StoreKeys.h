#pragma once
// Small helpers shared by the record kinds and the special cases.

#include <string_view>
#include <vector>

#include "game/core/Value.h"

namespace zq::storekeys {

// A Value usable as a store index: a whole number or a text.
inline bool usable(const Value& key) {
    return key.isInt() || key.isString() || (key.isDouble() && static_cast<double>(key.asInt(-1)) == key.asNumber());
}
// The index a usable Value names; the Value must outlive the KeyRef.
inline KeyRef of(const Value& key) { return key.isNumber() ? KeyRef(key.asInt()) : KeyRef(key.str()); }

// The elements of a list (its entries in order); a non-table counts as an empty list.
inline std::vector<Value> elements(const Value& list) {
    std::vector<Value> out;
    if (const Table* t = list.table()) {
        out.reserve(t->size());
        for (auto [key, value] : *t) out.push_back(value);
    }
    return out;
}

// The field when the record carries it (present and not nil), else nullptr.
inline const Value* field(const Value& record, std::string_view name) {
    const Value* v = record.find(name);
    return v && !v->isNil() ? v : nullptr;
}

}  // namespace zq::storekeys
