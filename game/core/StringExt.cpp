/*
 * Escapes, cuts, encodes and counts text byte by byte, returning new strings and leaving the input
 * as it was. The functions that substitute text share replaceAll, which makes one left-to-right
 * pass per pattern, so those that chain several passes depend on the order of the passes. The
 * UTF-8 functions hop from lead byte to lead byte, taking the character's length from that byte's
 * value.
 */
#include "game/core/StringExt.h"

#include "game/core/Base.h"

namespace zq::strext {

namespace {

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// `from` must not be empty: find would match at `start` without moving on and the loop would not
// end. Inserted text is not searched again, which lets urlencode turn "\n" into "\r\n" although
// the new text contains the old.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Byte length of the character a lead byte starts (6-byte forms of the old encoding included).
size_t leadLength(unsigned char v) {
    // Bytes 0xFE and 0xFF also land here, so isutf8code tests for them before asking. Anything
    // below 0xC0, a stray continuation byte included, counts as one character of its own.
    if (v >= 0xFC) return 6;
    if (v >= 0xF8) return 5;
    if (v >= 0xF0) return 4;
    if (v >= 0xE0) return 3;
    if (v >= 0xC0) return 2;
    return 1;
}

}  // namespace

// substr gives at most what is there, so "ab" tested for the prefix "abc" compares unequal rather
// than reading too far.
bool startswith(std::string_view obj, std::string_view prefix) { return obj.substr(0, prefix.size()) == prefix; }

// The size test comes first because the subtraction is unsigned and would wrap for a suffix longer
// than the text.
bool endswith(std::string_view obj, std::string_view suffix) {
    return suffix.size() <= obj.size() && obj.substr(obj.size() - suffix.size()) == suffix;
}

std::string ltrim(std::string_view str) {
    while (!str.empty() && isTrimmed(str.front())) str.remove_prefix(1);
    return std::string(str);
}

std::string rtrim(std::string_view str) {
    while (!str.empty() && isTrimmed(str.back())) str.remove_suffix(1);
    return std::string(str);
}

std::string trim(std::string_view str) { return rtrim(ltrim(str)); }

std::string ucfirst(std::string_view str) {
    std::string out(str);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

std::string htmlspecialchars(std::string_view input) {
    // The later passes add ampersands of their own; escaped after them, "<" would end up as
    // "&amp;lt;".
    std::string s = replaceAll(input, "&", "&amp;");
    s = replaceAll(s, "\"", "&quot;");
    s = replaceAll(s, "'", "&#039;");
    s = replaceAll(s, "<", "&lt;");
    return replaceAll(s, ">", "&gt;");
}

std::string htmlspecialcharsDecode(std::string_view input) {
    std::string s = replaceAll(input, "&quot;", "\"");
    s = replaceAll(s, "&#039;", "'");
    s = replaceAll(s, "&lt;", "<");
    s = replaceAll(s, "&gt;", ">");
    // Last, so that escaped text loses one level only: "&amp;lt;" becomes "&lt;" and is not
    // decoded on to "<".
    return replaceAll(s, "&amp;", "&");
}

std::string nl2br(std::string_view input) { return replaceAll(input, "\n", "<br />"); }

std::string text2html(std::string_view input) {
    std::string s = replaceAll(input, "\t", "    ");
    s = htmlspecialchars(s);
    // Spaces must be replaced after the escaping, which would spoil the "&" of "&nbsp;", and
    // before nl2br, whose "<br />" contains a space. So "a <" and a newline give "a&nbsp;&lt;<br
    // />".
    s = replaceAll(s, " ", "&nbsp;");
    return nl2br(s);
}

std::optional<std::vector<std::string>> split(std::string_view str, std::string_view delimiter) {
    if (delimiter.empty()) return std::nullopt;
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = str.find(delimiter); at != std::string_view::npos; at = str.find(delimiter, start)) {
        pieces.emplace_back(str.substr(start, at - start));
        start = at + delimiter.size();
    }
    // The rest after the last match is added even when empty: "a," gives "a" and "", and an empty
    // text gives one empty piece.
    pieces.emplace_back(str.substr(start));
    return pieces;
}

std::optional<std::vector<std::string>> split(const Value& str, const Value& delimiter) {
    return split(tostring(str), tostring(delimiter));
}

std::string urlencode(std::string_view str) {
    const std::string text = replaceAll(str, "\n", "\r\n");
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, so that a byte such as 0xC3 prints as "%C3" and not as a sign-extended
        // negative number.
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                   c == '-') {
            out += ch;
        } else {
            out += gformat("%%%02X", c);
        }
    }
    return out;
}

std::string urldecode(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '+') {
            out += ' ';
        } else if (str[i] == '%' && i + 2 < str.size() && hexDigit(str[i + 1]) >= 0 && hexDigit(str[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(str[i + 1]) * 16 + hexDigit(str[i + 2]));
            i += 2;
        } else {
            out += str[i];
        }
    }
    // Joined after decoding, because urlencode sends the pair as "%0D%0A" and it is not visible as
    // CR LF before.
    return replaceAll(out, "\r\n", "\n");
}

std::string hex(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char c : s) out += gformat("%02X", static_cast<unsigned char>(c));
    return out;
}

std::string formatNumberThousands(const Value& num) {
    const std::string text = tostring(tonum(num));
    const size_t digitsStart = !text.empty() && text[0] == '-' ? 1 : 0;
    size_t digitsEnd = digitsStart;
    while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9') ++digitsEnd;
    std::string out = text.substr(0, digitsStart);
    for (size_t i = digitsStart; i < digitsEnd; ++i) {
        // A comma goes before a digit when a multiple of three digits remains. For "1234567" that
        // is at i = 1 (six left) and i = 4 (three left), giving "1,234,567".
        if (i > digitsStart && (digitsEnd - i) % 3 == 0) out += ',';
        out += text[i];
    }
    out += text.substr(digitsEnd);
    return out;
}

int64_t utf8len(std::string_view str) {
    int64_t count = 0;
    for (size_t i = 0; i < str.size(); i += leadLength(static_cast<unsigned char>(str[i]))) ++count;
    return count;
}

std::vector<std::string> utf8ToList(std::string_view str, const LogHook& log) {
    std::vector<std::string> out;
    for (size_t i = 0; i < str.size();) {
        const auto v = static_cast<unsigned char>(str[i]);
        // The same lengths as leadLength, except that 0xFE and 0xFF give 0, which marks a byte
        // that cannot start a character.
        const size_t n = v < 0xC0 ? 1 : v < 0xE0 ? 2 : v < 0xF0 ? 3 : v < 0xF8 ? 4 : v < 0xFC ? 5 : v < 0xFE ? 6 : 0;
        if (n == 0 || i + n > str.size()) {
            log.error("[Error] invalid UTF-8 character sequence");
            break;
        }
        out.emplace_back(str.substr(i, n));
        i += n;
    }
    return out;
}

bool isutf8code(std::string_view str) {
    for (size_t i = 0; i < str.size();) {
        const auto v = static_cast<unsigned char>(str[i]);
        if (v >= 0xFE) return false;
        const size_t n = leadLength(v);
        if (i + n > str.size()) return false;
        i += n;
    }
    return true;
}

}  // namespace zq::strext
