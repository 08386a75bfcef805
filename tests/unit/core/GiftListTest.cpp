/*
 * Checks arithmetic on gift rows and the in-place operations on Value lists. Small helpers turn
 * compact literals into gift lists and letter lists and back into text, so that an expected order
 * can be read at once. The gift functions return their results, whereas the list functions change
 * the list they are given, except randSort, which returns a new order. Lists count from 1, and so
 * do the positions passed to or reported by the shift and remove functions.
 */
#include "game/core/Gift.h"
#include "game/core/ListFuncs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// Each row is category, id and count; in the equipment rows of category 8 the third number is a
// star. The fourth field stays an empty Value.
GiftList gifts(std::initializer_list<std::array<int64_t, 3>> rows) {
    GiftList out;
    for (const auto& r : rows) out.push_back(Gift{r[0], r[1], r[2], Value()});
    return out;
}

// "_" is the fallback for an element that yields no string, so a hole in the list shows up in the
// result.
std::string letters(const Value& list) {
    std::string out;
    for (int64_t i = 1; i <= list.len(); ++i) out += list.getString(i, "_");
    return out;
}

// Every byte becomes an element of its own, so items has to be ASCII.
Value abc(const char* items) {
    Value list = Value::newTable();
    for (const char* p = items; *p; ++p) list.push(std::string(1, *p));
    return list;
}

TEST(Gifts, MergeAddAndSubtract) {
    // Items of category 1 add up per id, 2 + 3 = 5, and category 2 gives 50 + 10 = 60, each at the
    // place of its first row. The two equal equipment rows of category 8 stay separate.
    EXPECT_EQ(mergeGifts(gifts({{1, 101, 2}, {2, 0, 50}, {1, 101, 3}, {8, 7, 5}, {8, 7, 5}, {2, 0, 10}})),
              gifts({{1, 101, 5}, {2, 0, 60}, {8, 7, 5}, {8, 7, 5}}));
    EXPECT_EQ(mergeGifts(gifts({{1, 101, 1}, {1, 102, 1}})), gifts({{1, 101, 1}, {1, 102, 1}}));
    EXPECT_EQ(mergeGifts(gifts({{3, 1, 5}, {3, 2, 6}})), gifts({{3, 1, 11}}))
        << "other categories merge whatever the id";
    EXPECT_EQ(mergeGifts(gifts({{1, 101, 1}, {1, 102, 1}, {1, 101, 4}})), gifts({{1, 101, 5}, {1, 102, 1}}))
        << "an item scans past other ids";
    EXPECT_EQ(addGifts(gifts({{1, 101, 1}, {1, 101, 1}}), gifts({{1, 101, 2}})),
              gifts({{1, 101, 1}, {1, 101, 3}}))
        << "gifts1 is not merged within itself; the latest match takes the add";

    // 100 - 30 leaves 70. Asking for 7 of an item when only 5 are there takes the 5 and drops the
    // row, without going negative. taken follows the order of the first list, not of the request.
    const SubGiftsResult sub = subGifts(gifts({{1, 101, 5}, {2, 0, 100}}), gifts({{2, 0, 30}, {1, 101, 7}}));
    EXPECT_EQ(sub.left, gifts({{2, 0, 70}}));
    EXPECT_EQ(sub.taken, gifts({{1, 101, 5}, {2, 0, 30}}));

    const SubGiftsResult equip = subGifts(gifts({{8, 7, 5}, {8, 7, 5}, {8, 7, 4}}), gifts({{8, 7, 5}}));
    EXPECT_EQ(equip.left, gifts({{8, 7, 4}})) << "one equipment gift takes every match of the same star";
    EXPECT_EQ(equip.taken, gifts({{8, 7, 5}, {8, 7, 5}}));

    const Value tuple = Value::list({Value(1), Value(101), Value(3), Value("x")});
    EXPECT_EQ(Gift::fromValue(tuple), (Gift{1, 101, 3, Value("x")}));
    // The round trip through a Value must keep all four fields, the extra one included.
    EXPECT_EQ(Gift::fromValue(Gift::fromValue(tuple).toValue()), Gift::fromValue(tuple));
}

TEST(Gifts, RewardsSummaryStartsNewTotalsAtZero) {
    RewardsSummary sum = getRewardsTableByGifts({}, gifts({{1, 101, 2}, {2, 0, 50}, {1, 101, 3}, {4, 0, 7}}));
    EXPECT_EQ(sum.itmes, (std::vector<std::pair<int64_t, int64_t>>{{101, 5}}));
    EXPECT_EQ(sum.diamond, 50);
    EXPECT_EQ(sum.vip_point, 7);
    // A total that no gift touched stays absent, which is different from 0.
    EXPECT_FALSE(sum.usr_point.has_value());
    // Mode 2 takes away: 50 - 20 = 30, and the absent usr_point counts as 0, so 0 - 4 = -4.
    sum = getRewardsTableByGifts(sum, gifts({{2, 0, 20}, {3, 0, 4}}), 2);
    EXPECT_EQ(sum.diamond, 30);
    EXPECT_EQ(sum.usr_point, -4);
}

TEST(Gifts, CountsAtTheLimitsSaturateInsteadOfWrapping) {
    EXPECT_EQ(mergeGifts(gifts({{2, 0, INT64_MAX}, {2, 0, 5}})), gifts({{2, 0, INT64_MAX}}));
    EXPECT_EQ(addGifts(gifts({{1, 101, INT64_MIN}}), gifts({{1, 101, -1}})), gifts({{1, 101, INT64_MIN}}));
    // Taking away -1 would add 1 to the maximum, and signed overflow is undefined in C++, so the
    // count stays at the limit.
    const SubGiftsResult rest = subGifts(gifts({{2, 0, INT64_MAX}}), gifts({{2, 0, -1}}));
    EXPECT_EQ(rest.left, gifts({{2, 0, INT64_MAX}}));
    // Negating INT64_MIN gives 2^63, one more than int64 can hold, hence INT64_MAX.
    const RewardsSummary sum = getRewardsTableByGifts({}, gifts({{2, 0, INT64_MIN}, {1, 7, INT64_MIN}}), 2);
    EXPECT_EQ(sum.diamond, INT64_MAX) << "taking the most negative count away";
    EXPECT_EQ(sum.itmes, (std::vector<std::pair<int64_t, int64_t>>{{7, INT64_MAX}}));
}

TEST(Lists, SortListByKeysWithMissingKeysAsZero) {
    // The list shares this table, so the 0 that sorting writes for the missing key can be seen
    // through none. The keys 0, 1, 2 put it first.
    Value none = Value::newTable();
    Value list = Value::list({Value::record({{"a", Value(2)}}), Value::record({{"a", Value(1)}}), none});
    sortList(list, {{"a", "up"}});
    EXPECT_TRUE(list.getTable(1).sameTable(none));
    EXPECT_EQ(none.getInt("a", -1), 0) << "the record keeps the 0 it was given";
    EXPECT_EQ(list.getTable(3).getInt("a"), 2);

    Value heroes = Value::newTable();
    const int rows[][2] = {{3, 2}, {5, 9}, {3, 1}, {5, 4}};
    for (const auto& r : rows) heroes.push(Value::record({{"star", Value(r[0])}, {"order", Value(r[1])}}));
    // Later keys only settle ties: star 5 comes first with orders 4 and 9, then star 3 with 1 and
    // 2.
    sortList(heroes, {{"star", "down"}, {"order", "up"}});
    std::vector<int64_t> orders;
    for (int64_t i = 1; i <= 4; ++i) orders.push_back(heroes.getTable(i).getInt("order"));
    EXPECT_EQ(orders, (std::vector<int64_t>{4, 9, 1, 2}));

    // With a single record nothing is compared, so no 0 is filled in.
    Value one = Value::list({Value::newTable()});
    sortList(one, {{"a", "up"}});
    EXPECT_FALSE(one.getTable(1).has("a")) << "a one-record list is left untouched";
}

TEST(Lists, RandomOrdersAreSeededAndLeaveSharedStateAlone) {
    Value list = abc("abcdef");
    const Value a = randSort(list, 1700000123);
    const Value b = randSort(list, 1700000123);
    EXPECT_EQ(letters(a), letters(b)) << "the same second gives the same order";
    EXPECT_EQ(letters(list), "abcdef") << "the argument is not changed";
    // Sorting the shuffled letters back shows that none was lost or doubled.
    std::string sorted = letters(a);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "abcdef");

    // Two generators with the same seed must draw alike. Sharing one between both calls would give
    // the second list different draws.
    Random r1(7), r2(7);
    Value x = abc("abcdefgh"), y = abc("abcdefgh");
    UpsetArray(x, r1);
    UpsetArray(y, r2);
    EXPECT_EQ(letters(x), letters(y));

    Value records = Value::list({Value::newTable(), Value::newTable(), Value::newTable()});
    Random r3(1);
    randSortList(records, r3);
    for (int64_t i = 1; i < 3; ++i) {
        // Each record carries its random key after the sort. Equal draws are allowed, so the check
        // is not strict.
        EXPECT_LE(records.getTable(i).getInt("randOrder"), records.getTable(i + 1).getInt("randOrder"));
    }
}

TEST(Lists, ShiftArrayRotatesTheWholeList) {
    struct Case {
        const char* name;
        const char* items;
        int64_t n;
        const char* expected;
    };
    // A positive n moves items towards the end and the last ones wrap to the front. 7 reduces to 2
    // and -7 to -2. Length 4 with n = 2 splits into two separate cycles, a-c and b-d, so following
    // only the first would leave b and d in place.
    const Case cases[] = {
        {"by one", "abcde", 1, "eabcd"},
        {"by minus one", "abcde", -1, "bcdea"},
        {"by the length", "abcde", 5, "abcde"},
        {"reduced keeping the sign", "abcde", 7, "deabc"},
        {"reduced negative", "abcde", -7, "cdeab"},
        {"shared divisor rotates every cycle", "abcd", 2, "cdab"},
        {"shared divisor of six", "abcdef", 4, "cdefab"},
    };
    for (const Case& c : cases) {
        Value list = abc(c.items);
        shiftArray(list, c.n);
        EXPECT_EQ(letters(list), c.expected) << c.name;
    }
    Value list = abc("abcde");
    std::vector<std::string> calls;
    // The calls trace one cycle: a goes from 1 to 2 and pushes out b, which goes to 3, and so on.
    // The last step puts e into slot 1, whose item was already carried off, so it displaces nil.
    shiftArray(list, 1, [&](const Value& item, int64_t to, int64_t from, const Value& displaced) {
        calls.push_back(tostring(item) + std::to_string(from) + ">" + std::to_string(to) +
                        tostring(displaced));
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"a1>2b", "b2>3c", "c3>4d", "d4>5e", "e5>1nil"}));
}

TEST(Lists, ShiftAfterAndArrayRemove) {
    Value list = abc("abc");
    int calls = 0;
    // Opens two slots at position 2, each filled with 0, and returns that position: a, 0, 0, b, c.
    EXPECT_EQ(shiftAfter(list, Value(2), 2, Value(0), [&](int64_t, int64_t) { ++calls; }), 2);
    EXPECT_EQ(tostring(list.get(2)) + tostring(list.get(3)) + letters(list).substr(0, 1), "00a");
    EXPECT_EQ(list.getString(4) + list.getString(5), "bc");
    EXPECT_EQ(calls, 2);

    Value two = abc("ab");
    // A list in place of a count inserts its items. Position 9 is pulled back to 3, just after the
    // end, so no gap arises.
    EXPECT_EQ(shiftAfter(two, abc("xy"), 9), 3);
    EXPECT_EQ(letters(two), "abxy");
    // With nothing to insert there is no position to return, and the list stays as it is.
    EXPECT_EQ(shiftAfter(two, Value(0)), std::nullopt);

    Value tables = abc("a");
    shiftAfter(tables, Value(2), std::nullopt, Value::newTable());
    EXPECT_FALSE(tables.getTable(2).sameTable(tables.getTable(3))) << "each slot gets its own copy";

    Value four = abc("abcd");
    std::vector<int64_t> deleted;
    // Positions refer to the list before any removal. The repeated 2 counts once, 9 is past the
    // end and ignored, and the callback hears the rest in ascending order.
    arrayRemove(four, {4, 2, 2, 9}, [&](int64_t i) { deleted.push_back(i); });
    EXPECT_EQ(letters(four), "ac");
    EXPECT_EQ(four.len(), 2);
    EXPECT_EQ(deleted, (std::vector<int64_t>{2, 4}));

    // One named key and one list item: both are counted, while the list length alone would be 1.
    Value mixed = Value::record({{"x", Value(1)}});
    mixed.push(1);
    EXPECT_EQ(getTableCountByPairs(mixed), 2);
}

}  // namespace
}  // namespace zq
