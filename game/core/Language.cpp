/*
 * Maps language numbers to codes and names, and settles which interface and chat language to use
 * from the stored choice, the device and the SDK. deviceLanguageCode gives the number that
 * chooseLanguages takes as deviceCode. All functions are stateless, and unknown input falls back
 * to a fixed answer instead of failing.
 */
#include "game/core/Language.h"

#include <cctype>
#include <string>

namespace zq {
namespace {

struct NamedLanguage {
    int64_t index;
    std::string_view name;
    std::string_view code;  // the device's language letters
};

constexpr NamedLanguage kLanguages[] = {
    {0, "English", "en"}, {1, "简体中文", "zh"},   {2, "Français", "fr"}, {3, "Italiano", "it"},
    {4, "Deutsch", "de"}, {5, "Español", "es"},    {7, "Русский", "ru"},  {8, "한국어", "ko"},
    {9, "日本语", "ja"},  {11, "Português", "pt"}, {15, "Türkçe", "tr"},  {20, "繁体中文", ""},
};
constexpr int kOtherDeviceLanguage = 19;

bool isShownLanguage(int64_t code) {
    return code == kLanEnglish || code == kLanChinese || code == kLanTraditional;
}

}  // namespace

std::string_view getLanCode(int64_t index) {
    if (index == kLanChinese) return "zh_CN";
    if (index == kLanTraditional) return "zh_TW";
    return "en";
}

std::string_view getLanName(int64_t index) {
    for (const NamedLanguage& l : kLanguages)
        if (l.index == index) return l.name;
    return "English";
}

int deviceLanguageCode(std::string_view languageText) {
    std::string letters;
    for (char c : languageText) {
        // Stops at the first character that is not a letter, so "pt-BR" becomes "pt" and gives 11.
        // The cast matters because isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The row with an empty code is skipped; otherwise a text that starts without a letter would
    // match it.
    for (const NamedLanguage& l : kLanguages)
        if (!l.code.empty() && l.code == letters) return static_cast<int>(l.index);
    return kOtherDeviceLanguage;
}

LanChoice chooseLanguages(int64_t storedLang, int64_t storedChat, int deviceCode,
                          std::string_view sdkLanguage, bool windows) {
    LanChoice c{storedLang, storedChat};
    if (storedLang == kLanUnset) {
        if (windows) {
            c.lanType = kLanChinese;
        } else {
            c.lanType = deviceCode;
            if (deviceCode == kLanChinese && sdkLanguage == "zh_TW") c.lanType = kLanTraditional;
        }
        // Has to run before the fallback to English below, which would hide that the chosen
        // language is not a shown one.
        if (!isShownLanguage(c.lanType)) c.chatLanType = kChatLanOther;
    }
    // An unset chat language follows the device, not the stored interface language.
    if (c.chatLanType == kLanUnset) c.chatLanType = isShownLanguage(deviceCode) ? deviceCode : kChatLanOther;
    if (!isShownLanguage(c.lanType)) c.lanType = kLanEnglish;
    return c;
}

}  // namespace zq
