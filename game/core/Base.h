#pragma once
// The first layer of the base library: conversions, output, dumps, the clock wrapper and number helpers.
//
// Sections
//   Conversions   readNumber, tonum, toint, tobool, totable, isset, gformat
//   Output        PrintSink, printLine, print, printf
//   Dumps         dump (debug only), vardump, vardebug
//   Clock         DateTime (over the platform's calendar module)
//   Numbers       math::round, clamp, getbyte/setbyte, getbit/setbit, divisors, ReduceDecimalPrecision
//
// The deep copy `clone` and the guarded tables (`readonly`, `nodefault`) live with Value.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/platform/Calendar.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------------------------------------

// A text read as a number the way the scripts read one: surrounding spaces allowed, decimal with fraction
// and exponent, or hexadecimal with 0x. With another base (2 to 36) only a whole number in that base.
// Whole numbers come back as Int, others as Double; nullopt when the text is not a number.
std::optional<Value> readNumber(std::string_view text, int base = 10);
// A number stays; a text that reads as one is read; anything else gives 0.
Value tonum(const Value& v, int base = 10);
// math::round of tonum.
int64_t toint(const Value& v);
// False for nil and false, true for everything else (0 and the empty text included).
inline bool tobool(const Value& v) { return v.truthy(); }
// `v` when it is a table, else a new empty one.
inline Value totable(const Value& v) { return v.isTable() ? v : Value::newTable(); }
// True when `arr` is a table holding a value under `key`.
inline bool isset(const Value& arr, KeyRef key) { return arr.has(key); }

// printf-style formatting into a text.
template <class... Args>
std::string gformat(const char* format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------------------------------------

// The native log output: one call per line. Empty: the platform's own standard output.
struct PrintSink {
    std::function<void(std::string_view)> line;
    void operator()(std::string_view text) const;
};

// The arguments as `print` writes them: each through tostring, joined by one tab.
std::string printLine(std::initializer_list<Value> args);
inline void print(const PrintSink& out, std::initializer_list<Value> args) { out(printLine(args)); }
// `echo` is `print`.
inline void echo(const PrintSink& out, std::initializer_list<Value> args) { out(printLine(args)); }

// ---------------------------------------------------------------------------------------------------------
// Dumps
// ---------------------------------------------------------------------------------------------------------

// The debug dump: nothing at all (no output, no result) when `debugMode` is false; it runs when it is
// true or unset. First a line "dump from: <caller>", then one line per value in the "- label = value"
// form; with `isReturnContents` the lines (without the caller line) are returned joined by newlines
// instead of written. `label` nil stands for "<var>".
std::optional<std::string> dump(const PrintSink& echo, std::optional<bool> debugMode, const Value& object,
                                const Value& label = Value(), bool isReturnContents = false, int nesting = 99,
                                std::source_location caller = std::source_location::current());

// The nested text form ("label = {", "    key = value,", ..., "}"), whatever the debug switch.
std::string vardump(const Value& object, const Value& label = Value());

// vardump logged at debug level.
void vardebug(const LogHook& log, const Value& object);

// ---------------------------------------------------------------------------------------------------------
// Clock
// ---------------------------------------------------------------------------------------------------------

// The `datetime` table: the platform's clock and calendar plus the game's compact date texts. Local
// fields use the device's time zone; the server counts days in UTC+8.
class DateTime {
public:
    static constexpr int64_t kServerOffset = 8 * 3600;

    explicit DateTime(eng::TimeModule time) : time_(std::move(time)) {}

    eng::CalendarTime now() const { return time_.now(); }
    double clock() const { return time_.clock(); }
    int64_t utc() const { return time_.utc(); }
    static void sleep(int ms) { eng::TimeModule::sleep(ms); }
    eng::CalendarTime totm(double sec) const { return time_.totm(sec); }
    eng::CalendarTime togmtm(double sec) const { return time_.togmtm(sec); }
    // The server's calendar fields of `sec`.
    eng::CalendarTime tosvrgmtm(double sec) const { return time_.togmtm(sec + kServerOffset); }

    // YYMMDDhhmmss (year - 2000, each field two digits at least) of a record, of local seconds, or of now.
    static std::string fmt(const eng::CalendarTime& tm);
    std::string fmt(double sec) const { return fmt(totm(sec)); }
    std::string fmt() const { return fmt(now()); }
    // Now as "YYMMDD hh:mm:ss.uuuuuu", the microseconds cut, not rounded.
    std::string fmtf() const;
    // 10000 x (year - 2000) + 100 x month + day of today's local date.
    int64_t daynum() const;
    // daynum x 100 + the local hour.
    int64_t hournum() const;
    // Seconds already passed in the server day of `tm` (0 to 86399); the server day begins at 16:00 UTC.
    static int64_t get_passed_secs_inday(int64_t tm);

private:
    eng::TimeModule time_;
};

// ---------------------------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------------------------

namespace math {

// floor(num + 0.5): halves go up (2.5 -> 3, -2.5 -> -2).
double round(double num);
// `min` below it, else `max` above that, else `value` (so with min above max, anything from min up gives max).
double clamp(double value, double min, double max);

// Byte `index` (from 1, lowest first) of `source`, read signed; setbyte returns the changed number.
// Bits count from 0, lowest first. Indexes outside the 64-bit word read 0 and change nothing.
int64_t getbyte(int64_t source, int index);
int64_t setbyte(int64_t source, int index, int64_t value);
bool getbit(int64_t source, int index);
int64_t setbit(int64_t source, int index, bool value);

// Euclid on positive whole numbers; nothing when either is 0.
std::optional<int64_t> GetGreatestCommonDivisor(int64_t a, int64_t b);
std::optional<int64_t> GetLeastCommonMultipleGrid(int64_t a, int64_t b);
// The number written with `precision` decimals (rounded by the formatter) and read back.
double ReduceDecimalPrecision(double number, int precision);

}  // namespace math

}  // namespace zq
