/*
 * Builds a log line in two passes over the format. wformat prepares the arguments by position,
 * turns them into text and rewrites bare %f and %d to %s. formatTexts then expands the result,
 * handing placeholders that are still numeric, such as %5d, to printNumber. The order matters:
 * numbers meant for %f or %s must become text before the remaining ones are cut to whole numbers.
 */
#include "game/core/WFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/SafeMath.h"
#include "game/core/Base.h"

namespace zq {
namespace {

// At least one is needed: formatTexts falls back to the last text, so its list must not be empty.
constexpr int kExtraNils = 5;

// One printf conversion of a number: the conversion as written, with the length modifier the value needs.
std::string printNumber(const std::string& spec, char conv, double number) {
    char buf[512];
    if (std::strchr("diouxXc", conv)) {
        // The value is passed as long long, so ll goes before the conversion letter: "%5d" becomes
        // "%5lld".
        const std::string withLength = spec.substr(0, spec.size() - 1) + "ll" + conv;
        // Converting NaN or an infinity to an integer is undefined in C++, so these print as 0.
        const long long whole = std::isfinite(number) ? eng::toInt64Sat(number) : 0;
        if (conv == 'c') {
            std::snprintf(buf, sizeof buf, spec.c_str(), static_cast<int>(whole));
        } else {
            std::snprintf(buf, sizeof buf, withLength.c_str(), whole);
        }
    } else {
        std::snprintf(buf, sizeof buf, spec.c_str(), number);
    }
    return buf;
}

// The standard pass over prepared (text) arguments; a numeric conversion reads its text as a number, and
// one that does not read as a number is written as it is.
std::string formatTexts(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0", format[j])) ++j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        }
        if (j >= format.size() || !std::strchr("sqdiouxXcfFeEgGaA", format[j])) {
            // Copied without advancing next, so the following placeholder gets the argument.
            out.append(format.substr(i, (j < format.size() ? j + 1 : j) - i));
            i = j < format.size() ? j : format.size();
            continue;
        }
        const char conv = format[j];
        const std::string spec(format.substr(i, j + 1 - i));
        // Placeholders beyond the list keep reading its last entry, the "nil" that wformat
        // appended.
        const std::string& arg = next < args.size() ? args[next] : args.back();
        ++next;
        i = j;
        if (conv == 's' || conv == 'q') {
            std::string textSpec = spec;
            textSpec.back() = 's';
            // This call only measures, with width and precision applied; the second one writes n
            // characters plus the terminator.
            const int n = std::snprintf(nullptr, 0, textSpec.c_str(), arg.c_str());
            if (n <= 0) continue;
            std::string piece(static_cast<size_t>(n), '\0');
            std::snprintf(piece.data(), piece.size() + 1, textSpec.c_str(), arg.c_str());
            out += piece;
            continue;
        }
        const std::optional<Value> number = readNumber(arg);
        if (!number) {
            out += arg;
            continue;
        }
        out += printNumber(spec, conv, number->asNumber());
    }
    return out;
}

}  // namespace

std::string wformat(std::string_view format, std::vector<Value> args) {
    // Pairs of a percent sign and the character after it, the k-th pair owning the k-th argument.
    std::string rewritten;
    rewritten.reserve(format.size());
    size_t pair = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            rewritten += c;
            continue;
        }
        const char kind = format[i + 1];
        if (kind == '%') {
            rewritten += "%%";
            ++i;
            continue;
        }
        if (kind == 'f') {
            // Growing comes before the reference is taken because resize can move the elements.
            // With "%s %f" and no arguments the list grows to two, printing nil and 0.000000.
            if (args.size() <= pair) args.resize(pair + 1);
            const Value& arg = args[pair];
            if (arg.isNil() || arg.isNumber()) {
                args[pair] = Value(gformat("%f", arg.asNumber(0)));
            } else if (arg.isString()) {
                if (auto n = readNumber(arg.str())) args[pair] = Value(gformat("%f", n->asNumber()));
            }
        } else if (kind == 's' && pair < args.size() && args[pair].isNumber()) {
            args[pair] = Value(tostring(args[pair]));
        }
        ++pair;
        if (kind == 'f' || kind == 'd') {
            rewritten += "%s";
            ++i;
        } else {
            // Only the percent sign is copied here; later rounds copy the rest. "%.2f" with 3.7
            // thus stays numeric, its argument becomes "3" below, and the output is "3.00".
            rewritten += c;
        }
    }

    std::vector<std::string> texts;
    texts.reserve(args.size() + kExtraNils);
    for (const Value& arg : args) {
        if (arg.isNumber()) {
            const double whole = std::trunc(arg.asNumber());
            // trunc(-0.5) is -0.0, which would print as "-0"; it compares equal to 0, so a plain
            // zero replaces it.
            texts.push_back(arg.isInt() ? std::to_string(arg.asInt())
                                        : gformat("%.0f", whole == 0 ? 0.0 : whole));
        } else {
            texts.push_back(tostring(arg));
        }
    }
    for (int i = 0; i < kExtraNils; ++i) texts.emplace_back("nil");
    return formatTexts(rewritten, texts);
}

}  // namespace zq
