/*
 * Builds log lines and writes them to a console sink. In Log, the levelled calls test the
 * threshold and then meet in echo, which formats the message, adds tag and time, writes the line
 * and last tells the observer. hook() lets modules that know only LogHook reach the same path.
 * DebugLog is separate: its one switch decides whether its calls print, and its lines carry no
 * level.
 */
#include "game/core/GameLog.h"

#include <cmath>

#include "engine/platform/Calendar.h"
#include "game/core/WFormat.h"

namespace zq {

std::string callPlace(const std::source_location& where) {
    return gformat("%s:%u: in function %s", where.file_name(), static_cast<unsigned>(where.line()),
                   where.function_name());
}

// ---------------------------------------------------------------------------------------------------------
// Log
// ---------------------------------------------------------------------------------------------------------

void Log::echo(std::string_view tag, int level, std::string_view fmt, std::vector<Value> args) {
    const std::string message = wformat(fmt, std::move(args));
    // Without a clock the stamp is that of second 0. floor drops the fraction, so the calendar
    // gets whole seconds.
    const eng::CalendarTime t = eng::localCalendar(std::floor(wall_ ? wall_() : 0.0));
    const std::string stamp =
        gformat("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.min, t.sec);
    std::string upper(tag);
    // Changes ASCII letters only, whatever the locale; bytes of multi-byte characters stay as they
    // are.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The finished message goes in as an argument, so a percent sign in it is not read as a format
    // again.
    const std::string line = wformat("[%s|%s] %s", {Value(upper), Value(stamp), Value(message)});
    console_(line);
    if (bnet_) netrace(line);
    // Gets the bare message, without tag or stamp, after the console has the line.
    if (observer_) observer_(level, message);
}

void Log::set_net(bool on, std::optional<std::string> ip, std::optional<int> port,
                  std::optional<std::string> device) {
    // Switching off keeps the address, port and device. Switching on replaces all three: after a
    // call with port 9000, set_net(true) alone goes back to 11001.
    if (!on) {
        bnet_ = false;
        return;
    }
    bnet_ = true;
    logsvrIp_ = ip.value_or(std::string(kDefaultLogServerIp));
    logsvrPort_ = port.value_or(kDefaultLogServerPort);
    device_ = device.value_or(std::string(kInvalidDevice));
}

void Log::reportError(std::string_view title, std::string_view content) const {
    if (mobile_ && hostException_) hostException_(title, content);
}

LogHook Log::hook() {
    // The hook captures this, so the Log must outlive each copy of it. Lines pass through "%s" to
    // keep their percent signs literal.
    return LogHook{[this](LogHook::Level level, std::string_view line) {
        switch (level) {
            case LogHook::Level::Trace:
                trace("%s", line);
                break;
            case LogHook::Level::Debug:
                debug("%s", line);
                break;
            case LogHook::Level::Info:
                info("%s", line);
                break;
            case LogHook::Level::Warn:
                warn("%s", line);
                break;
            case LogHook::Level::Error:
                error("%s", line);
                break;
            case LogHook::Level::Fatal:
                // Calls echo directly, with the threshold test repeated here, because fatal()
                // would add a stack line naming this lambda instead of the place that logged.
                if (level_ <= LFATAL) echo("FAT", LFATAL, "%s", {Value(line)});
                break;
        }
    }};
}

// ---------------------------------------------------------------------------------------------------------
// DebugLog
// ---------------------------------------------------------------------------------------------------------

namespace {

// Puts a tab before each argument: head "a" with 1 and 2 gives "a\t1\t2", and no arguments give
// the head alone.
std::string joined(std::string_view head, std::initializer_list<Value> args) {
    std::string line(head);
    for (const Value& v : args) {
        line += '\t';
        line += tostring(v);
    }
    return line;
}

}  // namespace

void DebugLog::dlog(std::initializer_list<Value> args) const {
    if (on_) console_(printLine(args));
}

// The default for where is evaluated at the call site, so it names the caller. A wrapper has to
// pass its own caller's location on.
void DebugLog::elog(std::initializer_list<Value> args, std::source_location where) const {
    if (!on_) return;
    console_("[错误日志] 1>> from: \nstack traceback:\n\t" + callPlace(where));
    console_(joined("[错误日志] 2>>", args));
}

void DebugLog::nlog(std::initializer_list<Value> args) const {
    if (on_) console_(joined("[网络消息日志]>>", args));
}

void DebugLog::printMore(std::source_location where) const {
    if (on_) console_(joined("printMore from: ", {Value(callPlace(where))}));
}

void DebugLog::printTime(double time) const {
    if (!on_) return;
    const eng::CalendarTime t = eng::localCalendar(time);
    const std::string local =
        gformat("%04d%02d%02d-%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.min, t.sec);
    console_(printLine({Value("[printTime] time :"), Value(time), Value("格式化"), Value(local)}));
}

}  // namespace zq
