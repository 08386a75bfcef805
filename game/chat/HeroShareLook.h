#pragma once
// How the chat screens show a hero share (category 302) and what a tap on one opens; the share's text itself
// is game/core/HeroShareText.h, which the stand-in server reads too. The picker's writer takes the hero
// page's parameters.

#include <string>
#include <string_view>
#include <vector>

#include "game/core/HeroShareText.h"
#include "game/core/Value.h"
#include "game/ui/widget/RichTextEx.h"

namespace zq {

struct PanelContext;

// The text of the picker's open parameters {type, gid, level, equip1Info .. equip4Info {gid, level}}: empty
// for a type other than 302; a missing or negative value is written 0.
std::string writeHeroShare(const Value& params);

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
