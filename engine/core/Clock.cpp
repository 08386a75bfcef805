/*
 * Reads the three time sources from the standard library, each as seconds in double.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace eng {

double SystemClock::wallSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::highResSeconds() const {
    using namespace std::chrono;
    // The steady clock's zero point is arbitrary, so only differences mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::processorSeconds() const {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

}  // namespace eng
