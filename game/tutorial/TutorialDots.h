#pragma once
// The tutorial and story subsystem's dots the city shows on the dispatch building: a team mission that
// has finished, and a labyrinth season that began since the labyrinth was last opened.

#include <optional>

#include "game/data/NewHeroMarks.h"
#include "game/data/RuleContext.h"

namespace zq {

// Some team dispatch mission has status 1 and an expiry before the server time.
bool isShowTaskTeamRed(const RuleContext& ctx);

// While its flag is unset or true and the last new-day push carries additional.labyrinth_bgn: whether the
// per-user setting "ShowPillageRed" differs from that day end (through the flag); else false.
bool isShowPillageRed(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& isShowPillage);

}  // namespace zq
