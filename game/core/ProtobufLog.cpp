/*
 * Installs one process-wide handler in the protobuf library while at least one route lives. Each
 * library line goes to the newest route if that route was made on the calling thread, otherwise to
 * the handler that was installed before. The route then holds its non-fatal lines to a sliding
 * time window and counts what it drops.
 */
#include "game/core/ProtobufLog.h"

#include <google/protobuf/stubs/logging.h>

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zq {

namespace {

namespace pb = google::protobuf;

struct Registered {
    ProtobufLogRoute* route;
    std::thread::id thread;
};

// The library may log from any thread, so the list of routes is guarded; a route itself is only ever
// called on its own thread.
struct Registry {
    std::mutex mutex;
    std::vector<Registered> routes;  // newest last
    pb::LogHandler* libraryHandler = nullptr;
};

Registry& registry() {
    static Registry r;
    return r;
}

const char* levelName(pb::LogLevel level) {
    switch (level) {
        case pb::LOGLEVEL_INFO:
            return "INFO";
        case pb::LOGLEVEL_WARNING:
            return "WARNING";
        case pb::LOGLEVEL_ERROR:
            return "ERROR";
        case pb::LOGLEVEL_FATAL:
            return "FATAL";
    }
    return "?";
}

void routeLibraryLine(pb::LogLevel level, const char* file, int line, const std::string& message) {
    Registry& r = registry();
    ProtobufLogRoute* route = nullptr;
    pb::LogHandler* library = nullptr;
    {
        std::lock_guard lock(r.mutex);
        // Just the newest route is looked at: if it belongs to another thread, an older route on
        // this thread is not tried.
        if (!r.routes.empty() && r.routes.back().thread == std::this_thread::get_id())
            route = r.routes.back().route;
        library = r.libraryHandler;
    }
    // The mutex is already released here, so a hook that makes the library log again does not lock
    // it twice on one thread.
    if (!route) {
        if (library) library(level, file, line, message);
        return;
    }
    route->write(fmt::format("[libprotobuf {} {}:{}] {}", levelName(level), file ? file : "?", line, message),
                 level == pb::LOGLEVEL_FATAL);
}

}  // namespace

ProtobufLogRoute::ProtobufLogRoute(LogHook log, std::function<double()> clock)
    : log_(std::move(log)), clock_(std::move(clock)), thread_(std::this_thread::get_id()) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Saved for the first route only: for a second one SetLogHandler would return routeLibraryLine
    // itself, which would then call itself without end.
    if (r.routes.empty()) r.libraryHandler = pb::SetLogHandler(&routeLibraryLine);
    r.routes.push_back(Registered{this, thread_});
}

ProtobufLogRoute::~ProtobufLogRoute() {
    // The count would be lost with the route, so it is written out first.
    reportDropped();
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.routes, [this](const Registered& e) { return e.route == this; });
    if (r.routes.empty()) pb::SetLogHandler(r.libraryHandler);
}

void ProtobufLogRoute::write(std::string_view line, bool fatal) {
    if (fatal) {
        // A fatal line is the last chance to tell the count; it neither checks the window nor
        // takes a place in it.
        reportDropped();
        log_.fatal(line);
        return;
    }
    const double now = clock_ ? clock_() : 0.0;
    // A clock set back would keep the limit shut until it caught up again: count afresh from here.
    if (!written_.empty() && now < written_.back()) written_.clear();
    while (!written_.empty() && now - written_.front() >= kWindowSeconds) written_.pop_front();
    // After 20 lines at second 5, a line at 64 is dropped; at 65 the old times have left the
    // window, so the count and then the new line are written.
    if (written_.size() >= static_cast<size_t>(kMaxLines)) {
        ++dropped_;
        return;
    }
    reportDropped();
    written_.push_back(now);
    log_.debug(line);
}

void ProtobufLogRoute::reportDropped() {
    if (dropped_ == 0) return;
    log_.debug(fmt::format("[libprotobuf] {} more lines dropped (at most {} in {:.0f} s are written)",
                           dropped_, kMaxLines, kWindowSeconds));
    dropped_ = 0;
}

}  // namespace zq
