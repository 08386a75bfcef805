#pragma once
// Which skills a hero has at a level: for each shown slot (active, passive 1 to 3) the skill in force and
// whether it is open yet, by level bracket.

#include <array>
#include <cstdint>

#include "game/config/SkillCfg.h"
#include "game/data/RuleContext.h"

namespace zq {

struct HeroSkillRecord {
    // In the order of kShownSkillSlots: {id, 0} open, {first form, its level} closed until that level,
    // {0, -1} no such skill.
    std::array<SkillSlotState, 4> slots{};
    int skillNum1 = 0;  // the skills the hero has at all, open or closed

    const SkillSlotState& SkillActive() const { return slots[0]; }
    const SkillSlotState& SkillPas1() const { return slots[1]; }
    const SkillSlotState& SkillPas2() const { return slots[2]; }
    const SkillSlotState& SkillPas3() const { return slots[3]; }
};

// The empty record for a missing id or level, an id without a code, and a code without a skill row (each
// logged).
HeroSkillRecord getSkillInfoByHeroGidAndLevel(const RuleContext& ctx, int64_t gid, int64_t level);

}  // namespace zq
