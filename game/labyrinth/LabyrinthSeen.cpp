/*
 * Checks the push, its new-day table and the season entry in turn and returns at the first one
 * absent, so the setting and the flag change together or not at all.
 */
#include "game/labyrinth/LabyrinthSeen.h"

#include <string>

namespace zq {

void markLabyrinthSeen(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& isShowLabyrinth) {
    const PushState* push = ctx.push();
    if (!push || !push->NtfNewDay.isTable()) return;
    const Value additional = push->NtfNewDay.get("additional");
    if (!additional.isTable() || additional.get("labyrinth_bgn").isNil()) return;
    settings.setStringForKey("ShowPillageRed", std::to_string(push->NtfNewDay.getInt("today_ends")));
    settings.flush();
    isShowLabyrinth = false;
}

}  // namespace zq
