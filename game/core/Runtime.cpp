/*
 * Wires the runtime's services to one console and one set of options, and decides on resume
 * whether the pause was long enough for a restart.
 */
#include "game/core/Runtime.h"

#include <cmath>

namespace zq {

// Members are built in the order the class declares them, not in the order of this list, so `log`
// must be declared before the members that take its hook.
Runtime::Runtime(eng::KeyValueStore& settings, RuntimeOptions options)
    : options_(std::move(options)),
      settings_(settings),
      console(options_.console),
      debug(console, options_.debugMode),
      log(console, options_.wallClock, IsMobilePhone(options_.platform)),
      protobufLog(log.hook(), [this] { return wallSeconds(); }),
      errors(ErrorHook::Options{.release = options_.release,
                                .platform = options_.platform,
                                .console = console,
                                .logWindow = options_.logWindow,
                                .messageShow = options_.messageShow,
                                .maxQueuedReports = options_.maxQueuedReports},
             InfoDevice),
      userDefault(settings, debug),
      native(log.hook()),
      returnKey(log.hook()) {}

void Runtime::gevent_onpause() {
    pauseNow = true;
    pauseTime = static_cast<int64_t>(std::floor(wallSeconds()));
}

bool Runtime::resumeRestartDue() {
    if (isWindows()) return false;
    const int64_t now = static_cast<int64_t>(std::floor(wallSeconds()));
    bool due = false;
    // Exactly kResumeRestartSeconds is not yet enough. Clearing both fields makes one long pause
    // answer true only once.
    if (pauseNow && pauseTime != 0 && now - pauseTime > kResumeRestartSeconds) {
        pauseNow = false;
        pauseTime = 0;
        due = true;
    }
    return due;
}

}  // namespace zq
