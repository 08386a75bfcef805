/*
 * Reads prices from rows whose Param differs in shape by kind: a number, a list, a list of lists
 * or a list of tiers. Each reader fetches the row, checks the shape it expects and returns nullopt
 * or an empty list, with a log line, when it does not fit. The shop prices pick a tier by how
 * often something was already bought, and the published set gathers single prices through the same
 * readers. Missing goods are priced from the tiers of their category or, for items, from the
 * caller's mall price.
 */
#include "game/config/PriceCfg.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/Define.h"

namespace zq {

namespace {

// Accepts a double only when its integer form compares equal to it, so 5.5 is refused rather than
// cut to 5.
std::optional<int64_t> wholeNumber(const Value& v) {
    if (v.isInt()) return v.asInt();
    if (v.isDouble()) {
        const double d = v.asNumber();
        const int64_t i = v.asInt(0);
        if (static_cast<double>(i) == d) return i;
    }
    return std::nullopt;
}

// A list of whole numbers (a table 1..n); nullopt for any other shape.
std::optional<std::vector<int64_t>> wholeList(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    std::vector<int64_t> out;
    const int64_t n = v.len();
    // Fewer elements in 1..n than in the whole table means that other keys are present, so the
    // table is not a plain list.
    if (static_cast<size_t>(n) != v.size()) return std::nullopt;
    out.reserve(static_cast<size_t>(n));
    for (int64_t i = 1; i <= n; ++i) {
        auto x = wholeNumber(v.get(i));
        if (!x) return std::nullopt;
        out.push_back(*x);
    }
    return out;
}

// Element n (from 1) of the list, or nullopt past its end. A count below the first (a negative count from
// the server) reads the first element.
std::optional<int64_t> element(const std::vector<int64_t>& list, int64_t n) {
    // Raising n to 1 also keeps the index below from going negative.
    n = std::max<int64_t>(n, 1);
    if (n > static_cast<int64_t>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(n - 1)];
}

struct Tier {
    int64_t count = 0;
    int64_t diamonds = 0;
};

// Rounds up for a from 0 and b above 0: ceilDiv(7, 3) is 9 / 3 = 3, and ceilDiv(6, 3) is 8 / 3 =
// 2.
int64_t ceilDiv(int64_t a, int64_t b) {
    return (a + b - 1) / b;
}

}  // namespace

PriceCfg::PriceCfg(const CfgMgr& cfg, LogHook log) : cfg_(cfg), log_(std::move(log)) {}

const conf::t_kd_cfg_gold_price_row* PriceCfg::rowQuiet(int64_t kind) const {
    return cfg_.get_t_kd_cfg_gold_price_by(priceRowId(kind));
}

const conf::t_kd_cfg_gold_price_row* PriceCfg::row(PriceKind kind) const {
    const int64_t k = static_cast<int64_t>(kind);
    const auto* r = rowQuiet(k);
    // The set is shared with reportForm, so a kind logs one line in all, whether its row is
    // missing or has the wrong shape.
    if (!r && reported_.insert(k).second)
        log_.error(fmt::format("t_kd_cfg_gold_price: no row {} for price kind {}", priceRowId(k), k));
    return r;
}

void PriceCfg::reportForm(int64_t kind, const char* form) const {
    if (reported_.insert(kind).second)
        log_.error(
            fmt::format("t_kd_cfg_gold_price: row {} does not hold {} in Param", priceRowId(kind), form));
}

std::optional<int64_t> PriceCfg::number(PriceKind kind) const {
    const auto* r = row(kind);
    if (!r) return std::nullopt;
    auto n = wholeNumber(r->Param);
    if (!n) reportForm(static_cast<int64_t>(kind), "a number");
    return n;
}

std::optional<int64_t> PriceCfg::first(PriceKind kind) const {
    const auto* r = row(kind);
    if (!r) return std::nullopt;
    // Only the first element is checked; the rest of the list may hold anything.
    auto n = r->Param.isTable() ? wholeNumber(r->Param.get(1)) : std::nullopt;
    if (!n) reportForm(static_cast<int64_t>(kind), "a list of numbers");
    return n;
}

std::optional<int64_t> PriceCfg::firstOfFirst(PriceKind kind) const {
    const auto* r = row(kind);
    if (!r) return std::nullopt;
    const Value inner = r->Param.isTable() ? r->Param.get(1) : Value();
    auto n = inner.isTable() ? wholeNumber(inner.get(1)) : std::nullopt;
    if (!n) reportForm(static_cast<int64_t>(kind), "a list of lists");
    return n;
}

std::vector<int64_t> PriceCfg::tiers(PriceKind kind) const {
    const auto* r = row(kind);
    if (!r) return {};
    auto list = wholeList(r->Param);
    // An empty list is reported like a wrong shape. Callers that find the result non-empty may
    // therefore use its last tier.
    if (!list || list->empty()) {
        reportForm(static_cast<int64_t>(kind), "a list of tiers");
        return {};
    }
    return *list;
}

std::optional<int64_t> PriceCfg::refreshPrice(PriceKind shop, int64_t refreshed) const {
    const auto list = tiers(shop);
    if (list.empty()) return std::nullopt;
    // The count is of refreshes already made, so the next one is one further. With tiers {10, 20,
    // 50}, 0 refreshes cost 10, 2 cost 50, and 7 still cost 50 because the last tier repeats.
    return element(list, refreshed + 1).value_or(list.back());
}

std::optional<int64_t> PriceCfg::heroCapacityPrice(int64_t extSlot) const {
    const auto list = tiers(PriceKind::HeroCapacity);
    if (list.empty()) return std::nullopt;
    // Past the last tier the price is 0, which canBuyHeroCapacity reads as nothing left to buy;
    // nullopt is kept for an unreadable row.
    return element(list, extSlot + 1).value_or(0);
}

bool PriceCfg::canBuyHeroCapacity(int64_t extSlot) const {
    const auto price = heroCapacityPrice(extSlot);
    return price && *price > 0;
}

std::optional<int64_t> PriceCfg::quickIdlePrice(int64_t usesToday, bool resetPassed) const {
    const auto list = tiers(PriceKind::QuickIdle);
    if (list.empty()) return std::nullopt;
    // Once the reset has passed, the stored count belongs to the previous period, so the first
    // tier applies whatever usesToday says.
    const int64_t n = resetPassed ? 1 : usesToday + 1;
    return element(list, n).value_or(list.back());
}

std::optional<int64_t> PriceCfg::trainSlotPrice(int64_t unlockedSlots) const {
    const auto list = tiers(PriceKind::TrainSlotUnlock);
    if (list.empty()) return std::nullopt;
    // Beyond the list a fixed price applies, unlike the refresh price, which repeats its last
    // tier.
    return element(list, unlockedSlots + 1).value_or(kTrainSlotPriceBeyond);
}

std::optional<Gift> PriceCfg::costOf(PriceKind kind, int64_t amount) const {
    const auto* r = row(kind);
    if (!r) return std::nullopt;
    return Gift{.category = r->CostType, .id = 0, .count = amount, .extra = Value()};
}

std::optional<Gift> PriceCfg::cost(PriceKind kind) const {
    // Other kinds are turned away before any lookup, so asking for them logs nothing.
    if (kind != PriceKind::TowerBullet && kind != PriceKind::ArenaTicket) return std::nullopt;
    auto amount = number(kind);
    if (!amount) return std::nullopt;
    return costOf(kind, *amount);
}

PublishedPrices PriceCfg::published() const {
    // Each field is read on its own, so one unreadable row leaves only its own price at nullopt.
    // The reader chosen must match the shape of that row's Param.
    return PublishedPrices{
        .RecruitTypeBas_Num1_DiamondCost = number(PriceKind::BasicSummon1),
        .RecruitTypeBas_Num2_DiamondCost = number(PriceKind::BasicSummon10),
        .TurnTableType1_Num1_DiamondCost = number(PriceKind::NormalWheelSpin),
        .TurnTableType2_Num1_DiamondCost = number(PriceKind::AdvancedWheelSpin),
        .Medal_Unit_Price = firstOfFirst(PriceKind::MedalPoint),
        .Conqueror_Unit_Price = firstOfFirst(PriceKind::ConquerorPoint),
        .RecruitTypeFriendPoint_Num1_PointCost = first(PriceKind::FriendSummon1),
        .RecruitTypeFriendPoint_Num2_PointCost = first(PriceKind::FriendSummon10),
        .RecruitTypeExtra_Num1_PointCost = number(PriceKind::PointSummon1),
        .Supplement_Sign_Cost = number(PriceKind::SignMakeUp),
        .Rset_Hero_Cost = number(PriceKind::HeroReset),
        .Return_Hero_Cost = firstOfFirst(PriceKind::HeroRollback),
    };
}

// Sums the diamonds for all missing goods. One good that cannot be priced makes the whole result
// -1, whatever was added before it.
int64_t PriceCfg::missingGoodsDiamonds(const GiftList& missing, const MallPriceFn& mallPrice) const {
    int64_t total = 0;
    for (const Gift& g : missing) {
        // The category serves as the price kind. The quiet lookup is used because a category
        // without a row is no error here: items go on to the mall price.
        if (const auto* r = rowQuiet(g.category)) {
            // A tier list that cannot be read, or a tier of no goods (which would never use up the
            // count), cannot price anything.
            std::vector<Tier> tiers;
            const Value& p = r->Param;
            const int64_t n = p.isTable() ? p.len() : 0;
            for (int64_t i = 1; i <= n; ++i) {
                const Value t = p.get(i);
                auto count = t.isTable() ? wholeNumber(t.get(1)) : std::nullopt;
                auto diamonds = t.isTable() ? wholeNumber(t.get(2)) : std::nullopt;
                if (!count || !diamonds || *count <= 0 || *diamonds < 0) {
                    // One bad tier discards the whole list, so a partly readable row never gives a
                    // price.
                    tiers.clear();
                    break;
                }
                tiers.push_back({*count, *diamonds});
            }
            if (tiers.empty()) {
                reportForm(g.category, "a list of {count, diamonds} tiers");
                return -1;
            }
            int64_t rest = g.count;
            for (const Tier& t : tiers) {
                if (rest <= 0) break;
                // Each tier is used once, in order. With tiers {10, 100} and {20, 150}, 15 goods
                // take the first for 100, and the remaining 5 cost ceilDiv(750, 20) = 38, together
                // 138.
                if (rest >= t.count) {
                    total += t.diamonds;
                    rest -= t.count;
                } else {
                    total += ceilDiv(rest * t.diamonds, t.count);
                    rest = 0;
                }
            }
            // Goods beyond all tiers are charged in full lots of the last one. With the same
            // tiers, 45 goods leave 15 after 250 diamonds, which adds one more lot of 150,
            // together 400.
            if (rest > 0) total += ceilDiv(rest, tiers.back().count) * tiers.back().diamonds;
            continue;
        }
        // Equipment and the other categories have no price to make them up (an equipment count is a star).
        if (g.category != static_cast<int64_t>(GiftType::GiftTypeItem)) return -1;
        // An item that is not really missing is skipped before its price is asked, so it cannot
        // turn the result into -1.
        if (g.count <= 0) continue;
        // An empty mallPrice function is treated like an item without a price.
        const auto price = mallPrice ? mallPrice(g.id) : std::nullopt;
        if (!price) return -1;
        total += *price * g.count;
    }
    return total;
}

}  // namespace zq
