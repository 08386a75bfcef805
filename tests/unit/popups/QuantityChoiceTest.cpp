// The quantity rules of the choosing popups: typed, set and dragged quantities against their maximum,
// fractions floored, and the minus and plus steps at the edges.

#include <gtest/gtest.h>

#include "game/popups/QuantityChoice.h"

namespace zq {
namespace {

// Quantities from typing, setting, dragging and stepping are brought to a whole number from 1 up
// to the maximum, and the slider's percent is derived from the result. A maximum of 0 still leaves
// a quantity of 1.
TEST(QuantityChoice, SettingKeepsAWholeNumberBetweenOneAndTheMaximum) {
    struct Case {
        double n;
        int64_t maximum;
        int64_t quantity;
        int percent;
    };
    // Both values are cut, not rounded: 2.5 becomes 2, and 3 of 7 is 42.86 percent, shown as 42.
    for (const Case& c :
         {Case{0, 10, 1, 10}, Case{-3, 10, 1, 10}, Case{9999, 99, 99, 100}, Case{2.5, 10, 2, 20},
          Case{3, 7, 3, 42}, Case{1, 0, 1, 100}, Case{5, 0, 1, 100}, Case{1, 1, 1, 100}}) {
        const QuantityState s = setQuantity(c.n, c.maximum);
        EXPECT_EQ(s.quantity, c.quantity) << c.n << " of " << c.maximum;
        EXPECT_EQ(s.percent, c.percent) << c.n << " of " << c.maximum;
    }
}

TEST(QuantityChoice, ADragGivesAtLeastOneAndPutsTheSliderAtItsPercent) {
    // Half of 99 is 49.5, floored to 49.
    EXPECT_EQ(quantityFromSlider(50, 99).quantity, 49);
    EXPECT_EQ(quantityFromSlider(100, 99).quantity, 99);
    // A drag to 0 is raised to 1, and the slider then moves to 1 of 3, or 33 percent, instead of
    // staying at 0.
    const QuantityState low = quantityFromSlider(0, 3);
    EXPECT_EQ(low.quantity, 1);
    EXPECT_EQ(low.percent, 33);
}

TEST(QuantityChoice, TypedTextsAndSteps) {
    // An empty value or a text that is no number counts as 1.
    EXPECT_EQ(typedQuantity(Value(), 20), 1);
    EXPECT_EQ(typedQuantity(Value("x"), 20), 1);
    EXPECT_EQ(typedQuantity(Value(int64_t{0}), 20), 1);
    EXPECT_EQ(typedQuantity(Value(int64_t{9999}), 20), 20);
    EXPECT_EQ(typedQuantity(Value(2.5), 20), 2);
    EXPECT_EQ(typedQuantity(Value(int64_t{7}), 20), 7);

    EXPECT_EQ(stepQuantity(1, 1, -1), 1) << "minus is inert with a maximum of 1";
    EXPECT_EQ(stepQuantity(1, 1, +1), 1);
    EXPECT_EQ(stepQuantity(1, 5, -1), 1);
    EXPECT_EQ(stepQuantity(3, 5, -1), 2);
    EXPECT_EQ(stepQuantity(5, 5, +1), 5);
    EXPECT_EQ(stepQuantity(1, 0, +1), 1) << "plus is inert with a maximum of 0";
}

}  // namespace
}  // namespace zq
