#pragma once
// Opening the formation screen on the main team (the main team itself: TeamPos.h).

#include "game/data/RuleContext.h"
#include "game/ui/PnlMgr.h"

namespace zq {

// The formation screen on the main team; logged and skipped while no such screen is registered.
void openMainTeamSet(pnlMgr& panels, const LogHook& log);

}  // namespace zq
