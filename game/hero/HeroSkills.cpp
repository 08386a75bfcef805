/*
 * Turns a hero's configuration id into its code, then has the skill rules fill the four slots and
 * count the skills found.
 */
#include "game/hero/HeroSkills.h"

#include <fmt/format.h>

#include "game/rules/HeroSort.h"

namespace zq {

HeroSkillRecord getSkillInfoByHeroGidAndLevel(const RuleContext& ctx, int64_t gid, int64_t level) {
    HeroSkillRecord out;
    if (gid == 0 || level == 0) {
        ctx.log.debug(
            fmt::format("getSkillInfoByHeroGidAndLevel: hero {} at level {}: no skills", gid, level));
        return out;
    }
    const auto code = getCodeByGid(ctx, gid);
    // Returning before the fill leaves the slots at their defaults and skillNum1 at 0.
    if (!code || *code == 0) return out;
    out.slots = heroShownSkills(ctx.cfg, ctx.log, *code, level);
    out.skillNum1 = heroShownSkillCount(out.slots);
    return out;
}

}  // namespace zq
