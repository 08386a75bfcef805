#pragma once
// The game's random source: seeded, so a test (or a replay) that fixes the seed gets the same draws.
// Owners inject it by reference; nothing reseeds a generator it does not own.

#include <cstdint>
#include <random>

namespace zq {

class Random {
public:
    explicit Random(uint64_t seed = 5489u) : gen_(seed) {}

    void seed(uint64_t s) { gen_.seed(s); }
    // A whole number from lo to hi, both included (lo when hi < lo).
    int64_t range(int64_t lo, int64_t hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int64_t>(lo, hi)(gen_);
    }
    // A number in [0, 1).
    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

private:
    std::mt19937_64 gen_;
};

}  // namespace zq
