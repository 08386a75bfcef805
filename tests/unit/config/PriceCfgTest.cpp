// Prices read from t_kd_cfg_gold_price in each of Param's forms: the tier rules of refreshes, capacity,
// quick idle income and training slots, cost tuples (an unpriced kind is never free), the published
// prices and the diamond price of missing goods.

#include "game/config/PriceCfg.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EconomyFixture.h"

namespace zq {
namespace {

// Checks how gold price rows turn into prices, costs and sums. A kind's number selects its row,
// and the method called decides which form of Param it accepts: a bare number, a list or a list of
// tiers. A row that is missing or has another form gives nullopt, which callers must keep apart
// from a price of 0. Each test builds an EconomyWorld and a PriceCfg over its catalogue and log,
// and most tests end by checking how many lines were logged.
TEST(PriceCfg, RowIdIsTheBasePlusTheKind) {
    // Kind 35 on a base of 52000 gives 52035; the second check passes the number 61 directly,
    // without a named kind.
    EXPECT_EQ(priceRowId(PriceKind::BlackMarketRefresh), 52035);
    EXPECT_EQ(priceRowId(61), 52061);
}

TEST(PriceCfg, TierRulesByRefreshPurchaseUseAndSlot) {
    EconomyWorld w;
    // Takes the world's catalogue and log, so it is declared after the world and destroyed before
    // it.
    PriceCfg price(w.cfg(), w.log());
    struct Case {
        const char* name;
        // Kept as an optional so that nullopt, meaning no price, is told apart from the real price
        // 0 that several cases expect.
        std::optional<int64_t> got;
        int64_t want;
    };
    // Arguments count what was already done, so 0 prices the first and 11 the 12th. Past the end
    // of a list the rules differ: refreshes and quick idle repeat the last price, capacity gives
    // 0, and training slots give 800. The true in the last quick idle case makes the count 9
    // irrelevant, so the first use's 0 comes back.
    const Case cases[] = {
        {"first black-market refresh", price.refreshPrice(PriceKind::BlackMarketRefresh, 0), 100},
        {"second black-market refresh", price.refreshPrice(PriceKind::BlackMarketRefresh, 1), 100},
        {"third black-market refresh", price.refreshPrice(PriceKind::BlackMarketRefresh, 2), 200},
        {"12th black-market refresh", price.refreshPrice(PriceKind::BlackMarketRefresh, 11), 1000},
        {"40th black-market refresh repeats the last", price.refreshPrice(PriceKind::BlackMarketRefresh, 39),
         1000},
        {"a negative refresh count reads the first price",
         price.refreshPrice(PriceKind::BlackMarketRefresh, -3), 100},
        {"union shop refresh 11", price.refreshPrice(PriceKind::UnionShopRefresh, 10), 1000},
        {"first capacity purchase", price.heroCapacityPrice(0), 100},
        {"7th capacity purchase", price.heroCapacityPrice(6), 300},
        {"28th capacity purchase", price.heroCapacityPrice(27), 300},
        {"past the capacity list", price.heroCapacityPrice(28), 0},
        {"first quick idle use of the day", price.quickIdlePrice(0, false), 0},
        {"second quick idle use", price.quickIdlePrice(1, false), 50},
        {"13th quick idle use", price.quickIdlePrice(12, false), 500},
        {"14th quick idle use repeats the last", price.quickIdlePrice(13, false), 500},
        {"a new day starts at the first use again", price.quickIdlePrice(9, true), 0},
        {"training slot 1", price.trainSlotPrice(0), 0},
        {"training slot 3", price.trainSlotPrice(2), 0},
        {"training slot 4", price.trainSlotPrice(3), 400},
        {"training slot 8", price.trainSlotPrice(7), 800},
        {"training slot 9, past the list", price.trainSlotPrice(8), 800},
    };
    for (const Case& c : cases) {
        // Stops the test on nullopt, since the next line dereferences the optional.
        ASSERT_TRUE(c.got.has_value()) << c.name;
        EXPECT_EQ(*c.got, c.want) << c.name;
    }
    // The 0 returned for capacity count 28 is not a free purchase; this question is what tells the
    // two apart. Count 27 is the 28th purchase, the last one allowed.
    EXPECT_TRUE(price.canBuyHeroCapacity(27));
    EXPECT_FALSE(price.canBuyHeroCapacity(28)) << "ext_slot 28: no further capacity can be bought";
    // Negative counts and counts past a list are ordinary input and must not log.
    EXPECT_TRUE(w.logs.empty());
}

TEST(PriceCfg, OnlyKindsPricedByTheirNumberBecomeACostAndNoOtherKindIsFree) {
    EconomyWorld w;
    PriceCfg price(w.cfg(), w.log());
    EXPECT_EQ(price.cost(PriceKind::TowerBullet),
              (Gift{.category = 2, .id = 0, .count = 5, .extra = Value()}));
    EXPECT_EQ(price.cost(PriceKind::ArenaTicket),
              (Gift{.category = 2, .id = 0, .count = 20, .extra = Value()}));
    // These kinds do have prices in the fixtures, but not as one bare number, so turning them into
    // a cost would need a rule that cost() does not have.
    for (PriceKind kind : {PriceKind::BlackMarketRefresh, PriceKind::QuickIdle, PriceKind::BasicSummon1,
                           PriceKind::HeroShopRefresh, PriceKind::TrainSlotUnlock})
        EXPECT_EQ(price.cost(kind), std::nullopt)
            << "kind " << static_cast<int64_t>(kind)
            << " has no direct cost: not purchasable, not an empty cost";
    // The amount 10 is handed in and comes back as the count, while category 17 is taken from the
    // row rather than the 2 seen above.
    EXPECT_EQ(price.costOf(PriceKind::FriendSummon1, 10),
              (Gift{.category = 17, .id = 0, .count = 10, .extra = Value()}))
        << "a cost is paid in the row's CostType";
}

TEST(PriceCfg, PublishedPricesReadEachKindInItsForm) {
    EconomyWorld w;
    // The PriceCfg is a temporary that ends with this statement; p is an object of its own and
    // stays usable.
    const PublishedPrices p = PriceCfg(w.cfg(), w.log()).published();
    EXPECT_EQ(p.RecruitTypeBas_Num1_DiamondCost, 300);
    EXPECT_EQ(p.RecruitTypeBas_Num2_DiamondCost, 2700);
    EXPECT_EQ(p.TurnTableType1_Num1_DiamondCost, 200);
    EXPECT_EQ(p.TurnTableType2_Num1_DiamondCost, 500);
    EXPECT_EQ(p.Medal_Unit_Price, 100) << "first of first";
    EXPECT_EQ(p.Conqueror_Unit_Price, 100);
    EXPECT_EQ(p.RecruitTypeFriendPoint_Num1_PointCost, 10) << "first";
    EXPECT_EQ(p.RecruitTypeFriendPoint_Num2_PointCost, 100);
    EXPECT_EQ(p.RecruitTypeExtra_Num1_PointCost, 100);
    EXPECT_EQ(p.Supplement_Sign_Cost, 100);
    EXPECT_EQ(p.Rset_Hero_Cost, 20);
    EXPECT_EQ(p.Return_Hero_Cost, 500);
    EXPECT_TRUE(w.logs.empty());
}

TEST(PriceCfg, AMissingRowOrAnotherFormIsNotPurchasableAndLogsOnce) {
    EconomyWorld w;
    // Set before the catalogue is first asked for, so the table is read from this text. It
    // replaces the whole table: only kinds 35, 41 and 38 have rows, each in a form its reader
    // below does not accept, and every other kind has no row.
    w.overrides["conf/t_kd_cfg_gold_price.json"] =
        R"({"fields": ["Id", "Type", "CostType", "Param", "LevMin", "LevMax"],
        "rows": [[52035, 35, 2, 100, 1, 255], [52041, 41, 2, [300], 1, 255], [52038, 38, 2, [[20]], 1, 255]]})";
    PriceCfg price(w.cfg(), w.log());
    EXPECT_EQ(price.refreshPrice(PriceKind::BlackMarketRefresh, 0), std::nullopt)
        << "a number is no tier list";
    EXPECT_EQ(price.number(PriceKind::BasicSummon1), std::nullopt) << "a list is no bare number";
    EXPECT_EQ(price.cost(PriceKind::ArenaTicket), std::nullopt) << "a list of lists is no bare number";
    EXPECT_EQ(price.cost(PriceKind::TowerBullet), std::nullopt) << "no row";
    EXPECT_EQ(price.trainSlotPrice(8), std::nullopt) << "no row gives no fallback price either";
    EXPECT_FALSE(price.canBuyHeroCapacity(0));
    const size_t once = w.logs.size();
    // Six different kinds were asked for above, three with a wrong form and three without a row.
    EXPECT_EQ(once, 6u) << "one line per broken or missing row";
    // The results are dropped on purpose; these repeats only show that a kind already reported
    // stays quiet.
    price.refreshPrice(PriceKind::BlackMarketRefresh, 0);
    price.cost(PriceKind::TowerBullet);
    EXPECT_EQ(w.logs.size(), once) << "asking again logs nothing more";
}

TEST(PriceCfg, MissingGoodsArePricedByTiersOrTheMallPrice) {
    EconomyWorld w;
    PriceCfg price(w.cfg(), w.log());
    // Category 18 has the tiers {10 for 100, 10 for 200}; items have no row and take their mall price.
    const MallPriceFn mall = [](int64_t id) -> std::optional<int64_t> {
        // Item 1004 is the only one with a mall price. Nullopt for any other item, such as 1005,
        // makes the whole sum -1.
        if (id == 1004) return 30;
        return std::nullopt;
    };
    auto gift = [](int64_t category, int64_t id, int64_t count) {
        return Gift{.category = category, .id = id, .count = count, .extra = Value()};
    };
    struct Case {
        const char* name;
        GiftList missing;
        int64_t want;
    };
    // Inside the listed tiers goods are paid by the piece: 15 cost 100 for the first ten plus 5 x
    // 20, so 200. Beyond them the last tier repeats and each started repetition costs its full
    // 200: 21 cost 300 + 200, and 45 leave 25 over, which is three repetitions, so 300 + 600.
    // Equipment gives -1 even with count 0, so its category decides and not the amount.
    const Case cases[] = {
        {"nothing missing", {}, 0},
        {"part of the first tier", {gift(18, 0, 5)}, 50},
        {"first tier and part of the second", {gift(18, 0, 15)}, 200},
        {"both tiers whole", {gift(18, 0, 20)}, 300},
        {"a started repetition is paid whole", {gift(18, 0, 21)}, 500},
        {"three repetitions of the last tier", {gift(18, 0, 45)}, 900},
        {"an item at its mall price", {gift(1, 1004, 4)}, 120},
        {"an item without a mall record", {gift(1, 1005, 1)}, -1},
        {"equipment cannot be made up", {gift(8, 2011101, 0)}, -1},
        {"one gift that cannot be made up spoils the sum", {gift(1, 1004, 1), gift(8, 2011101, 0)}, -1},
        {"a sum over gifts", {gift(1, 1004, 1), gift(18, 0, 10)}, 130},
    };
    for (const Case& c : cases) EXPECT_EQ(price.missingGoodsDiamonds(c.missing, mall), c.want) << c.name;
    // A sum of -1 is a normal answer for goods that can't be made up, so none of the cases above
    // logs.
    EXPECT_TRUE(w.logs.empty());

    // Row 52019 holds a tier of no goods, which could never use up a count.
    EXPECT_EQ(price.missingGoodsDiamonds({gift(19, 0, 3)}, mall), -1);
    // The log was empty just before, so this one line belongs to the tier of no goods.
    EXPECT_EQ(w.logs.size(), 1u);
}

}  // namespace
}  // namespace zq
