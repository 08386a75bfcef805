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
    return "?";
}

bool cfgRead(const CfgJson& cell, int64_t& out) {
    if (cell.is_number_unsigned()) {
        const uint64_t u = cell.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (cell.is_number_integer()) {
        out = cell.get<int64_t>();
        return true;
    }
    if (cell.is_number_float()) {
        const double d = cell.get<double>();
        // 2^63 is the first double past the int64 range
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::trunc(d) != d) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

bool cfgRead(const CfgJson& cell, double& out) {
    if (!cell.is_number()) return false;
    out = cell.get<double>();
    return true;
}

bool cfgRead(const CfgJson& cell, std::string& out) {
    if (!cell.is_string()) return false;
    out = cell.get_ref<const std::string&>();
    return true;
}

Value cfgValueFrom(const CfgJson& cell) {
    switch (cell.type()) {
        case CfgJson::value_t::boolean: return Value(cell.get<bool>());
        case CfgJson::value_t::number_integer: return Value(cell.get<int64_t>());
        case CfgJson::value_t::number_unsigned: {
            const uint64_t u = cell.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Value(static_cast<double>(u));
            return Value(static_cast<int64_t>(u));
        }
        case CfgJson::value_t::number_float: return Value(cell.get<double>());
        case CfgJson::value_t::string: return Value(cell.get_ref<const std::string&>());
        case CfgJson::value_t::array: {
            // By position, so a null inside the list leaves a hole instead of shifting what follows.
            Value list = Value::newTable(cell.size());
            for (size_t i = 0; i < cell.size(); ++i) list.set(KeyRef(static_cast<int64_t>(i + 1)), cfgValueFrom(cell[i]));
            return list;
        }
        case CfgJson::value_t::object: {
            Value map = Value::newTable(0, cell.size());
            for (const auto& [k, e] : cell.items()) map.set(KeyRef(k), cfgValueFrom(e));
            return map;
        }
        default: return Value();
    }
}

bool cfgRead(const CfgJson& cell, Value& out) {
    out = cfgValueFrom(cell);
    return true;
}

bool cfgRead(const CfgJson& cell, Gift& out) {
    // Short tuples read their missing numbers as 0, as the runtime's own gift form does ({{-1}} is a marker).
    if (!cell.is_array() || cell.empty() || cell.size() > 4) return false;
    out = Gift{};
    int64_t* numbers[] = {&out.category, &out.id, &out.count};
    for (size_t i = 0; i < cell.size() && i < 3; ++i)
        if (!cfgRead(cell[i], *numbers[i])) return false;
    if (cell.size() == 4) out.extra = cfgValueFrom(cell[3]);
    return true;
}

Status cfgOpenTable(std::string_view table, std::span<const CfgField> fields, std::string_view text, CfgDoc& doc) {
    try {
        doc.json = CfgJson::parse(text.begin(), text.end());
    } catch (const CfgJson::parse_error& e) {
        return Error{fmt::format("{}: not valid JSON ({})", table, e.what())};
    }
    if (!doc.json.is_object()) return Error{fmt::format("{}: not a table file (expected an object)", table)};
    auto names = doc.json.find("fields");
    auto rows = doc.json.find("rows");
    if (names == doc.json.end() || !names->is_array())
        return Error{fmt::format("{}: not a table file (no \"fields\" list)", table)};
    if (rows == doc.json.end() || !rows->is_array())
        return Error{fmt::format("{}: not a table file (no \"rows\" list)", table)};
    if (names->size() > std::numeric_limits<uint16_t>::max())
        return Error{fmt::format("{}: {} columns is more than a table holds", table, names->size())};
    doc.columns = names->size();
    doc.rows = &*rows;
    doc.col.assign(fields.size(), 0);
    for (size_t f = 0; f < fields.size(); ++f) {
        bool found = false;
        for (size_t c = 0; c < names->size(); ++c) {
            const auto& n = (*names)[c];
            if (n.is_string() && n.get_ref<const std::string&>() == fields[f].name) {
                if (found) return Error{fmt::format("{}: column {} given twice", table, fields[f].name)};
                doc.col[f] = static_cast<uint16_t>(c);
                found = true;
            }
        }
        if (!found) return Error{fmt::format("{}: column {} missing", table, fields[f].name)};
    }
    return {};
}

namespace {
// A cell as a log line quotes it: short, one line.
std::string quoteCell(const CfgJson& cell) {
    std::string s = cell.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}
}  // namespace

void cfgLogBadCell(const LogHook& log, std::string_view table, size_t rowNo, const CfgField& field,
                   const CfgJson& cell) {
    log(LogHook::Level::Warn, fmt::format("config {}: row {} skipped, field {}: {} is not a {}", table, rowNo,
                                          field.name, quoteCell(cell), cfgKindName(field.kind)));
}

bool cfgCheckRowShape(const LogHook& log, std::string_view table, std::span<const CfgField> fields,
                      const CfgDoc& doc, size_t rowNo, const CfgJson& cells) {
    if (!cells.is_array()) {
        log(LogHook::Level::Warn, fmt::format("config {}: row {} skipped, field {}: the row is not a list", table,
                                              rowNo, fields[0].name));
        return false;
    }
    if (cells.size() == doc.columns) return true;
    // Name the first field the short row lacks; a long row cannot be matched to the columns at all.
    std::string_view field = fields[0].name;
    for (size_t f = 0; f < fields.size(); ++f)
        if (doc.col[f] >= cells.size()) {
            field = fields[f].name;
            break;
        }
    log(LogHook::Level::Warn, fmt::format("config {}: row {} skipped, field {}: {} cells for {} columns", table,
                                          rowNo, field, cells.size(), doc.columns));
    return false;
}

void cfgLogRepeatedKey(const LogHook& log, std::string_view table, size_t rowNo, const CfgField& keyField,
                       int64_t key, size_t firstRowNo) {
    log(LogHook::Level::Warn, fmt::format("config {}: row {} skipped, field {}: key {} repeats row {}", table, rowNo,
                                          keyField.name, key, firstRowNo));
}

}  // namespace zq
