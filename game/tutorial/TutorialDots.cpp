/*
 * Two checks decide whether a red dot shows, one scanning the stored team missions and the other
 * reading the last new-day push; missing data gives false in both.
 */
#include "game/tutorial/TutorialDots.h"

#include "game/data/DayDot.h"

namespace zq {

bool isShowTaskTeamRed(const RuleContext& ctx) {
    const Value missions = ctx.store.get("taskDispatchTeam");
    const Table* t = missions.table();
    if (!t) return false;
    // A mission without an expiry reads as 0 and so counts as past, while one that expires exactly
    // now does not.
    for (auto [key, mission] : *t)
        if (mission.getInt("status") == 1 && mission.getNumber("expired", 0) < ctx.now()) return true;
    return false;
}

bool isShowPillageRed(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& isShowPillage) {
    // An unset flag passes; only a stored false stops here.
    if (isShowPillage.has_value() && !*isShowPillage) return false;
    const PushState* push = ctx.push();
    const Value newDay = push ? push->NtfNewDay : Value();
    const Value additional = newDay.isTable() ? newDay.get("additional") : Value();
    const Value* begin = additional.isTable() ? additional.find("labyrinth_bgn") : nullptr;
    if (!begin || begin->isNil()) return false;
    return dayDotShows(isShowPillage, settings.getStringForKey("ShowPillageRed", ""), newDay);
}

}  // namespace zq
