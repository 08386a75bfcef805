#pragma once
// zq::Value: the dynamic value that decoded messages and stored records are made of.
//
// Sections
//   Kinds and keys    ValueKind, KeyRef
//   Value             construction, kind queries, scalar accessors, table access, iteration
//   Table             the shared table behind a table Value: array part, keyed part, guards
//   Whole values      tostring, clone, readonly, nodefault
//
// A Value is 16 bytes: nil, a boolean, a 64-bit integer, a double, a text (up to 14 bytes held inline,
// longer ones shared and immutable) or a table. Tables have reference semantics: copying a Value copies
// the handle, and both copies see the same entries. Tables are reference counted, so a table that holds
// itself (directly or through others) stays alive until one of its links is erased.
//
// Keys are whole numbers or texts. Iteration order is deterministic: the integer keys 1..n of the array
// part in ascending order, then every other key in the order it was first set (a key erased and set again
// moves to the end). Erasing or changing existing keys while iterating is allowed; adding keys is not.
//
// Length follows the border rule of the scripting habit the data comes from: len() is an n with t[n]
// non-nil (or n = 0) and t[n+1] nil. Without holes that is the number of elements of the list 1..n.
//
// No implicit conversions: constructors are explicit and accessors never turn a text into a number.
// Reading a non-table as a table finds nothing; writing to it does nothing and returns false.

#include <concepts>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/core/Error.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Kinds and keys
// ---------------------------------------------------------------------------------------------------------

enum class ValueKind : uint8_t { Nil, Bool, Int, Double, String, Table };

class Value;
class Table;
class TableCloner;

// A borrowed key: a whole number or a text view. Cheap to pass by value; the text must outlive the call.
class KeyRef {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool>) KeyRef(T i)
        : int_(static_cast<int64_t>(i)), isInt_(true) {}  // NOLINT(google-explicit-constructor)
    KeyRef(std::string_view s) : text_(s) {}              // NOLINT(google-explicit-constructor)
    KeyRef(const char* s) : text_(s) {}                   // NOLINT(google-explicit-constructor)
    KeyRef(const std::string& s) : text_(s) {}            // NOLINT(google-explicit-constructor)

    bool isInt() const { return isInt_; }
    int64_t asInt() const { return int_; }           // 0 for a text key
    std::string_view text() const { return text_; }  // empty for an integer key
    Value toValue() const;
    std::string toString() const;  // the key's text: digits for a number

private:
    std::string_view text_;
    int64_t int_ = 0;
    bool isInt_ = false;
};

// ---------------------------------------------------------------------------------------------------------
// Value
// ---------------------------------------------------------------------------------------------------------

class Value {
public:
    // Construction. Value() is nil.
    Value() noexcept { raw_[kKindByte] = static_cast<unsigned char>(ValueKind::Nil); }
    explicit Value(bool b) noexcept { setScalar(ValueKind::Bool, b); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) explicit Value(T i) noexcept {
        setScalar(ValueKind::Int, static_cast<int64_t>(i));
    }
    template <std::floating_point T>
    explicit Value(T d) noexcept {
        setScalar(ValueKind::Double, static_cast<double>(d));
    }
    explicit Value(std::string_view s) { initString(s); }
    explicit Value(const char* s) { initString(std::string_view(s)); }
    explicit Value(const std::string& s) { initString(std::string_view(s)); }
    template <class T>
    explicit Value(T*) = delete;  // a pointer is not a boolean

    // A new empty table, with room reserved for `arrayReserve` list elements and `hashReserve` keyed ones.
    static Value newTable(size_t arrayReserve = 0, size_t hashReserve = 0);
    // A new table holding the list 1..n.
    static Value list(std::initializer_list<Value> items);
    // A new table holding the given keys, set in order.
    static Value record(std::initializer_list<std::pair<KeyRef, Value>> fields);

    Value(const Value& other) noexcept;
    Value(Value&& other) noexcept {
        std::memcpy(raw_, other.raw_, sizeof raw_);
        other.raw_[kKindByte] = static_cast<unsigned char>(ValueKind::Nil);
    }
    Value& operator=(const Value& other) noexcept;
    // Takes the new bits before releasing the old value: `other` may live inside the table the release frees.
    Value& operator=(Value&& other) noexcept {
        if (this == &other) return *this;
        unsigned char bits[sizeof raw_];
        std::memcpy(bits, other.raw_, sizeof bits);
        other.raw_[kKindByte] = static_cast<unsigned char>(ValueKind::Nil);
        if (holdsShared()) release();
        std::memcpy(raw_, bits, sizeof raw_);
        return *this;
    }
    ~Value() {
        if (holdsShared()) release();
    }

    // Kind queries.
    ValueKind kind() const { return static_cast<ValueKind>(raw_[kKindByte]); }
    // The kind's name as the scripting habit prints it: "nil", "boolean", "number", "string", "table".
    const char* typeName() const;
    bool isNil() const { return kind() == ValueKind::Nil; }
    bool isBool() const { return kind() == ValueKind::Bool; }
    bool isInt() const { return kind() == ValueKind::Int; }
    bool isDouble() const { return kind() == ValueKind::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return kind() == ValueKind::String; }
    bool isTable() const { return kind() == ValueKind::Table; }
    // False only for nil and false.
    bool truthy() const { return !(isNil() || (isBool() && !load<bool>())); }

    // Scalar accessors: the value when it has the kind, else `fallback`.
    bool asBool(bool fallback = false) const { return isBool() ? load<bool>() : fallback; }
    // An Int, or a Double holding a whole number in range.
    int64_t asInt(int64_t fallback = 0) const { return isInt() ? load<int64_t>() : wholeOr(fallback); }
    // An Int or a Double.
    double asNumber(double fallback = 0) const;
    // A String's bytes, else empty. The view lives as long as this Value stays alive, unchanged and unmoved.
    std::string_view str() const;
    std::string asString(std::string_view fallback = {}) const;

    // The table, or nullptr when this is not one.
    Table* table() const { return isTable() ? load<Table*>() : nullptr; }
    // True when both are the same table.
    bool sameTable(const Value& other) const { return isTable() && table() == other.table(); }

    // Table reads: quiet (missing keys and non-tables answer nil or the fallback).
    const Value* find(KeyRef key) const;
    Value* find(KeyRef key);
    const Value* find(const Value& key) const;
    bool has(KeyRef key) const { return find(key) != nullptr; }
    Value get(KeyRef key) const;  // nil when missing
    bool getBool(KeyRef key, bool fallback = false) const;
    int64_t getInt(KeyRef key, int64_t fallback = 0) const;
    double getNumber(KeyRef key, double fallback = 0) const;
    std::string getString(KeyRef key, std::string_view fallback = {}) const;
    // The table under `key` (shared), or nil.
    Value getTable(KeyRef key) const;

    // Table writes. Setting nil erases. False when this is not a table, the table is read-only, or the key
    // is not a whole number or a text.
    bool set(KeyRef key, Value value);
    template <class V>
    requires(std::constructible_from<Value, V> &&
             !std::same_as<std::remove_cvref_t<V>, Value>) bool set(KeyRef key, V&& value) {
        return set(key, Value(std::forward<V>(value)));
    }
    bool set(const Value& key, Value value);  // an Int, a String, or a Double holding a whole number
    bool erase(KeyRef key) { return set(key, Value()); }
    // t[len() + 1] = value.
    bool push(Value value);
    template <class V>
    requires(std::constructible_from<Value, V> &&
             !std::same_as<std::remove_cvref_t<V>, Value>) bool push(V&& value) {
        return push(Value(std::forward<V>(value)));
    }

    // Checked table access, for guarded tables (see nodefault and readonly).
    // A missing key of a guarded table fails with "index non-exist key <key>".
    Result<Value> index(KeyRef key) const;
    // A read-only table fails with "attempt to modify a read-only table".
    Status assign(KeyRef key, Value value);

    int64_t len() const;  // border length; 0 for a non-table
    size_t size() const;  // number of entries; 0 for a non-table

    // Same kind and value; numbers compare by value across Int and Double; tables by identity.
    friend bool operator==(const Value& a, const Value& b);

private:
    friend class Table;
    static constexpr int kLenByte = 14;
    static constexpr int kKindByte = 15;
    static constexpr unsigned char kHeapString = 0xFF;
    static constexpr size_t kInlineMax = 14;

    template <class T>
    T load() const {
        T v;
        std::memcpy(&v, raw_, sizeof v);
        return v;
    }
    template <class T>
    void setScalar(ValueKind kind, T v) {
        std::memcpy(raw_, &v, sizeof v);
        raw_[kKindByte] = static_cast<unsigned char>(kind);
    }
    void initString(std::string_view s);
    int64_t wholeOr(int64_t fallback) const;  // asInt of a non-Int
    // A table or a long text: the kinds that share storage and count references. Tested inline so that
    // moving and dropping the other kinds costs no call.
    bool holdsShared() const { return isTable() || (isString() && raw_[kLenByte] == kHeapString); }
    void retain() const;
    void release() noexcept;

    alignas(8) unsigned char raw_[16];
};

static_assert(sizeof(Value) == 16);

// ---------------------------------------------------------------------------------------------------------
// Table
// ---------------------------------------------------------------------------------------------------------

class Table {
public:
    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Reads and writes as on Value. A read-only table answers reads from its source and refuses writes.
    const Value* find(KeyRef key) const;
    Value* find(KeyRef key);
    bool set(KeyRef key, Value value);
    bool push(Value value);
    // Adds an entry under a text key the table does not hold yet, sharing the key's storage rather than
    // copying its bytes: for decoders that fill a fresh record whose keys are distinct by construction and
    // interned once. `key` must be a String; a nil value is not stored. False on a read-only table.
    bool addNew(const Value& key, Value value);
    int64_t len() const { return static_cast<int64_t>(array_.size()); }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // List edits on 1..len(), shifting the elements after `pos`.
    // insert: 1 <= pos <= len() + 1, false otherwise. remove: 1 <= pos <= len(), nil otherwise.
    bool insert(int64_t pos, Value value);
    // A block inserted at `pos` in one move: values[0] lands at `pos`.
    bool insertMany(int64_t pos, std::vector<Value> values);
    Value remove(int64_t pos);
    void clear();
    void reserve(size_t arrayReserve, size_t hashReserve);

    // The list 1..len() in place (holes are nil). For sorting and bulk reads; keep it free of trailing
    // nils and do not change its size.
    std::vector<Value>& arrayPart() { return array_; }
    const std::vector<Value>& arrayPart() const { return array_; }

    // Guards. A strict table fails checked reads of missing keys; a read-only table is an empty view of
    // its source that refuses writes.
    bool strict() const { return strict_; }
    void setStrict(bool on) { strict_ = on; }
    bool readOnly() const { return !source_.isNil(); }
    const Value& source() const { return source_; }

    // Auto-creating tables: a checked read (index) of a missing key creates, stores and returns a new
    // table, itself auto-creating with `depth` - 1 (so depth 2 gives two levels that need no set-up).
    uint8_t autoCreateDepth() const { return autoDepth_; }
    void setAutoCreate(uint8_t depth) { autoDepth_ = depth; }

    // Checked access: the read honours strictness and auto-creation, the write the read-only guard.
    Result<Value> index(KeyRef key);
    Status assign(KeyRef key, Value value);

    // Iteration: array part, then the other keys in insertion order.
    template <bool Const>
    class BasicIterator {
    public:
        using TableRef = std::conditional_t<Const, const Table*, Table*>;
        using ValueRef = std::conditional_t<Const, const Value&, Value&>;
        struct Entry {
            KeyRef key;
            ValueRef value;
        };
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;

        // Walks the list part, then the keyed part; the two positions are kept apart so that a list that
        // shrinks under an erase moves the walk on to the keyed part without skipping any of it.
        BasicIterator(TableRef t, bool keyed, size_t pos) : t_(t), keyed_(keyed), pos_(pos) { skip(); }
        Entry operator*() const {
            if (!keyed_) return Entry{KeyRef(static_cast<int64_t>(pos_ + 1)), t_->array_[pos_]};
            auto& e = t_->entries_[pos_];
            return Entry{e.key.isInt() ? KeyRef(e.key.asInt()) : KeyRef(e.key.str()), e.value};
        }
        BasicIterator& operator++() {
            ++pos_;
            skip();
            return *this;
        }
        bool operator==(const BasicIterator& o) const { return keyed_ == o.keyed_ && pos_ == o.pos_; }

    private:
        void skip() {
            if (!keyed_) {
                while (pos_ < t_->array_.size() && t_->array_[pos_].isNil()) ++pos_;
                if (pos_ < t_->array_.size()) return;
                keyed_ = true;
                pos_ = 0;
            }
            while (pos_ < t_->entries_.size() && t_->entries_[pos_].value.isNil()) ++pos_;
        }
        TableRef t_;
        bool keyed_;
        size_t pos_;
    };
    using iterator = BasicIterator<false>;
    using const_iterator = BasicIterator<true>;
    iterator begin() { return iterator(this, false, 0); }
    iterator end() { return iterator(this, true, entries_.size()); }
    const_iterator begin() const { return const_iterator(this, false, 0); }
    const_iterator end() const { return const_iterator(this, true, entries_.size()); }

private:
    friend class Value;
    friend class TableCloner;
    friend Value readonly(const Value& t);

    // A keyed entry; an erased one keeps its slot (value nil) until the next compaction.
    struct Entry {
        Value key;
        Value value;
        uint32_t hash = 0;
    };
    static constexpr size_t kLinearMax = 16;  // keyed parts this small are scanned, not hashed

    long findEntry(KeyRef key) const;
    bool setKeyed(KeyRef key, Value&& value);
    void appendEntry(Value keyValue, Value&& value, KeyRef key);
    void migrateFromHash();
    void trimArray();
    void rebuildIndex(size_t capacity);
    void compact();

    std::vector<Value> array_;     // keys 1..n; no trailing nils
    std::vector<Entry> entries_;   // other keys in insertion order
    std::vector<uint32_t> index_;  // open addressing over entries_ (entry + 1; 0 empty); empty while small
    Value source_;                 // the source of a read-only view
    uint32_t refs_ = 0;
    uint32_t count_ = 0;          // live entries in both parts
    uint32_t dead_ = 0;           // erased slots in entries_
    uint32_t intKeysInHash_ = 0;  // live integer keys in entries_
    bool strict_ = false;
    uint8_t autoDepth_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Whole values
// ---------------------------------------------------------------------------------------------------------

// Text of a value: "nil" for nil and false, "true", integers in decimal, doubles with up to 14 significant
// digits, texts as they are, tables as "table: 0x..." (their identity).
std::string tostring(const Value& v);

// Deep copy. A non-table is returned as it is. Tables met twice in one copy map to one copy, so shared
// sub-tables and cycles keep their shape; each copy keeps its source's guards (strictness, and a read-only
// view stays a view of the same source).
Value clone(const Value& v);

// A read-only view of `t`: reads answer from `t` (with `t`'s own guard), writes fail, and the view itself
// holds nothing (iterating it or taking its length finds nothing). A non-table comes back unchanged.
Value readonly(const Value& t);

// Makes `obj` and every table nested in it strict (checked reads of a missing key fail); returns `obj`.
Value nodefault(const Value& obj);

}  // namespace zq
