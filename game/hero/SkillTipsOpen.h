#pragma once
// Opening and closing the skill tooltip from a skill cell that a finger holds: one form of its parameters
// for every screen that shows skills.

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "game/config/SkillCfg.h"

namespace zq {

struct PanelContext;

// Opens "skillTips" for `skill` growing upward from `pos` (world space); a skill of id 0 or without a row
// opens nothing.
void openSkillTips(PanelContext& ctx, const SkillSlotState& skill, eng::Vec2 pos, std::string_view key,
                   int64_t heroGid, int64_t heroLevel);
// Closes the open tooltip, if any.
void closeSkillTips(PanelContext& ctx);

}  // namespace zq
