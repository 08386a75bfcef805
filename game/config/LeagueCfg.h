#pragma once
// Union levels (t_kd_cfg_leag_level): member caps, war-god slots, the experience bar and the level-up popup.

#include <cstdint>

#include "config/CfgRows.h"

namespace zq {

class CfgMgr;

// The members a union of this row may hold besides its leader and officers.
constexpr int64_t unionPlainMemberCap(const conf::t_kd_cfg_leag_level_row& level) {
    return level.Member - 1 - level.Official;
}
// The union code derives the war-god slots by formula, not from the row.
constexpr int64_t unionWarGodSlots(int64_t level) {
    return 3 + (level - 1) / 2;
}

struct UnionLevelBar {
    double ratio = 0;  // 0 to 1
    bool max = false;  // the last level: full, read as the maximum level
    bool operator==(const UnionLevelBar&) const = default;
};
// The experience bar of a level: full on the last level (Exp 0) whatever the experience; an unknown level
// shows an empty bar.
UnionLevelBar unionLevelBar(const CfgMgr& cfg, int64_t level, int64_t exp);

// The level-up popup marks the officer cap as raised only when it is above the previous level's.
bool unionOfficialRaised(const CfgMgr& cfg, int64_t newLevel);

}  // namespace zq
