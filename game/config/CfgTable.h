#pragma once
// A loaded design table: its rows, sorted by key, with keyed lookup.
//
// Sections
//   Field kinds   CfgKind, CfgField: how the schema describes a field
//   CfgTable      the rows of one table, found by key
//   CfgTableInfo  what the catalogue knows of a table (name, fields, parser)
//
// Rows are the generated structs of config/CfgRows.h. A table is built once by its parser and never
// changes afterwards, so readers may keep row pointers for the life of the catalogue.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "game/core/Error.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Field kinds
// ---------------------------------------------------------------------------------------------------------

enum class CfgKind : uint8_t {
    Int,         // int64_t (also text ids)
    Real,        // double; a whole number in the file reads as a real
    String,      // std::string
    IntList,     // std::vector<int64_t>
    RealList,    // std::vector<double>
    StringList,  // std::vector<std::string>
    IntList2,    // lists of int lists
    IntList3,    // lists of lists of int lists
    GiftList,    // std::vector<Gift>, each gift [category, id, count] or [category, id, count, extra]
    Value,       // several shapes: kept as a zq::Value
};

// The kind as a log line names it ("whole number", "list of whole numbers" ...).
const char* cfgKindName(CfgKind kind);

struct CfgField {
    std::string_view name;
    CfgKind kind;
};

// ---------------------------------------------------------------------------------------------------------
// CfgTable
// ---------------------------------------------------------------------------------------------------------

// The catalogue keeps tables of different row types side by side.
class CfgTableBase {
public:
    virtual ~CfgTableBase() = default;
    virtual size_t size() const = 0;
};

template <class Row>
class CfgTable final : public CfgTableBase {
public:
    using value_type = Row;
    using const_iterator = typename std::vector<Row>::const_iterator;

    CfgTable() = default;
    // `rows` sorted by key, each key once (the parser guarantees both).
    explicit CfgTable(std::vector<Row> rows) : rows_(std::move(rows)) {}

    // The row with this key, or nullptr.
    const Row* find(int64_t key) const {
        auto it = std::lower_bound(rows_.begin(), rows_.end(), key,
                                   [](const Row& r, int64_t k) { return r.cfgKey() < k; });
        return it != rows_.end() && it->cfgKey() == key ? &*it : nullptr;
    }
    // Keys match by kind: a whole number (or a real holding one) finds its row; a text such as "3" finds
    // nothing, because the keys are numbers.
    const Row* find(const Value& key) const {
        if (key.isInt()) return find(key.asInt());
        if (key.isDouble()) {
            const double d = key.asNumber();
            const int64_t i = key.asInt(0);
            if (static_cast<double>(i) == d) return find(i);
        }
        return nullptr;
    }

    // Every row, in ascending key order (readers that need another order sort themselves).
    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }
    size_t size() const override { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const std::vector<Row>& rows() const { return rows_; }

    // The table a failed load answers with: no rows.
    static const CfgTable& none() {
        static const CfgTable empty;
        return empty;
    }

private:
    std::vector<Row> rows_;
};

// ---------------------------------------------------------------------------------------------------------
// CfgTableInfo
// ---------------------------------------------------------------------------------------------------------

// Parses one table file's text. Bad rows are skipped with a log line; a malformed file gives an Error
// naming the table.
using CfgParseFn = Result<std::unique_ptr<CfgTableBase>> (*)(std::string_view text, const LogHook& log);

struct CfgTableInfo {
    std::string_view name;
    bool catalogued = false;
    std::span<const CfgField> fields;
    CfgParseFn parse = nullptr;
};

}  // namespace zq
