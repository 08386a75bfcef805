// Table files into typed rows: what each field kind accepts, which rows are skipped and how the log names
// them, and which files are refused as a whole.

#include "game/config/CfgParse.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "config/CfgRows.h"

namespace zq {
namespace {

using conf::lang_row;
using conf::recode_row;
using conf::serverlist_row;

// A cell parsed from `text`; cell and text live for the rest of the test program.
CfgCell j(std::string_view text) {
    // A deque does not move its elements when one is appended, so cells handed out earlier stay
    // valid; a vector could move them as it grows.
    static std::deque<std::pair<std::string, CfgCells>> kept;
    // The text is copied into the kept pair and parsed from there, because the caller's view may
    // end before the cell is used.
    auto& [source, cells] = kept.emplace_back(std::string(text), CfgCells{});
    // ASSERT macros need a function that returns void, so a bad text is recorded as a failure and
    // the root is returned all the same.
    if (!cells.parse(source)) ADD_FAILURE() << "not JSON: " << text;
    return cells.root();
}

TEST(CfgCells, StrictJsonIsReadAndEverythingElseRefusedWithItsOffset) {
    struct Case {
        const char* text;
        const char* dump;  // written back; null: refused
    };
    // Whole numbers and reals stay apart when written back: 3.0 keeps its point and 1e2 becomes
    // 100.0. 18446744073709551615 is beyond int64 and still keeps all its digits, but 1e400 is
    // beyond a double and refused instead of becoming infinity. An escaped surrogate pair joins
    // into one character; half a pair, a raw line break inside a text and bytes that are not valid
    // UTF-8 are refused.
    const Case cases[] = {
        {R"( {"a": [1, -2, 3.5, "x"], "b": null, "c": true} )", R"({"a":[1,-2,3.5,"x"],"b":null,"c":true})"},
        {R"("tab\t quote\" back\\ slash\/ \u00e9 \ud83d\ude00")",
         "\"tab\\t quote\\\" back\\\\ slash/ \u00e9 \U0001F600\""},
        {"-0", "0"},
        {"3.0", "3.0"},
        {"1e2", "100.0"},
        {"9223372036854775807", "9223372036854775807"},
        {"18446744073709551615", "18446744073709551615"},
        {"[[], {}, [[]]]", "[[],{},[[]]]"},
        {"\"\u4e2d\u6587 中文\"", "\"中文 中文\""},
        {"", nullptr},
        {"[1, 2,]", nullptr},
        {"{\"a\": 1,}", nullptr},
        {"[1 2]", nullptr},
        {"01", nullptr},
        {"1.", nullptr},
        {".5", nullptr},
        {"+1", nullptr},
        {"1e", nullptr},
        {"1e400", nullptr},
        {"tru", nullptr},
        {"[1] 2", nullptr},
        {"\"a\\x\"", nullptr},
        {"\"\\ud800\"", nullptr},
        {"\"\\udc00\"", nullptr},
        {"\"a\nb\"", nullptr},
        {"\"\xff\"", nullptr},
        {"\"\xc0\xaf\"", nullptr},
        {"\"\xed\xa0\x80\"", nullptr},
        {"{1: 2}", nullptr},
        {"[\"open", nullptr},
        {"// comment\n1", nullptr},
    };
    for (const Case& c : cases) {
        CfgCells cells;
        const Status parsed = cells.parse(c.text);
        if (!c.dump) {
            EXPECT_FALSE(parsed) << c.text;
            // The error is read only if there is one, so a text accepted by mistake fails the line
            // above and the loop goes on.
            if (!parsed) {
                EXPECT_NE(parsed.error().message.find("at byte"), std::string::npos) << c.text;
            }
            EXPECT_TRUE(cells.root().isNull()) << "a refused text leaves nothing: " << c.text;
            continue;
        }
        // Stops the test here, since a dump of a text that did not parse would say nothing.
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().message;
        EXPECT_EQ(cfgDumpCell(cells.root()), c.dump) << c.text;
    }
}

TEST(CfgCells, NestingHasALimitAndObjectsKeepTheirMembersInOrder) {
    CfgCells cells;
    // The limit itself is allowed and one level more is refused, so the bound is tested from both
    // sides.
    EXPECT_TRUE(cells.parse(std::string(kCfgMaxDepth, '[') + std::string(kCfgMaxDepth, ']')));
    EXPECT_FALSE(cells.parse(std::string(kCfgMaxDepth + 1, '[') + std::string(kCfgMaxDepth + 1, ']')));
    EXPECT_FALSE(cells.parse(std::string(100000, '['))) << "deep nesting is refused, not recursed into";

    const std::string text = R"({"z": 1, "a": [2, 3], "z": 4})";
    // The same CfgCells has just refused two texts; a new parse starts afresh and nothing of them
    // remains.
    ASSERT_TRUE(cells.parse(text));
    std::vector<std::string> keys;
    for (auto it = cells.root().begin(); it != cells.root().end(); ++it) keys.emplace_back(it.key());
    // The cells keep both z members in file order, which is why the size is 3. Only the conversion
    // to a Value folds them into one, with the later 4 replacing the 1.
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "z"}));
    EXPECT_EQ(cells.root().size(), 3u);
    EXPECT_EQ(cfgValueFrom(cells.root()).getInt("z"), 4) << "a repeated key: the last one holds";
    EXPECT_EQ(cells.root()[0].kind(), CfgCellKind::Null) << "an object has no elements by position";
}

TEST(CfgCells, EachKindAcceptsItsShapeOnly) {
    struct Case {
        const char* name;
        const char* cell;
        bool asInt, asReal, asString, asIntList, asIntList2;
    };
    // Nothing is converted between text and number. A real passes as an int only when it is whole:
    // 3.0 does, 68.5 does not. 9223372036854775808 is one more than int64 holds, so it reads as a
    // real only. An empty list has no element that could tell the two list kinds apart and fits
    // both, and an empty map is taken the same way.
    const Case cases[] = {
        {"whole number", "3", true, true, false, false, false},
        {"negative marker", "-1", true, true, false, false, false},
        {"real holding a whole number", "3.0", true, true, false, false, false},
        {"real with a fraction", "68.5", false, true, false, false, false},
        {"number as text", "\"3\"", false, false, true, false, false},
        {"beyond int64", "9223372036854775808", false, true, false, false, false},
        {"null", "null", false, false, false, false, false},
        {"list of numbers", "[2101104, 5]", false, false, false, true, false},
        {"list holding a text", "[1, \"x\"]", false, false, false, false, false},
        {"empty list", "[]", false, false, false, true, true},
        {"empty map reads as empty list", "{}", false, false, false, true, true},
        {"nested list", "[[3,0,200],[1,1002,200]]", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const CfgCell cell = j(c.cell);
        // The type of the target picks the cfgRead overload, so one cell is tried as five kinds.
        int64_t i = 0;
        double d = 0;
        std::string s;
        std::vector<int64_t> l;
        std::vector<std::vector<int64_t>> l2;
        EXPECT_EQ(cfgRead(cell, i), c.asInt) << c.name;
        EXPECT_EQ(cfgRead(cell, d), c.asReal) << c.name;
        EXPECT_EQ(cfgRead(cell, s), c.asString) << c.name;
        EXPECT_EQ(cfgRead(cell, l), c.asIntList) << c.name;
        EXPECT_EQ(cfgRead(cell, l2), c.asIntList2) << c.name;
    }
}

TEST(CfgCells, ValuesKeepEveryShape) {
    Value v;
    ASSERT_TRUE(cfgRead(j(R"([7, [1, 2.5], "a", {"k": true}, null])"), v));
    ASSERT_TRUE(v.isTable());
    // Positions in a Value count from 1, so the 7 at the head of the list is element 1.
    EXPECT_EQ(v.getInt(1), 7);
    EXPECT_EQ(v.getTable(2).getNumber(2), 2.5);
    EXPECT_EQ(v.getString(3), "a");
    EXPECT_TRUE(v.getTable(4).getBool("k"));
    EXPECT_EQ(v.len(), 4) << "a trailing null is an absent element";

    // The language columns are Values for this reason: one column may hold a text in one row and
    // the number 0 in another, which a string field would refuse.
    ASSERT_TRUE(cfgRead(j("0"), v));
    EXPECT_TRUE(v.isInt()) << "an untranslated text stays the number 0";
    ASSERT_TRUE(cfgRead(j("\"25%-\""), v));
    EXPECT_EQ(v.str(), "25%-");
}

TEST(CfgCells, GiftLists) {
    std::vector<Gift> gifts;
    // A tuple is category, id, count and an optional extra. What is left out reads as 0, or as an
    // empty Value for the extra, so [-1] gives category -1 with id and count 0.
    ASSERT_TRUE(cfgRead(j(R"([[3, 0, 200], [8, 2011101, 1, 5], [-1]])"), gifts));
    ASSERT_EQ(gifts.size(), 3u);
    EXPECT_EQ(gifts[0], (Gift{.category = 3, .id = 0, .count = 200, .extra = Value()}));
    EXPECT_EQ(gifts[1].extra, Value(5));
    EXPECT_EQ(gifts[2], (Gift{.category = -1, .id = 0, .count = 0, .extra = Value()})) << "a marker tuple";

    // In turn: an id given as text, five entries where four are the most, a single tuple without
    // the outer list, a tuple with no entries, and a bare number.
    for (const char* bad : {R"([[1, "1002", 200]])", R"([[1, 2, 3, 4, 5]])", R"([3, 0, 200])", R"([[]])", "0"})
        EXPECT_FALSE(cfgRead(j(bad), gifts)) << bad;
    // The vector has been used before, so a good read must replace its content and not append to
    // it.
    EXPECT_TRUE(cfgRead(j("{}"), gifts)) << "an empty gift list";
    EXPECT_TRUE(gifts.empty());
}

struct LogLines {
    std::vector<std::string> lines;
    LogHook hook() {
        // The hook holds this, so the LogLines must outlive the parse that writes to it.
        return LogHook{[this](LogHook::Level, std::string_view l) { lines.emplace_back(l); }};
    }
};

// The cast is not checked at run time: Row must be the type that cfgParseTable was called with.
// The reference lasts only as long as the unique_ptr that owns the table.
template <class Row>
const CfgTable<Row>& asTable(const std::unique_ptr<CfgTableBase>& t) {
    return static_cast<const CfgTable<Row>&>(*t);
}

TEST(CfgTableFile, ColumnsAreMatchedByNameAndExtraColumnsIgnored) {
    LogLines log;
    // The file lists its columns in another order than the usual id first, and adds fr, which
    // lang_row lacks. Cells must follow the names in "fields", and the extra column must not cause
    // a log line.
    auto parsed = cfgParseTable<lang_row>(R"({
        "fields": ["zh_TW", "fr", "id", "en", "zh_CN"],
        "rows": [["繁", "fr", 425101, "en", "简"], [0, 0, 425102, "two", "二"]]})",
                                          log.hook());
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    const auto& t = asTable<lang_row>(parsed.value());
    ASSERT_EQ(t.size(), 2u);
    const lang_row* r = t.find(425101);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->en.str(), "en");
    EXPECT_EQ(r->zh_CN.str(), "简");
    EXPECT_EQ(r->zh_TW.str(), "繁");
    EXPECT_TRUE(t.find(425102)->zh_TW.isInt());
    EXPECT_TRUE(log.lines.empty());
}

TEST(CfgTableFile, BadRowsAreSkippedWithALineNamingTableRowAndField) {
    LogLines log;
    // Rows are numbered from 1 in file order, and a bad row is dropped without failing the parse.
    // Of the seven rows here only the first, id 2, and the sixth, id 1, survive.
    auto parsed = cfgParseTable<serverlist_row>(R"({
        "fields": ["id", "name", "state", "addr"],
        "rows": [
            [2, "home", 1, "127.0.0.1:7702"],
            [3, "bad state", "1", "h:1"],
            [4, "short", 1],
            7,
            [2, "again", 1, "h:2"],
            [1, "office", 1, "127.0.0.1:7701"],
            [5, "long", 1, "h:5", "extra"]
        ]})",
                                                log.hook());
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    const auto& t = asTable<serverlist_row>(parsed.value());
    std::vector<int64_t> keys;
    for (const auto& r : t) keys.push_back(r.id);
    EXPECT_EQ(keys, (std::vector<int64_t>{1, 2})) << "rows come in key order; only good rows are kept";
    EXPECT_EQ(t.find(2)->name, "home") << "a repeated key keeps its first row";

    // The line for row 5 comes after that of row 7: repeated keys are reported once all rows have
    // been read. A short row names the column left without a cell, here addr, with 3 cells for 4
    // columns. The repeat names the row that keeps the key.
    const std::vector<std::string> expected = {
        "config serverlist: row 2 skipped, field state: \"1\" is not a whole number",
        "config serverlist: row 3 skipped, field addr: 3 cells for 4 columns",
        "config serverlist: row 4 skipped, field id: the row is not a list",
        "config serverlist: row 7 skipped, field id: 5 cells for 4 columns",
        "config serverlist: row 5 skipped, field id: key 2 repeats row 1",
    };
    EXPECT_EQ(log.lines, expected);
}

TEST(CfgTableFile, MalformedFilesFailWholeNamingTheTable) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // the start of the message
    };
    // Faults of the whole file return an error and no table, where a bad row costs only itself.
    // The columns are checked even when "rows" is empty, so a missing or doubled column is found
    // without any data.
    const Case cases[] = {
        {"not JSON", R"({"fields": ["id", "desc"], "rows": [[0, 1])", "recode: not valid JSON"},
        {"a list, not an object", "[[0, 1]]", "recode: not a table file (expected an object)"},
        {"no field names", R"({"rows": []})", "recode: not a table file (no \"fields\" list)"},
        {"no rows", R"({"fields": ["id", "desc"]})", "recode: not a table file (no \"rows\" list)"},
        {"a schema column missing", R"({"fields": ["id"], "rows": []})", "recode: column desc missing"},
        {"a column twice", R"({"fields": ["id", "desc", "desc"], "rows": []})", "recode: column desc given twice"},
        {"empty file", "", "recode: not valid JSON"},
    };
    for (const Case& c : cases) {
        LogLines log;
        auto parsed = cfgParseTable<recode_row>(c.text, log.hook());
        ASSERT_FALSE(parsed.ok()) << c.name;
        // Only the start is compared, since the parser may add details such as a byte offset.
        EXPECT_EQ(parsed.error().message.rfind(c.error, 0), 0u) << c.name << ": " << parsed.error().message;
    }
}

TEST(CfgTableFile, EmptyTableAndZeroKey) {
    LogLines log;
    auto empty = cfgParseTable<recode_row>(R"({"fields": ["id", "desc"], "rows": []})", log.hook());
    // No rows is a valid table; a lookup in it gives null.
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(asTable<recode_row>(empty.value()).empty());
    EXPECT_EQ(asTable<recode_row>(empty.value()).find(1), nullptr);

    // 0 and -1 are ordinary keys here, not marks for "no key". The rows stand in falling order in
    // the file, and find still reaches both.
    auto zero = cfgParseTable<recode_row>(R"({"fields": ["id", "desc"], "rows": [[0, 520001], [-1, 7]]})",
                                          log.hook());
    ASSERT_TRUE(zero.ok());
    const auto& t = asTable<recode_row>(zero.value());
    ASSERT_NE(t.find(0), nullptr);
    EXPECT_EQ(t.find(0)->desc, 520001);
    EXPECT_EQ(t.find(-1)->desc, 7);
}

}  // namespace
}  // namespace zq
