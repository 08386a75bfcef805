/*
 * Turns seconds since the epoch into calendar fields, in UTC and in the local zone, and checks
 * them against known instants. The module takes its time from a function passed in, so a test can
 * move the clock by changing a variable.
 */
#include "engine/platform/Calendar.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace eng {
namespace {

TEST(PlatformCalendar, UtcCalendarOfKnownInstants) {
    struct Case {
        const char* name;
        double secs;
        CalendarTime want;
    };
    // Weekdays count from Sunday as 1, so the epoch's Thursday is 5, and days of the year also
    // start at 1. Fractions round down: -0.5 belongs to second -1, hence 23:59:59 of the day
    // before.
    const Case cases[] = {
        {"epoch", 0.0, {.year = 1970, .month = 1, .day = 1, .hour = 0, .min = 0, .sec = 0, .wday = 5, .yday = 1}},
        {"leap day", 951782400.75,
         {.year = 2000, .month = 2, .day = 29, .hour = 0, .min = 0, .sec = 0, .wday = 3, .yday = 60}},
        {"2024-01-02 03:04:05", 1704164645.0,
         {.year = 2024, .month = 1, .day = 2, .hour = 3, .min = 4, .sec = 5, .wday = 3, .yday = 2}},
        {"half a second before the epoch", -0.5,
         {.year = 1969, .month = 12, .day = 31, .hour = 23, .min = 59, .sec = 59, .wday = 4, .yday = 365}},
    };
    for (const auto& c : cases) {
        CalendarTime t = utcCalendar(c.secs);
        EXPECT_EQ(t.secs, c.secs) << c.name;
        EXPECT_EQ(std::tie(t.year, t.month, t.day, t.hour, t.min, t.sec, t.wday, t.yday),
                  std::tie(c.want.year, c.want.month, c.want.day, c.want.hour, c.want.min, c.want.sec, c.want.wday,
                           c.want.yday))
            << c.name;
    }
}

TEST(PlatformCalendar, ModuleReadsTheInjectedTimeSource) {
    double now = 1704164645.25;
    TimeModule time([&now] { return now; });
    EXPECT_EQ(time.clock(), 1704164645.25);
    EXPECT_EQ(time.utc(), 1704164645);
    EXPECT_EQ(time.now().secs, 1704164645.25);
    now += 1.0;
    EXPECT_EQ(time.togmtm(time.clock()).sec, 6);
}

TEST(PlatformCalendar, LocalCalendarFollowsTheTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", "UTC-8", 1);  // POSIX sign: eight hours east of UTC
    tzset();
    CalendarTime t = localCalendar(1704164645.0);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The zone is process-wide, so it is restored before the checks.
    tzset();
    // 03:04:05 UTC plus eight hours is 11:04:05, still on the 2nd.
    EXPECT_EQ(t.hour, 11);
    EXPECT_EQ(t.day, 2);
}

}  // namespace
}  // namespace eng
