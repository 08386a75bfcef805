/*
 * Selects and orders the goods of a wheel for its face, slot tips and probability list, and
 * prepares the list of wish heroes. The face and the tips both build on the goods of one slot, so
 * they agree on the order. Returned goods are pointers to config rows, so the config must outlive
 * them.
 */
#include "game/config/WheelCfg.h"

#include <algorithm>

#include <fmt/format.h>

namespace zq {

namespace {

using GoodRow = conf::t_kd_cfg_roulette_new_row;

void byShowOrder(std::vector<const GoodRow*>& goods) {
    // Rows arrive in id order, which stays the order among equal ShowOrders.
    std::stable_sort(goods.begin(), goods.end(),
                     [](const GoodRow* a, const GoodRow* b) { return a->ShowOrder < b->ShowOrder; });
}

}  // namespace

bool wheelGoodIsFeaturedHero(const GoodRow& good) {
    // The emptiness test has to come first, since front() on an empty list is undefined.
    return !good.Item.empty() && good.Item.front().category == -1;
}

std::string wheelChanceText(int64_t chance) {
    // Integer digits, so 1 is 0.01% exactly and not a rounded double.
    const int64_t a = chance < 0 ? -chance : chance;
    // The sign is printed separately because -5 / 100 is 0 and would lose it: -5 becomes "-0.05%",
    // and 1234 becomes "12.34%".
    return fmt::format("{}{}.{:02}%", chance < 0 ? "-" : "", a / 100, a % 100);
}

WheelCfg::WheelCfg(const CfgMgr& cfg, LogHook log) : cfg_(cfg), log_(std::move(log)) {}

std::vector<const GoodRow*> WheelCfg::slotGoods(int64_t level, int64_t show) const {
    std::vector<const GoodRow*> goods;
    for (const auto& g : cfg_.t_kd_cfg_roulette_new())
        if (g.Level == level && g.Show == show) goods.push_back(&g);
    byShowOrder(goods);
    return goods;
}

std::array<const GoodRow*, kWheelSlots> WheelCfg::face(int64_t level) const {
    std::array<const GoodRow*, kWheelSlots> slots{};
    for (int show = 1; show <= kWheelSlots; ++show) {
        auto goods = slotGoods(level, show);
        // Show counts from 1 and the array from 0, hence the shift by one.
        slots[static_cast<size_t>(show - 1)] = goods.empty() ? nullptr : goods.front();
    }
    return slots;
}

GiftList WheelCfg::slotTip(int64_t level, int64_t show) const {
    GiftList tip;
    for (const auto* g : slotGoods(level, show))
        if (!g->ItemShow.empty()) tip.push_back(g->ItemShow.front());
    return tip;
}

std::optional<int64_t> WheelCfg::spinStopSlot(const std::vector<int64_t>& drawn) const {
    if (drawn.empty()) return std::nullopt;
    // A spin may draw several goods, and the last id alone decides the stop.
    const auto* good = cfg_.get_t_kd_cfg_roulette_new_by(drawn.back());
    if (!good) {
        log_.error(fmt::format("t_kd_cfg_roulette_new: no row {}", drawn.back()));
        return std::nullopt;
    }
    return good->Show;
}

std::vector<const GoodRow*> WheelCfg::probabilityList(int64_t level, int64_t featuredHero) const {
    std::vector<const GoodRow*> goods;
    // Any nonzero featuredHero keeps the featured good in the list; which hero it is makes no
    // difference here.
    for (const auto& g : cfg_.t_kd_cfg_roulette_new())
        if (g.Level == level && (featuredHero != 0 || !wheelGoodIsFeaturedHero(g))) goods.push_back(&g);
    byShowOrder(goods);
    return goods;
}

WishList WheelCfg::wishList(int64_t featuredHero, int64_t wishHero) const {
    std::vector<const conf::t_kd_cfg_roulette_hero_row*> offered;
    for (const auto& h : cfg_.t_kd_cfg_roulette_hero())
        if (h.Select > 0) offered.push_back(&h);
    std::stable_sort(offered.begin(), offered.end(), [](auto* a, auto* b) { return a->Select < b->Select; });
    WishList list;
    // Placed first whether or not the hero is among those offered, then skipped below to avoid a
    // duplicate. Featured hero 7 with 5, 7, 9 offered gives 7, 5, 9.
    if (featuredHero != 0) list.heroes.push_back(featuredHero);
    for (const auto* h : offered)
        if (h->Id != featuredHero) list.heroes.push_back(h->Id);
    // The featured hero is the fallback just for a wishHero of 0. A wish hero that is not in the
    // list leaves selected at -1.
    const int64_t start = wishHero != 0 ? wishHero : featuredHero;
    if (start != 0) {
        auto it = std::find(list.heroes.begin(), list.heroes.end(), start);
        if (it != list.heroes.end()) list.selected = static_cast<int>(it - list.heroes.begin());
    }
    return list;
}

}  // namespace zq
