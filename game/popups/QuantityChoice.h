#pragma once
// QuantityChoice: the quantity rules of the popups that let the player choose how many (the item detail and
// the cost confirmation): a chosen number is floored to a whole number and kept between 1 and the maximum,
// the slider stands at the whole percent of the maximum, and a drag gives back a quantity of at least 1.

#include <cstdint>

#include "game/core/Value.h"

namespace zq {

struct QuantityState {
    int64_t quantity = 1;
    int percent = 0;  // the slider
};

// n floored (a fraction never shows or goes out), 1 for 0 or less, the maximum above it; the slider at
// floor(quantity / maximum x 100). With a maximum below 1 the quantity is 1 and the slider full.
QuantityState setQuantity(double n, int64_t maximum);

// A drag of the slider to `percent`: floor(percent x maximum / 100), at least 1 (the slider then put back
// at the quantity's own percent), at most the maximum.
QuantityState quantityFromSlider(double percent, int64_t maximum);

// The number typed into the quantity entry: not a number, or below 1, gives 1; above the maximum the
// maximum; otherwise floored.
int64_t typedQuantity(const Value& typed, int64_t maximum);

// One press of minus or plus: minus acts only while the maximum is above 1, plus while it is above 0.
int64_t stepQuantity(int64_t quantity, int64_t maximum, int step);

}  // namespace zq
