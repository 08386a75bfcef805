#pragma once
// The rewind of the tutorial progress after a login: each stored line resumes at the step its guide row
// names (`Step`), in the client's copy only.
//
// The copy is the store's field "userKeyValue" (category -> key -> value): category 0 key 1 is the main
// record, line x 1000 + step; category 1 holds one record per other line, key the line and value the step.
// A record whose step has no row, or whose row's Step is 0, stays as the server gave it. Nothing is sent.

#include "game/config/CfgMgr.h"
#include "game/data/dataMgr.h"

namespace zq {

void restartGameGuideData(const CfgMgr& cfg, dataMgr& data);

}  // namespace zq
