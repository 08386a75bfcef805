// The idle box's time line at, below and past its cap, and without a start.

#include <gtest/gtest.h>

#include "game/campaign/IdleTime.h"

namespace zq {
namespace {

TEST(IdleTime, HeldAtTheCap) {
    struct Case {
        double now;
        std::optional<double> bgn;
        int64_t cap;
        std::optional<IdleTime> want;
    };
    const int64_t cap = 43200 + 3600;  // 13:00:00 with the effect at 3600
    for (const Case& c : {Case{1000, 1000 - 59.9, cap, IdleTime{59, false}},
                          Case{100000, 100000 - 46799, cap, IdleTime{46799, false}},
                          Case{100000, 100000 - 46800, cap, IdleTime{46800, true}},
                          Case{100000, 1, cap, IdleTime{46800, true}}, Case{10, 50, cap, IdleTime{0, false}},
                          Case{10, std::nullopt, cap, std::nullopt}})
        EXPECT_EQ(idleTimeShown(c.now, c.bgn, c.cap), c.want) << c.now << " " << c.bgn.value_or(-1);
}

}  // namespace
}  // namespace zq
