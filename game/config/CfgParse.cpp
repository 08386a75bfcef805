/*
 * Converts parsed JSON cells into typed values and checks the outer form of a table file. Opening
 * a table maps each expected field to its column position, and the row check then proves a row
 * long enough for those positions. A bad file ends in an Error, while a bad row or cell is only
 * logged by the helpers here, leaving the caller to drop the row. The cfgRead overloads report a
 * mismatch through their bool, and the caller must not use the output after false.
 */
#include "game/config/CfgParse.h"

#include <cmath>
#include <limits>

namespace zq {

const char* cfgKindName(CfgKind kind) {
    switch (kind) {
        case CfgKind::Int: return "whole number";
        case CfgKind::Real: return "number";
        case CfgKind::String: return "text";
        case CfgKind::IntList: return "list of whole numbers";
        case CfgKind::RealList: return "list of numbers";
        case CfgKind::StringList: return "list of texts";
        case CfgKind::IntList2: return "list of lists of whole numbers";
        case CfgKind::IntList3: return "list of lists of lists of whole numbers";
        case CfgKind::GiftList: return "gift list";
        case CfgKind::Value: return "value";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "?";
}

// Accepts whole numbers however they are written: 5 and 5.0 both give 5, while 5.5 and "5" fail
// and leave out untouched.
bool cfgRead(const CfgCell& cell, int64_t& out) {
    switch (cell.kind()) {
        case CfgCellKind::Int:
            out = cell.asInt();
            return true;
        case CfgCellKind::Unsigned:
            return false;  // past int64
        case CfgCellKind::Real: {
            const double d = cell.asReal();
            // 2^63 is the first double past the int64 range
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::trunc(d) != d)
                return false;
            out = static_cast<int64_t>(d);
            return true;
        }
        default:
            return false;
    }
}

bool cfgRead(const CfgCell& cell, double& out) {
    if (!cell.isNumber()) return false;
    out = cell.asReal();
    return true;
}

bool cfgRead(const CfgCell& cell, std::string& out) {
    if (!cell.isString()) return false;
    out = cell.asString();
    return true;
}

// Recurses through lists and objects, so nesting of any depth becomes nested tables; a null cell
// gives an empty Value.
Value cfgValueFrom(const CfgCell& cell) {
    switch (cell.kind()) {
        case CfgCellKind::False:
            return Value(false);
        case CfgCellKind::True:
            return Value(true);
        case CfgCellKind::Int:
            return Value(cell.asInt());
        case CfgCellKind::Unsigned:
            // Whole numbers past int64 become doubles, which may round their low digits.
            return Value(static_cast<double>(cell.asUnsigned()));
        case CfgCellKind::Real:
            return Value(cell.asReal());
        case CfgCellKind::String:
            return Value(std::string(cell.asString()));
        case CfgCellKind::Array: {
            // By position, so a null inside the list leaves a hole instead of shifting what follows.
            Value list = Value::newTable(cell.size());
            int64_t i = 0;
            // Positions start at 1: [7, null, 9] sets 7 at 1 and 9 at 3.
            for (const CfgCell e : cell) list.set(KeyRef(++i), cfgValueFrom(e));
            return list;
        }
        case CfgCellKind::Object: {
            Value map = Value::newTable(0, cell.size());
            for (auto it = cell.begin(); it != cell.end(); ++it) map.set(KeyRef(it.key()), cfgValueFrom(*it));
            return map;
        }
        case CfgCellKind::Null:
            break;
    }
    return Value();
}

// Accepts every cell, so a field of this kind cannot cause a row to be rejected.
bool cfgRead(const CfgCell& cell, Value& out) {
    out = cfgValueFrom(cell);
    return true;
}

bool cfgRead(const CfgCell& cell, Gift& out) {
    // Short tuples read their missing numbers as 0, as the runtime's own gift form does ({{-1}} is a marker).
    if (!cell.isArray() || cell.empty() || cell.size() > 4) return false;
    // Clears what a reused out held, so a short tuple keeps nothing from an earlier gift.
    out = Gift{};
    int64_t* numbers[] = {&out.category, &out.id, &out.count};
    size_t i = 0;
    for (const CfgCell e : cell) {
        // Only the first three entries must be whole numbers; the fourth may be any value. A
        // failure can come midway: [5, "x"] has already set category to 5 when it returns false.
        if (i < 3 && !cfgRead(e, *numbers[i])) return false;
        if (i == 3) out.extra = cfgValueFrom(e);
        ++i;
    }
    return true;
}

Status cfgOpenTable(std::string_view table, std::span<const CfgField> fields, std::string_view text, CfgDoc& doc) {
    if (Status parsed = doc.cells.parse(text); !parsed)
        return Error{fmt::format("{}: {}", table, parsed.error().message)};
    const CfgCell top = doc.cells.root();
    if (!top.isObject()) return Error{fmt::format("{}: not a table file (expected an object)", table)};
    // Stay default when the key is absent, so the isArray checks below catch both a missing list
    // and one of the wrong type.
    CfgCell names, rows;
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (it.key() == "fields") names = *it;
        if (it.key() == "rows") rows = *it;
    }
    if (!names.isArray()) return Error{fmt::format("{}: not a table file (no \"fields\" list)", table)};
    if (!rows.isArray()) return Error{fmt::format("{}: not a table file (no \"rows\" list)", table)};
    // Column positions are stored as uint16_t; the cap keeps the counter c below from wrapping.
    if (names.size() > std::numeric_limits<uint16_t>::max())
        return Error{fmt::format("{}: {} columns is more than a table holds", table, names.size())};
    doc.columns = names.size();
    doc.rows = rows;
    doc.col.assign(fields.size(), 0);
    // Matches by name, so file order is free and unknown columns are ignored: fields id, name
    // against columns ["name", "x", "id"] give col {2, 0}. The scan runs on after a match to catch
    // a repeated name.
    for (size_t f = 0; f < fields.size(); ++f) {
        bool found = false;
        uint16_t c = 0;
        for (const CfgCell n : names) {
            if (n.isString() && n.asString() == fields[f].name) {
                if (found) return Error{fmt::format("{}: column {} given twice", table, fields[f].name)};
                doc.col[f] = c;
                found = true;
            }
            // Counts entries that are not strings too, keeping c in step with the cell positions
            // of the rows.
            ++c;
        }
        if (!found) return Error{fmt::format("{}: column {} missing", table, fields[f].name)};
    }
    return {};
}

namespace {
// A cell as a log line quotes it: short, one line.
std::string quoteCell(const CfgCell& cell) {
    std::string s = cfgDumpCell(cell);
    // Text over 60 bytes is cut to 57 plus the dots, so the result is at most 60.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}
}  // namespace

void cfgLogBadCell(const LogHook& log, std::string_view table, size_t rowNo, const CfgField& field,
                   const CfgCell& cell) {
    log(LogHook::Level::Warn, fmt::format("config {}: row {} skipped, field {}: {} is not a {}", table, rowNo,
                                          field.name, quoteCell(cell), cfgKindName(field.kind)));
}

// Needs a doc that cfgOpenTable filled and at least one field, as fields[0] serves as the fallback
// name in the log line.
bool cfgCheckRowShape(const LogHook& log, std::string_view table, std::span<const CfgField> fields,
                      const CfgDoc& doc, size_t rowNo, const CfgCell& cells) {
    if (!cells.isArray()) {
        log(LogHook::Level::Warn, fmt::format("config {}: row {} skipped, field {}: the row is not a list", table,
                                              rowNo, fields[0].name));
        return false;
    }
    // An exact match guarantees that every position in doc.col lies inside the row.
    if (cells.size() == doc.columns) return true;
    // Name the first field the short row lacks; a long row cannot be matched to the columns at all.
    std::string_view field = fields[0].name;
    // With col {0, 2} and a row of 2 cells, position 2 is the first out of reach, so the second
    // field is named.
    for (size_t f = 0; f < fields.size(); ++f)
        if (doc.col[f] >= cells.size()) {
            field = fields[f].name;
            break;
        }
    log(LogHook::Level::Warn, fmt::format("config {}: row {} skipped, field {}: {} cells for {} columns", table,
                                          rowNo, field, cells.size(), doc.columns));
    return false;
}

// Reports both row numbers, so the two clashing rows can be found in the file.
void cfgLogRepeatedKey(const LogHook& log, std::string_view table, size_t rowNo, const CfgField& keyField,
                       int64_t key, size_t firstRowNo) {
    log(LogHook::Level::Warn, fmt::format("config {}: row {} skipped, field {}: key {} repeats row {}", table, rowNo,
                                          keyField.name, key, firstRowNo));
}

}  // namespace zq
