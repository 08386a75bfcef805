/*
 * Writes and reads the text form of a hero share, and builds from it what chat shows and opens.
 * Reading goes from pieces to pairOf to shareNumber; a bad hero part fails the whole share, a bad
 * slot just empties itself. openHeroShare ties it together: parse, compute attributes, then open
 * the page.
 */
#include "game/chat/HeroShareText.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>

#include "game/chat/ChatRules.h"
#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

constexpr eng::Color3B kShareNameColor{230, 40, 40};
constexpr eng::Color3B kShareLinkColor{0, 159, 218};
constexpr eng::Color3B kSharePlainColor{40, 40, 40};

// Empty pieces are kept, so "a;;b" gives three and an empty text gives one; positions therefore
// stay true to the text. The results are views into s and must not outlive it.
std::vector<std::string_view> pieces(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t from = 0;
    while (true) {
        const size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

std::optional<std::pair<int64_t, int64_t>> pairOf(std::string_view piece) {
    const auto parts = pieces(piece, ',');
    // Exactly two numbers: "5" and "5,10,3" both fail.
    if (parts.size() != 2) return std::nullopt;
    const auto a = shareNumber(parts[0]), b = shareNumber(parts[1]);
    if (!a || !b) return std::nullopt;
    return std::pair<int64_t, int64_t>{*a, *b};
}

int64_t written(const Value& v) {
    const int64_t n = v.asInt(0);
    return n < 0 ? 0 : n;
}

}  // namespace

std::optional<int64_t> shareNumber(std::string_view token) {
    // 2147483647 has ten digits, so nothing longer can be needed. Leading zeros count towards the
    // length.
    if (token.empty() || token.size() > 10) return std::nullopt;
    for (char c : token)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t out = 0;
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
    if (ec != std::errc() || ptr != token.data() + token.size()) return std::nullopt;
    // Ten digits can still exceed 32 bits: "2147483648" passes every check above and is refused
    // here.
    if (out > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return out;
}

// Every slot is written, empty or not. Hero 101 at level 20 with {7, 3} in the first slot gives
// "101,20|7,3;0,0;0,0;0,0".
std::string writeHeroShare(const HeroShare& share) {
    // A minus sign would make shareNumber refuse the number, and in the hero part that loses the
    // whole share.
    auto clamp = [](int64_t v) { return v < 0 ? int64_t{0} : v; };
    std::string out = fmt::format("{},{}|", clamp(share.gid), clamp(share.level));
    for (size_t i = 0; i < share.equip.size(); ++i) {
        if (i) out += ';';
        out += fmt::format("{},{}", clamp(share.equip[i].first), clamp(share.equip[i].second));
    }
    return out;
}

std::string writeHeroShare(const Value& params) {
    if (params.getInt("type") != kChatCategoryHeroShare) return "";
    HeroShare share{.gid = written(params.get("gid")), .level = written(params.get("level"))};
    for (size_t i = 0; i < kHeroShareSlots; ++i) {
        const Value piece = params.get(fmt::format("equip{}Info", i + 1));
        share.equip[i] = {written(piece.get("gid")), written(piece.get("level"))};
    }
    // Passing a HeroShare picks the overload above, so this is no recursion.
    return writeHeroShare(share);
}

std::optional<HeroShare> parseHeroShare(std::string_view text,
                                        const std::function<bool(int64_t)>& heroKnown) {
    const size_t bar = text.find('|');
    // Without a bar, find gives npos and substr takes the whole text as the hero part.
    const auto hero = pairOf(text.substr(0, bar));
    // heroKnown is asked last, so it sees only a gid that was read together with a level of at
    // least 1. An empty heroKnown refuses every share.
    if (!hero || hero->second < 1 || !heroKnown || !heroKnown(hero->first)) return std::nullopt;
    HeroShare share{.gid = hero->first, .level = hero->second};
    // A text of just "101,20" is a valid share with four empty slots.
    if (bar == std::string_view::npos) return share;
    const auto slots = pieces(text.substr(bar + 1), ';');
    for (size_t i = 0; i < slots.size() && i < share.equip.size(); ++i) {
        const auto slot = pairOf(slots[i]);
        // Slots go by position: "101,20|x;7,3" leaves the first empty and puts {7, 3} in the
        // second. A gid of 0 drops its level too, so "0,5" stays {0, 0}.
        if (slot && slot->first != 0) share.equip[i] = *slot;
    }
    return share;
}

// Looser than parseHeroShare: "101,abc" still gives 101, as neither the level nor the hero's row
// is checked. A result does not mean that the share opens.
std::optional<int64_t> heroShareGid(std::string_view text) {
    const std::string_view head = text.substr(0, text.find('|'));
    return shareNumber(head.substr(0, head.find(',')));
}

std::vector<RichRun> heroShareRuns(const HeroShareLook& look, const std::string& heroName, float fontSize) {
    return {RichRun{.str = look.lead + " ", .size = fontSize, .color = kSharePlainColor},
            RichRun{.str = plainUtf8(heroName), .size = fontSize, .color = kShareNameColor},
            RichRun{.str = "  " + look.details, .size = fontSize, .color = kShareLinkColor}};
}

// Must match the runs above character for character, spaces included, because the bubble is
// measured by this text.
std::string heroShareBubbleText(const HeroShareLook& look, const std::string& heroName) {
    return look.lead + " " + plainUtf8(heroName) + "  " + look.details;
}

std::string heroSharePreview(std::string_view lead, const std::string& heroName) {
    return std::string(lead) + " " + plainUtf8(heroName);
}

// The page gets a list of one hero with showIndex 1. The equipment table has an entry for every
// slot, in slot order.
Value heroShareOpenParams(const HeroShare& share, const Value& heroAttribute) {
    Value equip = Value::newTable();
    for (const auto& [gid, level] : share.equip)
        equip.push(Value::record({{"gid", Value(gid)}, {"level", Value(level)}}));
    const Value entry = Value::record({{"gid", Value(share.gid)},
                                       {"otherData", Value::record({{"level", Value(share.level)},
                                                                    {"equipTable", equip},
                                                                    {"heroAttribute", heroAttribute}})}});
    return Value::record({{"heroMode", Value(num(HeroMode::HeroModeMercenary))},
                          {"showList", Value::list({entry})},
                          {"showIndex", Value(1)}});
}

bool openHeroShare(PanelContext& ctx, std::string_view text) {
    const auto share = parseHeroShare(
        text, [&ctx](int64_t gid) { return ctx.cfg && ctx.cfg->get_t_kd_cfg_hero_by(gid) != nullptr; });
    if (!share) {
        ctx.log.info("chat: the hero share " + logEscape(text) + " is not read");
        return false;
    }
    // Stays without a table unless the rules return info, and the isTable check below then stops
    // the page from opening without attributes.
    Value attr;
    if (ctx.rules) {
        PnlInfoParams request{.gid = share->gid, .numLevel = share->level, .equipTable = {}};
        for (const auto& [gid, level] : share->equip)
            request.equipTable.push_back(HeroEquipEntry{.gid = gid, .level = level});
        if (const auto info = getPnlInfo_hero(*ctx.rules, request)) attr = heroAttributeValue(info->attr);
    }
    if (!attr.isTable()) {
        ctx.log.info(
            fmt::format("chat: the shared hero {} at level {} has no attributes", share->gid, share->level));
        return false;
    }
    ctx.panels->open("heroInfo", PanelParams(heroShareOpenParams(*share, attr)));
    return true;
}

}  // namespace zq
