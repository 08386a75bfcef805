#pragma once
// Star rows and the skill cell. A star row is a node of a cell whose layout timeline holds one frame per
// number of stars: a fill runs a fresh timeline of the named layout on the node (taking the place of the
// one an earlier fill ran) and pauses it on the value's frame.
//
//   showHeroTierStars           "heroStar"          tier - 11 for tiers 12 to 16, shown; hidden otherwise
//   showEquipStars          "equipStar2"        the star level, 0 to EquipUpLevelMax (6)
//   showEquipStarsOfMax         "equipStar"         the lit stars of a maximum: blocks of frames, below
//   showDifficultyStars          "diffiStar"         the star, at most 10
//   showUpgradeArrow             "upIcon"            the upgrade arrow by mode
//   showStarRow                  a feature's own     the star value as it is
//
// "equipStar" holds frames 1 to 28, one block per maximum from 6 down to 0; the block of maximum M has
// M + 1 frames, for 0 to M lit stars. The maximum is clamped to 0..6 and the level to 0..maximum, so a
// level above its maximum shows the full block and never runs into the next one.
//
// A value past its timeline's last frame (or below 0) stops on the nearest end, logged once per timeline.
// A missing node is ignored (a debug line).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "game/ui/CellEnv.h"

namespace zq {

void showHeroTierStars(const CellEnv& env, eng::Node* node, int64_t star);
void showEquipStars(const CellEnv& env, eng::Node* node, int64_t star);
void showEquipStarsOfMax(const CellEnv& env, eng::Node* node, int64_t star, int64_t maxStar);
void showDifficultyStars(const CellEnv& env, eng::Node* node, int64_t star);
// The star row of a feature's own layout `name`, paused on the frame `star`; `filler` names the caller in
// the debug line of a missing node.
void showStarRow(const CellEnv& env, eng::Node* node, std::string_view name, int64_t star,
                 std::string_view filler);

// 1 every condition met (green, the default): frame 2; 2 a condition not met (yellow): frame 1; 3 the
// upgrade running: frames 3 to 31 in a loop; 4 hidden.
void showUpgradeArrow(const CellEnv& env, eng::Node* node, int mode = 1);

// The frame of `star` lit stars in the block of `maxStar` on "equipStar", after clamping.
int equipStarsOfMaxFrame(int64_t star, int64_t maxStar);

// Skill cell (template "skillItem"): imgSkillIcon_m, imgSkillLock_m, lblSkillName_m, imgSkillLevelBg_m
// with lblSkillLevel_m, pnlUnlockLevel with lblUnlockLevel.
struct SkillCellParams {
    int64_t skillId = 0;  // 0: no skill, the cell is left as it was
    bool isShowName = false;
    std::optional<std::string> strTsName = std::nullopt;  // the name in the player's language already
    bool isShowLevel = false;
    bool isShowLock = false;
    int64_t numShowUnlockLevel = 0;
};
// A skill without a row shows the default icon 330001 and no name or level.
void fillSkillCell(const CellEnv& env, eng::Node* cell, const SkillCellParams& params);

}  // namespace zq
