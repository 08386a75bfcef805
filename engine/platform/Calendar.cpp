#include "engine/platform/Calendar.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace eng {
namespace {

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
    std::time_t t = static_cast<std::time_t>(std::floor(secs));
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromTm(tm, secs);
}

CalendarTime utcCalendar(double secs) {
    std::time_t t = static_cast<std::time_t>(std::floor(secs));
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fromTm(tm, secs);
}

int64_t TimeModule::utc() const { return static_cast<int64_t>(std::floor(clock())); }

void TimeModule::sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

double TimeModule::systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace eng
