#pragma once
// The log module and the debug log functions.
//
// Sections
//   Log        levelled lines "[TAG|YYYY-mm-dd HH:MM:SS] message", each written once to the console
//   DebugLog   dlog / elog / nlog / kztlog / printMore / printTime, silent unless DebugMode is on
//
// Messages are formatted by wformat, so a log call never fails on a missing or odd argument. Arguments
// of the variadic calls become Values (texts, numbers, booleans, Values; std::nullopt is nil).

#include <functional>
#include <initializer_list>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/core/Base.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

// A call argument as a Value.
template <class T>
Value logArg(T&& v) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, Value>) {
        return v;
    } else if constexpr (std::is_same_v<D, std::nullopt_t>) {
        return Value();
    } else {
        return Value(std::forward<T>(v));
    }
}

// A format with the place of the call, for the calls that print where they were made from.
struct FormatAt {
    std::string_view text;
    std::source_location where;
    FormatAt(const char* t, std::source_location w = std::source_location::current())
        : text(t), where(w) {}  // NOLINT
    FormatAt(std::string_view t, std::source_location w = std::source_location::current())
        : text(t), where(w) {}  // NOLINT
};

// The stack line of a call place, "<file>:<line>: in function <name>".
std::string callPlace(const std::source_location& where);

// ---------------------------------------------------------------------------------------------------------
// Log
// ---------------------------------------------------------------------------------------------------------

class Log {
public:
    static constexpr int LALL = 0;
    static constexpr int LTRACE = 9;
    static constexpr int LDEBUG = 10;
    static constexpr int LNOTICE = 11;
    static constexpr int LINFO = 12;
    static constexpr int LWARN = 13;
    static constexpr int LERROR = 14;
    static constexpr int LFATAL = 16;

    static constexpr std::string_view kDefaultLogServerIp = "127.0.0.1";
    static constexpr int kDefaultLogServerPort = 11001;
    static constexpr std::string_view kInvalidDevice = "INVALID DEVICE";

    // `wallClock` gives the local time stamp of a line (seconds since the epoch).
    Log(PrintSink console, std::function<double()> wallClock, bool mobile = false)
        : console_(std::move(console)), wall_(std::move(wallClock)), mobile_(mobile) {}

    // Each writes its line when the threshold is at most the call's level; fatal adds the call stack.
    template <class... A>
    void trace(std::string_view fmt, A&&... a) {
        at(LTRACE, "TRACE", fmt, {logArg(std::forward<A>(a))...});
    }
    template <class... A>
    void debug(std::string_view fmt, A&&... a) {
        at(LDEBUG, "DEBUG", fmt, {logArg(std::forward<A>(a))...});
    }
    template <class... A>
    void info(std::string_view fmt, A&&... a) {
        at(LINFO, "INFO", fmt, {logArg(std::forward<A>(a))...});
    }
    template <class... A>
    void warn(std::string_view fmt, A&&... a) {
        at(LWARN, "WARN", fmt, {logArg(std::forward<A>(a))...});
    }
    template <class... A>
    void error(std::string_view fmt, A&&... a) {
        at(LERROR, "ERROR", fmt, {logArg(std::forward<A>(a))...});
    }
    template <class... A>
    void fatal(FormatAt fmt, A&&... a) {
        if (level_ > LFATAL) return;
        echo("FAT", LFATAL, fmt.text, {logArg(std::forward<A>(a))...});
        console_("stack traceback:\n\t" + callPlace(fmt.where));
    }

    // Writes the line whatever the threshold (the level is not used).
    void echo(std::string_view tag, int level, std::string_view fmt, std::vector<Value> args);

    void set_loglevel(int level) { level_ = level; }
    int get_loglevel() const { return level_; }
    void set_prefix(std::string prefix) { prefix_ = std::move(prefix); }
    const std::string& prefix() const { return prefix_; }
    // The network copy keeps its settings only: netrace sends nothing.
    void set_net(bool on, std::optional<std::string> ip = std::nullopt,
                 std::optional<int> port = std::nullopt, std::optional<std::string> device = std::nullopt);
    bool bnet() const { return bnet_; }
    const std::string& logsvrIp() const { return logsvrIp_; }
    int logsvrPort() const { return logsvrPort_; }
    const std::string& device() const { return device_; }
    void netrace(std::string_view) const {}
    void setdbgcall(std::function<void()> callback) { dbgcall_ = std::move(callback); }
    // Told of every line written, with its level and message (the monkey's fault rules read them).
    void setObserver(std::function<void(int level, std::string_view message)> observer) {
        observer_ = std::move(observer);
    }

    // On a phone, hands title and content to the host's exception callback when it installed one.
    void setHostExceptionCallback(std::function<void(std::string_view, std::string_view)> cb) {
        hostException_ = std::move(cb);
    }
    void reportError(std::string_view title, std::string_view content) const;

    // A sink for the base modules that log through LogHook.
    LogHook hook();

private:
    void at(int level, std::string_view tag, std::string_view fmt, std::vector<Value> args) {
        if (level_ <= level) echo(tag, level, fmt, std::move(args));
    }

    PrintSink console_;
    std::function<double()> wall_;
    bool mobile_;
    int level_ = LNOTICE;
    bool bnet_ = false;
    std::string logsvrIp_{kDefaultLogServerIp};
    int logsvrPort_ = kDefaultLogServerPort;
    std::string device_{kInvalidDevice};
    std::function<void()> dbgcall_;
    std::function<void(int, std::string_view)> observer_;
    std::string prefix_;
    std::function<void(std::string_view, std::string_view)> hostException_;
};

// ---------------------------------------------------------------------------------------------------------
// DebugLog
// ---------------------------------------------------------------------------------------------------------

// The switch is fixed when the object is made, as the shipped build fixes it at load time.
class DebugLog {
public:
    DebugLog(PrintSink console, bool debugMode) : console_(std::move(console)), on_(debugMode) {}
    bool DebugMode() const { return on_; }

    void dlog(std::initializer_list<Value> args) const;
    // "[错误日志] 1>> from: " with the call place, then "[错误日志] 2>>" with the arguments.
    void elog(std::initializer_list<Value> args,
              std::source_location where = std::source_location::current()) const;
    void nlog(std::initializer_list<Value> args) const;
    void kztlog(std::initializer_list<Value> args) const { dlog(args); }
    void printMore(std::source_location where = std::source_location::current()) const;
    // The time and its local "%04d%02d%02d-%02d:%02d:%02d" form.
    void printTime(double time) const;

private:
    PrintSink console_;
    bool on_;
};

}  // namespace zq
