#pragma once
// Faction techs (t_kd_cfg_tech_tree, t_kd_cfg_tech, t_kd_cfg_tech_lvup): composed ids and pictures, where
// a row's icons stand, what the upgrade popup shows and why its button refuses.
//
// Sections
//   Ids        tree rows, techs, level rows, the faction index and the icon id
//   Layout     the icon positions of a tree row
//   Upgrade    the popup's rows and the refusal order of the upgrade button
//
// The player's level of a tech is the data model's `tech` entry, 0 when there is none.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/CfgIndexes.h"
#include "game/core/Gift.h"

namespace zq {

class CfgMgr;

// ---------------------------------------------------------------------------------------------------------
// Ids
// ---------------------------------------------------------------------------------------------------------

constexpr int64_t techTreeId(int64_t force, int64_t order) {
    return 60000 + force * 100 + order;
}
constexpr int64_t techId(int64_t force, int64_t row, int64_t slot) {
    return 5000000 + force * 10000 + row * 100 + slot;
}
constexpr int64_t techLvupId(int64_t tech, int64_t level) {
    return tech * 100 + level;
}
// Faction codes 1, 2, 4, 8 run as 1 to 4 where pictures count them; 0 for any other code.
constexpr int64_t techFactionIndex(int64_t force) {
    switch (force) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 4:
            return 3;
        case 8:
            return 4;
        default:
            return 0;
    }
}
constexpr int64_t techPicId(int64_t force, int64_t row) {
    return 377000 + techFactionIndex(force) * 100 + row;
}

// ---------------------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------------------

// The x of each icon of a row of n techs (1 to 4); empty for another count.
std::vector<int> techIconXs(size_t n);

// ---------------------------------------------------------------------------------------------------------
// Upgrade
// ---------------------------------------------------------------------------------------------------------

inline constexpr std::string_view kTechToastMax = "科技等级已满";
inline constexpr std::string_view kTechToastLocked = "通过关卡{1}后解锁";
inline constexpr std::string_view kTechToastNoMaterial = "材料不足";
inline constexpr std::string_view kTechToastDone = "升级成功";

struct TechPopupRows {
    bool max = false;                                       // at MaxLev: MAX instead of effects and costs
    const conf::t_kd_cfg_tech_lvup_row* current = nullptr;  // row L
    const conf::t_kd_cfg_tech_lvup_row* next = nullptr;     // row L + 1, never read at MaxLev
    GiftList costs;                                         // row L's Cost, at most two shown
};
// nullopt for a tech without a row.
std::optional<TechPopupRows> techPopupRows(const CfgIndexes& indexes, int64_t tech, int64_t level);

enum class TechRefusal { None, MaxLevel, Locked, NoMaterial };
struct TechUpgradeCheck {
    TechRefusal refusal = TechRefusal::None;
    std::string_view toast;  // a source text for lan; empty when allowed
    std::string nodeLabel;   // {1} of the locked toast: the node's "<chapter>-<place>"
};
// Refuses in this order: at MaxLev; row L's Unlock node not cleared (clrNode is the last cleared node);
// a cost not held. A tech or level row that is missing refuses as at MaxLev, so nothing is sent for it.
// `held` gives the amount of a cost's item the player holds.
TechUpgradeCheck techUpgradeCheck(const CfgMgr& cfg, const CfgIndexes& indexes, int64_t tech, int64_t level,
                                  int64_t clrNode, const std::function<int64_t(const Gift& cost)>& held);

}  // namespace zq
