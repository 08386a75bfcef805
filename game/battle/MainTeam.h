#pragma once
// The player's main team as the profile shows it, and whether the player may edit it.

#include <array>
#include <cstdint>

#include "game/data/RuleContext.h"
#include "game/ui/PnlMgr.h"

namespace zq {

struct MainTeamSlot {
    int64_t position = 0;
    int64_t seqno = 0;  // 0: empty
};
struct MainTeam {
    std::array<MainTeamSlot, 5> team_heros{};
};

// Positions 1 to 5: the stored main team where it names a held hero, the other places filled with the
// strongest held heroes not already in it. The line-ups kept on the device are not kept yet, so before the
// player has edited the main team it is the five strongest heroes.
MainTeam getMyMainTeam(dataMgr& store);

// At least five distinct heroes (hero codes) are held.
bool isCanEditMyMainTeam(const RuleContext& ctx);

// The formation screen on the main team; logged and skipped while no such screen is registered.
void openMainTeamSet(pnlMgr& panels, const LogHook& log);

}  // namespace zq
