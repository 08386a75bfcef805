/*
 * Measures and checks names, tests value types, and converts or cleans UTF-8 byte by byte. Two
 * scanners drive the loops: charLen looks only at the shape of a character and serves the display
 * length and the escaping, while the stricter sequenceAt also checks the code point and serves
 * plainUtf8 and logEscape. Both answer 0 for bytes they refuse, and the loops then step one byte
 * forward, so scanning always ends and picks up again at the next good character.
 */
#include "game/core/StrUtil.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace zq {

namespace {

bool isAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length of the whole UTF-8 character at text[i], or 0 when the bytes there start none.
size_t charLen(std::string_view text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    if (c < 0x80) return 1;
    // The high bits of the first byte give the length: 0xE4 is 1110 0100, so three bytes. Overlong
    // forms and surrogates pass here, unlike in sequenceAt.
    if ((c & 0xE0) == 0xC0) n = 2;
    else if ((c & 0xF0) == 0xE0) n = 3;
    else if ((c & 0xF8) == 0xF0) n = 4;
    else return 0;
    // A character cut off by the end of the text counts as none, which also keeps the loop below
    // within bounds.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// Needs a nonzero length from charLen, as it reads that many bytes unchecked. The bytes E4 B8 AD
// give 0x4000 + 0xE00 + 0x2D = 0x4E2D.
uint32_t decodeAt(std::string_view text, size_t i, size_t n) {
    const auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i + k])); };
    switch (n) {
        case 1: return b(0);
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c <= 0x7F) {
        out += static_cast<char>(c);
    } else if (c <= 0x7FF) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendEscape(std::string& out, uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    // Four digits from the highest down, so the unit must fit in 16 bits; larger code points have
    // to be split by the caller.
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// The code unit of "\uXXXX" at text[i], or -1 when there is no such escape there.
int32_t escapeAt(std::string_view text, size_t i) {
    // The length test comes first, so a start position past the end simply gives -1.
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    int32_t v = 0;
    for (size_t k = 2; k < 6; ++k) {
        const char c = text[i + k];
        int d = 0;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return -1;
        v = v * 16 + d;
    }
    return v;
}

// Doubles count when they hold a whole number: 3.0 passes, 3.5 does not. Zero passes only if
// allowed.
bool isInteger(const Value& v, bool allowZero) {
    if (v.isInt()) return allowZero ? v.asInt() >= 0 : v.asInt() > 0;
    if (!v.isDouble()) return false;
    const double d = v.asNumber();
    if (!std::isfinite(d) || std::floor(d) != d) return false;
    return allowZero ? d >= 0 : d > 0;
}

// The length of a valid UTF-8 sequence at i, 0 for an invalid one.
size_t sequenceAt(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    uint32_t cp = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms, and bytes above
    // 0xF4 would lead past U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Refuses what has the right shape but a forbidden value: E0 80 80 is an overlong 0, ED A0 80
    // is the surrogate D800, and F4 90 80 80 is 0x110000.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

int64_t strutil::get_len(std::string_view text) {
    int64_t len = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = charLen(text, i);
        // The text "ab_" followed by one three-byte character gives 1 + 1 + 2 + 2 = 6.
        len += (n == 1 && isAsciiAlnum(static_cast<unsigned char>(text[i]))) ? 1 : 2;
        i += n == 0 ? 1 : n;
    }
    return len;
}

bool strutil::has_inv_mark(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) continue;
        // Covers space and the range from tab to carriage return; other control characters, such
        // as 0x01 or 0x7F, are not reported.
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        const bool punct = c > ' ' && c < 0x7F && !isAsciiAlnum(c);
        if (space || punct) return true;
    }
    return false;
}

bool checker::positive_int(const Value& v) { return isInteger(v, false); }
bool checker::nonnegative_int(const Value& v) { return isInteger(v, true); }
bool checker::istable(const Value& v) { return v.isTable(); }
bool checker::isstring(const Value& v) { return v.isString(); }

std::string utf8Uni::uniToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const int32_t unit = escapeAt(text, i);
        if (unit < 0) {
            appendUtf8(out, static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // Needs no bounds check, since escapeAt refuses a position too near the end.
            const int32_t low = escapeAt(text, i + 6);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) +
                                    (static_cast<uint32_t>(low) - 0xDC00));
                i += 12;
                continue;
            }
        }
        // A surrogate without its partner is encoded by itself in three bytes, and an escape
        // following it is read on its own.
        appendUtf8(out, static_cast<uint32_t>(unit));
        i += 6;
    }
    return out;
}

std::string utf8Uni::utf8ToUni(std::string_view text) {
    std::string out;
    // Six characters per input byte is the upper bound, reached by ASCII; a four-byte character
    // needs twelve.
    out.reserve(text.size() * 6);
    for (size_t i = 0; i < text.size();) {
        const size_t n = charLen(text, i);
        if (n == 0) {
            appendEscape(out, 0xFFFD);
            ++i;
            continue;
        }
        const uint32_t c = decodeAt(text, i, n);
        if (c > 0xFFFF) {
            // The reverse of the pairing in uniToUtf8: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits give D83D and lower ten bits DE00.
            appendEscape(out, 0xD800 + ((c - 0x10000) >> 10));
            appendEscape(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            appendEscape(out, c);
        }
        i += n;
    }
    return out;
}

Value utf8Uni::uniToUtf8(const Value& v) { return v.isString() ? Value(uniToUtf8(v.str())) : v; }
Value utf8Uni::utf8ToUni(const Value& v) { return v.isString() ? Value(utf8ToUni(v.str())) : v; }

std::string plainUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceAt(text, i);
        if (n == 0) {
            // One replacement per refused byte, so a three-byte character missing its last byte
            // gives two.
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string logEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceAt(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so a literal \x0A in the text becomes \x5Cx0A and cannot
        // be mistaken for an escaped line feed.
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F || c == '\\'))) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace zq
