/*
 * Sorts, shuffles, rotates, fills and trims lists held in script tables. Sorting orders row
 * indexes over key values gathered once, then moves the records into place; randSortList reuses it
 * by writing a random key into the records first. UpsetArray and shiftArray copy the elements into
 * a vector, reorder them there and write them back in one pass. Indexes are 1-based in the tables
 * and in callbacks, 0-based in the vectors, hence the shifts by one throughout.
 */
#include "game/core/ListFuncs.h"

#include <algorithm>
#include <numeric>

#include "engine/core/SafeMath.h"

namespace zq {

namespace {

// Gives values of different kinds a fixed order: missing first, then numbers, then texts, then the
// rest by kind. Integers and fractions share rank 1 so that they compare by value.
int kindRank(const Value* v) {
    if (!v) return 0;
    if (v->isNumber()) return 1;
    if (v->isString()) return 2;
    return 3 + static_cast<int>(v->kind());
}

// -1, 0 or 1.
int compareValues(const Value* a, const Value* b) {
    const int ra = kindRank(a), rb = kindRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 1) {
        // Integers are compared as integers because a double cannot tell neighbours apart above
        // 2^53.
        if (a->isInt() && b->isInt()) return a->asInt() < b->asInt() ? -1 : (b->asInt() < a->asInt() ? 1 : 0);
        const double x = a->asNumber(), y = b->asNumber();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (ra == 2) {
        const int c = a->str().compare(b->str());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Two values of one remaining kind, such as two tables, count as equal, so the next key or the
    // old order decides.
    return 0;
}

// The list's elements moved into a vector, and back: a reorder done outside the table in one pass.
std::vector<Value> takeElements(Value& list) {
    std::vector<Value> out;
    const int64_t n = list.len();
    out.reserve(static_cast<size_t>(n));
    for (int64_t i = 1; i <= n; ++i) {
        Value* v = list.find(i);
        out.push_back(v ? *v : Value());
    }
    return out;
}

// Moves the values out of `items` and writes slots 1 to its size; slots beyond that are not
// touched, so a caller with fewer items must trim the tail itself.
void putElements(Value& list, std::vector<Value>& items) {
    for (size_t i = 0; i < items.size(); ++i) list.set(static_cast<int64_t>(i + 1), std::move(items[i]));
}

}  // namespace

void sortList(Value& showList, const std::vector<SortKey>& sortTable) {
    Table* t = showList.table();
    // A read-only table is left alone entirely, since both the filled-in zeros and the new order
    // are writes.
    if (!t || sortTable.empty() || t->len() < 2 || t->readOnly()) return;
    const size_t n = static_cast<size_t>(t->len());
    const size_t k = sortTable.size();
    std::vector<bool> up(k);
    for (size_t j = 0; j < k; ++j) up[j] = sortTable[j].direction == "up";

    std::vector<Value>& records = t->arrayPart();
    // This has to finish before the pointers below are collected, because a later write into a
    // record could leave them dangling.
    for (Value& rec : records) {
        if (!rec.isTable()) continue;
        for (const SortKey& key : sortTable) {
            const Value* v = rec.find(key.key);
            if (!v || !v->truthy()) rec.set(key.key, 0);
        }
    }
    // The key values are read once; the comparisons then touch no table.
    std::vector<const Value*> cols(n * k);
    // Row i, key j sits at i * k + j: with 2 keys, the second key of the third record is at 2 * 2
    // + 1 = 5.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < k; ++j) cols[i * k + j] = records[i].find(sortTable[j].key);
    }
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        for (size_t j = 0; j < k; ++j) {
            const int c = compareValues(cols[a * k + j], cols[b * k + j]);
            // Descending tests c > 0 rather than negating the ascending test, so equal records are
            // never "before" each other, as stable_sort requires.
            if (c != 0) return up[j] ? c < 0 : c > 0;
        }
        return false;
    });
    std::vector<Value> sorted;
    sorted.reserve(n);
    for (uint32_t i : order) sorted.push_back(std::move(records[i]));
    records.swap(sorted);
}

void randSortList(Value& showList, Random& random) {
    const int64_t n = showList.len();
    for (int64_t i = 1; i <= n; ++i) {
        if (Value* rec = showList.find(i)) rec->set("randOrder", random.range(1, 1000000));
    }
    sortList(showList, {{"randOrder", "up"}});
}

Value randSort(const Value& t, int64_t nowSeconds) {
    std::string digits = std::to_string(nowSeconds);
    std::reverse(digits.begin(), digits.end());
    // Reversing makes the fastest-changing digit the leading one: 1700000123 gives seed 321000 and
    // the next second 421000.
    Random local(std::stoull(digits.substr(0, 6)));
    const int64_t n = t.len();
    std::vector<std::pair<int64_t, Value>> tagged;
    tagged.reserve(static_cast<size_t>(n));
    for (int64_t i = 1; i <= n; ++i) tagged.emplace_back(local.range(1, 1000000), t.get(i));
    std::stable_sort(tagged.begin(), tagged.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Value out = Value::newTable(tagged.size(), 0);
    for (auto& [tag, v] : tagged) out.push(std::move(v));
    return out;
}

void UpsetArray(Value& array, Random& random) {
    const int64_t n = array.len();
    if (n < 1) return;
    std::vector<Value> items = takeElements(array);
    for (int64_t i = 0; i < n; ++i) {
        // The draw covers the whole list, so an item may move several times or swap with itself; n
        // numbers are taken from the shared generator.
        const int64_t j = random.range(1, n) - 1;
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
    putElements(array, items);
}

void shiftArray(Value& array, int64_t n, const ShiftObserver& onChange) {
    const int64_t count = array.len();
    if (count < 2) return;
    // The remainder keeps the sign of n, so -7 on 5 items becomes -2. Its size stays below the
    // length, which is why a single correction of `target` is enough.
    n %= count;
    if (n == 0) return;
    std::vector<Value> items = takeElements(array);
    // One walk per cycle: when n and the length share a divisor, a single walk would leave the other
    // cycles where they were.
    const int64_t cycles = std::gcd(n < 0 ? -n : n, count);
    for (int64_t start = 1; start <= cycles; ++start) {
        Value carried = items[static_cast<size_t>(start - 1)];
        int64_t from = start;
        while (true) {
            int64_t target = from + n;
            if (target > count) target -= count;
            if (target < 1) target += count;
            Value displaced = target == start ? Value() : items[static_cast<size_t>(target - 1)];
            // The observer runs before the write-back, so the table still has its old order during
            // the calls.
            if (onChange) onChange(carried, target, from, displaced);
            items[static_cast<size_t>(target - 1)] = carried;
            if (target == start) break;
            carried = std::move(displaced);
            from = target;
        }
    }
    putElements(array, items);
}

std::optional<int64_t> shiftAfter(Value& array, const Value& n, std::optional<int64_t> index,
                                  const Value& sign,
                                  const std::function<void(int64_t slot, int64_t j)>& fun) {
    Table* t = array.table();
    if (!t) return std::nullopt;
    const int64_t len = t->len();
    const int64_t at = std::clamp<int64_t>(index.value_or(len + 1), 1, len + 1);
    // The values are gathered before the table is touched, so `n` may even be the list being
    // filled.
    std::vector<Value> fill;
    if (n.isTable()) {
        const int64_t count = n.len();
        fill.reserve(static_cast<size_t>(std::max<int64_t>(count, 0)));
        for (int64_t i = 1; i <= count; ++i) fill.push_back(n.get(i));
    } else {
        const int64_t count = n.asInt(eng::toInt64Sat(n.asNumber()));
        // One clone per slot keeps table values independent of each other.
        for (int64_t i = 0; i < count; ++i) fill.push_back(clone(sign));
    }
    if (fill.empty()) return std::nullopt;
    const int64_t count = static_cast<int64_t>(fill.size());
    if (!t->insertMany(at, std::move(fill))) return std::nullopt;
    if (fun) {
        // Called once all slots are filled: two items at 3 give fun(3, 1), then fun(4, 2).
        for (int64_t j = 1; j <= count; ++j) fun(at + j - 1, j);
    }
    return at;
}

void arrayRemove(Value& array, const std::vector<int64_t>& indexList,
                 const std::function<void(int64_t index)>& onDel) {
    const int64_t n = array.len();
    if (n < 1 || indexList.empty()) return;
    std::vector<bool> marked(static_cast<size_t>(n) + 1, false);
    for (int64_t i : indexList) {
        if (i >= 1 && i <= n) marked[static_cast<size_t>(i)] = true;
    }
    std::vector<Value> kept;
    kept.reserve(static_cast<size_t>(n));
    for (int64_t i = 1; i <= n; ++i) {
        if (marked[static_cast<size_t>(i)]) {
            if (onDel) onDel(i);
        } else {
            kept.push_back(array.get(i));
        }
    }
    putElements(array, kept);
    // Trims from the end so no gap opens: removing 2 and 4 of 5 rewrites slots 1 to 3, then erases
    // 5 and 4.
    for (int64_t i = n; i > static_cast<int64_t>(kept.size()); --i) array.erase(i);
}

}  // namespace zq
