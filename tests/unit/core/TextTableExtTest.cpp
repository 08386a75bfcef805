/*
 * Checks the text helpers of `strext` and the table helpers of `tabext` by calling them on small
 * literals and comparing the outcome. The table tests work on `Value` handles that share one
 * table, so several of them look at the same table through a second handle after an edit to see
 * whether it changed in place. Lists start at place 1, and -1 is the answer for an element that is
 * not found. The two small helpers at the top build lists of integers and turn them back into
 * text, so one string comparison covers both content and order.
 */
#include "game/core/StringExt.h"
#include "game/core/TableExt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

using Pieces = std::vector<std::string>;

// Joins the elements from 1 to `len()` with no separator, so a result is clear only for one-digit
// elements: {1, 8, 9} gives "189". Anything behind a hole that ends the list is left out.
std::string ints(const Value& list) {
    std::string out;
    for (int64_t i = 1; i <= list.len(); ++i) out += tostring(list.get(i));
    return out;
}

Value numbers(std::initializer_list<int> items) {
    Value list = Value::newTable();
    for (int i : items) list.push(i);
    return list;
}

TEST(StringExt, TextFunctions) {
    using namespace strext;
    EXPECT_EQ(split("a,,b", ","), (Pieces{"a", "", "b"}));
    EXPECT_EQ(split(",a,", ","), (Pieces{"", "a", ""}));
    EXPECT_EQ(split("", ","), (Pieces{""}));
    EXPECT_EQ(split("a.b", "."), (Pieces{"a", "b"})) << "the delimiter is plain text";
    // An empty delimiter gives no list at all, which differs from the one-piece list that an empty
    // text gives.
    EXPECT_EQ(split("ab", ""), std::nullopt);
    // A nil subject is split as its text, "nil", rather than refused.
    EXPECT_EQ(split(Value(), Value(",")), (Pieces{"nil"}));

    EXPECT_TRUE(endswith("abcdef", "ef"));
    EXPECT_TRUE(endswith("abc", "bc"));
    EXPECT_FALSE(endswith("bc", "abc"));
    EXPECT_TRUE(startswith("abc", ""));

    EXPECT_EQ(htmlspecialchars("<a&b>"), "&lt;a&amp;b&gt;");
    EXPECT_EQ(htmlspecialcharsDecode("&lt;a&amp;b&gt;"), "<a&b>");
    EXPECT_EQ(htmlspecialchars("&lt;"), "&amp;lt;");
    EXPECT_EQ(text2html("a\tb\n'"), "a&nbsp;&nbsp;&nbsp;&nbsp;b<br />&#039;");

    // A line feed is encoded as a carriage return plus line feed; the round trip below expects
    // decoding to bring back the single "\n".
    EXPECT_EQ(urlencode("\n"), "%0D%0A");
    EXPECT_EQ(urlencode(" "), "+");
    EXPECT_EQ(urlencode("~a.-_"), "%7Ea.-%5F");
    EXPECT_EQ(urldecode("%41+"), "A ");
    EXPECT_EQ(urldecode(urlencode("x y\nz%")), "x y\nz%");
    EXPECT_EQ(urldecode("%4"), "%4") << "a cut escape stays as it is";

    EXPECT_EQ(trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(ucfirst("abc"), "Abc");
    EXPECT_EQ(hex("\x01\xAB"), "01AB");
    EXPECT_EQ(formatNumberThousands(Value(1234567)), "1,234,567");
    EXPECT_EQ(formatNumberThousands(Value(-1234.5)), "-1,234.5");
    EXPECT_EQ(formatNumberThousands(Value("abc")), "0");
}

TEST(StringExt, Utf8WalksNeverReadPastTheEnd) {
    using namespace strext;
    EXPECT_EQ(utf8len("a\xC3\xA9\xE4\xB8\xAD"), 3);
    EXPECT_EQ(utf8len("a\xE4\xB8"), 2) << "a character cut short counts once and ends the walk";
    EXPECT_EQ(utf8ToList("a\xC3\xA9\xE4\xB8\xAD"), (Pieces{"a", "\xC3\xA9", "\xE4\xB8\xAD"}));
    // Both malformed texts below share this log. Each gives back the characters before the bad
    // byte and adds one line, hence two equal entries.
    std::vector<std::string> logged;
    LogHook log{[&](LogHook::Level, std::string_view line) { logged.emplace_back(line); }};
    EXPECT_EQ(utf8ToList("ab\xE4\xB8", log), (Pieces{"a", "b"}));
    EXPECT_EQ(utf8ToList("a\xFEz", log), (Pieces{"a"}));
    EXPECT_EQ(logged, (Pieces{"[Error] invalid UTF-8 character sequence", "[Error] invalid UTF-8 character sequence"}));
    EXPECT_TRUE(isutf8code("a\xC3\xA9"));
    EXPECT_FALSE(isutf8code("a\xC3"));
    EXPECT_FALSE(isutf8code("\xFF"));
}

TEST(TableExt, MergingKeepsTableIdentity) {
    using namespace tabext;
    Value inner = Value::record({{"x", Value(1)}, {"gone", Value(true)}});
    Value dest = Value::record({{"inner", inner}, {"old", Value(1)}, {"off", Value(false)}});
    const Value src = Value::record({{"inner", Value::record({{"x", Value(2)}, {"y", Value(3)}})}, {"new", Value(4)}});
    // Keys absent from `src` go away on both levels ("old", "gone"), while the nested table is
    // edited in place. That is why `inner`, taken before the call, sees x change from 1 to 2.
    assign(dest, src);
    EXPECT_TRUE(dest.getTable("inner").sameTable(inner));
    EXPECT_EQ(inner.getInt("x"), 2);
    EXPECT_EQ(inner.getInt("y"), 3);
    EXPECT_FALSE(inner.has("gone"));
    EXPECT_FALSE(dest.has("old"));
    EXPECT_TRUE(dest.has("off")) << "a false value is left alone";
    EXPECT_EQ(dest.getInt("new"), 4);

    Value plain = Value::record({{"inner", Value(5)}});
    deepMerge(plain, src);
    EXPECT_EQ(plain.getTable("inner").getInt("x"), 2) << "a non-table in the way becomes a table";

    Value list = numbers({1, 2});
    // With place 2 given, 8 and 9 take places 2 and 3 and the old 2 is not kept. Without a place,
    // the 7 goes to the end.
    insertTo(list, numbers({8, 9}), 2);
    EXPECT_EQ(ints(list), "189");
    insertTo(list, numbers({7}));
    EXPECT_EQ(ints(list), "1897");
}

TEST(TableExt, ListSearchesAndEdits) {
    using namespace tabext;
    EXPECT_EQ(indexOf(numbers({4, 5, 6}), Value(7)), -1);
    EXPECT_EQ(indexOf(numbers({4, 5, 6}), Value(5)), 2);
    Value sparse = numbers({4});
    // Places 2 to 4 stay empty, so the plain search ends before key 5; passing true makes it look
    // past the gap.
    sparse.set(5, 9);
    EXPECT_EQ(indexOf(sparse, Value(9)), -1);
    EXPECT_EQ(indexOf(sparse, Value(9), 1, true), 5);
    Value recs = Value::list({Value::record({{"id", Value(1)}}), Value::record({{"id", Value(2)}})});
    EXPECT_EQ(indexOfKey(recs, "id", Value(2)), 2);

    Value a = numbers({1, 2, 1});
    removeItem(a, Value(1));
    EXPECT_EQ(ints(a), "12");
    Value b = numbers({1, 2, 1});
    removeItem(b, Value(1), true);
    EXPECT_EQ(ints(b), "2");

    // The expected order is that of a walk from the back which keeps first sightings: 3, 1, 2,
    // then the repeated 1 is dropped.
    EXPECT_EQ(ints(unique(numbers({1, 2, 1, 3}))), "312");
    Value r = numbers({1, 2, 3});
    // `reverse` takes the elements out of its argument, so `r` is empty afterwards.
    EXPECT_EQ(ints(reverse(r)), "321");
    EXPECT_EQ(r.len(), 0);

    Value f = numbers({1, 2, 3, 4});
    // 2 and 4 stay under their old keys, so the checks after this read by key instead of walking
    // the list.
    filter(f, [](const Value& v, KeyRef) { return v.asInt() % 2 == 0; });
    EXPECT_EQ(f.size(), 2u);
    EXPECT_FALSE(f.has(1)) << "list elements leave holes";
    map(f, [](const Value& v, KeyRef) { return Value(v.asInt() * 10); });
    EXPECT_EQ(f.getInt(4), 40);

    Value rec = Value::record({{"a", Value(1)}, {"b", Value(2)}});
    EXPECT_EQ(keyOfItem(rec, Value(2)), Value("b"));
    EXPECT_TRUE(keyOfItem(rec, Value(3)).isNil());
    EXPECT_EQ(tostring(keys(rec).get(1)) + tostring(keys(rec).get(2)), "ab");

    Random rnd(3);
    Value s = numbers({1, 2, 3, 4, 5});
    // The order is left unchecked; what counts is that no element is lost and that an empty list
    // answers false.
    EXPECT_TRUE(shuffle(s, rnd));
    EXPECT_EQ(s.len(), 5);
    Value empty = Value::newTable();
    EXPECT_FALSE(shuffle(empty, rnd));
}

TEST(TableExt, TwoDimensionTableCreatesLevelsOnRead) {
    Value t = tabext::get2DimensionTable();
    // Each `index` call stores the table it creates. The write through `level2` would otherwise
    // not show up when read from `t`.
    Value level2 = t.index("a").value().index("b").value();
    level2.set("c", 1);
    EXPECT_EQ(t.getTable("a").getTable("b").getInt("c"), 1);
    EXPECT_TRUE(level2.index("missing").value().isNil()) << "the third level is a plain table";
}

}  // namespace
}  // namespace zq
