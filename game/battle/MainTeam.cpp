/*
 * Opens the formation screen with a record whose teamType names the main team, and only logs a
 * warning when no "battleTeamSet" factory is registered.
 */
#include "game/battle/MainTeam.h"

#include "game/core/Define.h"
#include "game/ui/PanelFactory.h"

namespace zq {

void openMainTeamSet(pnlMgr& panels, const LogHook& log) {
    if (!panels.factories().find("battleTeamSet")) {
        log.warn("battleTeamSet: no formation screen yet");
        return;
    }
    panels.open(
        "battleTeamSet",
        PanelParams(Value::record({{"teamType", Value(static_cast<int64_t>(TeamType::TeamTypeMain))}})));
}

}  // namespace zq
