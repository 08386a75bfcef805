// The server's clock: the wall clock in whole Unix seconds, moved by an offset, or frozen at a set time so a
// test can name the exact second a reply carries.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace standin {

class ServerClock {
public:
    std::int64_t now() const { return frozen_ ? *frozen_ : wall() + offset_; }
    void move(std::int64_t seconds) {
        if (frozen_)
            *frozen_ += seconds;
        else
            offset_ += seconds;
    }
    void set(std::int64_t unixSeconds) {
        if (frozen_)
            *frozen_ = unixSeconds;
        else
            offset_ = unixSeconds - wall();
    }
    // Freezing keeps the current reading; thawing lets it run on from there.
    void freeze(bool on) {
        if (on && !frozen_) frozen_ = now();
        if (!on && frozen_) {
            offset_ = *frozen_ - wall();
            frozen_.reset();
        }
    }
    bool frozen() const { return frozen_.has_value(); }

private:
    static std::int64_t wall() {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    std::int64_t offset_ = 0;
    std::optional<std::int64_t> frozen_;
};

// The server's calendar: days start at 00:00 UTC and weeks on Monday 00:00 UTC (times before 1970 too).
inline constexpr std::int64_t kDaySeconds = 24 * 3600;
inline constexpr std::int64_t kWeekSeconds = 7 * kDaySeconds;
constexpr std::int64_t dayStart(std::int64_t now) {
    return now - ((now % kDaySeconds) + kDaySeconds) % kDaySeconds;
}
constexpr std::int64_t weekStart(std::int64_t now) {
    constexpr std::int64_t kFirstMonday = 4 * kDaySeconds;  // 1970-01-05
    return now - (((now - kFirstMonday) % kWeekSeconds) + kWeekSeconds) % kWeekSeconds;
}
// The end of the week (the next Monday 00:00) holding now.
constexpr std::int64_t weekEnd(std::int64_t now) {
    return weekStart(now) + kWeekSeconds;
}

}  // namespace standin
