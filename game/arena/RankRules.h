#pragma once
// The leaderboards' rules: the exchange of board numbers, the score texts, the milestone chest, the claim's
// bookkeeping, the scroll to the first claimable step and the own-rank texts of the boards and of the arena
// top 50. Pure functions over the tables and the push state's RankData.
//
// Sections
//   Numbers     rankClientOf, rankCategoryOf
//   Scores      towerScoreText, rankScoreText
//   Milestones  chestClip, applyMilestoneClaim, firstClaimableOffset
//   Own rank    boardOwnRank, arenaOwnRankText

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "game/net/push/PushState.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------------------------

// A board's category on the wire and its client constant differ only in 1 and 3 trading places; the same
// exchange turns either into the other.
constexpr int64_t exchangeRankNumber(int64_t n) {
    return n == 1 ? 3 : n == 3 ? 1 : n;
}
constexpr RankType rankClientOf(int64_t category) {
    return static_cast<RankType>(exchangeRankNumber(category));
}
constexpr int64_t rankCategoryOf(RankType client) {
    return exchangeRankNumber(num(client));
}
inline constexpr int64_t kRankBoardTower = 5;
inline constexpr int64_t kRankBoardStages = 6;
constexpr bool isRankCategory(int64_t category) {
    return category >= 1 && category <= 6;
}

// ---------------------------------------------------------------------------------------------------------
// Scores
// ---------------------------------------------------------------------------------------------------------

// "chapter-stage" of the highest floor; 0 reads "1-0".
std::string towerScoreText(int64_t floor);
// A score as a board shows it: tower floors (0 or less "0-0"), the stage node carrying the total ("0-0"
// for a total no node carries) or faction points.
std::string rankScoreText(const CfgMgr* cfg, int64_t category, int64_t score);

// ---------------------------------------------------------------------------------------------------------
// Milestones
// ---------------------------------------------------------------------------------------------------------

// The chest clips: "10" closed, "30" glowing (a step to claim), "50" opened (every step claimed).
inline constexpr const char* kChestClosed = "10";
inline constexpr const char* kChestGlow = "30";
inline constexpr const char* kChestOpen = "50";
// The clip of a board from its entry (none: closed) and its steps.
const char* chestClip(const RankEntry* entry, std::span<const conf::t_kd_cfg_monument_row* const> steps);

// An OK claim of `target` on `category`: the target joins the claims (the board's entry made when the
// pushes had not brought one), and isCan follows from the steps still reached and unclaimed. Returns the
// entry.
RankEntry& applyMilestoneClaim(std::map<int64_t, RankEntry>& rankData, const CfgMgr* cfg, int64_t category,
                               int64_t target);

// The content offset that brings row `row` (1-based; 0 for none) to the top of a list of rows of
// `rowHeight`: 0 for the first row or none, never past the content's end.
float firstClaimableOffset(int row, float rowHeight, float contentHeight, float viewHeight);

// ---------------------------------------------------------------------------------------------------------
// Own rank
// ---------------------------------------------------------------------------------------------------------

struct OwnRank {
    int medal = 0;         // 1 to 3: that rank's picture
    std::string number = {};  // ranks above 3
    bool unranked = false; // "未上榜"
    bool operator==(const OwnRank&) const = default;
};
OwnRank boardOwnRank(int64_t rank);

// The arena top 50's own rank: 1 to 50 the number; beyond the top 50 (-1 with a full list, or any rank
// above 50) "50+"; "--" without an arena record, for -1 with a shorter list and for anything else.
std::string arenaOwnRankText(std::optional<int64_t> rank, size_t rows);

}  // namespace zq
