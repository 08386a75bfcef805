#pragma once
// The clock and calendar module: calendar records of instants, local and UTC, and the current time from
// an injected time source (so tests fix the time; the game passes its wall clock).

#include <cstdint>
#include <functional>

namespace eng {

// The fields scripts are used to: month 1..12, wday 1..7 with Sunday 1, yday 1..366.
struct CalendarTime {
    double secs = 0.0;  // the instant the record describes, fraction kept
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int min = 0;
    int sec = 0;
    int wday = 5;
    int yday = 1;
};

// The calendar fields of an instant (seconds since 1970-01-01 UTC) in the device's time zone, or in UTC.
// An instant the calendar cannot hold (NaN reads as 0) gives the zeroed fields: 1900-01-00 00:00:00.
CalendarTime localCalendar(double secs);
CalendarTime utcCalendar(double secs);

class TimeModule {
public:
    // Seconds since the epoch with a fraction.
    using TimeSource = std::function<double()>;
    explicit TimeModule(TimeSource now) : now_(std::move(now)) {}

    double clock() const { return now_(); }
    int64_t utc() const;                                         // floor of clock()
    CalendarTime now() const { return localCalendar(clock()); }  // local, secs with a fraction
    CalendarTime totm(double secs) const { return localCalendar(secs); }
    CalendarTime togmtm(double secs) const { return utcCalendar(secs); }
    // Blocks the calling thread; only tools and tests have a use for it.
    static void sleep(int milliseconds);

    // The machine's wall clock, for a TimeModule outside tests.
    static double systemNow();

private:
    TimeSource now_;
};

}  // namespace eng
