#pragma once
// Small helpers shared by the record kinds and the special cases.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "game/core/Value.h"
#include "game/data/dataIndexMgr.h"

namespace zq::storekeys {

// The fields of a hero record naming the equipment worn in slots 1 to 4.
inline constexpr std::array<std::string_view, 4> kEquipSlots = {"equip_1", "equip_2", "equip_3", "equip_4"};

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

// Stores the record under the value of its key field; a record without a usable key stores nothing.
inline void setByKey(dataIndexMgr& mgr, std::string_view field, std::string_view keyField,
                     const Value& record) {
    const Value* key = storekeys::field(record, keyField);
    if (key && usable(*key)) mgr.store().setType(field, of(*key), record);
}

// Applies `inner` to every element of a list, in list order, with the arguments given.
inline void eachOf(dataIndexMgr& mgr, std::string_view inner, const Value& list, const DealArgs& args) {
    for (const Value& element : elements(list)) mgr.apply(inner, element, args);
}

// A kind name as a template argument, so one function serves every list kind below.
template <size_t N>
struct KindName {
    char text[N];
    constexpr KindName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// The list kind whose every element is an `inner` record, given the list's own arguments.
template <KindName inner>
void eachElement(dataIndexMgr& mgr, const Value& list, const DealArgs& args) {
    eachOf(mgr, inner.view(), list, args);
}

// Keeps the hero of a loan receipt as one of the player's own ("my_mercenary" at the receipt's seqno, which
// must be usable), with the power the hero rules compute; a receipt without a hero keeps nothing.
void setBorrowedHero(dataIndexMgr& mgr, const Value& seqno, const Value& hero);

}  // namespace zq::storekeys
