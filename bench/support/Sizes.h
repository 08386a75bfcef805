#pragma once
// Sizes several benchmarks share.

#include <cstdint>

namespace bench {

// The heroes of a long-played account: the size of the hero stores the hero and team benchmarks fill.
inline constexpr int64_t kHeroes = 2000;

}  // namespace bench
