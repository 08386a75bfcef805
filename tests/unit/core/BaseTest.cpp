/*
 * Checks the value conversions, text dumps, clock functions and number helpers from Base.h by
 * comparing their results with fixed literals. Most tests call free functions and look at the
 * return value. The dump test also passes a sink that collects printed lines, and the date test
 * passes a clock that returns a constant, so neither depends on the console or the real time.
 */
#include "game/core/Base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

TEST(Base, Conversions) {
    struct Case {
        const char* name;
        Value got;
        Value expected;
    };
    // Each row's conversion runs while this array is built; the loop below only compares. The last
    // row is 2^53 + 1, which a double cannot hold, so integer text has to reach int64 without
    // passing through floating point.
    const Case cases[] = {
        {"number stays", tonum(Value(2.5)), Value(2.5)},
        {"text integer", tonum(Value(" 42 ")), Value(42)},
        {"leading zero is decimal", tonum(Value("010")), Value(10)},
        {"hex", tonum(Value("0x1F")), Value(31)},
        {"fraction", tonum(Value("-1.5e1")), Value(-15.0)},
        {"base 2", tonum(Value("101"), 2), Value(5)},
        {"not a number", tonum(Value("12abc")), Value(0)},
        {"no inf", tonum(Value("inf")), Value(0)},
        {"table", tonum(Value::newTable()), Value(0)},
        {"large id keeps its digits", tonum(Value("9007199254740993")), Value(int64_t{9007199254740993})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    // Halves round upward, not away from zero: 2.5 gives 3 while -2.5 gives -2.
    EXPECT_EQ(toint(Value("2.5")), 3);
    EXPECT_EQ(toint(Value(-2.5)), -2);
    EXPECT_EQ(toint(Value(-1e300)), INT64_MIN) << "saturated";
    // Zero counts as true; callers that want a numeric test must compare with 0 themselves.
    EXPECT_TRUE(tobool(Value(0)));
    EXPECT_FALSE(tobool(Value(false)));
    EXPECT_TRUE(totable(Value(1)).isTable());
    EXPECT_EQ(printLine({Value(1), Value(), Value(3)}), "1\tnil\t3");
    EXPECT_EQ(gformat("%03d|%s", 7, "x"), "007|x");
}

TEST(Base, DumpWritesOnlyInDebugModeInItsOwnForm) {
    std::vector<std::string> lines;
    PrintSink sink{[&](std::string_view l) { lines.emplace_back(l); }};
    Value t = Value::record({{"a", Value(1)}, {"bbb", Value("x")}});
    t.set("sub", Value::list({Value(0.5)}));
    // "ref" and "sub" now name the same table. Sorted by key, "ref" comes first and is written out
    // in full, which leaves the *REF* mark for "sub" although "sub" was set earlier.
    t.set("ref", t.get("sub"));

    EXPECT_EQ(dump(sink, false, t, Value(), true), std::nullopt);
    EXPECT_TRUE(lines.empty()) << "DebugMode false prints and returns nothing";

    // With no explicit debug setting the dump runs. The final true returns the body as text, so
    // the sink receives just the "dump from" header.
    const std::optional<std::string> text = dump(sink, std::nullopt, t, Value(), true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("dump from: ", 0), 0u);
    EXPECT_NE(lines[0].find("BaseTest.cpp"), std::string::npos);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text,
              "- \"<var>\" = {\n"
              "-     \"a\"   = 1\n"
              "-     \"bbb\" = \"x\"\n"
              "-     \"ref\" = {\n"
              "-         1 = 0.5\n"
              "-     }\n"
              "-     sub = *REF*\n"
              "- }")
        << "keys sorted by text; the second sight of a table is a reference with its label unquoted";

    lines.clear();
    // Here the body goes to the sink line by line: header, opening brace, one entry, closing
    // brace. A nesting limit of 1 replaces the inner list with a marker.
    dump(sink, true, Value::list({Value::list({Value(1)})}), Value("deep"), false, 1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "- \"deep\" = {");
    EXPECT_EQ(lines[2], "-     1 = *MAX NESTING*");
}

TEST(Base, VardumpNestedForm) {
    Value t = Value::record({{"a", Value(1)}, {"b", Value::list({Value(2)})}});
    EXPECT_EQ(vardump(t), "<var> = {\n    a = 1,\n    b = {\n        [1] = 2,\n    },\n}");
    // The table now contains itself, so the walk ends only because tables already met are skipped.
    t.set("self", t);
    EXPECT_EQ(vardump(t).find("self"), std::string::npos) << "a table met before is left out";
    t.erase("self");
    EXPECT_EQ(vardump(Value("x"), Value("name")), "name = \"x\"");
}

TEST(Base, DateTimeOverAnInjectedClock) {
    // The expected strings are in UTC, so the zone is pinned first; tzset makes the C library read
    // the new TZ value.
    setenv("TZ", "UTC", 1);
    tzset();
    DateTime dt(eng::TimeModule([] { return 1704164645.25; }));  // 2024-01-02 03:04:05.25 UTC
    EXPECT_EQ(dt.fmt(), "240102030405");
    EXPECT_EQ(dt.fmtf(), "240102 03:04:05.250000");
    EXPECT_EQ(dt.daynum(), 240102);
    EXPECT_EQ(dt.hournum(), 24010203);
    EXPECT_EQ(dt.utc(), 1704164645);
    // Server time runs eight hours ahead of UTC, whatever TZ says: 03:04 becomes hour 11. For the
    // same reason second 0 is already 28800 seconds into the server's day, and 57600 + 28800 =
    // 86400 wraps to 0.
    EXPECT_EQ(dt.tosvrgmtm(1704164645).hour, 11);
    EXPECT_EQ(DateTime::get_passed_secs_inday(0), 28800);
    EXPECT_EQ(DateTime::get_passed_secs_inday(57600), 0);
    EXPECT_EQ(DateTime::get_passed_secs_inday(57599), 86399);
    EXPECT_EQ(DateTime::get_passed_secs_inday(-1), 28799);
}

TEST(Base, Numbers) {
    EXPECT_EQ(math::round(-0.5), 0);
    EXPECT_EQ(math::round(2.5), 3);
    EXPECT_EQ(math::clamp(5, 1, 3), 3);
    EXPECT_EQ(math::clamp(5, 3, 1), 1) << "min above max: a value not below min gives max";
    EXPECT_EQ(math::GetGreatestCommonDivisor(12, 18), 6);
    EXPECT_EQ(math::GetLeastCommonMultipleGrid(4, 6), 12);
    EXPECT_EQ(math::GetGreatestCommonDivisor(0, 6), std::nullopt);
    EXPECT_EQ(math::GetLeastCommonMultipleGrid(4, 0), std::nullopt);
    // Bytes are counted from 1 at the low end and read as signed: 0xFF gives -1 and 0x80 gives
    // -128. Bits, further down, are counted from 0.
    EXPECT_EQ(math::getbyte(0x80FF, 1), -1);
    EXPECT_EQ(math::getbyte(0x80FF, 2), -128);
    EXPECT_EQ(math::setbyte(0x1234, 2, 0xAB), 0xAB34);
    EXPECT_TRUE(math::getbit(0b100, 2));
    EXPECT_EQ(math::setbit(0b100, 2, false), 0);
    EXPECT_DOUBLE_EQ(math::ReduceDecimalPrecision(3.14159, 2), 3.14);
}

}  // namespace
}  // namespace zq
