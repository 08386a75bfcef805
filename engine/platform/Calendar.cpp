#include "engine/platform/Calendar.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "engine/core/SafeMath.h"

namespace eng {
namespace {

// Seconds beyond time_t's reach read as its limits instead of the conversion being undefined; a time past
// what the calendar can hold then gives the zeroed date (1900-01-00 00:00:00), not a half-filled one.
std::time_t toTimeT(double secs) {
    return static_cast<std::time_t>(toInt64Sat(std::floor(secs)));
}

CalendarTime fromTm(const std::tm& tm, double secs) {
    return CalendarTime{.secs = secs,
                        .year = tm.tm_year + 1900,
                        .month = tm.tm_mon + 1,
                        .day = tm.tm_mday,
                        .hour = tm.tm_hour,
                        .min = tm.tm_min,
                        .sec = tm.tm_sec,
                        .wday = tm.tm_wday + 1,
                        .yday = tm.tm_yday + 1};
}

}  // namespace

CalendarTime localCalendar(double secs) {
    std::time_t t = toTimeT(secs);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) tm = std::tm{};
    return fromTm(tm, secs);
}

CalendarTime utcCalendar(double secs) {
    std::time_t t = toTimeT(secs);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) tm = std::tm{};
    return fromTm(tm, secs);
}

int64_t TimeModule::utc() const {
    return toInt64Sat(std::floor(clock()));
}

void TimeModule::sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

double TimeModule::systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace eng
