// The stand-in server's log: one line per event, to a sink the owner chooses (stderr by default; tests
// capture it). Login keys and push tokens never reach it.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace standin {

enum class LogLevel { Debug, Info, Warn, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Logger {
public:
    explicit Logger(LogSink sink = {}, LogLevel minLevel = LogLevel::Info);

    template <typename... Args>
    void debug(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Debug, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void info(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Info, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void warn(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Warn, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void error(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Error, f, std::forward<Args>(args)...);
    }

private:
    template <typename... Args>
    void write(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
        if (level < minLevel_) return;
        emit(level, fmt::format(f, std::forward<Args>(args)...));
    }
    void emit(LogLevel level, const std::string& line);

    LogSink sink_;
    LogLevel minLevel_;
};

}  // namespace standin
