#pragma once
// Who stands where in a team, as the hero rules read it.

#include <cstdint>
#include <map>

#include "game/data/dataMgr.h"

namespace zq {

// Position -> hero seqno of a server team (the stored "teams" record of that team type), empty positions
// left out; nothing for a team type without a stored team. The device-kept line-ups (team types from
// kDeviceTeamTypeMin up) are not stored here and give nothing.
std::map<int64_t, int64_t> getTeamPosDataByTeamType(dataMgr& store, int64_t teamType);

}  // namespace zq
