/*
 * Turns a tech id and level into the rows the upgrade popup shows and the reason its button
 * refuses. Both functions fetch the tech's row and level row through CfgIndexes and compare the
 * level with MaxLev. The popup still returns a result when only the level row is missing, whereas
 * the check refuses.
 */
#include "game/config/TechCfg.h"

#include "game/config/CfgMgr.h"
#include "game/config/StageCfg.h"

namespace zq {

std::vector<int> techIconXs(size_t n) {
    // Each row is centred on about 360 with some 187 between neighbours: two icons stand at 267
    // and 454.
    switch (n) {
        case 1:
            return {360};
        case 2:
            return {267, 454};
        case 3:
            return {173, 360, 547};
        case 4:
            return {80, 267, 454, 640};
        default:
            return {};
    }
}

namespace {
constexpr size_t kTechCostsShown = 2;
}

std::optional<TechPopupRows> techPopupRows(const CfgIndexes& indexes, int64_t tech, int64_t level) {
    const auto* row = indexes.getCurTechInfoByTechId(tech);
    if (!row) return std::nullopt;
    TechPopupRows rows;
    rows.current = indexes.getCurTechLvInfoByTechId(tech, level);
    // With a MaxLev of 10, level 10 leaves here with next null and costs empty, while level 9 goes
    // on to look up row 10.
    if (level >= row->MaxLev) {
        rows.max = true;
        return rows;
    }
    rows.next = indexes.getCurTechLvInfoByTechId(tech, level + 1);
    if (rows.current)
        for (size_t i = 0; i < rows.current->Cost.size() && i < kTechCostsShown; ++i)
            rows.costs.push_back(rows.current->Cost[i]);
    return rows;
}

TechUpgradeCheck techUpgradeCheck(const CfgMgr& cfg, const CfgIndexes& indexes, int64_t tech, int64_t level,
                                  int64_t clrNode, const std::function<int64_t(const Gift& cost)>& held) {
    const auto* row = indexes.getCurTechInfoByTechId(tech);
    const auto* levelRow = indexes.getCurTechLvInfoByTechId(tech, level);
    // Must come first, since the steps below dereference levelRow.
    if (!row || !levelRow || level >= row->MaxLev) return {TechRefusal::MaxLevel, kTechToastMax, ""};
    // An Unlock of 0 means that no node is required.
    if (levelRow->Unlock != 0 && !nodeCleared(levelRow->Unlock, clrNode)) {
        const auto* node = cfg.get_t_kd_cfg_stage_point_by(levelRow->Unlock);
        return {TechRefusal::Locked, kTechToastLocked,
                node ? nodeLabel(*node) : std::to_string(levelRow->Unlock)};
    }
    // An empty held refuses on the first cost, but a level row without costs passes.
    for (const Gift& cost : levelRow->Cost)
        if (!held || held(cost) < cost.count) return {TechRefusal::NoMaterial, kTechToastNoMaterial, ""};
    return {};
}

}  // namespace zq
