/*
 * Holds the fixed rules of the login's loading phase: which components load at which percent, how
 * far the bar stands while sheets load, and whether one version number is ahead of another. The
 * functions depend only on their arguments and constant tables. Loading steps start between 0 and
 * 49, and sheetPercent carries on from 50 to 90.
 */
#include "game/login/LoginRules.h"

#include <charconv>
#include <cmath>
#include <string>

namespace zq {
namespace {

constexpr std::string_view kManagers0[] = {"StateMachine", "HandleManager"};
constexpr std::string_view kManagers10[] = {"SpecialHandlerManager", "TipsManager"};
constexpr std::string_view kManagers20[] = {"BattleManager", "ChatManager", "MailManager"};
constexpr std::string_view kManagers30[] = {"UnionManager", "GlobalListenManager", "NewHeroManager"};
constexpr std::string_view kCommon40[] = {"setCsdCommon", "setPicCommon", "heroCommon"};
constexpr std::string_view kCommon41[] = {"itemCommon", "teamCommon"};
constexpr std::string_view kCommon42[] = {"userPlusCommon", "streetCommon", "shopCommon"};
constexpr std::string_view kCommon43[] = {"towerCommon", "arenaCommon", "battleCommon"};
constexpr std::string_view kCommon44[] = {"unionCommon", "activityCommon", "vipCommon"};
constexpr std::string_view kCommon45[] = {"spriteFrameAction", "setMainCommon", "mercenaryCommon"};
// The widget steps name only the client's own widgets; the steps stay, since the bar shows each percent.
constexpr std::string_view kWidgets46[] = {"RichTextEx", "Tabs", "SelectList"};
constexpr std::string_view kWidgets47[] = {"PageList"};
constexpr std::string_view kWidgets48[] = {"MoreLB"};
constexpr std::string_view kClasses49[] = {"DelayIter", "Queue", "LoginApi", "ChatApi", "NoticeApi"};

// Each row has its starting percent, its component names and, for the first four rows, a second
// percent just below the next row's start, such as 9 before 10. The rows refer to the arrays
// above, which must therefore stay static.
const LoadStep kSteps[] = {
    {0, kManagers0, 9},   {10, kManagers10, 19}, {20, kManagers20, 29}, {30, kManagers30, 39},
    {40, kCommon40, {}},  {41, kCommon41, {}},   {42, kCommon42, {}},   {43, kCommon43, {}},
    {44, kCommon44, {}},  {45, kCommon45, {}},   {46, kWidgets46, {}},  {47, kWidgets47, {}},
    {48, kWidgets48, {}}, {49, kClasses49, {}},
};

// Reads the dot-separated part at a 0-based index as a number: index 2 of "1.0.57" gives 57. A
// missing or empty part, or one with trailing text such as "57b", gives nullopt.
std::optional<double> dotPart(std::string_view text, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) return std::nullopt;
        start = dot + 1;
    }
    // For the last part find returns npos, and the oversized length makes substr run to the end of
    // the text.
    std::string_view part = text.substr(start, text.find('.', start) - start);
    if (part.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return v;
}

}  // namespace

// Matches only exact starting percents: 10 finds a row, 11 gives null. The pointer leads into the
// static table and stays valid.
const LoadStep* loadStepAt(int percent) {
    for (const LoadStep& s : kSteps)
        if (s.step == percent) return &s;
    return nullptr;
}

int sheetPercent(int loaded, int requested) {
    // Nothing requested counts as finished, which also avoids dividing by zero.
    if (requested <= 0) return 90;
    // 3 of 8 sheets give 0.375 * 40 + 50 = 65. The cast to double keeps the fraction, and a count
    // beyond the request is held at 90.
    const int p = static_cast<int>(std::floor(static_cast<double>(loaded) / requested * 40 + 50));
    return p > 90 ? 90 : p;
}

bool storeUpdateNeeded(std::string_view engineVersion, std::string_view apkVersion) {
    std::optional<double> manifest = dotPart(engineVersion, 2);
    std::optional<double> app = dotPart(apkVersion, 1);
    // Compares the third part of engineVersion with the second of apkVersion as numbers, so 10 is
    // ahead of 9: "1.0.57" against "1.56" is true. Equal or unreadable parts give false.
    return manifest && app && *manifest > *app;
}

}  // namespace zq
