#pragma once
// Prices of paid actions, from t_kd_cfg_gold_price: one row per price kind, row id 52000 + kind.
//
// Sections
//   Kinds and ids   PriceKind, priceRowId
//   PriceCfg        Param in each of its forms, the tier rules, cost tuples, the fixed published prices
//   Missing goods   the diamond price of goods the player lacks
//
// `Param` has a different form per kind (a number, a list, a list of lists), so each reader reads its kind
// in the one form that kind has; a row in another form is reported once and gives nothing. Nothing here
// answers with a price of 0 for a row it could not read: an unreadable or unpriced kind is "not
// purchasable" (nullopt), never a free purchase.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Kinds and ids
// ---------------------------------------------------------------------------------------------------------

// The kinds the client prices. The other kinds of the table (26, 29, 33, 45 to 48, 52, 60) are the
// server's alone.
enum class PriceKind : int64_t {
    AdvancedWheelSpin = 27,
    NormalWheelSpin = 30,
    UnionShopRefresh = 34,
    BlackMarketRefresh = 35,
    TowerBullet = 36,
    HeroCapacity = 37,  // five more hero places per purchase
    ArenaTicket = 38,
    SignMakeUp = 40,
    BasicSummon1 = 41,
    BasicSummon10 = 42,
    PointSummon1 = 43,
    HeroReset = 44,
    FriendSummon1 = 49,
    FriendSummon10 = 50,
    TrainSlotTimerReset = 51,
    HeroShopRefresh = 53,
    DispatchRefresh = 54,
    QuickIdle = 55,
    LabyrinthShopRefresh = 56,
    MedalPoint = 57,
    ConquerorPoint = 58,
    HeroRollback = 59,
    TrainSlotUnlock = 61,
};

inline constexpr int64_t kPriceRowBase = 52000;
constexpr int64_t priceRowId(int64_t kind) {
    return kPriceRowBase + kind;
}
constexpr int64_t priceRowId(PriceKind kind) {
    return priceRowId(static_cast<int64_t>(kind));
}

// Capacity bought with one HeroCapacity purchase.
inline constexpr int64_t kHeroCapacityStep = 5;
// A training slot past the end of the TrainSlotUnlock list.
inline constexpr int64_t kTrainSlotPriceBeyond = 800;

// The prices published as shared values at the end of the login's loading; each is nullopt when its row
// is missing or unreadable, so a screen shows it as not purchasable rather than as free.
struct PublishedPrices {
    std::optional<int64_t> RecruitTypeBas_Num1_DiamondCost;        // 41
    std::optional<int64_t> RecruitTypeBas_Num2_DiamondCost;        // 42
    std::optional<int64_t> TurnTableType1_Num1_DiamondCost;        // 30
    std::optional<int64_t> TurnTableType2_Num1_DiamondCost;        // 27
    std::optional<int64_t> Medal_Unit_Price;                       // 57
    std::optional<int64_t> Conqueror_Unit_Price;                   // 58
    std::optional<int64_t> RecruitTypeFriendPoint_Num1_PointCost;  // 49
    std::optional<int64_t> RecruitTypeFriendPoint_Num2_PointCost;  // 50
    std::optional<int64_t> RecruitTypeExtra_Num1_PointCost;        // 43
    std::optional<int64_t> Supplement_Sign_Cost;                   // 40
    std::optional<int64_t> Rset_Hero_Cost;                         // 44
    std::optional<int64_t> Return_Hero_Cost;                       // 59
};

// ---------------------------------------------------------------------------------------------------------
// PriceCfg
// ---------------------------------------------------------------------------------------------------------

// The diamond price of one item from the data model's "mall" record (`ori_price`), nullopt without one.
using MallPriceFn = std::function<std::optional<int64_t>(int64_t itemId)>;

class PriceCfg {
public:
    explicit PriceCfg(const CfgMgr& cfg, LogHook log = {});

    // The kind's row; nullptr (reported once) when the table has none.
    const conf::t_kd_cfg_gold_price_row* row(PriceKind kind) const;

    // `Param` read in one form: the number itself, its first element, the first element of its first
    // list, or the whole list of tiers. nullopt (empty for tiers) when the row is missing or holds
    // another form.
    std::optional<int64_t> number(PriceKind kind) const;
    std::optional<int64_t> first(PriceKind kind) const;
    std::optional<int64_t> firstOfFirst(PriceKind kind) const;
    std::vector<int64_t> tiers(PriceKind kind) const;

    // The tier rules; nullopt when the kind's tiers cannot be read.
    // Paid shop refresh (UnionShopRefresh, BlackMarketRefresh): element refreshed + 1, the last beyond.
    std::optional<int64_t> refreshPrice(PriceKind shop, int64_t refreshed) const;
    // The next capacity purchase: element ext_slot + 1, and 0 past the end, meaning the limit is reached.
    std::optional<int64_t> heroCapacityPrice(int64_t extSlot) const;
    // Whether another capacity purchase is possible at all (its price is above 0).
    bool canBuyHeroCapacity(int64_t extSlot) const;
    // The next quick idle income: element usesToday + 1 (1 once the day's reset time has passed), the
    // last beyond.
    std::optional<int64_t> quickIdlePrice(int64_t usesToday, bool resetPassed) const;
    // Unlocking the next training slot: element unlockedSlots + 1, kTrainSlotPriceBeyond past the end.
    std::optional<int64_t> trainSlotPrice(int64_t unlockedSlots) const;

    // {CostType, 0, amount} of the kind's row; nullopt when the row is missing.
    std::optional<Gift> costOf(PriceKind kind, int64_t amount) const;
    // The cost tuple of a kind priced by its bare number: TowerBullet and ArenaTicket. Every other kind
    // has no such rule and is not purchasable this way (nullopt), so no popup offers it for nothing.
    std::optional<Gift> cost(PriceKind kind) const;

    PublishedPrices published() const;

    // -----------------------------------------------------------------------------------------------------
    // Missing goods
    // -----------------------------------------------------------------------------------------------------

    // Diamonds that make up every missing gift {category, id, count}, or -1 when some gift cannot be made
    // up. A gift is priced by the row 52000 + category when there is one (its Param a list of
    // {count, diamonds} tiers used in order: a whole tier costs its diamonds, a part of a tier
    // ceil(rest x diamonds / count), and past the last tier the last repeats, each started repetition
    // paid whole); else an item costs its mall price x count; anything else cannot be made up.
    int64_t missingGoodsDiamonds(const GiftList& missing, const MallPriceFn& mallPrice) const;

private:
    const conf::t_kd_cfg_gold_price_row* rowQuiet(int64_t kind) const;
    void reportForm(int64_t kind, const char* form) const;

    const CfgMgr& cfg_;
    LogHook log_;
    // Kinds already reported, so a screen that asks every frame logs a broken row once.
    mutable std::set<int64_t> reported_;
};

}  // namespace zq
