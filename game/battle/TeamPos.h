#pragma once
// Who stands where in a team, as the hero rules read it.

#include <cstdint>
#include <functional>
#include <map>

#include "game/data/dataMgr.h"

namespace zq {

// Position -> hero seqno of a server team (the stored "teams" record of that team type), empty positions
// left out; nothing for a team type without a stored team. The device-kept line-ups (team types from
// kDeviceTeamTypeMin up) are not stored here and give nothing.
std::map<int64_t, int64_t> getTeamPosDataByTeamType(dataMgr& store, int64_t teamType);

// The seqno at a position (1 to TeamPosMaxNum) of a device-kept line-up, 0 for none.
using DeviceTeamPos = std::function<int64_t(int64_t teamType, int64_t position)>;
// Occupied positions of a saved team: a device-kept line-up counts its non-zero positions (none without a
// reader), a server team its stored heroes; the main team counts 0.
int64_t getHeroNumByTeamType(dataMgr& store, int64_t teamType, const DeviceTeamPos& devicePos = {});

}  // namespace zq
