#pragma once
// The skills strip of the hero detail page and the skill tooltip, as rules: where the shown skill cells
// stand, what the tooltip says for each case (a skill without levels, locked, below its top level, at its
// top level) and how high its box is for the bodies it shows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/config/SkillCfg.h"
#include "game/data/RuleContext.h"
#include "game/ui/widget/RichTextEx.h"

namespace zq {

// The x centres of the first `count` skill cells on the 720-wide design: one centred row, none for a count
// outside 1 to 4.
std::vector<float> skillStripX(int count);

inline constexpr float kSkillTipTextSize = 20;
inline constexpr float kSkillTipTextWidth = 312;
inline constexpr float kSkillTipWidth = 350;
inline constexpr eng::Color3B kSkillTipWhite{255, 255, 255};
inline constexpr eng::Color3B kSkillTipGreen{14, 216, 28};
inline constexpr eng::Color3B kSkillTipGrey{153, 153, 153};
inline constexpr eng::Color3B kSkillTipRed{252, 0, 0};

struct SkillTipParams {
    SkillSlotState skillInfo;
    std::string key;  // SkillActive, SkillPas1, SkillPas2 or SkillPas3
    int64_t heroGid = 0;
    int64_t heroLevel = 0;
};

struct SkillTipContent {
    // False when the skill has no row (or is the id 0): nothing is filled in or placed (logged).
    bool filled = false;
    std::string name;
    std::vector<RichRun> body1, body2;
};

// What the tooltip shows. With a hero and a level both non-zero the skill shows with levels.
SkillTipContent skillTipContent(const RuleContext& ctx, const SkillTipParams& params);

struct SkillTipBox {
    float bgHeight = 0;
    float nameY = 0;
    float line1Y = 0;
    float rich1Top = 0;
    std::optional<float> line2Y;
    std::optional<float> rich2Top;
    bool operator==(const SkillTipBox&) const = default;
};

// The box for a name line `hN` high and bodies `h1` and `h2` high, measured up from its bottom edge: a
// margin of 14 at top and bottom and 7 around each separator line.
SkillTipBox skillTipBox(float hN, float h1, std::optional<float> h2 = std::nullopt);

}  // namespace zq
