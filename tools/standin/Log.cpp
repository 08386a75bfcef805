/*
 * Hands lines already filtered by level to the sink, or to stderr without one.
 */
#include "tools/standin/Log.h"

#include <cstdio>

namespace standin {

Logger::Logger(LogSink sink, LogLevel minLevel) : sink_(std::move(sink)), minLevel_(minLevel) {}

void Logger::emit(LogLevel level, const std::string& line) {
    if (sink_) {
        sink_(level, line);
        return;
    }
    // Indexed by LogLevel's value, so keep the enum's order: Warn (2) gives W.
    static constexpr const char* kTags[] = {"D", "I", "W", "E"};
    std::fprintf(stderr, "standin %s %s\n", kTags[static_cast<int>(level)], line.c_str());
}

}  // namespace standin
