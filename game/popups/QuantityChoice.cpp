/*
 * Keeps a chosen quantity a whole number from 1 to the maximum, whether it comes from the slider,
 * typing or the step buttons, and works out the slider percent that goes with it. A maximum below
 * 1 still gives quantity 1, at 100 percent.
 */
#include "game/popups/QuantityChoice.h"

#include <algorithm>
#include <cmath>

#include "game/rules/GiftOps.h"

namespace zq {

namespace {

int percentOf(int64_t quantity, int64_t maximum) {
    if (maximum < 1) return 100;
    return static_cast<int>(std::floor(static_cast<double>(quantity) / static_cast<double>(maximum) * 100));
}

int64_t wholeBetween(double n, int64_t maximum) {
    // NaN and both infinities give 1, not the maximum.
    if (!std::isfinite(n) || n < 1) return 1;
    const double whole = std::floor(n);
    // Compared as a double before the cast, since a huge typed number would not fit int64_t.
    if (maximum >= 1 && whole > static_cast<double>(maximum)) return maximum;
    return maximum < 1 ? 1 : static_cast<int64_t>(whole);
}

}  // namespace

QuantityState setQuantity(double n, int64_t maximum) {
    const int64_t quantity = wholeBetween(n, maximum);
    return QuantityState{.quantity = quantity, .percent = percentOf(quantity, maximum)};
}

// The percent returned is that of the whole quantity, not the slider's own: 50 percent of 7 is
// 3.5, so quantity 3 and percent 42. At 0 percent the quantity is raised to 1.
QuantityState quantityFromSlider(double percent, int64_t maximum) {
    const double raw = std::floor(percent * static_cast<double>(maximum) / 100);
    return setQuantity(raw, maximum);
}

int64_t typedQuantity(const Value& typed, int64_t maximum) {
    return wholeBetween(getValidNum(typed, 1), maximum);
}

// Only the sign of step counts; each call moves by one. At a maximum of 10, a step up from 10
// stays at 10.
int64_t stepQuantity(int64_t quantity, int64_t maximum, int step) {
    if (step < 0) return maximum > 1 ? std::max<int64_t>(1, quantity - 1) : quantity;
    if (step > 0) return maximum > 0 ? std::min(maximum, quantity + 1) : quantity;
    return quantity;
}

}  // namespace zq
