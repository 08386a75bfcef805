#include "engine/core/TextMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

TEST(TextMetrics, FixedAdvancesAndWrapping) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
        float measuredWidth;
    };
    // Font size 20: ASCII 10 wide, a CJK character 20 wide, lines 25 high.
    const Case cases[] = {
        {"Empty", "", 0, {""}, 0},
        {"AsciiOneLine", "hello", 0, {"hello"}, 50},
        {"CjkCountsPerCharacterNotPerByte", "英雄", 0, {"英雄"}, 40},
        {"Mixed", "Lv.10 英雄", 0, {"Lv.10 英雄"}, 100},
        {"NewlineBreaks", "ab\ncd", 0, {"ab", "cd"}, 20},
        {"WrapsAtSpaces", "one two three", 75, {"one two", "three"}, 70},
        {"LongWordBreaksBetweenLetters", "abcdefghij", 45, {"abcd", "efgh", "ij"}, 40},
        {"CjkWrapsAnywhere", "一二三四五", 60, {"一二三", "四五"}, 60},
        {"ExactFitDoesNotWrap", "abcd", 40, {"abcd"}, 40},
        {"TrailingNewline", "ab\n", 0, {"ab", ""}, 20},
    };
    FixedTextMetrics m;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout l = m.layout(c.text, "", 20, c.width);
        EXPECT_EQ(l.lines, c.lines);
        EXPECT_FLOAT_EQ(l.size.width, c.measuredWidth);
        EXPECT_FLOAT_EQ(l.size.height, 25.0f * c.lines.size());
    }
}

TEST(TextMetrics, StrayBytesNeverCrashAndStillMeasure) {
    FixedTextMetrics m;
    std::string bad = "a\x80\xC3";
    TextLayout l = m.layout(bad, "", 10, 0);
    EXPECT_FLOAT_EQ(l.size.width, 5 + 10 + 10);
}

}  // namespace
}  // namespace eng
