/*
 * Checks curve, angle, text, vector and movement helpers against values worked out by hand. The
 * three curve makers return a callable that the test then samples, while the other helpers compute
 * their result directly. Start points and fallbacks are compared exactly; a tolerance is used
 * where solving or trigonometry brings rounding. Input with no geometric solution must still give
 * a defined result.
 */
#include "game/core/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "unit/core/LangFixture.h"

namespace zq {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(Geometry, PlaneCurvesAndAngles) {
    EXPECT_DOUBLE_EQ(getLinearFun({0, 0}, {10, 5})(5), 2.5);
    EXPECT_DOUBLE_EQ(getLinearFun({3, 7}, {3, 1})(100), 7) << "equal x give the first y everywhere";

    const auto bezier = getBezierFun({Point2{0, 0}, Point2{1, 5}, Point2{4, 5}, Point2{6, 1}});
    EXPECT_EQ(bezier(0), (Point2{0, 0}));
    EXPECT_NEAR(bezier(1).x, 6, 1e-12);
    EXPECT_NEAR(bezier(1).y, 1, 1e-12);

    // Vertex (2, 1) and constant 5 give y = x² - 4x + 5, hence 4 - 8 + 5 = 1 at x = 2. A vertex at
    // x = 0 leaves the leading factor undetermined, so the constant is returned.
    const auto parabola = getQuadraticFun({2, 1}, 5);
    EXPECT_DOUBLE_EQ(parabola(0), 5);
    EXPECT_DOUBLE_EQ(parabola(2), 1);
    EXPECT_DOUBLE_EQ(getQuadraticFun({0, 1}, 5)(3), 5) << "a vertex on the y axis gives the constant";

    // This angle is in degrees, while getPointX answers in radians and gives 2π, not 0, along the
    // positive x axis.
    EXPECT_DOUBLE_EQ(getAngleBy2p({0, 1}, {0, 0}), 90);
    EXPECT_DOUBLE_EQ(getPointX(1, 0), 2 * kPi);
    EXPECT_DOUBLE_EQ(getPointX(-1, 0), kPi);
    EXPECT_DOUBLE_EQ(getPointX(0, 1), kPi / 2);
    EXPECT_DOUBLE_EQ(getPointX(0, -1), 3 * kPi / 2);
}

TEST(Geometry, TextsWithUnitWordsAndRounding) {
    testing::FixtureLang source;
    TextLookup text(source, "en");
    // At most the two largest units appear. A whole hour stands alone, but one second more brings
    // in the minutes, even though they are 0.
    EXPECT_EQ(getOfflineShowTime(text, 59), "0 分钟");
    EXPECT_EQ(getOfflineShowTime(text, 3600), "1 小时");
    EXPECT_EQ(getOfflineShowTime(text, 3601), "1 小时 0 分钟");
    EXPECT_EQ(getOfflineShowTime(text, 90000), "1 天 1 小时");
    EXPECT_EQ(getOfflineShowTime(text, 1e300).substr(0, 19), "9223372036854775807") << "int64's maximum";
    EXPECT_EQ(roundOff(1.005), "1.00") << "1.005 is held just below the half step";
    // An exact half goes up to 3, where printf's usual half-to-even rounding would print 2.
    EXPECT_EQ(roundOff(2.5, 0), "3");
    EXPECT_EQ(roundOff(1234.0 / 1000, 3), "1.234");
}

TEST(Geometry, VectorsAndReflection) {
    EXPECT_FLOAT_EQ(vec3_dot({1, 2, 3}, {4, 5, 6}), 32);
    EXPECT_EQ(vec3_sub({4, 5, 6}, {1, 2, 3}), (eng::Vec3{3, 3, 3}));
    EXPECT_FLOAT_EQ(vec3_length({3, 4, 0}), 5);
    // The normal has length 2 and must be scaled to 1 first: 1 - 2 * 1 = -1 on the y diagonal,
    // where the raw normal would give 1 - 2 * 4 = -7.
    const eng::Mat4 m = calReflectMat({0, 0, 0}, {0, 2, 0});
    for (int i = 0; i < 16; ++i) {
        const float expected = i == 5 ? -1.0f : (i == 0 || i == 10 || i == 15) ? 1.0f : 0.0f;
        EXPECT_FLOAT_EQ(m.m[static_cast<size_t>(i)] + 0.0f, expected) << "element " << i + 1;
    }
    const eng::Mat4 shifted = calReflectMat({0, 2, 0}, {0, 1, 0});
    EXPECT_FLOAT_EQ(shifted.m[13], -4) << "the last column moves by -2 d u";
}

TEST(Geometry, MovesReachTheirEndsAndFallBackToTheStart) {
    const Point3 a = lerp(1, 2, 3, 5, 6, 7, 1);
    EXPECT_EQ(a, (Point3{5, 6, 7}));
    EXPECT_EQ(lerp(1, 2, 3, 5, 6, 7, 0), (Point3{1, 2, 3}));

    EXPECT_EQ(getParabolic3D(0, 0, 0, 10, 0, 0, 0, 5), (Point3{0, 0, 0}));
    const Point3 top = getParabolic3D(0, 0, 0, 10, 0, 0, 0.5, 5);
    EXPECT_NEAR(top.x, 5, 1e-9);
    EXPECT_NEAR(top.y, 5, 1e-9) << "equal end heights peak halfway at the top";
    const Point3 uneven = getParabolic3D(0, 0, 0, 10, 4, 0, 1, 2);
    EXPECT_NEAR(uneven.y, 4, 1e-9) << "the jump lands on the second end";
    // With ends at 0 and 4 and height 2 the top is 4 + 2 = 6, reached near t = 0.634. That lies
    // between two samples, hence the loose tolerance.
    double peak = -1e9;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, getParabolic3D(0, 0, 0, 10, 4, 0, i / 100.0, 2).y);
    EXPECT_NEAR(peak, 6, 1e-2) << "the vertex lies between the ends, height above the higher one";

    const Point2 arcEnd = slerp(0, 0, 10, 0, 10, 1);
    EXPECT_NEAR(arcEnd.x, 10, 1e-9);
    EXPECT_NEAR(arcEnd.y, 0, 1e-9);
    EXPECT_GT(slerp(0, 0, 10, 0, 10, 0.5).y, 0) << "the arc bulges upwards";

    struct Case {
        const char* name;
        Point3 got;
        Point3 start;
    };
    // Each row asks for the halfway point of a path that cannot be built, and gets the start back.
    // In the last one no circle of radius 2 passes through two points 10 apart, since half the
    // chord is already 5.
    const Case fallbacks[] = {
        {"jump with no horizontal distance", getParabolic3D(1, 2, 3, 1, 9, 3, 0.5, 4), {1, 2, 3}},
        {"flat jump of height 0", getParabolic3D(0, 0, 0, 10, 0, 0, 0.5, 0), {0, 0, 0}},
        {"arc with no horizontal distance", slerp3D(1, 2, 3, 1, 9, 3, 0.5, 4), {1, 2, 3}},
        {"arc radius below half the chord", slerp3D(0, 0, 0, 10, 0, 0, 0.5, 2), {0, 0, 0}},
    };
    for (const Case& c : fallbacks) EXPECT_EQ(c.got, c.start) << c.name;
    EXPECT_EQ(slerp(3, 1, 3, 8, 10, 0.5), (Point2{3, 1})) << "a vertical chord";
}

}  // namespace
}  // namespace zq
