/*
 * Formats scores and own ranks for the boards and keeps a board's milestone state in step with
 * claims. The chest clip is read from the entry that applyMilestoneClaim updates, so after a claim
 * the clip has to be asked for again.
 */
#include "game/arena/RankRules.h"

#include <algorithm>
#include <cmath>

#include "game/config/ShopCfg.h"
#include "game/core/Formats.h"
#include "game/tower/towerCommon.h"

namespace zq {

namespace {
constexpr int64_t kArenaTop = 50;

bool claimed(const RankEntry& e, int64_t target) {
    return std::find(e.bonused.begin(), e.bonused.end(), target) != e.bonused.end();
}
}  // namespace

std::string towerScoreText(int64_t floor) {
    const auto [chapter, stage] = getTowerCheckpointByFloor(floor);
    return std::to_string(chapter) + "-" + std::to_string(stage);
}

std::string rankScoreText(const CfgMgr* cfg, int64_t category, int64_t score) {
    if (category == kRankBoardTower) return score <= 0 ? std::string("0-0") : towerScoreText(score);
    if (category == kRankBoardStages) return cfg ? cfg->indexes().getStagePointInfoByTotal(score) : "0-0";
    return getPowerShow(score);
}

const char* chestClip(const RankEntry* entry, std::span<const conf::t_kd_cfg_monument_row* const> steps) {
    if (!entry) return kChestClosed;
    if (entry->isCan) return kChestGlow;
    // Null steps are skipped and do not keep the chest from reading as opened, but an empty step
    // list reads closed.
    bool all = true;
    for (const auto* step : steps) {
        if (!step || claimed(*entry, step->Param)) continue;
        if (step->Param < entry->top_target) return kChestGlow;
        all = false;
    }
    return all && !steps.empty() ? kChestOpen : kChestClosed;
}

RankEntry& applyMilestoneClaim(std::map<int64_t, RankEntry>& rankData, const CfgMgr* cfg, int64_t category,
                               int64_t target) {
    // An existing entry is kept and updated in place. The returned reference points into the map
    // and lasts as long as the entry does.
    auto [it, isNew] = rankData.try_emplace(category);
    RankEntry& e = it->second;
    e.category = category;
    // A claim proves the step was reached, whatever the pushes told before.
    e.top_target = std::max(e.top_target, target);
    if (!claimed(e, target)) e.bonused.push_back(target);
    // Worked out after the claim is recorded, so the step just claimed no longer counts; without
    // tables it is false.
    e.isCan = cfg && ShopCfg(*cfg).boardRedDot(category, e.top_target, e.bonused);
    return e;
}

float firstClaimableOffset(int row, float rowHeight, float contentHeight, float viewHeight) {
    if (row <= 1 || contentHeight <= viewHeight) return 0;
    // Row 5 with rows of 100 wants 400, but content of 800 in a view of 500 can scroll only 300,
    // so 300 is returned.
    return std::min(static_cast<float>(row - 1) * rowHeight, contentHeight - viewHeight);
}

OwnRank boardOwnRank(int64_t rank) {
    if (rank >= 1 && rank <= 3) return {.medal = static_cast<int>(rank)};
    if (rank > 3) return {.number = std::to_string(rank)};
    return {.unranked = true};
}

std::string arenaOwnRankText(std::optional<int64_t> rank, size_t rows) {
    if (!rank) return "--";
    if (*rank >= 1 && *rank <= kArenaTop) return std::to_string(*rank);
    if (*rank > kArenaTop || (*rank == -1 && rows >= static_cast<size_t>(kArenaTop))) return "50+";
    return "--";
}

}  // namespace zq
