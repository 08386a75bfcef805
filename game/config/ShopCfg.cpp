/*
 * Filters the point shop and monument tables by node or board, and judges milestones against the
 * claimed targets the caller passes in. Each list is built anew from a scan of the whole table and
 * holds pointers to the config rows, so it is usable only as long as those rows live.
 */
#include "game/config/ShopCfg.h"

#include <algorithm>

namespace zq {

namespace {

template <class Row>
void byOrder(std::vector<const Row*>& rows) {
    // A stable sort, so rows with the same Order keep their table order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row* a, const Row* b) { return a->Order < b->Order; });
}

bool contains(std::span<const int64_t> list, int64_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

std::vector<const conf::t_kd_cfg_point_shop_row*> ShopCfg::nodeShop(int64_t pointId) const {
    std::vector<const conf::t_kd_cfg_point_shop_row*> goods;
    for (const auto& g : cfg_.t_kd_cfg_point_shop())
        if (g.PointId == pointId) goods.push_back(&g);
    byOrder(goods);
    return goods;
}

std::vector<const conf::t_kd_cfg_monument_row*> ShopCfg::milestones(int64_t board) const {
    std::vector<const conf::t_kd_cfg_monument_row*> rows;
    for (const auto& m : cfg_.t_kd_cfg_monument())
        if (m.Type == board) rows.push_back(&m);
    byOrder(rows);
    return rows;
}

std::map<int64_t, std::vector<const conf::t_kd_cfg_monument_row*>> ShopCfg::milestonesByBoard() const {
    std::map<int64_t, std::vector<const conf::t_kd_cfg_monument_row*>> boards;
    for (const auto& m : cfg_.t_kd_cfg_monument()) boards[m.Type].push_back(&m);
    for (auto& [board, rows] : boards) byOrder(rows);
    return boards;
}

MilestoneState ShopCfg::milestoneState(const conf::t_kd_cfg_monument_row& milestone, bool hasFirstPlayer,
                                       std::span<const int64_t> claimed) {
    // Claimed is tested first, so a claimed target keeps its tick even when no first player is
    // reported.
    if (contains(claimed, milestone.Param)) return MilestoneState::Claimed;
    return hasFirstPlayer ? MilestoneState::Claimable : MilestoneState::NotCompleted;
}

bool ShopCfg::boardRedDot(int64_t board, int64_t topScore, std::span<const int64_t> claimed) const {
    // The score alone decides here, not a first player: a top score of 50 lights the dot for an
    // unclaimed target of 50.
    for (const auto& m : cfg_.t_kd_cfg_monument())
        if (m.Type == board && m.Param <= topScore && !contains(claimed, m.Param)) return true;
    return false;
}

}  // namespace zq
