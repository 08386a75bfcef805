#pragma once
// The server clock and the bit fields of server values.
//
// getServerTime() is the local high-resolution clock plus the "user" record's time_sub_float (server
// time minus local time at the last login or keep-alive; 0 while unset, so before any login it is the
// local clock). The machine's high-resolution clock counts from an arbitrary start, so the local clock
// here is it anchored to the wall clock once: seconds since the epoch with the high-resolution clock's
// steadiness. Whoever computes time_sub_float must use localSeconds() too (offsetFor does).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Clock.h"

namespace zq {

class ServerClock {
public:
    // `clock` must outlive this object; `timeSubFloat` reads the stored offset.
    ServerClock(const eng::Clock& clock, std::function<double()> timeSubFloat)
        : clock_(clock),
          timeSub_(std::move(timeSubFloat)),
          anchor_(clock.wallSeconds() - clock.highResSeconds()) {}

    double localSeconds() const { return anchor_ + clock_.highResSeconds(); }
    double getServerTime() const { return localSeconds() + (timeSub_ ? timeSub_() : 0.0); }
    // The time_sub_float for a server time `now` arriving at this moment.
    double offsetFor(double serverNow) const { return serverNow - localSeconds(); }

private:
    const eng::Clock& clock_;
    std::function<double()> timeSub_;
    double anchor_;
};

// Whether a server time (seconds since the epoch) can be believed against the local wall clock: finite,
// not before 2000-01-01 and at most 100 years after the local clock. A server time that fails this must not
// move the clock offsets, which every countdown and reset timer is computed from.
inline constexpr double kEarliestServerTime = 946'684'800;              // 2000-01-01 00:00:00 UTC
inline constexpr double kServerTimeMaxAhead = 100.0 * 365.25 * 86'400;  // 100 years
bool plausibleServerTime(double serverNow, double localWall);

// The bits of a non-negative whole number, lowest first (element 0 is bit 0); 0, and a negative number,
// give an empty list.
std::vector<int> to2Arr(int64_t n);

}  // namespace zq
