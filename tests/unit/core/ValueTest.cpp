/*
 * Pins down how the dynamic `Value` behaves: its scalars, its tables and the free functions that
 * print, copy, guard or lock them. Copying a `Value` that holds a table copies a handle, so many
 * checks write through one handle and read through another. Tables keep a list part counted from 1
 * beside their other keys, and the order in which the two are walked is part of what is tested.
 * Wrong kinds and missing keys lead to a fallback, a null pointer or a false return in quiet
 * calls, and to an error result in `index` and `assign`.
 */
#include "game/core/Value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// Needs a `Value` that holds a table. Keys are turned into text, so the integer 1 and the text "1"
// would look alike in the result.
std::vector<std::string> keysInOrder(const Value& t) {
    std::vector<std::string> keys;
    for (auto entry : *t.table()) keys.push_back(entry.key.toString());
    return keys;
}

TEST(Value, ScalarsKeepTheirKindAndAccessorsFallBack) {
    const std::string longText(40, 'x');
    EXPECT_TRUE(Value().isNil());
    EXPECT_EQ(Value(true).asBool(), true);
    EXPECT_EQ(Value(int64_t{-5}).asInt(), -5);
    EXPECT_EQ(Value(2.0).asInt(7), 2) << "a double holding a whole number reads as an integer";
    EXPECT_EQ(Value(2.5).asInt(7), 7) << "a fraction is not silently cut";
    EXPECT_EQ(Value("12").asInt(7), 7) << "a text never reads as a number";
    EXPECT_EQ(Value(3).asNumber(), 3.0);
    EXPECT_EQ(Value("short").str(), "short");
    EXPECT_EQ(Value(longText).str(), longText);
    EXPECT_EQ(Value(1).asString("fb"), "fb");
    EXPECT_FALSE(Value(false).truthy());
    // Zero counts as true; a script-like test for zero has to compare the number.
    EXPECT_TRUE(Value(0).truthy());
    // Integers and doubles compare by number, but a number and a text never match, even when they
    // print alike.
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_FALSE(Value(1) == Value("1"));

    Value a(longText);
    Value b = a;  // shares the long text
    // Giving `a` a new value may drop only its own share of the text; `b` must still read all 40
    // characters.
    a = Value(1);
    EXPECT_EQ(b.str(), longText);
}

TEST(Value, TablesAreSharedByReference) {
    Value t = Value::newTable();
    Value alias = t;
    alias.set("level", 12);
    EXPECT_EQ(t.getInt("level", 0), 12);
    EXPECT_EQ(t.getInt("missing", -1), -1);
    EXPECT_EQ(t.getString("level", "fb"), "fb") << "a number is not a text";
    EXPECT_EQ(t.find("missing"), nullptr);
    EXPECT_TRUE(alias.sameTable(t));
    EXPECT_FALSE(Value(1).set("a", 1)) << "a non-table ignores writes";
    EXPECT_EQ(Value(1).getInt("a", 3), 3);
}

TEST(Value, ArrayLengthIsABorderAndIterationIsDeterministic) {
    Value t = Value::newTable();
    t.set("name", "x");
    t.set(3, "c");  // sparse: kept aside until 1 and 2 arrive
    t.set(-1, "neg");
    // Three keys are stored, but the length is 0 as long as key 1 is missing.
    EXPECT_EQ(t.len(), 0);
    // `push` writes at length + 1, which is 1 here.
    t.push("a");
    t.set(2, "b");  // joins 3 into the list
    EXPECT_EQ(t.len(), 3);
    t.set("after", 1);
    // The list part comes first in number order, then the other keys in the order they were set.
    // Key 3 was set after "name" but is listed before it because it moved into the list.
    EXPECT_EQ(keysInOrder(t), (std::vector<std::string>{"1", "2", "3", "name", "-1", "after"}));

    t.erase(3);
    EXPECT_EQ(t.len(), 2);
    t.erase("name");
    t.set("name", "again");  // re-set keys move to the end
    EXPECT_EQ(keysInOrder(t), (std::vector<std::string>{"1", "2", "-1", "after", "name"}));
    EXPECT_EQ(t.size(), 5u);

    t.erase(1);  // a hole: 2 is still a border
    EXPECT_EQ(t.len(), 2);
    EXPECT_EQ(t.find(1), nullptr);
    EXPECT_EQ(t.size(), 4u);
}

TEST(Value, ManyKeysStayReachableThroughGrowthAndErasure) {
    Value t = Value::newTable();
    for (int i = 0; i < 500; ++i) t.set("k" + std::to_string(i), i);
    // Erasing the 250 even keys and then setting 0 to 99 again mixes overwriting with adding
    // erased keys anew. What remains is those 100 plus the 200 odd numbers from 101 to 499.
    for (int i = 0; i < 500; i += 2) t.erase("k" + std::to_string(i));
    for (int i = 0; i < 100; ++i) t.set("k" + std::to_string(i), -i);
    for (int i = 0; i < 500; ++i) {
        const std::string key = "k" + std::to_string(i);
        const bool present = i < 100 || i % 2 == 1;
        ASSERT_EQ(t.has(key), present) << key;
        if (present) {
            EXPECT_EQ(t.getInt(key), i < 100 ? -i : i) << key;
        }
    }
    EXPECT_EQ(t.size(), 100u + 200u);
}

TEST(Value, ListEditsShiftLikeTableInsertAndRemove) {
    Value t = Value::list({Value(1), Value(2), Value(3)});
    // The list becomes 0, 1, 2, 3; removing place 4 hands back the 3. An insert at 9 is refused
    // because it would leave a gap after the three elements left.
    t.table()->insert(1, Value(0));
    EXPECT_EQ(t.table()->remove(4), Value(3));
    EXPECT_EQ(keysInOrder(t).size(), 3u);
    EXPECT_EQ(t.get(1), Value(0));
    EXPECT_EQ(t.get(3), Value(2));
    EXPECT_FALSE(t.table()->insert(9, Value(1)));
}

TEST(Value, TostringFollowsTheScriptingHabit) {
    struct Case {
        const char* name;
        Value value;
        std::string expected;
    };
    // False prints as "nil", like a missing value. The long integer would lose digits if it went
    // through a double, and 0.1 + 0.2, which is slightly above 0.3 as a double, prints as 0.3 once
    // cut to fourteen digits.
    const Case cases[] = {
        {"nil", Value(), "nil"},
        {"false", Value(false), "nil"},
        {"true", Value(true), "true"},
        {"integer", Value(int64_t{1234567890123456789}), "1234567890123456789"},
        {"whole double", Value(3.0), "3"},
        {"fourteen digits", Value(0.1 + 0.2), "0.3"},
        {"fraction", Value(-2.5), "-2.5"},
        {"text", Value("hi"), "hi"},
    };
    for (const Case& c : cases) EXPECT_EQ(tostring(c.value), c.expected) << c.name;
    // What follows the prefix is not fixed, so just the start is compared; `rfind` with position 0
    // matches nowhere else.
    EXPECT_EQ(tostring(Value::newTable()).rfind("table: ", 0), 0u);
}

TEST(Value, CloneKeepsSharedTablesAndCycles) {
    Value shared = Value::record({{"x", Value(1)}});
    Value root = Value::record({{"a", shared}, {"b", shared}});
    root.set("self", root);

    // `root` contains itself and holds `shared` twice, so the copy has to remember which tables it
    // has already copied. Without that it would never end, and "a" and "b" would become two
    // tables.
    Value copy = clone(root);
    EXPECT_FALSE(copy.sameTable(root));
    EXPECT_TRUE(copy.get("self").sameTable(copy)) << "the cycle points at the copy";
    EXPECT_TRUE(copy.get("a").sameTable(copy.get("b"))) << "a shared table stays shared";
    EXPECT_FALSE(copy.get("a").sameTable(shared));
    EXPECT_EQ(copy.get("a").getInt("x"), 1);

    root.erase("self");  // break the cycles so both go away
    copy.erase("self");
}

TEST(Value, GuardedAndReadOnlyTablesFailWithTheirTexts) {
    Value codes = Value::record({{"OK", Value(0)}, {"sub", Value::record({{"a", Value(1)}})}});
    // Guards `codes` itself, including its nested table, whereas `readonly` returns a separate
    // view that reads through to it.
    nodefault(codes);
    Value view = readonly(codes);

    EXPECT_EQ(view.index("OK").value(), Value(0));
    auto missing = view.index("NOPE");
    // Stops the test here on failure, since the next line reads the error that only a failed
    // result holds.
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "index non-exist key <NOPE>");
    auto nested = codes.getTable("sub").index("b");
    ASSERT_FALSE(nested.ok()) << "nested tables are guarded too";
    EXPECT_EQ(nested.error().message, "index non-exist key <b>");

    auto write = view.assign("OK", Value(1));
    ASSERT_FALSE(write.ok());
    EXPECT_EQ(write.error().message, "attempt to modify a read-only table");
    // `set` reports the refusal as false, while `assign` carries the text; neither lets the write
    // reach `codes`.
    EXPECT_FALSE(view.set("OK", 1));
    EXPECT_EQ(codes.getInt("OK", -1), 0);
    EXPECT_EQ(view.len(), 0);
    EXPECT_EQ(view.table()->begin(), view.table()->end()) << "the view holds nothing itself";
    EXPECT_EQ(view.getInt("OK", -1), 0) << "quiet reads answer from the source";
}

}  // namespace
}  // namespace zq
