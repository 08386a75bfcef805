#pragma once
// ProtobufLogRoute: where the protobuf library's own log lines go. The library writes a line of its own for
// some inputs it parses (one per string field holding invalid UTF-8, for a start), so a server that sends
// such bodies could flood the client's log. While a route lives, those lines go into its log hook at debug
// level, at most kMaxLines in any kWindowSeconds of its clock; the lines past that are counted, and one line
// tells the count before the next line that is let through, or when the route goes away.
//
// The library has one handler for the whole process: the newest living route takes the lines, and when
// the last one goes the library's own handler is back. Lines the library writes on another thread than
// the route's go to the library's own handler, since the log module belongs to the main thread.

#include <deque>
#include <functional>
#include <string_view>
#include <thread>

#include "game/core/LogHook.h"

namespace zq {

class ProtobufLogRoute {
public:
    static constexpr int kMaxLines = 20;
    static constexpr double kWindowSeconds = 60;

    // `clock` gives the time in seconds the limit is counted on (the log module's clock).
    ProtobufLogRoute(LogHook log, std::function<double()> clock);
    ~ProtobufLogRoute();
    ProtobufLogRoute(const ProtobufLogRoute&) = delete;
    ProtobufLogRoute& operator=(const ProtobufLogRoute&) = delete;

    // One library line, through the limit. A fatal one (the library aborts after it) always goes through.
    void write(std::string_view line, bool fatal = false);

private:
    void reportDropped();

    LogHook log_;
    std::function<double()> clock_;
    std::thread::id thread_;
    std::deque<double> written_;  // when the last lines let through were written, oldest first
    long long dropped_ = 0;
};

}  // namespace zq
