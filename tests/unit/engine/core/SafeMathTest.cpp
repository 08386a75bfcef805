// Saturating int64 arithmetic and the checked double -> int64 conversions, at and around the limits.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/SafeMath.h"

namespace eng {
namespace {

constexpr int64_t kMax = kInt64Max;
constexpr int64_t kMin = kInt64Min;

TEST(SafeMath, SumsDifferencesAndProductsSaturateOnTheSideTheyOverflowTo) {
    struct Case {
        const char* name;
        int64_t got;
        int64_t want;
    };
    // The exact result decides the limit, not the operands: min * -1 is 2^63, one more than the
    // maximum, so it becomes the maximum, while -max * 3 is far below the range and becomes the
    // minimum. Operands of opposite sign cannot overflow a sum, so max + min is exactly -1.
    const std::vector<Case> cases = {
        {"an ordinary sum", addSat(1'700'000'000, 86'400), 1'700'086'400},
        {"max + 1", addSat(kMax, 1), kMax},
        {"min + -1", addSat(kMin, -1), kMin},
        {"max + min is exact", addSat(kMax, kMin), -1},
        {"an ordinary difference", subSat(5, 7), -2},
        {"min - 1", subSat(kMin, 1), kMin},
        {"0 - min", subSat(0, kMin), kMax},
        {"max - -1", subSat(kMax, -1), kMax},
        {"an ordinary product", mulSat(-3, 7), -21},
        {"max * 2", mulSat(kMax, 2), kMax},
        {"min * -1", mulSat(kMin, -1), kMax},
        {"min * 2", mulSat(kMin, 2), kMin},
        {"-max * 3", mulSat(-kMax, 3), kMin},
        {"-min", negSat(kMin), kMax},
        {"-max", negSat(kMax), -kMax},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
    // Signed overflow is not allowed in a constant expression, so this line compiles only if
    // addSat detects the overflow without performing it.
    static_assert(addSat(kMax, kMax) == kMax, "usable in constant expressions");
}

TEST(SafeMath, DoublesConvertOnlyWhereInt64HoldsThem) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double in;
        std::optional<int64_t> checked;  // toInt64Checked
        int64_t saturated;               // toInt64Sat
        std::optional<int64_t> whole;    // wholeInt64
    };
    // The limits are not symmetric in double. -2^63 is int64's minimum and converts exactly, but
    // the maximum, 2^63 - 1, has no double of its own and would round up to 2^63. Neighbouring
    // doubles are 1024 apart just below 2^63 and 2048 apart just above it, which gives the two
    // edge values used here.
    const std::vector<Case> cases = {
        {"a fraction truncates towards zero", 2.9, 2, 2, std::nullopt},
        {"a negative fraction too", -2.9, -2, -2, std::nullopt},
        {"a whole number", -1'700'000'000.0, -1'700'000'000, -1'700'000'000, -1'700'000'000},
        {"-2^63 is int64's minimum", -kTwo63, kMin, kMin, kMin},
        {"2^63 is one past the maximum", kTwo63, std::nullopt, kMax, std::nullopt},
        {"the next double below -2^63", -kTwo63 - 2048, std::nullopt, kMin, std::nullopt},
        {"the largest double below 2^63", 9223372036854774784.0, 9223372036854774784, 9223372036854774784,
         9223372036854774784},
        {"far above", 1e300, std::nullopt, kMax, std::nullopt},
        {"far below", -1e300, std::nullopt, kMin, std::nullopt},
        {"+inf", kInf, std::nullopt, kMax, std::nullopt},
        {"-inf", -kInf, std::nullopt, kMin, std::nullopt},
        {"NaN", kNaN, std::nullopt, 0, std::nullopt},
    };
    // Where the checked form returns nothing the saturating one still gives a number, and
    // wholeInt64 also rejects fractions that are in range.
    for (const Case& c : cases) {
        EXPECT_EQ(toInt64Checked(c.in), c.checked) << c.name;
        EXPECT_EQ(toInt64Sat(c.in), c.saturated) << c.name;
        EXPECT_EQ(wholeInt64(c.in), c.whole) << c.name;
    }
    EXPECT_EQ(toInt64Sat(kNaN, -1), -1) << "NaN reads as the value the caller gives";
}

}  // namespace
}  // namespace eng
