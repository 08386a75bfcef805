#pragma once
// Small text and type checks: display length and forbidden marks of names (strutil), the four type
// predicates (checker) and conversion between UTF-8 and "\u" escapes of 16-bit code units (utf8Uni).

#include <string>
#include <string_view>

#include "game/core/Value.h"

namespace zq {

namespace strutil {
// Display length of a name: an ASCII letter or digit counts 1, every other character 2 (spaces,
// punctuation, every multi-byte character). A byte that starts no whole character counts as one character.
int64_t get_len(std::string_view text);
// True when the text holds ASCII whitespace or ASCII punctuation (the underscore too); characters outside
// ASCII are never refused.
bool has_inv_mark(std::string_view text);
}  // namespace strutil

namespace checker {
// A number without fractional part, above 0 / at least 0; infinities and NaN are neither.
bool positive_int(const Value& v);
bool nonnegative_int(const Value& v);
bool istable(const Value& v);
bool isstring(const Value& v);
}  // namespace checker

namespace utf8Uni {
// "\uXXXX" escapes to UTF-8; every other byte is taken as the code point of its value (so a raw byte of
// 0x80 or more becomes two bytes). An escape pair of a high and a low surrogate becomes one four-byte
// character; a backslash whose escape is not four hexadecimal digits is kept as it is.
std::string uniToUtf8(std::string_view text);
// Each UTF-8 character to "\u" and four lowercase hex digits (ASCII too); a four-byte character becomes its
// surrogate pair; a byte that starts no whole character becomes "\ufffd".
std::string utf8ToUni(std::string_view text);
// A non-string value comes back unchanged.
Value uniToUtf8(const Value& v);
Value utf8ToUni(const Value& v);
}  // namespace utf8Uni

// Invalid UTF-8 sequences replaced by U+FFFD; valid text unchanged.
std::string plainUtf8(std::string_view text);
// For a log line: control characters and bytes of invalid sequences as \xNN, the rest as it stands.
std::string logEscape(std::string_view text);

}  // namespace zq
