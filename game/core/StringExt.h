#pragma once
// Text helpers over byte strings holding UTF-8 (positions and lengths count bytes).
//
// Sections
//   Tests and trims    startswith, endswith, ltrim, rtrim, trim, ucfirst
//   Markup             htmlspecialchars, htmlspecialcharsDecode, nl2br, text2html
//   Cutting            split
//   Encodings          urlencode, urldecode, hex, formatNumberThousands
//   UTF-8              utf8len, utf8ToList, isutf8code (none reads past a character cut short)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq::strext {

bool startswith(std::string_view obj, std::string_view prefix);
bool endswith(std::string_view obj, std::string_view suffix);
// Leading and trailing runs of spaces, tabs, newlines and carriage returns.
std::string ltrim(std::string_view str);
std::string rtrim(std::string_view str);
std::string trim(std::string_view str);
// The first byte upper-cased when it is an ASCII letter.
std::string ucfirst(std::string_view str);

// "&" first, then the double quote, the apostrophe, "<" and ">".
std::string htmlspecialchars(std::string_view input);
// The four entities back first, then "&amp;".
std::string htmlspecialcharsDecode(std::string_view input);
std::string nl2br(std::string_view input);
// Tabs as four spaces, then htmlspecialchars, then spaces as "&nbsp;", then nl2br.
std::string text2html(std::string_view input);

// The pieces between plain-text delimiters: always one more piece than matches. nullopt for an empty
// delimiter. The Value form turns both arguments into text with tostring first (nil becomes "nil").
std::optional<std::vector<std::string>> split(std::string_view str, std::string_view delimiter);
std::optional<std::vector<std::string>> split(const Value& str, const Value& delimiter);

// Form encoding: newlines as CR LF, every byte but letters, digits, ".", "-" and space as %XX, spaces as +.
std::string urlencode(std::string_view str);
std::string urldecode(std::string_view str);
// Every byte as two upper-case hexadecimal digits.
std::string hex(std::string_view s);
// tonum of the value written with commas in its whole part: -1234.5 -> "-1,234.5".
std::string formatNumberThousands(const Value& num);

// Characters counted by lead byte (6-byte forms included); a character cut short by the end counts once.
int64_t utf8len(std::string_view str);
// The characters as texts. A lead byte from 0xFE, or a character cut short, logs
// "[Error] invalid UTF-8 character sequence" and ends the list there.
std::vector<std::string> utf8ToList(std::string_view str, const LogHook& log = {});
// False at a lead byte from 0xFE or a character cut short.
bool isutf8code(std::string_view str);

}  // namespace zq::strext
