#pragma once
// Arithmetic on numbers that come from outside (a game server, a downloaded file): 64-bit sums, differences
// and products that saturate at the type's limits instead of overflowing, and conversions of a double to
// int64 that are checked instead of undefined when the double is NaN, infinite or out of range. Every such
// site goes through these, so the rule is written once.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace eng {

inline constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// ---------------------------------------------------------------------------------------------------------
// Saturating int64 arithmetic: the exact result, or the limit on the side it overflowed to.
// ---------------------------------------------------------------------------------------------------------

constexpr int64_t addSat(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? kInt64Max : kInt64Min;
}

constexpr int64_t subSat(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? kInt64Max : kInt64Min;
}

constexpr int64_t mulSat(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    return (a < 0) == (b < 0) ? kInt64Max : kInt64Min;
}

constexpr int64_t negSat(int64_t a) {
    return subSat(0, a);
}

// ---------------------------------------------------------------------------------------------------------
// double -> int64
// ---------------------------------------------------------------------------------------------------------

// 2^63: every double in [-2^63, 2^63) truncates to an int64; no double lies between -2^63 - 1 and -2^63.
inline constexpr double kTwo63 = 9223372036854775808.0;

// Truncated towards zero; nothing for NaN, an infinity or a value outside int64.
inline std::optional<int64_t> toInt64Checked(double d) {
    if (!(d >= -kTwo63 && d < kTwo63)) return std::nullopt;
    return static_cast<int64_t>(d);
}

// Truncated towards zero and clamped to int64's limits (the infinities included); NaN gives `ifNaN`.
inline int64_t toInt64Sat(double d, int64_t ifNaN = 0) {
    if (std::isnan(d)) return ifNaN;
    if (d >= kTwo63) return kInt64Max;
    if (d < -kTwo63) return kInt64Min;
    return static_cast<int64_t>(d);
}

// The int64 a double holds exactly: a whole number within int64; nothing for anything else.
inline std::optional<int64_t> wholeInt64(double d) {
    const std::optional<int64_t> i = toInt64Checked(d);
    if (!i || static_cast<double>(*i) != d) return std::nullopt;
    return i;
}

}  // namespace eng
