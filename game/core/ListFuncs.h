#pragma once
// Shared operations on lists (tables indexed 1..n without gaps): the multi-key record sort of every list
// screen, random orders, rotation, block insert and removal for the scrolling list widgets.
//
// Sections
//   Sorting        SortKey, sortList, randSortList, randSort, UpsetArray
//   Moving         shiftArray, shiftAfter, arrayRemove
//   Counting       getTableCountByPairs, tableDeepCopy

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Random.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Sorting
// ---------------------------------------------------------------------------------------------------------

// {key, direction}: "up" ascending, any other word descending.
struct SortKey {
    std::string key;
    std::string direction;
};

// Sorts the records of `showList` in place, key by key. A record without a value (nil or false) under a
// sort key gets 0 written under it first. The sort is stable: records equal on every key keep their
// order. Numbers compare by value and texts by bytes; mixed kinds order by kind. Lists of 0 or 1 records
// and an empty key list are left as they are.
void sortList(Value& showList, const std::vector<SortKey>& sortTable);

// Each record gets `randOrder` (1 to 1000000, kept in the record), then sortList by it ascending.
void randSortList(Value& showList, Random& random);

// A new list with the values of `t` in a random order; `t` is not changed. The order is seeded from the
// clock: the last six digits of `nowSeconds` reversed, so calls within one second agree. The seed goes to
// a generator of its own; the shared one is left alone.
Value randSort(const Value& t, int64_t nowSeconds);

// For each index i in turn, swaps i with a random index of the whole list.
void UpsetArray(Value& array, Random& random);

// ---------------------------------------------------------------------------------------------------------
// Moving
// ---------------------------------------------------------------------------------------------------------

// Told of each move: the item, its new index, its old index, and the item it displaces (nil on the last
// move of each cycle).
using ShiftObserver = std::function<void(const Value& item, int64_t newIndex, int64_t oldIndex, const Value& displaced)>;

// Rotates the whole list by `n` places (towards the end for n > 0); `n` is reduced modulo the length.
void shiftArray(Value& array, int64_t n, const ShiftObserver& onChange = {});

// Opens a gap at `index` (default the end; clamped into 1..len+1) and fills it: with the elements of `n`
// when it is a list, else with `n` (a count) fresh deep copies of `sign`. `fun(slotIndex, j)` is called
// for each filled slot, j from 1. Returns `index`, or nothing when there is nothing to insert.
std::optional<int64_t> shiftAfter(Value& array, const Value& n, std::optional<int64_t> index = std::nullopt,
                                  const Value& sign = Value(0),
                                  const std::function<void(int64_t slot, int64_t j)>& fun = {});

// Removes the elements at the given indexes (duplicates and indexes outside the list are harmless); the
// rest close up. `onDel(index)` is called for each removed element in increasing index order.
void arrayRemove(Value& array, const std::vector<int64_t>& indexList,
                 const std::function<void(int64_t index)>& onDel = {});

// ---------------------------------------------------------------------------------------------------------
// Counting
// ---------------------------------------------------------------------------------------------------------

// The number of keys of a table, list indexes and names alike.
inline int64_t getTableCountByPairs(const Value& tab) { return static_cast<int64_t>(tab.size()); }
// The deep copy of `clone`.
inline Value tableDeepCopy(const Value& object) { return clone(object); }

}  // namespace zq
