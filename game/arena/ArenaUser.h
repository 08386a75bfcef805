#pragma once
// The cached arena record (data field "arena") as fight replies change it.

#include "game/core/Value.h"
#include "game/data/dataMgr.h"

namespace zq {

// Copies every field of the partial record over the cached record's arena_user, creating both when
// absent. A record that is no table changes nothing.
void setArenaUserData(dataMgr& store, const Value& arenaUser);

}  // namespace zq
