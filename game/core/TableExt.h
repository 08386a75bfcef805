#pragma once
// Table helpers over Value tables. "Walking order" is the table's iteration order (list 1..n, then the
// other keys in insertion order). Equality is Value's ==: tables by identity.
//
// Sections
//   Counting and listing   nums, keys, values, is_empty, haskey, hasval, find, keyOfItem
//   Merging                merge, deepMerge, clearNoUse, assign, insertTo
//   Searching lists        indexOf, indexOfKey
//   Changing in place      removeItem, map, walk, filter, shuffle
//   New tables             unique, reverse, get2DimensionTable

#include <cstdint>
#include <functional>
#include <optional>

#include "game/core/Random.h"
#include "game/core/Value.h"

namespace zq::tabext {

// ---------------------------------------------------------------------------------------------------------
// Counting and listing
// ---------------------------------------------------------------------------------------------------------

inline int64_t nums(const Value& t) { return static_cast<int64_t>(t.size()); }
Value keys(const Value& t);
Value values(const Value& t);
inline bool is_empty(const Value& t) { return t.size() == 0; }
bool haskey(const Value& t, const Value& key);
bool hasval(const Value& t, const Value& val);
// Whether any key holds `item`.
inline bool find(const Value& t, const Value& item) { return hasval(t, item); }
// The first key in walking order whose value equals `item`, or nil.
Value keyOfItem(const Value& t, const Value& item);

// ---------------------------------------------------------------------------------------------------------
// Merging
// ---------------------------------------------------------------------------------------------------------

// Every entry of src set into dest (values shared, not copied).
void merge(Value& dest, const Value& src);
// Table values merge into dest's table under the same key (a new table when dest has none there, or holds
// something else), so dest's own tables keep their identity; other values replace.
void deepMerge(Value& dest, const Value& src);
// Removes from dest every key holding a true value while src holds nil or false there; goes down into
// tables both hold.
void clearNoUse(Value& dest, const Value& src);
// deepMerge then clearNoUse: dest ends with src's content, keeping the identity of its tables.
void assign(Value& dest, const Value& src);
// Writes the list src into dest from `begin` on (default: after dest's last element), overwriting.
void insertTo(Value& dest, const Value& src, std::optional<int64_t> begin = std::nullopt);

// ---------------------------------------------------------------------------------------------------------
// Searching lists (-1 when nothing is found)
// ---------------------------------------------------------------------------------------------------------

// First index from `from` up to the length (the largest positive whole key when `useMaxN`).
int64_t indexOf(const Value& list, const Value& target, int64_t from = 1, bool useMaxN = false);
// The same for an element that is a table holding `value` under `key`.
int64_t indexOfKey(const Value& list, KeyRef key, const Value& value, int64_t from = 1, bool useMaxN = false);

// ---------------------------------------------------------------------------------------------------------
// Changing in place
// ---------------------------------------------------------------------------------------------------------

// Removes the last element equal to `item` (or every one), closing up the list.
void removeItem(Value& t, const Value& item, bool removeAll = false);
// Every value replaced by fun(value, key).
void map(Value& t, const std::function<Value(const Value& value, KeyRef key)>& fun);
void walk(const Value& t, const std::function<void(const Value& value, KeyRef key)>& fun);
// Removes every entry for which fun gives false; list elements leave holes.
void filter(Value& t, const std::function<bool(const Value& value, KeyRef key)>& fun);
// Fisher-Yates over a non-empty list; false (nothing done) for anything else.
bool shuffle(Value& t, Random& random);

// ---------------------------------------------------------------------------------------------------------
// New tables
// ---------------------------------------------------------------------------------------------------------

// The distinct values, walking from the last element: in reverse order of their last occurrences.
Value unique(const Value& t);
// A new list in reverse order; the elements are taken off the end of `tab`, which is left empty.
Value reverse(Value& tab);
// A table whose checked reads (index) of a missing key create the next level: two levels auto-create, so
// t.index(a).value().index(b).value().set(c, v) needs no set-up.
Value get2DimensionTable();

}  // namespace zq::tabext
