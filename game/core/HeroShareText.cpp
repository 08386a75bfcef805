/*
 * Writes a hero share as text and reads it back by cutting at fixed separators: the bar parts the
 * hero from the equipment, semicolons part the slots, commas the two numbers of a pair. Both
 * readers end in shareNumber, which decides what counts as a number. A bad hero part fails the
 * whole read, a bad slot costs just that slot.
 */
#include "game/core/HeroShareText.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <vector>

namespace zq {

namespace {

// Empty pieces are kept, so "a,,b" gives three pieces and an empty text gives one; sharePair
// relies on this to refuse "5,,6".
std::vector<std::string_view> sharePieces(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t from = 0;
    while (true) {
        const size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

std::optional<std::pair<int64_t, int64_t>> sharePair(std::string_view piece) {
    const auto parts = sharePieces(piece, ',');
    if (parts.size() != 2) return std::nullopt;
    const auto a = shareNumber(parts[0]), b = shareNumber(parts[1]);
    if (!a || !b) return std::nullopt;
    return std::pair<int64_t, int64_t>{*a, *b};
}

}  // namespace

std::optional<int64_t> shareNumber(std::string_view token) {
    // Ten digits are enough for 2147483647 and cannot overflow the int64_t parsed below; the
    // 32-bit limit is checked afterwards.
    if (token.empty() || token.size() > 10) return std::nullopt;
    for (char c : token)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t out = 0;
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
    if (ec != std::errc() || ptr != token.data() + token.size()) return std::nullopt;
    if (out > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return out;
}

std::string writeHeroShare(const HeroShare& share) {
    auto clamp = [](int64_t v) { return v < 0 ? int64_t{0} : v; };
    std::string out = fmt::format("{},{}|", clamp(share.gid), clamp(share.level));
    for (size_t i = 0; i < share.equip.size(); ++i) {
        if (i) out += ';';
        out += fmt::format("{},{}", clamp(share.equip[i].first), clamp(share.equip[i].second));
    }
    return out;
}

std::optional<HeroShare> parseHeroShare(std::string_view text,
                                        const std::function<bool(int64_t)>& heroKnown) {
    const size_t bar = text.find('|');
    const auto hero = sharePair(text.substr(0, bar));
    // An empty heroKnown function refuses every hero.
    if (!hero || hero->second < 1 || !heroKnown || !heroKnown(hero->first)) return std::nullopt;
    HeroShare share{.gid = hero->first, .level = hero->second};
    if (bar == std::string_view::npos) return share;
    const auto slots = sharePieces(text.substr(bar + 1), ';');
    for (size_t i = 0; i < slots.size() && i < share.equip.size(); ++i) {
        const auto slot = sharePair(slots[i]);
        // A slot with gid 0 stays {0, 0} whatever its level says, so "0,5" reads as empty.
        if (slot && slot->first != 0) share.equip[i] = *slot;
    }
    return share;
}

std::optional<int64_t> heroShareGid(std::string_view text) {
    const std::string_view head = text.substr(0, text.find('|'));
    // The level is not looked at: "12,x" still names hero 12.
    return shareNumber(head.substr(0, head.find(',')));
}

}  // namespace zq
