/*
 * Lists, merges, searches and reorders the tables that Values refer to. A Value holding a table is
 * a link to it, so writing through a local Value changes the caller's table; the merging functions
 * rely on this when they go down into nested tables. Functions that remove entries collect the
 * keys first or walk the list from its end, because removal can shorten the list during the walk.
 * Most searches rest on Value's equality, while unique turns it into a text key for a hash set.
 */
#include "game/core/TableExt.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace zq::tabext {

namespace {

// A text that two values share exactly when they are equal (numbers by value, tables by identity).
std::string identity(const Value& v) {
    // The kind leads the text, so the string "1" and the boolean true do not share a key.
    char tag = static_cast<char>(v.kind());
    std::string out(1, tag);
    switch (v.kind()) {
        case ValueKind::Int: out = "n" + std::to_string(v.asInt()); break;
        case ValueKind::Double: {
            int64_t whole = v.asInt(0);
            // A double equal to an integer takes the integer's text, so 3.0 and 3 both become
            // "n3". Others use their raw bytes, which keep digits that a printed form could round
            // away.
            if (Value(whole) == v) {
                out = "n" + std::to_string(whole);
            } else {
                const double d = v.asNumber();
                out.append(reinterpret_cast<const char*>(&d), sizeof d);
            }
            break;
        }
        case ValueKind::String: out.append(v.str()); break;
        case ValueKind::Bool: out += v.asBool() ? '1' : '0'; break;
        case ValueKind::Table: out += std::to_string(reinterpret_cast<uintptr_t>(v.table())); break;
        case ValueKind::Nil: break;
    }
    return out;
}

// The length stops before a gap that keyed entries lie beyond: with keys 1, 2 and 5 it is 2, while
// `useMaxN` gives 5.
int64_t upperBound(const Value& list, bool useMaxN) {
    if (!useMaxN) return list.len();
    int64_t top = 0;
    if (const Table* t = list.table()) {
        for (auto entry : *t) {
            if (entry.key.isInt() && entry.key.asInt() > top) top = entry.key.asInt();
        }
    }
    return top;
}

}  // namespace

Value keys(const Value& t) {
    Value out = Value::newTable(t.size(), 0);
    if (const Table* tab = t.table()) {
        for (auto entry : *tab) out.push(entry.key.toValue());
    }
    return out;
}

Value values(const Value& t) {
    Value out = Value::newTable(t.size(), 0);
    if (const Table* tab = t.table()) {
        for (auto entry : *tab) out.push(entry.value);
    }
    return out;
}

bool haskey(const Value& t, const Value& key) { return t.find(key) != nullptr; }

// A nil key can stand for "not found" because no entry has nil as its key.
bool hasval(const Value& t, const Value& val) { return !keyOfItem(t, val).isNil(); }

Value keyOfItem(const Value& t, const Value& item) {
    if (const Table* tab = t.table()) {
        for (auto entry : *tab) {
            if (entry.value == item) return entry.key.toValue();
        }
    }
    return Value();
}

void merge(Value& dest, const Value& src) {
    const Table* s = src.table();
    if (!s || !dest.isTable()) return;
    for (auto entry : *s) dest.set(entry.key, entry.value);
}

void deepMerge(Value& dest, const Value& src) {
    const Table* s = src.table();
    if (!s || !dest.isTable() || dest.sameTable(src)) return;
    for (auto entry : *s) {
        if (entry.value.isTable()) {
            // `mine` is a link to dest's own table, so the recursive call fills that table in
            // place. A new one is stored in dest before it is filled, and src's tables are not
            // linked into dest.
            Value mine = dest.getTable(entry.key);
            if (mine.isNil()) {
                mine = Value::newTable();
                dest.set(entry.key, mine);
            }
            deepMerge(mine, entry.value);
        } else {
            dest.set(entry.key, entry.value);
        }
    }
}

void clearNoUse(Value& dest, const Value& src) {
    Table* d = dest.table();
    if (!d || dest.sameTable(src)) return;
    // Keys are gathered first because clearing the last list element trims the array the loop is
    // walking.
    std::vector<Value> drop;
    for (auto entry : *d) {
        if (!entry.value.truthy()) continue;
        const Value* theirs = src.find(entry.key);
        // When src is not a table, find gives nullptr for each key, so dest loses all its true
        // entries.
        if (!theirs || !theirs->truthy()) {
            drop.push_back(entry.key.toValue());
        } else if (entry.value.isTable() && theirs->isTable()) {
            Value mine = entry.value;
            clearNoUse(mine, *theirs);
        }
    }
    for (auto it = drop.rbegin(); it != drop.rend(); ++it) dest.set(*it, Value());
}

void assign(Value& dest, const Value& src) {
    deepMerge(dest, src);
    clearNoUse(dest, src);
}

void insertTo(Value& dest, const Value& src, std::optional<int64_t> begin) {
    // Start and count are fixed before the first write, so appending a list to itself ends. With
    // dest {a, b, c}, src {x, y} and begin 2 the result is {a, x, y}.
    const int64_t start = begin.value_or(dest.len() + 1);
    const int64_t n = src.len();
    for (int64_t i = 1; i <= n; ++i) dest.set(start + i - 1, src.get(i));
}

int64_t indexOf(const Value& list, const Value& target, int64_t from, bool useMaxN) {
    const int64_t top = upperBound(list, useMaxN);
    for (int64_t i = std::max<int64_t>(from, 1); i <= top; ++i) {
        const Value* v = list.find(i);
        // A missing index counts as nil, so searching for nil returns the first gap within the
        // bound.
        if (v ? *v == target : target.isNil()) return i;
    }
    return -1;
}

int64_t indexOfKey(const Value& list, KeyRef key, const Value& value, int64_t from, bool useMaxN) {
    const int64_t top = upperBound(list, useMaxN);
    for (int64_t i = std::max<int64_t>(from, 1); i <= top; ++i) {
        const Value* v = list.find(i);
        // An element without `key` reads as nil there and therefore matches a nil `value`.
        if (v && v->isTable() && v->get(key) == value) return i;
    }
    return -1;
}

void removeItem(Value& t, const Value& item, bool removeAll) {
    Table* tab = t.table();
    if (!tab) return;
    // Going downwards, a removal shifts only elements already visited, so none is skipped.
    for (int64_t i = tab->len(); i >= 1; --i) {
        const Value* v = tab->find(i);
        if (v && *v == item) {
            tab->remove(i);
            if (!removeAll) return;
        }
    }
}

void map(Value& t, const std::function<Value(const Value& value, KeyRef key)>& fun) {
    Table* tab = t.table();
    // Values are written through the iterator, past set() and its read-only test, so that test is
    // made here.
    if (!tab || tab->readOnly()) return;
    for (auto entry : *tab) entry.value = fun(entry.value, entry.key);
}

void walk(const Value& t, const std::function<void(const Value& value, KeyRef key)>& fun) {
    if (const Table* tab = t.table()) {
        for (auto entry : *tab) fun(entry.value, entry.key);
    }
}

void filter(Value& t, const std::function<bool(const Value& value, KeyRef key)>& fun) {
    Table* tab = t.table();
    if (!tab) return;
    std::vector<Value> drop;
    for (auto entry : *tab) {
        if (!fun(entry.value, entry.key)) drop.push_back(entry.key.toValue());
    }
    // Done after the walk, since clearing the last list element shortens the array.
    for (const Value& k : drop) t.set(k, Value());
}

bool shuffle(Value& t, Random& random) {
    const int64_t n = t.len();
    // A Value that is no table has length 0 and leaves here, so the table pointer below is not
    // null.
    if (n < 1) return false;
    std::vector<Value>& items = t.table()->arrayPart();
    for (int64_t i = 1; i <= n; ++i) {
        // Drawn from the part not yet settled, i to n; drawing from the whole list at each step
        // would favour some orders.
        const int64_t j = random.range(i, n);
        std::swap(items[static_cast<size_t>(i - 1)], items[static_cast<size_t>(j - 1)]);
    }
    return true;
}

Value unique(const Value& t) {
    Value out = Value::newTable();
    std::unordered_set<std::string> seen;
    for (int64_t i = t.len(); i >= 1; --i) {
        const Value v = t.get(i);
        // For {1, 2, 1, 3} the walk meets 3, 1, 2, 1 and keeps {3, 1, 2}. Gaps vanish, as pushing
        // nil adds nothing.
        if (seen.insert(identity(v)).second) out.push(v);
    }
    return out;
}

Value reverse(Value& tab) {
    Table* t = tab.table();
    Value out = Value::newTable(t ? static_cast<size_t>(t->len()) : 0, 0);
    if (!t) return out;
    // Taking from the end avoids shifting the remaining elements.
    for (int64_t i = t->len(); i >= 1; --i) out.push(t->remove(i));
    return out;
}

Value get2DimensionTable() {
    Value t = Value::newTable();
    // Reading t[a] creates a table with one level left, reading t[a][b] one with none, where a
    // missing key reads as nil.
    t.table()->setAutoCreate(2);
    return t;
}

}  // namespace zq::tabext
