#pragma once
// The text of a hero share (category 302), written by the share picker and read by every chat screen:
// "gid,level|g1,l1;g2,l2;g3,l3;g4,l4", every value a decimal without sign, leading zeros or spaces, an empty
// slot written 0,0. The reader is strict (decimal digits within 32 bits, a configured hero, level 1 or more);
// pieces of equipment past the fourth are ignored and a piece that does not read is an empty slot.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/Value.h"
#include "game/ui/widget/RichTextEx.h"

namespace zq {

struct PanelContext;

inline constexpr size_t kHeroShareSlots = 4;

// A read share: the hero, its level and the four slots {gid, level} ({0, 0} empty).
struct HeroShare {
    int64_t gid = 0;
    int64_t level = 0;
    std::array<std::pair<int64_t, int64_t>, kHeroShareSlots> equip{};
};

// A decimal within 32 bits, digits only (no sign, no space); "0" itself reads.
std::optional<int64_t> shareNumber(std::string_view token);

// The text of the picker's open parameters {type, gid, level, equip1Info .. equip4Info {gid, level}}: empty
// for a type other than 302; a missing or negative value is written 0.
std::string writeHeroShare(const Value& params);
std::string writeHeroShare(const HeroShare& share);

// Strict: none for a hero part that does not read, a hero without a row (heroKnown) or a level below 1.
std::optional<HeroShare> parseHeroShare(std::string_view text, const std::function<bool(int64_t)>& heroKnown);

// The hero id a share text names (the hero part's first number), none when it does not read.
std::optional<int64_t> heroShareGid(std::string_view text);

// What a share shows, from the looked-up texts "我分享了" and "点击查看详情" and the hero's name (empty
// without a row). The bubble is three runs: the lead and a space plain, the name red, two spaces and the link
// blue.
struct HeroShareLook {
    std::string lead;     // "我分享了"
    std::string details;  // "点击查看详情"
};
std::vector<RichRun> heroShareRuns(const HeroShareLook& look, const std::string& heroName, float fontSize);
// The plain text of the three runs (what the bubble is measured by).
std::string heroShareBubbleText(const HeroShareLook& look, const std::string& heroName);
// A one-line preview: the lead, a space and the name.
std::string heroSharePreview(std::string_view lead, const std::string& heroName);

// The hero page's parameters for a read share, with the attribute record already computed.
Value heroShareOpenParams(const HeroShare& share, const Value& heroAttribute);

// A tap on a share: reads it, computes the hero's attributes and opens the read-only hero page; a text that
// does not read opens nothing and is logged (escaped). Returns whether the page opened.
bool openHeroShare(PanelContext& ctx, std::string_view text);

}  // namespace zq
