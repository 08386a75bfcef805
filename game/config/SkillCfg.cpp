/*
 * Works out which skill a hero's slot holds at a level, what follows it, and the skill, animation
 * and effect data shown with it. heroShownSkills looks up the hero's row once and runs
 * heroSkillSlot for each shown slot. That picks a column by level band and slot through a table of
 * member pointers, and falls back to the slot's show list when the column holds 0.
 * heroSkillNextStep walks the same show list from a skill id.
 */
#include "game/config/SkillCfg.h"

#include <fmt/format.h>

#include <algorithm>

namespace zq {

namespace {

using SkillRow = conf::t_kd_cfg_hero_skill_row;
using BandField = int64_t SkillRow::*;

// Must hold every value heroSkillBand can return, in the row order of kBandFields: the position
// found here indexes that table with no bounds check.
constexpr std::array<int64_t, 13> kBands = {1, 11, 21, 41, 61, 81, 101, 121, 141, 161, 181, 201, 221};

// The members follow the numbers of SkillSlot, because the slot's value is used as the column
// index.
#define ZQ_BAND(b)                                                                        \
    std::array<BandField, 5> {                                                            \
        &SkillRow::SkillAttack_##b, &SkillRow::SkillActive_##b, &SkillRow::SkillPas1_##b, \
            &SkillRow::SkillPas2_##b, &SkillRow::SkillPas3_##b                            \
    }
// One row per band of kBands, one column per slot.
constexpr std::array<std::array<BandField, 5>, 13> kBandFields = {
    ZQ_BAND(1),   ZQ_BAND(11),  ZQ_BAND(21),  ZQ_BAND(41),  ZQ_BAND(61),  ZQ_BAND(81),  ZQ_BAND(101),
    ZQ_BAND(121), ZQ_BAND(141), ZQ_BAND(161), ZQ_BAND(181), ZQ_BAND(201), ZQ_BAND(221),
};
#undef ZQ_BAND

// Pas3 leaves the switch and shares the final return, so the function has a list to refer to on
// every path.
const std::vector<std::vector<int64_t>>& showList(const SkillRow& row, SkillSlot slot) {
    switch (slot) {
        case SkillSlot::Attack:
            return row.SkillAttack_show;
        case SkillSlot::Active:
            return row.SkillActive_show;
        case SkillSlot::Pas1:
            return row.SkillPas1_show;
        case SkillSlot::Pas2:
            return row.SkillPas2_show;
        case SkillSlot::Pas3:
            break;
    }
    return row.SkillPas3_show;
}

// A position past the end of a short entry reads as 0.
int64_t entryAt(const std::vector<int64_t>& entry, size_t i) {
    return i < entry.size() ? entry[i] : 0;
}

}  // namespace

SkillSlotState heroSkillSlot(const SkillRow& row, SkillSlot slot, int64_t level) {
    const int64_t band = heroSkillBand(level);
    // Level 45 is in band 41, which is index 3, so the Active slot reads SkillActive_41.
    const size_t bandIndex =
        static_cast<size_t>(std::find(kBands.begin(), kBands.end(), band) - kBands.begin());
    const int64_t id = row.*kBandFields[bandIndex][static_cast<size_t>(slot)];
    if (id != 0) return {.skillId = id, .state = 0};
    const auto& list = showList(row, slot);
    // Only the front entry counts while the slot is locked: {7010211, 21} gives that skill with
    // state 21.
    if (!list.empty()) return {.skillId = entryAt(list.front(), 0), .state = entryAt(list.front(), 1)};
    return {};
}

std::array<SkillSlotState, 4> heroShownSkills(const CfgMgr& cfg, const LogHook& log, int64_t code,
                                              int64_t level) {
    // Each slot starts as {0, -1}, so the early return below already means "no skills".
    std::array<SkillSlotState, 4> out{};
    const auto* row = cfg.get_t_kd_cfg_hero_skill_by(code);
    if (!row) {
        log.error(fmt::format("config t_kd_cfg_hero_skill: no row for hero code {}; no skills shown", code));
        return out;
    }
    for (size_t i = 0; i < kShownSkillSlots.size(); ++i)
        out[i] = heroSkillSlot(*row, kShownSkillSlots[i], level);
    return out;
}

int heroShownSkillCount(const std::array<SkillSlotState, 4>& slots) {
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const SkillSlotState& s) {
        return !(s.skillId == 0 && s.state == -1);
    }));
}

std::optional<SkillNextStep> heroSkillNextStep(const SkillRow& row, SkillSlot slot, int64_t skillId) {
    const auto& list = showList(row, slot);
    for (size_t i = 0; i < list.size(); ++i) {
        // With the list {7010211, 1}, {7010212, 21}, skill 7010211 gives 7010212 at level 21, and
        // 7010212 gives top with both numbers left at 0.
        if (entryAt(list[i], 0) != skillId) continue;
        if (i + 1 == list.size()) return SkillNextStep{.top = true};
        return SkillNextStep{
            .top = false, .skillId = entryAt(list[i + 1], 0), .level = entryAt(list[i + 1], 1)};
    }
    return std::nullopt;
}

const conf::t_kd_cfg_skill_row* skillRow(const CfgMgr& cfg, const LogHook& log, int64_t skillId) {
    // Id 0 skips the lookup but still reaches the log line.
    const auto* row = skillId != 0 ? cfg.get_t_kd_cfg_skill_by(skillId) : nullptr;
    if (!row)
        log.error(fmt::format("config t_kd_cfg_skill: no row for skill {}; the tip shows no text", skillId));
    return row;
}

LanParams skillViewParams(std::string_view viewParm) {
    LanParams out;
    if (viewParm.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t dash = viewParm.find('-', start);
        // For the last piece dash is npos, and the huge length is cut by substr to what remains.
        // "10-20" gives two values, and "10-" gives "10" and an empty one.
        out.emplace_back(std::string(viewParm.substr(start, dash - start)));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    return out;
}

int64_t heroAttackComic(const CfgMgr& cfg, const conf::t_kd_cfg_hero_row& hero) {
    const auto* skill = cfg.get_t_kd_cfg_skill_by(hero.SkillAttack);
    // A missing skill row and a Comic of 0 end the same way, and neither is logged here.
    return skill && skill->Comic != 0 ? skill->Comic : kStandInAttackComic;
}

int64_t heroCastComic(const CfgMgr& cfg, const conf::t_kd_cfg_hero_row& hero) {
    if (std::find(kStandInCastCodes.begin(), kStandInCastCodes.end(), hero.Code) != kStandInCastCodes.end())
        return kStandInCastComic;
    const auto* skill = cfg.get_t_kd_cfg_skill_by(hero.SkillActive);
    return skill && skill->Comic != 0 ? skill->Comic : kStandInCastComic;
}

const conf::t_kd_cfg_effect_row* effectRow(const CfgMgr& cfg, const LogHook& log, int64_t effectId) {
    const auto* row = cfg.get_t_kd_cfg_effect_by(effectId);
    if (!row) log.error(fmt::format("effect id error , id: {}", effectId));
    return row;
}

}  // namespace zq
