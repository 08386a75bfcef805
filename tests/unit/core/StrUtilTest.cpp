#include "game/core/StrUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zq {
namespace {

TEST(StrUtil, DisplayLength) {
    struct Case {
        const char* name;
        std::string text;
        int64_t len;
    };
    // Letters and digits count 1 and the other characters here count 2, whatever their byte
    // length: "a-b" is 1 + 2 + 1, and a three-byte CJK character is 2. In the last row the two
    // leftover bytes count 2 each, so 1 + 2 + 2 gives 5.
    const Case cases[] = {
        {"two letters, two digits", "ab12", 4},
        {"letter, hyphen, letter", "a-b", 4},
        {"two CJK characters", "\xE5\xBC\xA0\xE4\xB8\x89", 4},
        {"space counts 2", "a b", 4},
        {"empty", "", 0},
        {"cut-off multi-byte tail counts per byte", "a\xE5\xBC", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(strutil::get_len(c.text), c.len) << c.name;
}

TEST(StrUtil, ForbiddenMarks) {
    struct Case {
        const char* name;
        std::string text;
        bool refused;
    };
    const Case cases[] = {
        {"underscore", "ab_c", true},       {"letters and digits", "Abc123", false},
        {"full-width CJK comma", "\xE5\xBC\xA0\xEF\xBC\x8C\xE4\xB8\x89", false},
        {"space", "a b", true},             {"tab", "a\tb", true},
        {"carriage return", "a\rb", true},  {"tilde", "~", true},
        {"DEL is no punctuation", "a\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(strutil::has_inv_mark(c.text), c.refused) << c.name;
}

TEST(Checker, TypePredicates) {
    struct Case {
        const char* name;
        Value v;
        bool positive;
        bool nonnegative;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // What counts is the value and not how it is stored, so 3.0 passes as an integer. Text is not
    // converted, and infinity and NaN are refused although they are numbers by type.
    const Case cases[] = {
        {"3", Value(3), true, true},
        {"3.5", Value(3.5), false, false},
        {"0", Value(0), false, true},
        {"3.0 as a double", Value(3.0), true, true},
        {"-1", Value(-1), false, false},
        {"text 3", Value("3"), false, false},
        {"infinity", Value(inf), false, false},
        {"NaN", Value(std::nan("")), false, false},
        {"nil", Value(), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checker::positive_int(c.v), c.positive) << c.name;
        EXPECT_EQ(checker::nonnegative_int(c.v), c.nonnegative) << c.name;
    }
    EXPECT_TRUE(checker::istable(Value::newTable()));
    EXPECT_FALSE(checker::istable(Value("t")));
    EXPECT_TRUE(checker::isstring(Value("t")));
    EXPECT_FALSE(checker::isstring(Value(1)));
}

TEST(Utf8Uni, BothDirections) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string escaped;
    };
    // C3 A9 carries the bits 3 and 0x29, and 3 * 64 + 0x29 is 0xE9. The four-byte character is
    // 0x1F600; less 0x10000 it is 0xF600, whose upper ten bits 0x3D and lower ten bits 0x200 give
    // d83d and de00. Escapes are written in lower case, so the rows must be too.
    const Case cases[] = {
        {"e acute", "\xC3\xA9", "\\u00e9"},
        {"ASCII is escaped too", "s", "\\u0073"},
        {"CJK", "\xE4\xB8\xAD", "\\u4e2d"},
        {"four bytes as a surrogate pair", "\xF0\x9F\x98\x80", "\\ud83d\\ude00"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8Uni::utf8ToUni(c.utf8), c.escaped) << c.name;
        EXPECT_EQ(utf8Uni::uniToUtf8(c.escaped), c.utf8) << c.name;
    }
    EXPECT_EQ(utf8Uni::uniToUtf8("\\u00E9x"), "\xC3\xA9x") << "upper-case hex reads too";
    EXPECT_EQ(utf8Uni::uniToUtf8(std::string("\x80", 1)), "\xC2\x80") << "a raw byte is a code point";
    EXPECT_EQ(utf8Uni::uniToUtf8("\\uzz12"), "\\uzz12") << "a broken escape stays as it is";
    EXPECT_EQ(utf8Uni::utf8ToUni("\xA9"), "\\ufffd") << "a stray continuation byte";
    // Each unusable byte yields a replacement of its own: E4 B8 lacks its third byte, so two of
    // them follow the a.
    EXPECT_EQ(utf8Uni::utf8ToUni("a\xE4\xB8"), "\\u0061\\ufffd\\ufffd") << "a character cut short";

    EXPECT_EQ(utf8Uni::utf8ToUni(Value(5)), Value(5)) << "a non-string comes back unchanged";
    EXPECT_EQ(utf8Uni::uniToUtf8(Value("\\u0041")), Value("A"));
}

}  // namespace
}  // namespace zq
