/*
 * Decides by rank which settings tiles are offered and who may dissolve the union or edit its
 * texts, trims those texts, and turns a typed level into one that can be saved. The functions
 * share no mutable state. A level goes through two steps: readUnionLevel accepts fractions for
 * display, then unionLevelToSave refuses them.
 */
#include "game/union/UnionSettings.h"

#include <array>
#include <cmath>

#include "game/core/Define.h"
#include "game/core/Formats.h"

namespace zq {

namespace {

constexpr std::array<UnionSetTile, 7> kTiles = {{
    {UnionSetTag::Invite, "邀请玩家", "image/union/icFun01.png", UnionRangeCfg.INVITE},
    {UnionSetTag::Ranking, "联盟排名", "image/union/icFun02.png", UnionRangeCfg.OTHER},
    {UnionSetTag::Badge, "联盟徽章", "image/union/icFun03.png", UnionRangeCfg.FLAG},
    {UnionSetTag::Language, "联盟语言", "image/union/icFun04.png", UnionRangeCfg.LEADER},
    {UnionSetTag::Declaration, "对外宣言", "image/union/icFun05.png", UnionRangeCfg.BBSOUT},
    {UnionSetTag::Approval, "审批设置", "image/union/icFun06.png", UnionRangeCfg.APPROVE},
    {UnionSetTag::Leave, "退出联盟", "image/union/icFun07.png", UnionRangeCfg.OTHER},
}};

bool digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::vector<UnionSetTile> unionSetTiles(int64_t rank) {
    std::vector<UnionSetTile> out;
    for (const UnionSetTile& t : kTiles) {
        if (t.lowestRank > rank) continue;
        if (t.tag == UnionSetTag::Leave && rank == UnionRangeCfg.LEADER) continue;
        out.push_back(t);
    }
    return out;
}

bool unionCanDissolve(int64_t rank) {
    return rank == UnionRangeCfg.LEADER;
}

int64_t unionNoticeGate(UnionNoticeKind kind) {
    return kind == UnionNoticeKind::Notice ? UnionRangeCfg.BBSIN : UnionRangeCfg.BBSOUT;
}

std::string unionNoticeCut(std::string_view text) {
    if (getStringLen(text) < UnionNoticeMaxLength) return std::string(text);
    return getStringByLen(text, UnionNoticeMaxLength);
}

// At least one digit must come before the point, so "-" and ".5" are refused, while "5." reads as
// 5. For "12.5" the whole part gives 12 and the first decimal adds 5 * 0.1.
std::optional<double> readUnionLevel(std::string_view text) {
    size_t i = 0;
    const bool minus = i < text.size() && text[i] == '-';
    if (minus) ++i;
    const size_t whole = i;
    while (i < text.size() && digit(text[i])) ++i;
    if (i == whole) return std::nullopt;
    double value = 0;
    for (size_t k = whole; k < i; ++k) value = value * 10 + (text[k] - '0');
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        for (; i < text.size() && digit(text[i]); ++i, scale /= 10) value += (text[i] - '0') * scale;
    }
    if (i != text.size()) return std::nullopt;
    return minus ? 0.0 : value;
}

std::optional<int64_t> unionLevelToSave(double shown) {
    // Infinity equals its own floor, so it has to be refused separately. The range test must come
    // before the cast, which is undefined for a double too large for int64_t.
    if (!std::isfinite(shown) || shown != std::floor(shown)) return std::nullopt;
    if (shown < InputMinLv || shown > InputMaxLv) return std::nullopt;
    return static_cast<int64_t>(shown);
}

}  // namespace zq
