/*
 * Builds the text of the skill tooltip and works out where its parts and the skill cells stand.
 * skillTipContent picks one of four cases, in this order: no levels, locked, top level, below top
 * level. Each case passes a pair of colours and perhaps a head line to body, which formats the
 * description. Only the last case fills body2, and skillTipBox has an optional second height for
 * such a body.
 */
#include "game/hero/HeroSkillTips.h"

#include <array>
#include <utility>

#include "game/rules/HeroSort.h"
#include "game/ui/RichTextRuns.h"

namespace zq {

namespace {

// The key must match exactly; any other spelling gives no slot, which skillTipContent logs.
std::optional<SkillSlot> slotOfKey(std::string_view key) {
    if (key == "SkillActive") return SkillSlot::Active;
    if (key == "SkillPas1") return SkillSlot::Pas1;
    if (key == "SkillPas2") return SkillSlot::Pas2;
    if (key == "SkillPas3") return SkillSlot::Pas3;
    return std::nullopt;
}

// The skill's description with its values coloured in, behind a head run when there is one.
std::vector<RichRun> body(const RuleContext& ctx, const conf::t_kd_cfg_skill_row& skill, eng::Color3B text,
                          eng::Color3B values, std::optional<std::pair<std::string, eng::Color3B>> head) {
    RichTextFormatParams p{.strContent = ctx.text._getLanStr(Value(skill.Explain)).asString(),
                           .defaultColor = text,
                           .defaultSize = kSkillTipTextSize};
    for (const Value& v : skillViewParams(skill.ViewParm))
        p.replaceData.push_back(RichReplace{.text = v.asString(), .color = values});
    // The head goes in after formatting, so its text is not searched for places to put values.
    std::vector<RichRun> runs = getRichTextFormatDataByParams(p, ctx.log);
    if (head)
        runs.insert(runs.begin(),
                    RichRun{.str = head->first, .size = kSkillTipTextSize, .color = head->second});
    return runs;
}

std::string levelHead(int64_t level, const RuleContext& ctx) {
    return "Lv." + std::to_string(level) + ctx.text.lan(":") + " ";
}

// Two lines: for unlockAt 41 and level 2, the unlock label with 41, then Lv.2 in front of the
// description.
std::string unlockHead(int64_t unlockAt, int64_t level, const RuleContext& ctx) {
    return ctx.text.lan("解锁等级") + ctx.text.lan(":") + " " + std::to_string(unlockAt) + "\n" +
           levelHead(level, ctx);
}

}  // namespace

// Each row is centred on 360, half the 720 width: for two cells (258 + 462) / 2 = 360.
std::vector<float> skillStripX(int count) {
    switch (count) {
        case 1:
            return {360};
        case 2:
            return {258, 462};
        case 3:
            return {163, 360, 557};
        case 4:
            return {115.5F, 278.5F, 441.5F, 604.5F};
        default:
            return {};
    }
}

SkillTipContent skillTipContent(const RuleContext& ctx, const SkillTipParams& params) {
    SkillTipContent out;
    const auto* skill = skillRow(ctx.cfg, ctx.log, params.skillInfo.skillId);
    if (!skill) return out;
    // Set before the cases split, so the later returns report a filled tooltip even where a body
    // stays empty.
    out.filled = true;
    const std::string name = ctx.text.lan(Value(skill->Name));

    if (params.heroGid == 0 || params.heroLevel == 0) {
        out.name = name;
        out.body1 = body(ctx, *skill, kSkillTipWhite, kSkillTipGreen, std::nullopt);
        return out;
    }
    // For a locked skill the state is the level that opens it, so it goes straight into the unlock
    // line.
    if (params.skillInfo.state != 0) {
        out.name = name;
        out.body1 = body(ctx, *skill, kSkillTipGrey, kSkillTipRed,
                         std::pair{unlockHead(params.skillInfo.state, skill->Level, ctx), kSkillTipRed});
        return out;
    }

    const auto code = getCodeByGid(ctx, params.heroGid);
    const auto slot = slotOfKey(params.key);
    const auto* line = code ? ctx.cfg.get_t_kd_cfg_hero_skill_by(*code) : nullptr;
    if (!line || !slot) {
        ctx.log.error("skillTips: no skill levels for hero " + std::to_string(params.heroGid) + " slot " +
                      params.key);
        return out;
    }
    const auto next = heroSkillNextStep(*line, *slot, params.skillInfo.skillId);
    const auto current = std::pair{levelHead(skill->Level, ctx), kSkillTipGreen};
    // No next step is treated like the top level: one body, and MAX in the name.
    if (!next || next->top) {
        out.name = name + ctx.text.lan("({1})", {Value("Lv." + std::to_string(skill->Level) + " MAX")});
        out.body1 = body(ctx, *skill, kSkillTipWhite, kSkillTipGreen, current);
        return out;
    }
    out.name = name + ctx.text.lan("({1})", {Value("Lv." + std::to_string(skill->Level))});
    const auto* nextSkill = ctx.cfg.get_t_kd_cfg_skill_by(next->skillId);
    if (!nextSkill) {
        ctx.log.error("skillTips: no row for the next skill " + std::to_string(next->skillId));
        return out;
    }
    out.body1 = body(ctx, *skill, kSkillTipWhite, kSkillTipGreen, current);
    // With the current skill at level 2 and next->level 61, the head reads 61 after the unlock
    // label, then Lv.3.
    out.body2 = body(ctx, *nextSkill, kSkillTipGrey, kSkillTipRed,
                     std::pair{unlockHead(next->level, skill->Level + 1, ctx), kSkillTipRed});
    return out;
}

// Heights add up from the bottom edge. With hN 24, h1 50 and no h2: rich1Top 64, line1Y 71, nameY
// 102, bgHeight 116. An h2 of 40 lifts all of these by 54, its own height plus a gap of 14, and
// puts rich2Top at 54 and line2Y at 61.
SkillTipBox skillTipBox(float hN, float h1, std::optional<float> h2) {
    if (!h2)
        return SkillTipBox{.bgHeight = 14 + hN + 7 + 7 + h1 + 14,
                           .nameY = h1 + 28 + hN,
                           .line1Y = h1 + 21,
                           .rich1Top = h1 + 14,
                           .line2Y = std::nullopt,
                           .rich2Top = std::nullopt};
    return SkillTipBox{.bgHeight = 14 + hN + 7 + 7 + h1 + 7 + 7 + *h2 + 14,
                       .nameY = h1 + *h2 + 42 + hN,
                       .line1Y = h1 + *h2 + 35,
                       .rich1Top = h1 + *h2 + 28,
                       .line2Y = *h2 + 21,
                       .rich2Top = *h2 + 14};
}

}  // namespace zq
