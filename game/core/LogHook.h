#pragma once
// A narrow line sink for the base modules that write log lines (state machines, the resource loader, the
// event bus). The log module plugs itself in here; tests plug in a recorder. An empty hook writes nothing.

#include <functional>
#include <string>
#include <string_view>

namespace zq {

struct LogHook {
    // The log module's own level numbers, so a hook can forward them unchanged.
    enum class Level : int { Trace = 9, Debug = 10, Info = 12, Warn = 13, Error = 14, Fatal = 16 };

    std::function<void(Level, std::string_view)> write;

    void operator()(Level level, std::string_view line) const {
        if (write) write(level, line);
    }
    void trace(std::string_view line) const { (*this)(Level::Trace, line); }
    void debug(std::string_view line) const { (*this)(Level::Debug, line); }
    void info(std::string_view line) const { (*this)(Level::Info, line); }
    void warn(std::string_view line) const { (*this)(Level::Warn, line); }
    void error(std::string_view line) const { (*this)(Level::Error, line); }
    void fatal(std::string_view line) const { (*this)(Level::Fatal, line); }
};

}  // namespace zq
