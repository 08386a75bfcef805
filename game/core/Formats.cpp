/*
 * Turns counts, seconds, ticks and UTF-8 text into display strings. Unit letters come from
 * unitForm and clock texts from clockText; the public functions over them only choose limits and
 * separators. The date functions split a tick with localCalendar and print some of its fields,
 * while both width functions walk the text with charStep. Nothing is kept between calls, so their
 * order does not matter.
 */
#include "game/core/Formats.h"

#include <cmath>

#include "engine/core/SafeMath.h"
#include "engine/platform/Calendar.h"
#include "game/core/Base.h"

namespace zq {

namespace {

constexpr const char* kUnitLetters[] = {"", "K", "M", "G"};

// Tries G, M, then K and takes the first unit that fits at least `factor` times; the division
// drops the rest. With bound 9999 and factor 10, 12345678 misses 10^10, reaches 10^7 and gives
// "12M". Negatives lie below both callers' bounds and stay plain digits.
std::string unitForm(int64_t value, int64_t bound, int64_t factor) {
    if (value <= bound) return std::to_string(value);
    int64_t unit = 1000LL * 1000LL * 1000LL;
    for (int i = 3; i >= 1; --i, unit /= 1000) {
        // factor x unit stays far inside int64 for factors up to 100.
        if (value >= factor * unit) return std::to_string(value / unit) + kUnitLetters[i];
    }
    // Both callers pass a bound just below factor x 1000, so K already catches what exceeds it; a
    // pair with a gap between the two would end here.
    return std::to_string(value);
}

// Width of the character starting with `lead`, and its byte length; width 0 for a byte that starts none.
struct CharStep {
    int64_t width;
    size_t bytes;
};

// A byte that starts no character (zero, 0x80 to 0xBF, 0xF8 and up) still steps one byte, so the
// walks below end even on broken UTF-8.
CharStep charStep(unsigned char lead, int64_t n) {
    if (lead >= 1 && lead <= 127) return {1, 1};
    if (lead >= 0xC0 && lead <= 0xDF) return {n, 2};
    if (lead >= 0xE0 && lead <= 0xEF) return {n, 3};
    if (lead >= 0xF0 && lead <= 0xF7) return {n, 4};
    return {0, 1};
}

std::string clockText(double second, const std::array<std::string, 4>& sep, bool withDays) {
    // Negated so that NaN, for which the comparison is false, also becomes 0.
    if (!(second > 0)) second = 0;
    const int64_t whole = eng::toInt64Sat(std::floor(second));
    int64_t hours = whole / 3600;
    const int64_t minutes = (whole - hours * 3600) / 60;
    const int64_t seconds = (whole - hours * 3600) % 60;
    // 90061 seconds are 25 hours, 1 minute and 1 second. With days that becomes 1 day and 1 hour;
    // without, the hours run on past 24.
    const int64_t days = withDays ? hours / 24 : 0;
    hours -= 24 * days;
    std::string out;
    if (days >= 1) out += std::to_string(days) + sep[0];
    out += gformat("%02lld", static_cast<long long>(hours)) + sep[1];
    out += gformat("%02lld", static_cast<long long>(minutes)) + sep[2];
    out += gformat("%02lld", static_cast<long long>(seconds)) + sep[3];
    return out;
}

}  // namespace

std::string getFormatUnit(int64_t value) {
    return unitForm(value, 9999, 10);
}

std::string getPowerShow(int64_t value) {
    return unitForm(value, 99999, 100);
}

std::string getFormatNum(int64_t value) {
    if (value >= 100000000) return getFormatUnit(value);
    const bool negative = value < 0;
    // Through unsigned so that the most negative number keeps its digits.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits from it to the end are a multiple of three:
        // in "1500" at i = 1. The test on i keeps "150" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string getFormatNumByParams(int64_t value, const Gift* gift) {
    return gift && gift->category == 2 ? getFormatNum(value) : getFormatUnit(value);
}

std::string showKM(double count) {
    if (count < 1000) return tostring(Value(count));
    const double unit = count < 1e6 ? 1e3 : count < 1e9 ? 1e6 : 1e9;
    const char* letter = count < 1e6 ? "K" : count < 1e9 ? "M" : "B";
    const double whole = std::floor(count / unit);
    const double rest = count - whole * unit;
    // Below a tenth of the unit the decimal must be 0: 1050 leaves 50, whose first digit would
    // otherwise read as "1.5K".
    const std::string decimal = rest >= unit / 10 ? tostring(Value(rest)).substr(0, 1) : "0";
    return gformat("%.0f", whole) + "." + decimal + letter;
}

std::string not45(double num, int bit) {
    const double scale = std::pow(10.0, bit);
    // Floor takes negatives away from zero: -1.234 with 2 decimals is floor(-123.4) / 100, so
    // "-1.24". A negative `bit` cuts left of the point, and max keeps the printed precision at 0.
    return gformat("%.*f", std::max(0, bit), std::floor(num * scale) / scale);
}

std::string getDollarShow(const TextLookup& text, int64_t cents) {
    if (cents == 0) return text.lan("免费");
    return gformat("$%.2f", static_cast<double>(cents) / 100.0);
}

double getNumberNotLessThan0(double num) {
    return num > 0 ? num : 0;
}

std::string getLeftTime(double second) {
    return getLeftTime(second, ":");
}

std::string getLeftTime(double second, std::string_view flg) {
    return clockText(second, {"d ", std::string(flg), std::string(flg), ""}, true);
}

std::string getLeftTime(double second, const std::array<std::string, 4>& flg) {
    return clockText(second, flg, true);
}

std::string getTimeTips(const TextLookup& text, double second) {
    const double days = std::floor(second / 86400);
    if (days > 0) return text.lan("{1}天前", {Value(days)});
    const double hours = std::floor(second / 3600);
    if (hours > 0) return text.lan("{1}小时前", {Value(hours)});
    // Minutes round up where hours and days are cut: 61 seconds read as 2 minutes, 3599 as 60.
    // Negative input ends in the branch for one minute or less.
    const double minutes = std::ceil(second / 60);
    if (minutes <= 1) return text.lan("{1}分钟内", {Value(1)});
    return text.lan("{1}分钟前", {Value(minutes)});
}

std::string getTimeTips1(const TextLookup& text, double second) {
    const double days = std::floor(second / 86400);
    if (days > 0) return text.lan("{1}天", {Value(days)});
    return clockText(second, {"", ":", ":", ""}, false);
}

double getElapsedTime(double t, double serverTime) {
    return std::max(0.0, serverTime - t);
}

std::string getFormatTime(int64_t tick) {
    const eng::CalendarTime tm = eng::localCalendar(static_cast<double>(tick));
    return gformat("%02d/%02d %02d:%02d", tm.month, tm.day, tm.hour, tm.min);
}

std::string getFormatTime1(int64_t tick) {
    const eng::CalendarTime tm = eng::localCalendar(static_cast<double>(tick));
    return gformat("%02d/%02d", tm.month, tm.day);
}

std::string showTimesWithOutSeconds(int64_t tick) {
    const eng::CalendarTime tm = eng::localCalendar(static_cast<double>(tick));
    return gformat("%02d:%02d", tm.hour, tm.min);
}

std::string getDetailedTime(int64_t tick) {
    const eng::CalendarTime tm = eng::localCalendar(static_cast<double>(tick));
    return gformat("%04d-%02d-%02d %02d:%02d:%02d", tm.year, tm.month, tm.day, tm.hour, tm.min, tm.sec);
}

std::string getYearMonthDayTime(int64_t tick) {
    const eng::CalendarTime tm = eng::localCalendar(static_cast<double>(tick));
    return gformat("%04d-%02d-%02d", tm.year, tm.month, tm.day);
}

int64_t getStringLen(std::string_view str, int64_t n) {
    int64_t width = 0;
    for (size_t i = 0; i < str.size();) {
        const CharStep step = charStep(static_cast<unsigned char>(str[i]), n);
        width += step.width;
        i += step.bytes;
    }
    return width;
}

std::string getStringByLen(std::string_view str, int64_t length, int64_t n) {
    int64_t width = 0;
    for (size_t i = 0; i < str.size();) {
        const CharStep step = charStep(static_cast<unsigned char>(str[i]), n);
        width += step.width;
        i = std::min(str.size(), i + step.bytes);
        // Tested after the character is counted, so the one that crosses the limit stays: "ab中d"
        // at length 3 reaches widths 1, 2, 4 and returns "ab中".
        if (width >= length) return std::string(str.substr(0, i));
    }
    return std::string(str);
}

}  // namespace zq
