/*
 * Implements a small tagged value (nil, boolean, number, text or table) and the table behind it.
 * Short texts sit inside the Value; long texts and tables are counted blocks, so copying a Value
 * links to the same table instead of duplicating it. A Table keeps keys 1..n in array_ and the
 * others in entries_, searched one by one while few and through the hash slots of index_ once they
 * are many. Its writing methods together keep the counters, the index and the border between the
 * two parts in step.
 */
#include "game/core/Value.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/SafeMath.h"

namespace zq {

namespace {

// A long text: shared between copies, never changed after it is made. The bytes follow the header.
struct StrRep {
    // Starts at 1 for the Value that asked for the text. It is a plain integer, so Values sharing
    // a text must not be copied or dropped by several threads at once.
    uint32_t refs;
    uint32_t size;
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

// Header and bytes share one allocation, which release() hands back with the matching operator
// delete. No terminating zero is stored; the size marks the end.
StrRep* makeStrRep(std::string_view s) {
    void* mem = ::operator new(sizeof(StrRep) + s.size());
    auto* rep = new (mem) StrRep{1, static_cast<uint32_t>(s.size())};
    std::memcpy(rep->data(), s.data(), s.size());
    return rep;
}

// `out` is written only on success, so a caller's starting value survives a failure.
bool wholeDouble(double d, int64_t* out) {
    const std::optional<int64_t> i = eng::wholeInt64(d);
    if (i) *out = *i;
    return i.has_value();
}

uint32_t hashKey(KeyRef key) {
    if (key.isInt()) {
        uint64_t x = static_cast<uint64_t>(key.asInt()) * 0x9E3779B97F4A7C15ull;
        // The upper half is kept because the low bits of a product depend only on the low bits of
        // the key, and slots are chosen by masking the hash.
        return static_cast<uint32_t>(x >> 32);
    }
    // FNV-1a: field names are short, and this beats a general-purpose hash on them.
    uint32_t h = 2166136261u;
    for (char c : key.text()) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

bool keyEquals(const Value& stored, KeyRef key) {
    // Kinds do not mix: the integer 1 and the text "1" are different keys.
    if (key.isInt()) return stored.isInt() && stored.asInt() == key.asInt();
    return stored.isString() && stored.str() == key.text();
}

// The key a Value stands for, when it can be one.
bool toKey(const Value& key, KeyRef* out) {
    int64_t i = 0;
    switch (key.kind()) {
        case ValueKind::Int:
            *out = KeyRef(key.asInt());
            return true;
        // The KeyRef views the text of `key`, so it may be used only while that Value lives
        // unchanged.
        case ValueKind::String:
            *out = KeyRef(key.str());
            return true;
        case ValueKind::Double:
            // A whole double becomes the integer key, so 2.0 and 2 reach the same entry.
            // Fractions, nil, booleans and tables cannot be keys.
            if (!wholeDouble(key.asNumber(), &i)) return false;
            *out = KeyRef(i);
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// KeyRef

Value KeyRef::toValue() const {
    return isInt_ ? Value(int_) : Value(text_);
}

std::string KeyRef::toString() const {
    return isInt_ ? std::to_string(int_) : std::string(text_);
}

// ---------------------------------------------------------------------------------------------------------
// Value: storage

void Value::initString(std::string_view s) {
    if (s.size() <= kInlineMax) {
        // An empty view may carry no pointer at all, which memcpy must not be given.
        if (!s.empty()) std::memcpy(raw_, s.data(), s.size());
        // This byte has two uses: the length of an inline text, or kHeapString to say that raw_
        // starts with a pointer to a StrRep. str(), retain() and release() tell the two apart by
        // it.
        raw_[kLenByte] = static_cast<unsigned char>(s.size());
    } else {
        StrRep* rep = makeStrRep(s);
        std::memcpy(raw_, &rep, sizeof rep);
        raw_[kLenByte] = kHeapString;
    }
    raw_[kKindByte] = static_cast<unsigned char>(ValueKind::String);
}

void Value::retain() const {
    if (isTable()) {
        ++load<Table*>()->refs_;
    } else if (isString() && raw_[kLenByte] == kHeapString) {
        ++load<StrRep*>()->refs;
    }
}

// Leaves the bits in raw_ as they were, so the caller must overwrite them or be done with the
// Value.
void Value::release() noexcept {
    if (isTable()) {
        Table* t = load<Table*>();
        if (--t->refs_ == 0) delete t;
    } else if (isString() && raw_[kLenByte] == kHeapString) {
        StrRep* rep = load<StrRep*>();
        if (--rep->refs == 0) ::operator delete(rep);
    }
}

Value::Value(const Value& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    // The bits are already copied, so this counts the new link; for nil, numbers, booleans and
    // inline texts it does nothing.
    retain();
}

// Like the move, this takes the new bits before releasing the old value: `other` may live inside the table
// that the release frees.
Value& Value::operator=(const Value& other) noexcept {
    if (this == &other) return *this;
    unsigned char bits[sizeof raw_];
    std::memcpy(bits, other.raw_, sizeof bits);
    // Counted before the release, so a block that both sides share does not drop to zero in
    // between.
    other.retain();
    release();
    std::memcpy(raw_, bits, sizeof raw_);
    return *this;
}

Value Value::newTable(size_t arrayReserve, size_t hashReserve) {
    auto* t = new Table;
    // The single link is the one held by the Value returned below.
    t->refs_ = 1;
    t->reserve(arrayReserve, hashReserve);
    Value v;
    v.setScalar(ValueKind::Table, t);
    return v;
}

Value Value::list(std::initializer_list<Value> items) {
    Value v = newTable(items.size(), 0);
    // A nil item adds nothing and the next takes its place: {1, nil, 3} becomes {1, 3}.
    for (const Value& item : items) v.table()->push(item);
    return v;
}

Value Value::record(std::initializer_list<std::pair<KeyRef, Value>> fields) {
    Value v = newTable(0, fields.size());
    // For a repeated key the later field wins, and a nil field leaves no entry.
    for (const auto& [key, value] : fields) v.table()->set(key, value);
    return v;
}

// ---------------------------------------------------------------------------------------------------------
// Value: accessors

const char* Value::typeName() const {
    switch (kind()) {
        case ValueKind::Nil:
            return "nil";
        case ValueKind::Bool:
            return "boolean";
        case ValueKind::Int:
        case ValueKind::Double:
            return "number";
        case ValueKind::String:
            return "string";
        case ValueKind::Table:
            return "table";
    }
    return "nil";
}

int64_t Value::wholeOr(int64_t fallback) const {
    int64_t i = 0;
    if (isDouble() && wholeDouble(load<double>(), &i)) return i;
    return fallback;
}

double Value::asNumber(double fallback) const {
    // Integers beyond 2^53 may be rounded here, which is why operator== does not compare an
    // integer with a double this way.
    if (isInt()) return static_cast<double>(load<int64_t>());
    if (isDouble()) return load<double>();
    return fallback;
}

// The view of a short text points into this very Value, so it ends when the Value is changed,
// moved or destroyed. A long text's view lasts as long as some Value holds the block.
std::string_view Value::str() const {
    if (!isString()) return {};
    if (raw_[kLenByte] == kHeapString) {
        StrRep* rep = load<StrRep*>();
        return {rep->data(), rep->size};
    }
    return {reinterpret_cast<const char*>(raw_), raw_[kLenByte]};
}

std::string Value::asString(std::string_view fallback) const {
    // Numbers are not converted but give the fallback; tostring is the function that writes them
    // out.
    return std::string(isString() ? str() : fallback);
}

const Value* Value::find(KeyRef key) const {
    const Table* t = table();
    return t ? t->find(key) : nullptr;
}

Value* Value::find(KeyRef key) {
    Table* t = table();
    return t ? t->find(key) : nullptr;
}

const Value* Value::find(const Value& key) const {
    // A placeholder, read only after toKey has replaced it.
    KeyRef k(int64_t{0});
    return toKey(key, &k) ? find(k) : nullptr;
}

Value Value::get(KeyRef key) const {
    const Value* v = find(key);
    return v ? *v : Value();
}

bool Value::getBool(KeyRef key, bool fallback) const {
    const Value* v = find(key);
    return v ? v->asBool(fallback) : fallback;
}

int64_t Value::getInt(KeyRef key, int64_t fallback) const {
    const Value* v = find(key);
    return v ? v->asInt(fallback) : fallback;
}

double Value::getNumber(KeyRef key, double fallback) const {
    const Value* v = find(key);
    return v ? v->asNumber(fallback) : fallback;
}

std::string Value::getString(KeyRef key, std::string_view fallback) const {
    const Value* v = find(key);
    return v ? v->asString(fallback) : std::string(fallback);
}

Value Value::getTable(KeyRef key) const {
    const Value* v = find(key);
    // The result links to the stored table, so changes made through it show up in the parent.
    return v && v->isTable() ? *v : Value();
}

bool Value::set(KeyRef key, Value value) {
    Table* t = table();
    return t && t->set(key, std::move(value));
}

bool Value::set(const Value& key, Value value) {
    KeyRef k(int64_t{0});
    return toKey(key, &k) && set(k, std::move(value));
}

bool Value::push(Value value) {
    Table* t = table();
    return t && t->push(std::move(value));
}

Result<Value> Value::index(KeyRef key) const {
    // Although this method is const, the read may add an entry: Table::index creates missing
    // levels in tables that ask for it.
    if (Table* t = table()) return t->index(key);
    return Error{std::string("attempt to index a ") + typeName() + " value"};
}

Status Value::assign(KeyRef key, Value value) {
    if (Table* t = table()) return t->assign(key, std::move(value));
    return Error{std::string("attempt to index a ") + typeName() + " value"};
}

int64_t Value::len() const {
    const Table* t = table();
    return t ? t->len() : 0;
}

size_t Value::size() const {
    const Table* t = table();
    return t ? t->size() : 0;
}

bool operator==(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) {
        if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
        // Ordinary floating-point comparison, so a NaN is not equal to itself.
        if (a.isDouble() && b.isDouble()) return a.asNumber() == b.asNumber();
        const Value& i = a.isInt() ? a : b;
        const Value& d = a.isInt() ? b : a;
        int64_t whole = 0;
        // The double is turned into an integer, not the reverse: as doubles, 2^53 + 1 and 2^53
        // would compare equal.
        return wholeDouble(d.asNumber(), &whole) && whole == i.asInt();
    }
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ValueKind::Nil:
            return true;
        case ValueKind::Bool:
            return a.asBool() == b.asBool();
        case ValueKind::String:
            return a.str() == b.str();
        case ValueKind::Table:
            return a.table() == b.table();
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Table

const Value* Table::find(KeyRef key) const {
    if (readOnly()) return source_.table()->find(key);
    if (key.isInt()) {
        const int64_t k = key.asInt();
        if (k >= 1 && static_cast<uint64_t>(k) <= array_.size()) {
            const Value& v = array_[static_cast<size_t>(k - 1)];
            // A gap in the list is stored as nil but reported as absent. The pointers returned
            // lead into array_ or entries_, so a later write to the table may leave them dangling.
            return v.isNil() ? nullptr : &v;
        }
        // Saves the search for the common read just past the end of a list.
        if (intKeysInHash_ == 0) return nullptr;
    } else if (entries_.empty()) {
        return nullptr;
    }
    const long i = findEntry(key);
    return i >= 0 ? &entries_[static_cast<size_t>(i)].value : nullptr;
}

// The value may be changed in place but must not be made nil through this pointer: the counters
// and the trimming are kept by set() and its helpers.
Value* Table::find(KeyRef key) {
    // A read-only view hands out only const access; writes through it must fail.
    if (readOnly()) return nullptr;
    return const_cast<Value*>(std::as_const(*this).find(key));
}

long Table::findEntry(KeyRef key) const {
    // Without an index the entries are compared one by one. Erased ones must be skipped, since the
    // same key may have been added again further on.
    if (index_.empty()) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (!e.value.isNil() && keyEquals(e.key, key)) return static_cast<long>(i);
        }
        return -1;
    }
    const uint32_t h = hashKey(key);
    const size_t mask = index_.size() - 1;
    for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
        // Slots hold the position plus one, so that 0 can mean free.
        const uint32_t at = index_[slot];
        if (at == 0) return -1;
        const Entry& e = entries_[at - 1];
        // A match on an erased entry ends the search, because appendEntry reuses that slot when
        // the key returns and so no second slot can hold it. The loop itself ends because at least
        // half the slots are free.
        if (e.hash == h && keyEquals(e.key, key)) return e.value.isNil() ? -1 : static_cast<long>(at - 1);
    }
}

// Keys 1..n overwrite in array_, n + 1 extends it, and the rest go to setKeyed. This keeps two
// rules the other methods count on: array_ does not end in nil, and key n + 1 is not among the
// entries.
bool Table::set(KeyRef key, Value value) {
    if (readOnly()) return false;
    if (key.isInt()) {
        const int64_t k = key.asInt();
        const size_t n = array_.size();
        if (k >= 1 && static_cast<uint64_t>(k) <= n) {
            Value& slot = array_[static_cast<size_t>(k - 1)];
            const bool wasNil = slot.isNil();
            const bool nowNil = value.isNil();
            Value old = std::move(slot);  // freed last: it may hold the only other link to this table
            slot = std::move(value);
            // count_ covers values that are not nil, so it moves only when a gap is filled or
            // made.
            if (wasNil != nowNil) nowNil ? --count_ : ++count_;
            if (nowNil && static_cast<size_t>(k) == n) trimArray();
            return true;
        }
        if (static_cast<uint64_t>(k) == n + 1 && k >= 1) {
            if (value.isNil()) return true;  // never in the keyed part: the list would have taken it
            array_.push_back(std::move(value));
            ++count_;
            // The new element may have closed a gap: with a list of 2 and a keyed 4, setting 3
            // pulls 4 in as well and the length becomes 4.
            if (intKeysInHash_ > 0) migrateFromHash();
            return true;
        }
    }
    return setKeyed(key, std::move(value));
}

bool Table::setKeyed(KeyRef key, Value&& value) {
    const long found = entries_.empty() ? -1 : findEntry(key);
    if (found >= 0) {
        Entry& e = entries_[static_cast<size_t>(found)];
        // Held until the method returns, so whatever its destruction sets off finds the counters
        // already updated.
        Value old = std::move(e.value);
        e.value = std::move(value);
        if (e.value.isNil()) {
            // The erased entry keeps its place, because index_ refers to entries by position;
            // compact() drops it later.
            ++dead_;
            --count_;
            if (key.isInt()) --intKeysInHash_;
        }
        return true;
    }
    if (value.isNil()) return true;
    appendEntry(key.toValue(), std::move(value), key);
    return true;
}

// Skips the search for an existing entry, so the caller must know the key is not in the table; a
// second live entry would otherwise appear.
bool Table::addNew(const Value& key, Value value) {
    if (readOnly() || !key.isString()) return false;
    if (!value.isNil()) appendEntry(key, std::move(value), KeyRef(key.str()));
    return true;
}

// `keyValue` is what the entry stores; `key` the same key as a view, for hashing and the index probe.
void Table::appendEntry(Value keyValue, Value&& value, KeyRef key) {
    // Erased entries are cleared out once they are numerous and make up at least half, so tables
    // with much adding and removing do not keep growing. This must come before the new entry and
    // its slot, as positions change.
    if (dead_ >= kLinearMax / 2 && dead_ * 2 >= entries_.size()) compact();
    // While the table is searched one by one the hash is not needed and stays 0; rebuildIndex
    // fills it in later.
    const uint32_t h = index_.empty() && entries_.size() < kLinearMax ? 0 : hashKey(key);
    entries_.push_back(Entry{std::move(keyValue), std::move(value), h});
    ++count_;
    if (key.isInt()) ++intKeysInHash_;

    if (index_.empty()) {
        // A power of two with at least two slots per entry, as the masking and the ending of the
        // probe loops require.
        if (entries_.size() > kLinearMax) rebuildIndex(std::bit_ceil(entries_.size() * 2));
    } else if (entries_.size() * 2 > index_.size()) {
        // With 16 slots, eight entries fit; the ninth makes 18 > 16 and the index doubles to 32.
        rebuildIndex(index_.size() * 2);
    } else {
        const size_t mask = index_.size() - 1;
        size_t slot = h & mask;
        // Lands on the slot of an erased entry with this key, or on a free one.
        while (index_[slot] != 0) {
            const Entry& e = entries_[index_[slot] - 1];
            if (e.hash == h && keyEquals(e.key, key)) break;
            slot = (slot + 1) & mask;
        }
        // The entry was just added at the end, so the size is its position plus one.
        index_[slot] = static_cast<uint32_t>(entries_.size());
    }
}

void Table::rebuildIndex(size_t capacity) {
    // `capacity` must be a power of two, since the mask below picks slots by the low bits.
    index_.assign(std::max<size_t>(capacity, 16), 0);
    const size_t mask = index_.size() - 1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // Erased entries get no slot, so the rebuilt index has none left over from old keys.
        if (e.value.isNil()) continue;
        e.hash = hashKey(e.key.isInt() ? KeyRef(e.key.asInt()) : KeyRef(e.key.str()));
        size_t slot = e.hash & mask;
        while (index_[slot] != 0) slot = (slot + 1) & mask;
        index_[slot] = static_cast<uint32_t>(i + 1);
    }
}

// Live entries keep their order, but positions shift, so an index in use has to be rebuilt.
void Table::compact() {
    std::vector<Entry> live;
    live.reserve(entries_.size() - dead_);
    for (Entry& e : entries_) {
        if (!e.value.isNil()) live.push_back(std::move(e));
    }
    entries_.swap(live);
    dead_ = 0;
    if (!index_.empty()) rebuildIndex(std::bit_ceil(std::max<size_t>(entries_.size() * 2, 1)));
}

void Table::migrateFromHash() {
    while (intKeysInHash_ > 0) {
        // Looks for the one key that would extend the list, and stops at the first that is
        // missing. The values merely change place, so count_ stays.
        const long i = findEntry(KeyRef(static_cast<int64_t>(array_.size() + 1)));
        if (i < 0) break;
        array_.push_back(std::move(entries_[static_cast<size_t>(i)].value));
        ++dead_;
        --intKeysInHash_;
    }
}

// Keeps the rule that the list does not end in nil. Gaps were not counted, so count_ is
// unaffected.
void Table::trimArray() {
    while (!array_.empty() && array_.back().isNil()) array_.pop_back();
}

bool Table::push(Value value) {
    // Pushing nil succeeds but adds nothing, as set() ignores nil just past the end.
    return set(KeyRef(len() + 1), std::move(value));
}

bool Table::insert(int64_t pos, Value value) {
    if (readOnly()) return false;
    const int64_t n = len();
    if (pos < 1 || pos > n + 1) return false;
    if (pos == n + 1) return set(KeyRef(pos), std::move(value));
    if (!value.isNil()) ++count_;
    // Elements from `pos` on move up by one. A nil put in the middle stays as a gap and is not
    // counted.
    array_.insert(array_.begin() + (pos - 1), std::move(value));
    if (intKeysInHash_ > 0) migrateFromHash();
    return true;
}

bool Table::insertMany(int64_t pos, std::vector<Value> values) {
    if (readOnly()) return false;
    const int64_t n = len();
    if (pos < 1 || pos > n + 1) return false;
    // Counted now, because the values are moved out just below.
    for (const Value& v : values) count_ += v.isNil() ? 0 : 1;
    const size_t added = values.size();
    array_.insert(array_.begin() + (pos - 1), std::make_move_iterator(values.begin()),
                  std::make_move_iterator(values.end()));
    // Keyed entries now inside the list were overwritten by the shift.
    for (size_t k = static_cast<size_t>(n) + 2; intKeysInHash_ > 0 && k <= static_cast<size_t>(n) + added;
         ++k) {
        const long i = findEntry(KeyRef(static_cast<int64_t>(k)));
        if (i < 0) continue;
        Value old = std::move(entries_[static_cast<size_t>(i)].value);
        ++dead_;
        --count_;
        --intKeysInHash_;
    }
    // Values ending in nil may have been added at the end. Trimming comes before the migration,
    // which continues from the true length.
    trimArray();
    if (intKeysInHash_ > 0) migrateFromHash();
    return true;
}

Value Table::remove(int64_t pos) {
    if (readOnly()) return Value();
    const int64_t n = len();
    if (pos < 1 || pos > n) return Value();
    Value out = std::move(array_[static_cast<size_t>(pos - 1)]);
    // Later elements move down by one, while keyed entries keep their keys.
    array_.erase(array_.begin() + (pos - 1));
    if (!out.isNil()) --count_;
    // Taking off the last element can expose a gap before it.
    trimArray();
    return out;
}

void Table::clear() {
    if (readOnly()) return;
    // The old entries die after the table is consistent again: one of them may hold the last link to it.
    std::vector<Value> oldArray;
    std::vector<Entry> oldEntries;
    oldArray.swap(array_);
    oldEntries.swap(entries_);
    index_.clear();
    count_ = dead_ = intKeysInHash_ = 0;
}

void Table::reserve(size_t arrayReserve, size_t hashReserve) {
    array_.reserve(arrayReserve);
    entries_.reserve(hashReserve);
    // Builds the index in advance for a large empty table, so filling it does not rebuild step by
    // step.
    if (hashReserve > kLinearMax && index_.empty() && entries_.empty()) {
        rebuildIndex(std::bit_ceil(hashReserve * 2));
    }
}

Result<Value> Table::index(KeyRef key) {
    // A view passes the read on, so the source's own strict and auto-create settings apply, and a
    // created level lands in the source.
    if (readOnly()) return source_.table()->index(key);
    if (const Value* v = find(key)) return *v;
    // Strict wins over auto-creation: a missing key is an error even when levels remain.
    if (strict_) return Error{"index non-exist key <" + key.toString() + ">"};
    if (autoDepth_ > 0) {
        Value child = Value::newTable();
        // Each level passes on one less, so creation stops by itself and the deepest table reads
        // missing keys as nil.
        child.table()->autoDepth_ = static_cast<uint8_t>(autoDepth_ - 1);
        set(key, child);
        return child;
    }
    return Value();
}

Status Table::assign(KeyRef key, Value value) {
    if (readOnly()) return Error{"attempt to modify a read-only table"};
    set(key, std::move(value));
    return {};
}

// ---------------------------------------------------------------------------------------------------------
// Whole values

std::string tostring(const Value& v) {
    char buf[64];
    switch (v.kind()) {
        case ValueKind::Nil:
            return "nil";
        case ValueKind::Bool:
            return v.asBool() ? "true" : "nil";
        case ValueKind::Int:
            return std::to_string(v.asInt());
        case ValueKind::Double:
            // At most 14 significant digits without trailing zeros: 3.0 gives "3" and 0.1 gives
            // "0.1".
            std::snprintf(buf, sizeof buf, "%.14g", v.asNumber());
            return buf;
        case ValueKind::String:
            return std::string(v.str());
        case ValueKind::Table:
            std::snprintf(buf, sizeof buf, "table: %p", static_cast<const void*>(v.table()));
            return buf;
    }
    return "nil";
}

// The deep copy, a friend of Table so it can copy the parts directly.
class TableCloner {
public:
    Value copy(const Value& v) {
        const Table* src = v.table();
        if (!src) return v;
        // A table met before gives the copy already made, so two fields sharing a table share its
        // copy too.
        if (auto it = copies_.find(src); it != copies_.end()) return it->second;
        Value out = Value::newTable(src->array_.size(), src->entries_.size() - src->dead_);
        Table* dst = out.table();
        copies_.emplace(src, out);  // before the entries, so cycles find it
        dst->strict_ = src->strict_;
        dst->autoDepth_ = src->autoDepth_;
        // The copy of a view looks at the same source, which is not copied itself.
        dst->source_ = src->source_;
        dst->array_.resize(src->array_.size());
        for (size_t i = 0; i < src->array_.size(); ++i) dst->array_[i] = copy(src->array_[i]);
        for (const Value& x : src->array_) dst->count_ += x.isNil() ? 0 : 1;
        for (const Table::Entry& e : src->entries_) {
            if (e.value.isNil()) continue;
            KeyRef key = e.key.isInt() ? KeyRef(e.key.asInt()) : KeyRef(e.key.str());
            // setKeyed is used because the source's border between list and entries already holds.
            // Erased entries were skipped, so the copy starts without any.
            dst->setKeyed(key, copy(e.value));
        }
        return out;
    }

private:
    std::unordered_map<const Table*, Value> copies_;
};

Value clone(const Value& v) {
    // The cloner lives for one call, so sharing is kept within `v` but not between separate calls.
    return TableCloner().copy(v);
}

Value readonly(const Value& t) {
    if (!t.isTable()) return t;
    Value view = Value::newTable();
    // The view holds a link, which keeps the source alive and lets later changes to it show
    // through. Tables found inside come back as they are, not as views.
    view.table()->source_ = t;
    return view;
}

Value nodefault(const Value& obj) {
    std::unordered_set<const Table*> seen;
    std::vector<Table*> todo;
    if (Table* t = obj.table()) todo.push_back(t);
    while (!todo.empty()) {
        Table* t = todo.back();
        todo.pop_back();
        // Tables already handled are skipped, so shared tables are done once and cycles end. The
        // list of work to do replaces recursion, so deep nesting does not use up the stack.
        if (!seen.insert(t).second) continue;
        t->setStrict(true);
        for (auto entry : *t) {
            if (Table* child = entry.value.table()) todo.push_back(child);
        }
    }
    return obj;
}

}  // namespace zq
