#pragma once
// The labyrinth screen's part in the once-a-day labyrinth dot: opening it during a labyrinth season marks
// the dot seen for the server day.

#include <optional>

#include "game/data/NewHeroMarks.h"
#include "game/data/RuleContext.h"
#include "game/rules/SeenFlags.h"

namespace zq {

// While the last new-day push carries additional.labyrinth_bgn: writes its today_ends into the per-user
// setting "ShowPillageRed", flushes the settings and sets the flag false. Nothing otherwise.
void markLabyrinthSeen(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& isShowLabyrinth);

}  // namespace zq
