#pragma once
// Readers of the skill tables: skill ids, the skill slots a hero shows at a level, skill tips, the
// animations of a hero's attack and cast, and effect rows.
//
// Sections
//   Composed ids   skill id, slots, level bands
//   Skill slots    which skill each shown slot holds at a hero level, and the next step of a skill
//   Skill rows     the row a tip expects, the description's placeholder values
//   Animations     the attack and cast animations of a hero, with their stand-ins
//   Effects        the effect row a text expects

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/config/CfgMgr.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Composed ids
// ---------------------------------------------------------------------------------------------------------

// The skill slots of a hero line, numbered as inside skill ids.
enum class SkillSlot : int { Attack = 0, Active = 1, Pas1 = 2, Pas2 = 3, Pas3 = 4 };

// The slots screens show, in display order (the attack is never shown).
inline constexpr std::array<SkillSlot, 4> kShownSkillSlots = {SkillSlot::Active, SkillSlot::Pas1,
                                                              SkillSlot::Pas2, SkillSlot::Pas3};

// A leading 7, then code x 100 + slot x 10 + skill level: 7010212 is level 2 of the active skill of 102.
constexpr int64_t skillIdOf(int64_t code, SkillSlot slot, int64_t level) {
    return 7000000 + code * 100 + static_cast<int64_t>(slot) * 10 + level;
}

// The level band a hero level reads: 1, 11, 21, 41 ... 201 in steps of twenty from 21, 221 above 220.
constexpr int64_t heroSkillBand(int64_t level) {
    if (level <= 10) return 1;
    if (level <= 20) return 11;
    if (level > 220) return 221;
    return (level - 1) / 20 * 20 + 1;
}

// ---------------------------------------------------------------------------------------------------------
// Skill slots
// ---------------------------------------------------------------------------------------------------------

// A slot at a hero level: {skill id, 0} unlocked; {first listed skill, its hero level} locked until that
// level; {0, -1} the hero has no such skill.
struct SkillSlotState {
    int64_t skillId = 0;
    int64_t state = -1;
    bool operator==(const SkillSlotState&) const = default;
};

SkillSlotState heroSkillSlot(const conf::t_kd_cfg_hero_skill_row& row, SkillSlot slot, int64_t level);

// The shown slots of line `code` at `level`, in the order of kShownSkillSlots. A code without a row logs
// one line and shows no skills.
std::array<SkillSlotState, 4> heroShownSkills(const CfgMgr& cfg, const LogHook& log, int64_t code,
                                              int64_t level);

// How many skills a hero shows: the slots that are not {0, -1}.
int heroShownSkillCount(const std::array<SkillSlotState, 4>& slots);

// The step after `skillId` in the slot's unlock list: top when it is the last entry, else the next skill
// and the hero level that unlocks it. nullopt when the list does not hold the skill.
struct SkillNextStep {
    bool top = false;
    int64_t skillId = 0;
    int64_t level = 0;
    bool operator==(const SkillNextStep&) const = default;
};
std::optional<SkillNextStep> heroSkillNextStep(const conf::t_kd_cfg_hero_skill_row& row, SkillSlot slot,
                                               int64_t skillId);

// ---------------------------------------------------------------------------------------------------------
// Skill rows
// ---------------------------------------------------------------------------------------------------------

// The row of a skill a tip shows, or nullptr with one log line (also for the id 0).
const conf::t_kd_cfg_skill_row* skillRow(const CfgMgr& cfg, const LogHook& log, int64_t skillId);

// The values of the description's placeholders {1}, {2} ...: ViewParm split at "-"; none for "".
LanParams skillViewParams(std::string_view viewParm);

// ---------------------------------------------------------------------------------------------------------
// Animations
// ---------------------------------------------------------------------------------------------------------

inline constexpr int64_t kStandInAttackComic = 440130;
inline constexpr int64_t kStandInCastComic = 441509;

// Lines whose battle card always plays the stand-in cast.
inline constexpr std::array<int64_t, 8> kStandInCastCodes = {197, 198, 297, 298, 497, 498, 897, 898};

// The animation of the hero's normal attack: its skill's Comic, the stand-in when the skill is missing or
// has none.
int64_t heroAttackComic(const CfgMgr& cfg, const conf::t_kd_cfg_hero_row& hero);
// The animation of the hero's active skill, likewise, and the stand-in for the special lines.
int64_t heroCastComic(const CfgMgr& cfg, const conf::t_kd_cfg_hero_row& hero);

// ---------------------------------------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------------------------------------

// The row of an effect a text shows, or nullptr with the log line "effect id error , id: <id>".
const conf::t_kd_cfg_effect_row* effectRow(const CfgMgr& cfg, const LogHook& log, int64_t effectId);

}  // namespace zq
