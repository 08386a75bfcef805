#pragma once
// Language choice: the UI language (0 English, 1 Simplified Chinese, 20 Traditional Chinese) and the chat
// language (the same codes, or 21 for any other language), from the stored choices and the device.
//
// Device language codes: 0 English, 1 Chinese, 2 to 19 the other languages the device may report.

#include <cstdint>
#include <string_view>

namespace zq {

inline constexpr int64_t kLanEnglish = 0;
inline constexpr int64_t kLanChinese = 1;
inline constexpr int64_t kLanTraditional = 20;
inline constexpr int64_t kChatLanOther = 21;
inline constexpr int64_t kLanUnset = -1;

// The language table's column for a UI language: "en", "zh_CN" (1), "zh_TW" (20); "en" for any other.
std::string_view getLanCode(int64_t index);
// The display name of a language index; "English" for one without a name.
std::string_view getLanName(int64_t index);

// The device code of a language text such as "fr" or "zh_TW" (its leading letters); 19 for a language
// the table does not name.
int deviceLanguageCode(std::string_view languageText);

struct LanChoice {
    int64_t lanType = kLanEnglish;
    int64_t chatLanType = kLanEnglish;
};

// `storedLang` and `storedChat` are "lang" and "chatLanType", -1 when unset; `sdkLanguage` is the native
// layer's language text, which tells Traditional Chinese ("zh_TW") from Simplified.
LanChoice chooseLanguages(int64_t storedLang, int64_t storedChat, int deviceCode,
                          std::string_view sdkLanguage, bool windows);

}  // namespace zq
