/*
 * Screens server times and splits numbers into bits, without keeping state; a NaN server time
 * already fails the finite test.
 */
#include "game/core/ServerClock.h"

#include <cmath>

namespace zq {

bool plausibleServerTime(double serverNow, double localWall) {
    return std::isfinite(serverNow) && serverNow >= kEarliestServerTime &&
           !(serverNow > localWall + kServerTimeMaxAhead);
}

// Halving until zero drops leading zero bits: 6 gives 0, 1, 1.
std::vector<int> to2Arr(int64_t n) {
    std::vector<int> bits;
    for (; n > 0; n >>= 1) bits.push_back(static_cast<int>(n & 1));
    return bits;
}

}  // namespace zq
