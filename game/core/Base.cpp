/*
 * Turns texts and dynamic values into numbers, writes values as lines of text, and supplies
 * compact dates and bit, byte and divisor arithmetic. Both dumps walk a value recursively:
 * sortedKeys fixes the order of a table's keys, dumpText writes the plain values, and the lines
 * collect in the dumper until they are joined or echoed. A dumper remembers the tables it has met,
 * so a table that contains itself cannot loop forever, and a new dumper is needed for each dump.
 * The number readers build on each other: toint calls tonum, which calls readNumber.
 */
#include "game/core/Base.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "engine/core/SafeMath.h"

namespace zq {

namespace {

// A fixed set, so the answer does not depend on the C locale as std::isspace does.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text, which must outlive it; a text of spaces alone comes
// back empty.
std::string_view trimView(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A merge sort that stays inside its range whatever the comparison answers: the key order of the dumps
// (numbers by value, anything else by text) is not a strict order for tables mixing both kinds.
template <class T, class Less>
void mergeSort(std::vector<T>& items, Less less) {
    std::vector<T> buf(items.size());
    // Sorted runs of `width` items are merged in pairs and the width doubles: 5 items take passes
    // of width 1, 2 and 4. In the last one mid is 4 and hi is cut to 5, so the odd item is merged
    // too.
    for (size_t width = 1; width < items.size(); width *= 2) {
        for (size_t lo = 0; lo < items.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, items.size());
            const size_t hi = std::min(lo + 2 * width, items.size());
            // On a tie the left item goes first, so equal keys keep the order they came in.
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) buf[k++] = less(items[j], items[i]) ? items[j++] : items[i++];
            while (i < mid) buf[k++] = items[i++];
            while (j < hi) buf[k++] = items[j++];
        }
        // The pass copied every item into buf, an unpaired tail included, so after the swap items
        // is complete again.
        items.swap(buf);
    }
}

// Value text of the dumps: texts quoted, numbers with 18 significant digits, the rest through tostring.
std::string dumpText(const Value& v) {
    if (v.isString()) return "\"" + std::string(v.str()) + "\"";
    if (v.isInt()) return std::to_string(v.asInt());
    // 18 digits show what the double really holds: 0.1 is written as 0.100000000000000006, 0.5 as
    // 0.5.
    if (v.isDouble()) return gformat("%0.18g", v.asNumber());
    return tostring(v);
}

struct DumpKey {
    Value key;
    std::string text;  // tostring of the key, for ordering
};

std::vector<DumpKey> sortedKeys(const Table& t) {
    std::vector<DumpKey> keys;
    keys.reserve(t.size());
    for (auto entry : t) {
        Value k = entry.key.toValue();
        std::string text = tostring(k);
        keys.push_back(DumpKey{std::move(k), std::move(text)});
    }
    mergeSort(keys, [](const DumpKey& a, const DumpKey& b) {
        // Mixed keys can form a circle: 2 < 10 by value, but "10" < "1x" and "1x" < "2" by text.
        // std::sort must not be given such a comparison.
        if (a.key.isInt() && b.key.isInt()) return a.key.asInt() < b.key.asInt();
        return a.text < b.text;
    });
    return keys;
}

class Dumper {
public:
    explicit Dumper(int nesting) : nesting_(nesting) {}

    void run(const Value& v, const Value& label, const std::string& indent, int nest, size_t keylen) {
        const std::string labelText = dumpText(label);
        // The sizes are compared first because an unsigned subtraction would wrap. The root passes
        // keylen 0 and gets no padding.
        const std::string fill(keylen > labelText.size() ? keylen - labelText.size() : 0, ' ');
        const Table* t = v.table();
        if (!t) {
            lines.push_back(indent + labelText + fill + " = " + dumpText(v));
            return;
        }
        // Entries stay for the whole dump, so a table held under two keys is written out once and
        // shown as *REF* the second time, even without a cycle.
        if (!seen_.insert(t).second) {
            lines.push_back(indent + tostring(label) + fill + " = *REF*");
            return;
        }
        // The root has nest 1, so with nesting 1 it is opened and the tables directly inside it
        // end here.
        if (nest > nesting_) {
            lines.push_back(indent + tostring(label) + " = *MAX NESTING*");
            return;
        }
        lines.push_back(indent + labelText + " = {");
        const std::vector<DumpKey> keys = sortedKeys(*t);
        size_t width = 0;
        // Measured with dumpText, quotes included, since that is the label text the padding is
        // worked out from.
        for (const DumpKey& k : keys) width = std::max(width, dumpText(k.key).size());
        const std::string inner = indent + "    ";
        // The keys were just taken from this same table, which the walk does not change, so find
        // has an entry to dereference.
        for (const DumpKey& k : keys) run(*v.find(k.key), k.key, inner, nest + 1, width);
        lines.push_back(indent + "}");
    }

    std::vector<std::string> lines;

private:
    int nesting_;
    std::unordered_set<const Table*> seen_;
};

class VarDumper {
public:
    void run(const Value& v, const Value& label, const std::string& indent, int nest) {
        // Only the outermost value has nest 1, so it alone ends without a comma.
        const char* postfix = nest > 1 ? "," : "";
        const Table* t = v.table();
        if (!t) {
            if (label.isString()) {
                lines.push_back(indent + std::string(label.str()) + " = " + dumpText(v) + postfix);
            } else if (label.isNumber()) {
                lines.push_back(indent + "[" + tostring(label) + "] = " + dumpText(v) + postfix);
            } else {
                // A label that is neither text nor number, such as a boolean key, is left out and
                // the value stands alone.
                lines.push_back(indent + dumpText(v) + postfix);
            }
            return;
        }
        // Unlike in Dumper, a table met before leaves no line at all, not even its key.
        if (!seen_.insert(t).second) return;
        if (label.isString()) {
            lines.push_back(indent + std::string(label.str()) + " = {");
        } else {
            lines.push_back(indent + "[" + tostring(label) + "] = {");
        }
        const std::string inner = indent + "    ";
        for (const DumpKey& k : sortedKeys(*t)) run(*v.find(k.key), k.key, inner, nest + 1);
        lines.push_back(indent + "}" + postfix);
    }

    std::vector<std::string> lines;

private:
    std::unordered_set<const Table*> seen_;
};

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Conversions

std::optional<Value> readNumber(std::string_view text, int base) {
    // strtoll and strtod need a terminated text, which a view does not promise. Comparing `end`
    // with the full size below rejects trailing characters, so "12a" is no number.
    const std::string s(trimView(text));
    if (s.empty()) return std::nullopt;
    const char* begin = s.c_str();
    char* end = nullptr;
    if (base != 10) {
        if (base < 2 || base > 36) return std::nullopt;
        // strtoll reports overflow only through errno and never clears it, so it is zeroed before
        // the call. A value out of range gives nullopt here, not the clamped limit.
        errno = 0;
        const long long v = std::strtoll(begin, &end, base);
        if (end != begin + s.size() || errno == ERANGE) return std::nullopt;
        return Value(static_cast<int64_t>(v));
    }
    // Whole numbers first, so large ids keep every digit.
    errno = 0;
    // Base 0 lets strtoll accept 0x, so "0x10" gives 16, but it also takes a leading 0 as octal.
    // octalLooking turns that result down, and the decimal pass below reads "010" as 10, not 8.
    const long long whole = std::strtoll(begin, &end, 0);
    const bool octalLooking = s.size() > 1 &&
                              (s[0] == '0' || ((s[0] == '-' || s[0] == '+') && s[1] == '0')) &&
                              s.find_first_of("xX") == std::string::npos;
    if (end == begin + s.size() && errno != ERANGE && !octalLooking)
        return Value(static_cast<int64_t>(whole));
    errno = 0;
    const long long decimal = std::strtoll(begin, &end, 10);
    if (end == begin + s.size() && errno != ERANGE) return Value(static_cast<int64_t>(decimal));
    // No "inf" or "nan" words: the scripts never read those as numbers.
    for (char c : s) {
        if (c == 'n' || c == 'N' || c == 'i' || c == 'I') return std::nullopt;
    }
    // Reached by fractions, exponents and whole numbers too large for 64 bits: "1e3" becomes the
    // Double 1000. An overflow to infinity is refused.
    const double d = std::strtod(begin, &end);
    if (end != begin + s.size() || !std::isfinite(d)) return std::nullopt;
    return Value(d);
}

Value tonum(const Value& v, int base) {
    // In another base a number is read again from its text, so 10 with base 16 gives 16.
    if (v.isNumber() && base == 10) return v;
    std::optional<Value> n;
    if (v.isString()) {
        n = readNumber(v.str(), base);
    } else if (v.isNumber()) {
        n = readNumber(tostring(v), base);
    }
    return n ? *n : Value(0);
}

int64_t toint(const Value& v) {
    const Value n = tonum(v);
    if (n.isInt()) return n.asInt();
    // An Int has already returned, so large ids never pass through a double and lose digits. The
    // text "2.5" gives 3.
    return eng::toInt64Sat(math::round(n.asNumber()));
}

// ---------------------------------------------------------------------------------------------------------
// Output

void PrintSink::operator()(std::string_view text) const {
    if (line) {
        line(text);
    } else {
        // Written by length, as the view need not be terminated. The newline is added only here; a
        // `line` hook gets the text without one.
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
}

std::string printLine(std::initializer_list<Value> args) {
    std::string out;
    bool first = true;
    for (const Value& v : args) {
        if (!first) out += '\t';
        first = false;
        out += tostring(v);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Dumps

std::optional<std::string> dump(const PrintSink& echo, std::optional<bool> debugMode, const Value& object,
                                const Value& label, bool isReturnContents, int nesting,
                                std::source_location caller) {
    // An unset optional does not equal false, so only an explicit false stops the dump.
    if (debugMode == false) return std::nullopt;
    // Goes to the sink in both modes, even when the dump itself is returned.
    echo(gformat("dump from: %s:%u: in function '%s'", caller.file_name(),
                 static_cast<unsigned>(caller.line()), caller.function_name()));
    Dumper d(nesting);
    d.run(object, label.isNil() ? Value("<var>") : label, "- ", 1, 0);
    if (isReturnContents) return joinLines(d.lines);
    for (const std::string& line : d.lines) echo(line);
    return std::nullopt;
}

std::string vardump(const Value& object, const Value& label) {
    VarDumper d;
    d.run(object, label.isNil() ? Value("<var>") : label, "", 1);
    return joinLines(d.lines);
}

void vardebug(const LogHook& log, const Value& object) {
    log.debug(vardump(object));
}

// ---------------------------------------------------------------------------------------------------------
// Clock

std::string DateTime::fmt(const eng::CalendarTime& tm) {
    return gformat("%02d%02d%02d%02d%02d%02d", tm.year - 2000, tm.month, tm.day, tm.hour, tm.min, tm.sec);
}

std::string DateTime::fmtf() const {
    const eng::CalendarTime tm = now();
    const double fraction = tm.secs - std::floor(tm.secs);
    // The cast cuts the fraction, so 12.25 seconds give 250000; the cap keeps the field at six
    // digits.
    const int micros = std::min(999999, static_cast<int>(fraction * 1000000.0));
    return gformat("%02d%02d%02d %02d:%02d:%02d.%06d", tm.year - 2000, tm.month, tm.day, tm.hour, tm.min,
                   tm.sec, micros);
}

int64_t DateTime::daynum() const {
    // The clock is read once, so year, month and day belong to the same moment. 5 March 2024 gives
    // 240305.
    const eng::CalendarTime tm = now();
    return 10000LL * (tm.year - 2000) + 100LL * tm.month + tm.day;
}

int64_t DateTime::hournum() const {
    const eng::CalendarTime tm = now();
    return 1000000LL * (tm.year - 2000) + 10000LL * tm.month + 100LL * tm.day + tm.hour;
}

int64_t DateTime::get_passed_secs_inday(int64_t tm) {
    // C++ % keeps the sign of its left side, so m is added to bring negative times into range: -1
    // becomes 86399, and with the offset 28799, which is 07:59:59 in UTC+8. 57600 (16:00 UTC)
    // gives 0.
    const auto floorMod = [](int64_t a, int64_t m) { return ((a % m) + m) % m; };
    return floorMod(floorMod(tm, 86400) + kServerOffset, 86400);
}

// ---------------------------------------------------------------------------------------------------------
// Numbers

namespace math {

double round(double num) {
    return std::floor(num + 0.5);
}

double clamp(double value, double min, double max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int64_t getbyte(int64_t source, int index) {
    if (index < 1 || index > 8) return 0;
    // The cast to int8_t makes the byte signed: byte 2 of 0xFF00 reads as -1, not 255.
    return static_cast<int8_t>(static_cast<uint64_t>(source) >> (8 * (index - 1)));
}

int64_t setbyte(int64_t source, int index, int64_t value) {
    if (index < 1 || index > 8) return source;
    const int shift = 8 * (index - 1);
    // The old byte is cleared before the new one is merged in; without that, bits of both would
    // mix. Only the low 8 bits of `value` count, so 256 stores 0.
    uint64_t bits = static_cast<uint64_t>(source) & ~(uint64_t{0xFF} << shift);
    bits |= (static_cast<uint64_t>(value) & 0xFF) << shift;
    return static_cast<int64_t>(bits);
}

bool getbit(int64_t source, int index) {
    if (index < 0 || index > 63) return false;
    return (static_cast<uint64_t>(source) >> index) & 1u;
}

int64_t setbit(int64_t source, int index, bool value) {
    if (index < 0 || index > 63) return source;
    // The one must be 64 bits wide, or a shift by 32 or more would be undefined.
    const uint64_t mask = uint64_t{1} << index;
    const uint64_t bits =
        value ? (static_cast<uint64_t>(source) | mask) : (static_cast<uint64_t>(source) & ~mask);
    return static_cast<int64_t>(bits);
}

std::optional<int64_t> GetGreatestCommonDivisor(int64_t a, int64_t b) {
    if (a == 0 || b == 0) return std::nullopt;
    // Signs are dropped first. For 12 and 18 the rest is 6, then 12 % 6 is 0 and 6 is returned.
    int64_t big = std::max(std::llabs(a), std::llabs(b));
    int64_t small = std::min(std::llabs(a), std::llabs(b));
    while (true) {
        const int64_t rest = big % small;
        if (rest == 0) return small;
        big = small;
        small = rest;
    }
}

std::optional<int64_t> GetLeastCommonMultipleGrid(int64_t a, int64_t b) {
    const std::optional<int64_t> gcd = GetGreatestCommonDivisor(a, b);
    if (!gcd) return std::nullopt;
    // The division is exact and comes first to keep the intermediate value small: 12 / 6 * 18 =
    // 36. The sign follows the inputs, so -4 and 6 give -12.
    return a / *gcd * b;
}

double ReduceDecimalPrecision(double number, int precision) {
    // A negative precision counts as 0, because printf would ignore it and fall back to six
    // decimals.
    return std::strtod(gformat("%.*f", std::max(0, precision), number).c_str(), nullptr);
}

}  // namespace math

}  // namespace zq
