#pragma once
// The training base of the hero level tests.

#include <cstdint>

namespace zq::test {

// The stage node that opens the training base.
inline constexpr int64_t kBaseNode = 1010111;

}  // namespace zq::test
