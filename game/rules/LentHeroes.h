#pragma once
// The heroes other players lend the player, which its missions and its faction bonds both take.

#include <cstdint>

#include "game/core/Value.h"
#include "game/data/dataMgr.h"

namespace zq {

// The record {uuid, gid, level} that userId lends as hero seqno, from "dispatchHeroList"; an empty table
// when that user lends no such hero.
Value getDispatchHeroData(dataMgr& store, int64_t userId, int64_t seqno);

}  // namespace zq
