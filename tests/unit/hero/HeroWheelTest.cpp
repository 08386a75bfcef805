// Where the faction and job wheels rest and how far a tap turns them.

#include <gtest/gtest.h>

#include "game/hero/HeroWheel.h"

#include <cmath>

namespace zq {
namespace {

TEST(HeroWheel, TabsRestsAndTurns) {
    struct Force {
        int64_t value;
        int wheel, pair;
    };
    for (const Force& f : std::vector<Force>{
             {1, 1, 0}, {2, 2, 0}, {8, 3, 0}, {4, 4, 0}, {16, 0, 1}, {32, 0, 2}, {64, 0, 0}, {0, 0, 0}}) {
        EXPECT_EQ(forceTabsOf(f.value).wheel, f.wheel) << f.value;
        EXPECT_EQ(forceTabsOf(f.value).pair, f.pair) << f.value;
    }
    EXPECT_EQ(jobTabOf(8), 4);
    EXPECT_EQ(jobTabOf(4), 3);
    EXPECT_EQ(jobTabOf(3), 1) << "outside the four: the first";
    EXPECT_EQ((std::vector<float>{wheelRestRotation(1), wheelRestRotation(2), wheelRestRotation(3),
                                  wheelRestRotation(4)}),
              (std::vector<float>{0, 270, 180, 90}));
    struct Turn {
        int start, target, quarters;
    };
    for (const Turn& t :
         std::vector<Turn>{{1, 2, 3}, {2, 1, 1}, {1, 1, 4}, {1, 3, 2}, {4, 1, 3}, {1, 4, 1}}) {
        EXPECT_EQ(wheelQuarterTurns(t.start, t.target), t.quarters) << t.start << "->" << t.target;
        // A turn from a tab's rest lands on the target's rest.
        const float landed =
            std::fmod(wheelRestRotation(t.start) + 90.0f * static_cast<float>(t.quarters), 360.0f);
        EXPECT_FLOAT_EQ(landed, wheelRestRotation(t.target));
    }
}

}  // namespace
}  // namespace zq
