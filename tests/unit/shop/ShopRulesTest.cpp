// The shop and wheel rules over the shipped prices and small tables: which shops are open and in which
// order, refresh and capacity prices, the price gifts, paying a spin by each method, the pointer's turn,
// the wish selection, the odds list and its chance texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/config/WheelCfg.h"
#include "game/shop/ShopOpen.h"
#include "game/shop/ShopPrices.h"
#include "game/shop/ShopRules.h"
#include "game/shop/WheelRules.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

// The same node serves as the unlock requirement and as the cleared stage, so the shops open
// exactly at the limit.
constexpr int64_t kNode = 1010105;

// A rule world with unlock rows for the black, hero and maze shops only. The union shop has no row
// because membership opens it, so the tests can switch cleared() and inUnion() separately.
struct ShopWorld : test::RuleWorld {
    ShopWorld() : test::RuleWorld(true) {
        rows("t_kd_cfg_button_unlock", {{{"Button", num(FuncType::FuncType_BlackShop)}, {"Unlock", kNode}},
                                        {{"Button", num(FuncType::FuncType_HeroShop)}, {"Unlock", kNode}},
                                        {{"Button", num(FuncType::FuncType_MazeShop)}, {"Unlock", kNode}}});
    }
    void cleared() { store.set("block", "clr_node", Value(kNode)); }
    // A rank above 0 is what makes the player a union member; no union record is needed.
    void inUnion() { store.set("user", "ally_rank", Value(int64_t{1})); }
};

// Turns the shop list into plain numbers, so that whole lists can be compared at once and a
// failure prints readable values.
std::vector<int64_t> types(const std::vector<ShopType>& list) {
    std::vector<int64_t> out;
    for (ShopType t : list) out.push_back(num(t));
    return out;
}

// The numbers are pinned because they double as request categories; changing the enum's order
// would ask for the wrong shop. The expected lists in the next test use them too.
TEST(ShopRules, ShopTypesAreTheRequestCategories) {
    EXPECT_EQ(num(ShopType::ShopTypeHero), 1);
    EXPECT_EQ(num(ShopType::ShopTypeUnion), 2);
    EXPECT_EQ(num(ShopType::ShopTypeBlack), 3);
    EXPECT_EQ(num(ShopType::ShopTypeMaze), 4);
    // A shop without currency info gives a null pointer, so callers must test the result before
    // reading from it.
    EXPECT_EQ(shopInfoOf(ShopType::ShopTypeInMaze), nullptr) << "the labyrinth run's shop is no currency shop";
    EXPECT_EQ(shopInfoOf(ShopType::ShopTypeBlack)->currency, ItemId::ItemId_Gold);
    EXPECT_EQ(shopInfoOf(ShopType::ShopTypeUnion)->currency, ItemId::ItemId_UnionCoin);
}

TEST(ShopRules, ValidityAndFixedOrder) {
    struct Case {
        const char* name;
        bool cleared, inUnion;
        std::vector<std::pair<std::string, std::string>> states;  // state field -> JSON
        std::vector<int64_t> want;
    };
    // The order is black, hero, union, maze, which is 3, 1, 2, 4 and not numeric. Only an expired
    // value of exactly 0 closes a shop: a missing one, or a past one such as 5, leaves it open. A
    // refresh count beside the 0 does not reopen it.
    const Case cases[] = {
        {"nothing unlocked", false, false, {}, {}},
        {"unlocked, never filled", true, false, {}, {3, 1, 4}},
        {"with a union", true, true, {}, {3, 1, 2, 4}},
        {"only the union", false, true, {}, {2}},
        {"a closed hero and union shop", true, true,
         {{"shopHeroOther", R"({"expired": 0})"}, {"shopUnionOther", R"({"expired": 0, "refreshed": 2})"}},
         {3, 4}},
        {"a state without expired counts as open", true, false, {{"shopBlackOther", R"({"refreshed": 2})"}},
         {3, 1, 4}},
        {"an expiry in the past is still open", true, false, {{"shopMazeOther", R"({"expired": 5})"}},
         {3, 1, 4}},
    };
    for (const Case& c : cases) {
        // Each case gets its own world, so state written for one shop cannot leak into the next
        // case.
        ShopWorld w;
        if (c.cleared) w.cleared();
        if (c.inUnion) w.inUnion();
        for (const auto& [field, json] : c.states) {
            const Value v = test::V(json);
            // The state is written key by key under its field, the way the store is addressed,
            // rather than as one table.
            for (const auto& [k, val] : *v.table()) w.store.set(field, k, val);
        }
        EXPECT_EQ(types(getValidShopList(w.ctx)), c.want) << c.name;
    }
    // With the stage cleared but no union joined, the separate checks must agree with the list
    // above: three shops open and the union shop shut.
    ShopWorld w;
    w.cleared();
    EXPECT_TRUE(isValidShop_blackSlop(w.ctx));
    EXPECT_TRUE(isValidShop_heroSlop(w.ctx));
    EXPECT_FALSE(isValidShop_unionSlop(w.ctx));
    EXPECT_TRUE(isValidShop_labyrinth(w.ctx));
    // The call takes no context, so its answer cannot depend on the world set up here.
    EXPECT_FALSE(isShowRedPoint_unionShop());
}

// The goods are stored in the order 5, 2, 3 to show that the keys come back sorted and not in
// insertion order.
TEST(ShopRules, GoodsKeysAscendingAndMalformedGoodsSkipped) {
    ShopWorld w;
    w.set("shopBlack", 5, R"({"idx": 5, "bonus": {"cat": 1, "gid": 1001, "num": 1}, "price": {"cat": 1}})");
    w.set("shopBlack", 2, R"({"idx": 2, "bonus": {"cat": 1, "gid": 1001, "num": 1}, "price": {"cat": 1}})");
    // Goods 3 has a bonus but no price. It is left out of the list and logged, while the other
    // goods stay on sale.
    w.set("shopBlack", 3, R"({"idx": 3, "bonus": {"cat": 1, "gid": 1001, "num": 1}})");
    EXPECT_EQ(shopGoodsKeys(w.ctx, ShopType::ShopTypeBlack), (std::vector<int64_t>{2, 5}));
    EXPECT_TRUE(w.logged("goods 3 without bonus or price"));
}

TEST(ShopPrices, RefreshPricesByShopAndCount) {
    struct Case {
        ShopType shop;
        const char* state;  // the shop's state, JSON
        int64_t want;
    };
    // Black and union prices climb with the refresh count and stop at 1000: 4 refreshes cost 400,
    // and 10 and 25 both cost 1000. A missing or negative count is priced like 0, at 100. The hero
    // and maze shops cost 1000 whatever the count.
    const Case cases[] = {
        {ShopType::ShopTypeBlack, R"({"refreshed": 0})", 100},
        {ShopType::ShopTypeBlack, R"({"refreshed": 4})", 400},
        {ShopType::ShopTypeBlack, R"({"refreshed": 10})", 1000},
        {ShopType::ShopTypeBlack, R"({"refreshed": 25})", 1000},
        {ShopType::ShopTypeBlack, R"({"expired": 9})", 100},
        {ShopType::ShopTypeBlack, R"({"refreshed": -4})", 100},
        {ShopType::ShopTypeUnion, R"({"refreshed": 4})", 400},
        {ShopType::ShopTypeUnion, R"({"refreshed": 12})", 1000},
        {ShopType::ShopTypeHero, R"({"refreshed": 0})", 1000},
        {ShopType::ShopTypeHero, R"({"refreshed": 9})", 1000},
        {ShopType::ShopTypeMaze, R"({"refreshed": 3})", 1000},
    };
    for (const Case& c : cases) {
        ShopWorld w;
        const Value state = test::V(c.state);
        // The state goes into the store field named by the shop's own info, the same entry that
        // links a shop to its values.
        for (const auto& [k, v] : *state.table()) w.store.set(shopInfoOf(c.shop)->values, k, v);
        const std::optional<Gift> cost = shopRefreshCost(w.ctx, c.shop);
        // The check has to stop the test here, since the lines below read through the optional.
        ASSERT_TRUE(cost) << num(c.shop) << " " << c.state;
        EXPECT_EQ(cost->category, num(GiftType::GiftTypeDiamond));
        EXPECT_EQ(cost->count, c.want) << num(c.shop) << " " << c.state;
    }
    ShopWorld w;
    // Having no price is an empty optional and not a cost of 0, so the caller can tell the two
    // apart.
    EXPECT_FALSE(shopRefreshCost(w.ctx, ShopType::ShopTypeInMaze));
}

TEST(ShopPrices, CapacityAndPriceGifts) {
    ShopWorld w;
    // Slot 28 is the last one with a price. Slot 0 and slots from 29 on give 0, so a cost of 0
    // here means no such purchase and not a free slot.
    for (const auto& [slot, want] : std::vector<std::pair<int64_t, int64_t>>{
             {1, 100}, {3, 150}, {7, 300}, {28, 300}, {29, 0}, {40, 0}, {0, 0}})
        EXPECT_EQ(getHeroSlotCost(w.ctx, slot), want) << slot;
    const std::optional<Gift> bullet = getPriceGift(w.ctx, 36);
    const std::optional<Gift> ticket = getPriceGift(w.ctx, 38);
    ASSERT_TRUE(bullet && ticket);
    EXPECT_EQ((std::vector<int64_t>{bullet->category, bullet->id, bullet->count}), (std::vector<int64_t>{2, 0, 5}));
    EXPECT_EQ((std::vector<int64_t>{ticket->category, ticket->id, ticket->count}), (std::vector<int64_t>{2, 0, 20}));
    // Type 35 does have a row, the list of 11 read below, but a list of refresh prices cannot be
    // turned into a single gift.
    EXPECT_FALSE(getPriceGift(w.ctx, 35)) << "a refresh price is no price gift";
    EXPECT_EQ(getPriceByGoldPriceTableType(w.ctx, 36).asInt(0), 5);
    EXPECT_EQ(getPriceByGoldPriceTableType(w.ctx, 35).len(), 11);
    // Lists held in a Value are counted from 1, so get(1) is the first entry.
    EXPECT_TRUE(getPriceByGoldPriceTableType(w.ctx, 53).get(1).isTable()) << "a list holding one list";
    // An unknown type gives nil rather than 0, which keeps a missing row from being taken for a
    // price.
    EXPECT_TRUE(getPriceByGoldPriceTableType(w.ctx, 9999).isNil());
}

TEST(ShopPrices, MissingPriceRowsAreNeverFree) {
    test::RuleWorld w;
    // The price table is left without rows, so each lookup below has to fail instead of falling
    // back to a cost of 0.
    w.rows("t_kd_cfg_gold_price", {});
    EXPECT_FALSE(getShopBlackRefreshCost(w.ctx));
    EXPECT_FALSE(getShopHeroRefreshCost(w.ctx));
    EXPECT_FALSE(getPriceGift(w.ctx, 36));
    const TurntableRecruitCheck spin =
        isCanTurntableRecruit(w.ctx, TurntableType::TurntableType1, TurntableRecruitMethod::TurntableRecruitMethodDiamond, 1);
    EXPECT_FALSE(spin.allowed) << "no price: not purchasable, never free";
    EXPECT_EQ(spin.code, KdError::KD_ERROR_DEFAULT);
}

TEST(WheelRules, PayingASpinByMethod) {
    struct Case {
        const char* name;
        TurntableType wheel;
        TurntableRecruitMethod method;
        int64_t count, chips, diamonds;
        bool allowed;
        KdError code;
        int64_t cost;  // diamonds in the cost list, 0 for none
    };
    using T = TurntableType;
    using M = TurntableRecruitMethod;
    // Chips and diamonds do not stand in for each other: nine chips for ten spins fail even with
    // 99999 diamonds. The cost list is filled only when diamonds run short, so the paid spin at
    // 2000 expects it empty. Counts below 1 and unknown methods are refused whatever the player
    // owns.
    const Case cases[] = {
        {"ten chips for ten", T::TurntableType1, M::TurntableRecruitMethodItem, 10, 10, 0, true, KdError::KD_ERROR_NONE, 0},
        {"nine chips for ten", T::TurntableType1, M::TurntableRecruitMethodItem, 10, 9, 99999, false, KdError::KD_ERROR_COUNTS, 0},
        {"advanced wheel reads its own chip", T::TurntableType2, M::TurntableRecruitMethodItem, 1, 0, 0, true, KdError::KD_ERROR_NONE, 0},
        {"2000 diamonds for ten", T::TurntableType1, M::TurntableRecruitMethodDiamond, 10, 0, 2000, true, KdError::KD_ERROR_NONE, 0},
        {"1999 diamonds for ten", T::TurntableType1, M::TurntableRecruitMethodDiamond, 10, 0, 1999, false, KdError::KD_ERROR_NOT_ENOUGH_DIAMOND, 2000},
        {"advanced price 500", T::TurntableType2, M::TurntableRecruitMethodDiamond, 1, 0, 499, false, KdError::KD_ERROR_NOT_ENOUGH_DIAMOND, 500},
        {"count 0 refused", T::TurntableType1, M::TurntableRecruitMethodItem, 0, 10, 10000, false, KdError::KD_ERROR_DEFAULT, 0},
        {"negative count refused", T::TurntableType1, M::TurntableRecruitMethodDiamond, -3, 10, 10000, false, KdError::KD_ERROR_DEFAULT, 0},
        {"unknown method", T::TurntableType1, static_cast<M>(7), 1, 10, 10000, false, KdError::KD_ERROR_DEFAULT, 0},
    };
    for (const Case& c : cases) {
        ShopWorld w;
        const int64_t chip = num(turntableChip(c.wheel));
        w.set("items", chip, R"({"gid": )" + std::to_string(chip) + R"(, "cur": )" + std::to_string(c.chips) + "}");
        // For the advanced wheel this writes over the chip record set just above with chips + 1.
        // That is how the case with 0 chips still pays for one spin. For the first wheel the
        // advanced chip is set to 0, so it cannot help.
        w.set("items", num(ItemId::ItemId_Chip2), R"({"gid": 1009, "cur": )" + std::to_string(c.wheel == T::TurntableType2 ? c.chips + 1 : 0) + "}");
        w.store.set("user", "diamond", Value(c.diamonds));
        const TurntableRecruitCheck got = isCanTurntableRecruit(w.ctx, c.wheel, c.method, c.count);
        EXPECT_EQ(got.allowed, c.allowed) << c.name;
        EXPECT_EQ(got.code, c.code) << c.name;
        if (c.cost == 0) {
            EXPECT_TRUE(got.costs.empty()) << c.name;
        } else {
            // The size must be certain before the first entry is read, so a mismatch ends the test
            // here.
            ASSERT_EQ(got.costs.size(), 1u) << c.name;
            EXPECT_EQ(got.costs[0].category, num(GiftType::GiftTypeDiamond));
            EXPECT_EQ(got.costs[0].count, c.cost) << c.name;
        }
    }
}

// The turn is six full rounds plus 45 degrees for each slot of difference: from 6 to 2 gives 2160
// - 4 * 45 = 1980, and from 1 to 8 gives 2160 + 7 * 45 = 2475. It stays positive even for the
// largest step back, 8 to 1, which gives 1845.
TEST(WheelRules, PointerTurnLandsOnTheNewSlot) {
    EXPECT_EQ(wheelSpinTurn(6, 2), 1980);
    EXPECT_EQ(wheelSpinTurn(2, 6), 2340);
    EXPECT_EQ(wheelSpinTurn(8, 1), 1845);
    EXPECT_EQ(wheelSpinTurn(1, 8), 2475);
    EXPECT_EQ(wheelSpinTurn(4, 4), 2160);
    // All 64 pairs are checked, since a wrong sign or offset could still suit a few chosen ones.
    for (int64_t from = 1; from <= 8; ++from)
        for (int64_t to = 1; to <= 8; ++to) {
            const double end = wheelPointerRotation(from) + wheelSpinTurn(from, to);
            // Whole rounds are dropped on both sides, because only the resting angle shows which
            // slot was hit. The cast is needed as % does not work on doubles.
            EXPECT_EQ(static_cast<int64_t>(end) % 360, static_cast<int64_t>(wheelPointerRotation(to)) % 360)
                << from << " -> " << to;
        }
}

// The offered heroes are the batch hero, if there is one, followed by the wish list. The selected
// index counts from 1, and 0 means that nothing is selected.
TEST(WheelRules, CurrentHeroAndWishSelection) {
    struct Case {
        const char* name;
        const char* record;  // rouletteHero[2], JSON; empty for none
        std::vector<int64_t> gids;
        int selected;
        int64_t current;
    };
    // Select: 1011004 1001 only (the shipped wish list).
    const Case cases[] = {
        {"no record", "", {1011004}, 0, 0},
        {"batch hero only", R"({"category": 2, "hero_gid": 1017704})", {1017704, 1011004}, 1, 1017704},
        {"the chosen hero wins", R"({"category": 2, "hero_gid": 1017704, "my_hero_gid": 1011004})",
         {1017704, 1011004}, 2, 1011004},
        {"the batch hero also offered: the front entry is selected", R"({"category": 2, "hero_gid": 1011004})",
         {1011004, 1011004}, 1, 1011004},
        {"a chosen hero no longer offered", R"({"category": 2, "my_hero_gid": 1048704})", {1011004}, 0, 1048704},
        {"zeros count as none", R"({"category": 2, "hero_gid": 0, "my_hero_gid": 0})", {1011004}, 0, 0},
    };
    for (const Case& c : cases) {
        ShopWorld w;
        // An empty text writes no record at all, which differs from a record filled with zeros.
        if (*c.record) w.set("rouletteHero", 2, c.record);
        const WishChoice got = wheelWishChoice(w.ctx, 2);
        std::vector<int64_t> gids;
        for (const WishEntry& e : got.entries) gids.push_back(e.gid);
        EXPECT_EQ(gids, c.gids) << c.name;
        EXPECT_EQ(got.selectedIndex, c.selected) << c.name;
        EXPECT_EQ(wheelCurrentHero(w.ctx, 2), c.current) << c.name;
        // The search text includes the opening quote, so "my_hero_gid" does not match, and the
        // leading 1 leaves out an id of 0. The check thus runs only for cases with a batch hero,
        // whose entry must come first with type 1.
        if (!got.entries.empty() && std::string(c.record).find("\"hero_gid\": 1") != std::string::npos) {
            EXPECT_EQ(got.entries.front().mType, 1) << c.name;
        }
    }
    ShopWorld w;
    w.set("rouletteHero", 2, R"({"category": 2, "hero_gid": 1017704})");
    EXPECT_EQ(wheelCurrentHero(w.ctx, 1), 0) << "one wheel never reads the other's hero";
}

TEST(WheelRules, OddsListAndChanceTexts) {
    ShopWorld w;
    const std::vector<WheelOdds> none = wheelOddsList(w.ctx, 1);
    // Seven rows without a hero and eight with one: the featured row needs a hero to show, so it
    // is dropped rather than listed empty.
    ASSERT_EQ(none.size(), 7u) << "no current hero: the featured row is left out";
    // Neighbouring rows may share a show order, so only a step down counts as an error.
    for (size_t i = 1; i < none.size(); ++i) EXPECT_LE(none[i - 1].showOrder, none[i].showOrder);
    w.set("rouletteHero", 1, R"({"category": 1, "hero_gid": 1017704})");
    const std::vector<WheelOdds> odds = wheelOddsList(w.ctx, 1);
    ASSERT_EQ(odds.size(), 8u);
    // The featured row comes first and takes its hero from the stored roulette record.
    EXPECT_EQ(odds.front().gift.category, num(GiftType::GiftTypeHero));
    EXPECT_EQ(odds.front().gift.id, 1017704);
    EXPECT_EQ(odds.front().chanceText, "2.00%");
    EXPECT_EQ(odds[1].chanceText, "0.01%");
    // Chances are stored in hundredths of a percent, so 10000 reads as 100.00% and 1 as 0.01%.
    EXPECT_EQ(wheelChanceText(10000), "100.00%") << "shown as stored, not normalised";
    // Only the last two characters are compared, which leaves the name itself open. The count of 3
    // must not show up as "*3".
    EXPECT_EQ(wheelRewardName(w.ctx, Gift{.category = num(GiftType::GiftTypeEquip), .id = 0, .count = 3, .extra = {}})
                  .substr(wheelRewardName(w.ctx, Gift{.category = num(GiftType::GiftTypeEquip), .id = 0, .count = 3, .extra = {}}).size() - 2),
              "*1")
        << "equipment counts its star, shown as one piece";
    // For an ordinary item the count is a real amount and is shown unchanged.
    const std::string item = wheelRewardName(w.ctx, Gift{.category = 1, .id = 1001, .count = 20, .extra = {}});
    EXPECT_EQ(item.substr(item.size() - 3), "*20");
}

}  // namespace
}  // namespace zq
