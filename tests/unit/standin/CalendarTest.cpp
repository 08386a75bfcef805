// The server's calendar that the daily and weekly resets of every handler count from.

#include <gtest/gtest.h>

#include "tools/standin/Clock.h"

namespace {

using standin::dayStart;
using standin::kDaySeconds;
using standin::weekStart;

TEST(StandinCalendar, DaysStartAtMidnightAndWeeksOnMondayBeforeAndAfter1970) {
    constexpr std::int64_t kMonday = 1798416000;  // 2026-12-28 00:00 UTC
    struct Case {
        std::int64_t now, day, week;
    };
    const Case cases[] = {
        {kMonday, kMonday, kMonday},
        {kMonday - 1, kMonday - kDaySeconds, kMonday - 7 * kDaySeconds},  // Sunday 23:59:59
        {kMonday + 3 * kDaySeconds + 5, kMonday + 3 * kDaySeconds, kMonday},
        {12 * 3600, 0, -3 * kDaySeconds},  // Thursday 1970-01-01: its week began on Monday 1969-12-29
        {-1, -kDaySeconds, -3 * kDaySeconds},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dayStart(c.now), c.day) << c.now;
        EXPECT_EQ(weekStart(c.now), c.week) << c.now;
    }
}

}  // namespace
