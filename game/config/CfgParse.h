#pragma once
// Reading table files into typed rows. Included by the generated row readers and by tests; the rest of
// the game sees only CfgTable and the catalogue.
//
// Sections
//   Cells        cfgRead: one JSON cell into one field, false when the cell does not hold the kind
//   Table files  cfgOpenTable, cfgParseTable: a whole file into a CfgTable
//
// A table file is one JSON object: "fields" names the columns, "rows" holds one list of cells per row,
// in the column order. Columns the schema does not know are ignored (the language table carries more
// languages than the game reads); a schema field with no column makes the file malformed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "game/config/CfgCells.h"
#include "game/config/CfgTable.h"
#include "game/core/Error.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------------------------------------

// A whole number; a real that holds one exactly is taken too (the data's tools may write 3 as 3.0).
bool cfgRead(const CfgCell& cell, int64_t& out);
// Any number.
bool cfgRead(const CfgCell& cell, double& out);
// A text; a number is not a text.
bool cfgRead(const CfgCell& cell, std::string& out);
// Any JSON: null is nil, lists are tables 1..n, objects are tables keyed by text.
bool cfgRead(const CfgCell& cell, Value& out);
Value cfgValueFrom(const CfgCell& cell);

// [category, id, count] with an optional fourth element of any kind, the extra; missing numbers of a
// shorter tuple read 0.
bool cfgRead(const CfgCell& cell, Gift& out);

// A list whose every element holds the element kind. An empty object reads as an empty list, since the
// data's tools cannot tell an empty list from an empty map.
template <class T>
bool cfgRead(const CfgCell& cell, std::vector<T>& out) {
    if (cell.isObject() && cell.empty()) {
        out.clear();
        return true;
    }
    if (!cell.isArray()) return false;
    out.clear();
    out.resize(cell.size());
    size_t i = 0;
    for (const CfgCell element : cell)
        if (!cfgRead(element, out[i++])) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Table files
// ---------------------------------------------------------------------------------------------------------

// A parsed table file with the column of each schema field found. It views the text it was opened on.
struct CfgDoc {
    CfgCells cells;
    CfgCell rows;
    std::vector<uint16_t> col;  // per schema field, its column
    size_t columns = 0;         // cells per row
};

// Parses `text` and maps the schema's fields to the file's columns. An Error for text that is not JSON
// or not a table file, or that lacks a field's column.
Status cfgOpenTable(std::string_view table, std::span<const CfgField> fields, std::string_view text, CfgDoc& doc);

// Log lines of skipped rows: "config <table>: row <n> skipped, field <name>: <why>".
void cfgLogBadCell(const LogHook& log, std::string_view table, size_t rowNo, const CfgField& field,
                   const CfgCell& cell);
// A row that is no list or has another number of cells than the file has columns; false for such a row.
bool cfgCheckRowShape(const LogHook& log, std::string_view table, std::span<const CfgField> fields,
                      const CfgDoc& doc, size_t rowNo, const CfgCell& cells);
void cfgLogRepeatedKey(const LogHook& log, std::string_view table, size_t rowNo, const CfgField& keyField,
                       int64_t key, size_t firstRowNo);

// A whole table file into a CfgTable<Row>: rows in key order, a repeated key keeping its first row.
template <class Row>
Result<std::unique_ptr<CfgTableBase>> cfgParseTable(std::string_view text, const LogHook& log) {
    CfgDoc doc;
    if (auto opened = cfgOpenTable(Row::kName, Row::kFields, text, doc); !opened) return opened.error();

    std::vector<Row> rows;
    std::vector<uint32_t> rowNos;  // the file's row number (from 1) of each kept row, for repeated keys
    rows.reserve(doc.rows.size());
    rowNos.reserve(doc.rows.size());
    std::vector<CfgCell> byColumn(doc.columns);
    bool ascending = true;
    size_t i = 0;
    for (const CfgCell cells : doc.rows) {
        ++i;
        if (!cfgCheckRowShape(log, Row::kName, Row::kFields, doc, i, cells)) continue;
        // One walk over the row's cells; the fields then read theirs by column.
        size_t c = 0;
        for (const CfgCell cell : cells) byColumn[c++] = cell;
        Row row;
        if (int bad = Row::read(row, byColumn.data(), doc.col.data()); bad >= 0) {
            cfgLogBadCell(log, Row::kName, i, Row::kFields[bad], byColumn[doc.col[bad]]);
            continue;
        }
        if (!rows.empty() && row.cfgKey() <= rows.back().cfgKey()) ascending = false;
        rows.push_back(std::move(row));
        rowNos.push_back(static_cast<uint32_t>(i));
    }
    if (!ascending) {
        // Sort an order, not the rows, so each row keeps its file row number for the log.
        std::vector<uint32_t> order(rows.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return rows[a].cfgKey() < rows[b].cfgKey(); });
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        for (size_t i = 0; i < order.size(); ++i) {
            Row& r = rows[order[i]];
            if (!sorted.empty() && sorted.back().cfgKey() == r.cfgKey()) {
                // stable: the earlier row of the file is the one already kept
                size_t first = i - 1;
                while (first > 0 && rows[order[first - 1]].cfgKey() == r.cfgKey()) --first;
                cfgLogRepeatedKey(log, Row::kName, rowNos[order[i]], Row::kFields[0], r.cfgKey(),
                                  rowNos[order[first]]);
                continue;
            }
            sorted.push_back(std::move(r));
        }
        rows = std::move(sorted);
    }
    return std::unique_ptr<CfgTableBase>(new CfgTable<Row>(std::move(rows)));
}

}  // namespace zq
