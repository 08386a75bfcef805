#pragma once
// The shops held by stage nodes (t_kd_cfg_point_shop) and the leaderboard milestones (t_kd_cfg_monument).
//
// Sections
//   Ids         pointShopId, monumentId
//   ShopCfg     the goods of a node's shop; the milestones of a board, their state and the board's red dot

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "game/config/CfgMgr.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Ids
// ---------------------------------------------------------------------------------------------------------

// 19, the shop number as three digits and Order as two: 1900101 is the first good of shop 1.
constexpr int64_t pointShopId(int64_t shop, int64_t order) {
    return 1900000 + shop * 100 + order;
}
constexpr int64_t monumentId(int64_t board, int64_t order) {
    return 600000 + board * 1000 + order;
}

enum class MilestoneState {
    NotCompleted,  // nobody has reached the target yet
    Claimable,     // a first player reached it and the player has not claimed it
    Claimed,       // shows a tick
};

// ---------------------------------------------------------------------------------------------------------
// ShopCfg
// ---------------------------------------------------------------------------------------------------------

class ShopCfg {
public:
    explicit ShopCfg(const CfgMgr& cfg) : cfg_(cfg) {}

    // The goods of the shop of stage node `pointId`, by Order; empty for a node without a shop.
    std::vector<const conf::t_kd_cfg_point_shop_row*> nodeShop(int64_t pointId) const;

    // The milestones of one board by Order; every board's when asked for no board.
    std::vector<const conf::t_kd_cfg_monument_row*> milestones(int64_t board) const;
    std::map<int64_t, std::vector<const conf::t_kd_cfg_monument_row*>> milestonesByBoard() const;

    // `hasFirstPlayer`: the server reported a first player for the milestone's target; `claimed`: the
    // board's claimed targets.
    static MilestoneState milestoneState(const conf::t_kd_cfg_monument_row& milestone, bool hasFirstPlayer,
                                         std::span<const int64_t> claimed);
    // A board shows a red dot while some target is at or below its top score and not claimed.
    bool boardRedDot(int64_t board, int64_t topScore, std::span<const int64_t> claimed) const;

private:
    const CfgMgr& cfg_;
};

}  // namespace zq
