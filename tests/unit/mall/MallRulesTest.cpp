// The mall's rules over the store and small tables: user-plus counts, VIP bits and claim codes, the gift
// groups, the live and cached red dots, the first top-up event.

#include <gtest/gtest.h>

#include <string>

#include "game/data/RedDotEvents.h"
#include "game/mall/MallRedDots.h"
#include "game/mall/RechargeGifts.h"
#include "game/mall/VipRights.h"
#include "game/rules/UserPlus.h"
#include "unit/hero/RuleWorld.h"
#include "unit/mall/TopupItems.h"

namespace zq {
namespace {

// Seeds a small RuleWorld in each case and calls the mall's rule functions directly on its store
// or context, with no screens. plusOf writes one effect under its gid, and writing the same gid
// again replaces the value; product adds a catalogue entry from JSON members. Most tests are
// tables of cases with a new world per row, so nothing carries over between rows. Some calls do
// leave state behind: building the gift groups writes default counts into the products, and the
// red dot functions fill a MallRedDots that later queries read.
void plusOf(test::RuleWorld& w, int64_t gid, int64_t val) {
    w.set("userPlus", gid, R"({"gid": )" + std::to_string(gid) + R"(, "val": )" + std::to_string(val) + "}");
}

using test::product;

// Keeps the order of the list, so one comparison checks both which gifts are in a group and how
// they are sorted.
std::vector<int64_t> ids(const std::vector<RechargeGift>& list) {
    std::vector<int64_t> out;
    for (const RechargeGift& g : list) out.push_back(g.topup_gid);
    return out;
}

TEST(UserPlus, CountsAndThresholdsFromTheEffects) {
    // An empty world gives the base values that the effects below are added to.
    test::RuleWorld none;
    EXPECT_EQ(getHeroMaxNum(none.store), 80);
    EXPECT_EQ(getIdleMaxSeconds(none.store), 43200);
    EXPECT_EQ(getUnionBossCount(none.store), 2);
    EXPECT_EQ(getArenaFreeCount(none.store), 3);
    EXPECT_EQ(getBlockHangUp_quickMaxCount(none.store), 1);

    test::RuleWorld w;
    // Three extra slots count twice: the slot number becomes 1 + 3 = 4, and the hero limit becomes
    // 80 + 30 from effect 9751 + 15, five for each extra slot, which makes 125.
    w.store.set("recruit", "ext_slot", Value(int64_t{3}));
    plusOf(w, 9751, 30);
    plusOf(w, 9771, 14400);
    plusOf(w, 9762, 1);
    plusOf(w, 9763, 2);
    EXPECT_EQ(getHeroMaxNum(w.store), 125);
    EXPECT_EQ(getHeroSlotNum(w.store), 4);
    EXPECT_EQ(getIdleMaxSeconds(w.store), 43200 + 14400);
    EXPECT_EQ(getUnionBossCount(w.store), 3);
    EXPECT_EQ(getArenaFreeCount(w.store), 5);

    // The quick count ignores the effect at VIP 0.
    plusOf(w, 9767, 4);
    EXPECT_EQ(getBlockHangUp_quickMaxCount(w.store), 1);
    w.store.set("user", "vip_level", Value(int64_t{1}));
    // Replaces the 4 written earlier, so at VIP 1 the count is 1 + 1 = 2 and not 1 + 4 + 1.
    plusOf(w, 9767, 1);
    EXPECT_EQ(getBlockHangUp_quickMaxCount(w.store), 2);
}

TEST(UserPlus, IdleRatesRoundDown) {
    // The bonus is in thousandths of the base rate of 16. A bonus of 50 gives 16 * 1050 / 1000 =
    // 16.8, cut to 16; 500 gives 24 and 1000 gives 32.
    for (const auto& [bonus, want] :
         std::vector<std::pair<int64_t, int64_t>>{{0, 16}, {50, 16}, {500, 24}, {1000, 32}}) {
        test::RuleWorld w;
        w.rows("t_kd_cfg_stage_point", {{{"Id", 7}, {"Reward2", 16}, {"Reward3", 16}}});
        // Both effects get the same bonus, and both reward columns hold 16, so one expected number
        // serves the two rates.
        plusOf(w, 9759, bonus);
        plusOf(w, 9760, bonus);
        EXPECT_EQ(getHangUpHeroExpProduce(w.ctx, 7), want) << bonus;
        EXPECT_EQ(getHangUpGloryPointProduce(w.ctx, 7), want) << bonus;
    }
}

TEST(VipRules, ClaimedBitsAndClaimCodes) {
    // Bit n of flag stands for level n: 6 = 2 + 4 means levels 1 and 2 are claimed, and 32768 is
    // bit 15 alone. Level 0 with bit 0 clear comes back as claimable, so a caller that walks the
    // levels has to leave 0 out itself.
    struct Case {
        int64_t flag, vip, level;
        bool taken;
        KdError code;
    };
    for (const Case& c : std::vector<Case>{
             {0, 3, 1, false, KdError::KD_ERROR_NONE},
             {0, 3, 3, false, KdError::KD_ERROR_NONE},
             {0, 3, 4, false, KdError::KD_ERROR_NOT_ENOUGH_VIP_LEVEL},
             {6, 5, 1, true, KdError::KD_ERROR_ALREDAY_TAKED},
             {6, 5, 2, true, KdError::KD_ERROR_ALREDAY_TAKED},
             {6, 5, 0, false, KdError::KD_ERROR_NONE},
             {6, 5, 3, false, KdError::KD_ERROR_NONE},
             {32768, 15, 15, true, KdError::KD_ERROR_ALREDAY_TAKED},
             {32768, 15, 14, false, KdError::KD_ERROR_NONE},
         }) {
        SCOPED_TRACE(std::to_string(c.flag) + " level " + std::to_string(c.level));
        test::RuleWorld w;
        w.store.set("user", "bit_flag_vip_bonused", Value(c.flag));
        w.store.set("user", "vip_level", Value(c.vip));
        EXPECT_EQ(isTakeVIPBonus(w.store, c.level), c.taken);
        const auto [ok, code] = isCanTakeVIPBonus(w.store, c.level);
        // The flag and the code travel as a pair and must agree: ok goes with KD_ERROR_NONE and
        // with no other code.
        EXPECT_EQ(ok, code == KdError::KD_ERROR_NONE);
        EXPECT_EQ(code, c.code);
    }
}

TEST(VipRules, LowestGrantingLevelOfTheShippedTable) {
    // The true argument selects the shipped table, so these expectations follow its contents and
    // change with it.
    test::RuleWorld w(true);
    struct Case {
        int64_t effect, value, level;
    };
    // Each row asks for the first VIP level at which the effect reaches the value: effect 9767
    // reaches 5 at level 9 but 11 only at level 15. An effect that no level grants gives 100, far
    // above the real levels.
    for (const Case& c : std::vector<Case>{{9751, 50, 10},
                                           {9767, 5, 9},
                                           {9767, 11, 15},
                                           {9771, 86400, 8},
                                           {9759, 1, 1},
                                           {9753, 1, 2},
                                           {9769, 1, 4},
                                           {9754, 1, 6},
                                           {9768, 1, 7},
                                           {9770, 1, 13},
                                           {9999, 1, 100}})
        EXPECT_EQ(getUserPlusOpenLevel(w.ctx, c.effect, c.value), c.level) << c.effect << " " << c.value;
}

TEST(VipRules, LevelGiftNeedsAHeldProductWithPurchasesLeft) {
    struct Case {
        const char* name;
        int vip;
        std::string product;  // "" not held
        KdError code;
    };
    // The first row has purchases left, so the level alone can refuse it. The other refusals are
    // at a sufficient level and share one code: not held, 1 of 1 bought, and no limitation record,
    // which counts as nothing left. With 1 of 2 bought the gift can be had.
    for (const Case& c : std::vector<Case>{
             {"below the level", 2, R"("limitation": {"can_buy": 2, "has_buy": 0})",
              KdError::KD_ERROR_NOT_ENOUGH_VIP_LEVEL},
             {"not held", 5, "", KdError::KD_ERROR_COUNTS},
             {"sold out", 5, R"("limitation": {"can_buy": 1, "has_buy": 1})", KdError::KD_ERROR_COUNTS},
             {"no limitation", 5, R"("maj_type": 1)", KdError::KD_ERROR_COUNTS},
             {"one left", 5, R"("limitation": {"can_buy": 2, "has_buy": 1})", KdError::KD_ERROR_NONE},
         }) {
        SCOPED_TRACE(c.name);
        test::RuleWorld w;
        // Links level 3 to product 900. The lookup below finds that gid from this row even in the
        // case where the product is not held.
        w.rows("t_kd_cfg_vip", {{{"Vip", 3}, {"Charge", 900}}});
        w.store.set("user", "vip_level", Value(int64_t{c.vip}));
        if (!c.product.empty()) product(w, 900, c.product);
        EXPECT_EQ(getVipGiftTopupGid(w.ctx, 3), 900);
        const auto [ok, code] = isCanBuyVIPGift(w.ctx, 3);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(ok, c.code == KdError::KD_ERROR_NONE);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Catalogue
// ---------------------------------------------------------------------------------------------------------

TEST(Catalogue, GiftGroups) {
    test::RuleWorld w;
    // Set exactly on two window edges to show that the start is included and the end is not:
    // product 10 begins at 1000 and is listed, product 11 ends at 1000 and is not.
    w.now = 1000;
    // The promotion flag moves this product out of the daily group, leaving 3 and 2 in sort_id
    // order 1, 3.
    product(w, 1, R"("maj_type": 21, "sort_id": 5, "is_promote_sales": true)");
    product(w, 2, R"("maj_type": 21, "sort_id": 3)");
    product(w, 3, R"("maj_type": 21, "sort_id": 1)");
    product(w, 4, R"("maj_type": 22, "sort_id": 1)");
    // Novice: at bgn_time, at end_time, sold out, promoted outside its window.
    product(w, 10, R"("maj_type": 26, "sort_id": 2, "duration": {"bgn_time": 1000, "end_time": 2000},
                     "limitation": {"can_buy": 1})");
    product(w, 11, R"("maj_type": 26, "sort_id": 1, "duration": {"bgn_time": 0, "end_time": 1000},
                     "limitation": {"can_buy": 1, "has_buy": 0})");
    product(w, 12, R"("maj_type": 26, "sort_id": 1, "duration": {"bgn_time": 0, "end_time": 5000},
                     "limitation": {"can_buy": 1, "has_buy": 1})");
    // Ended and sold out, yet still expected among the promoted, so the novice filters do not
    // apply to that group. Its sort_id 9 puts it last, after 30 (2) and 1 (5).
    product(w, 13, R"("maj_type": 26, "sort_id": 9, "is_promote_sales": true,
                     "duration": {"bgn_time": 0, "end_time": 10}, "limitation": {"can_buy": 1, "has_buy": 1})");
    // Has neither a window nor a limitation, and the novice group leaves it out. Triggered product
    // 21 below also lacks a limitation and is kept.
    product(w, 14, R"("maj_type": 26, "sort_id": 3)");
    // Triggered: no has_buy (can_buy 3), no limitation at all, outside the window.
    product(w, 20, R"("maj_type": 50, "sort_id": 2, "duration": {"bgn_time": 0, "end_time": 5000},
                     "limitation": {"can_buy": 3})");
    product(w, 21, R"("maj_type": 50, "sort_id": 1, "duration": {"bgn_time": 0, "end_time": 5000})");
    // Has the lowest sort_id of the triggered products, so it would come first if its start at
    // 2000 were ignored.
    product(w, 22, R"("maj_type": 50, "sort_id": 0, "duration": {"bgn_time": 2000, "end_time": 5000})");
    // Appears in two places: promotion puts it in the promoted group, and it also stays in the
    // gold list.
    product(w, 30, R"("maj_type": 9, "sort_id": 2, "is_promote_sales": true)");
    product(w, 31, R"("maj_type": 10, "sort_id": 1)");
    product(w, 40, R"("maj_type": 5)");

    const auto groups = getRechargeGiftData(w.ctx);
    EXPECT_EQ(ids(rechargeGroup(groups, kGroupDaily)), (std::vector<int64_t>{3, 2})) << "promoted only in 13";
    EXPECT_EQ(ids(rechargeGroup(groups, kGroupWeekly)), (std::vector<int64_t>{4}));
    // A group with no products at all has no key, while a group whose products are all filtered
    // out keeps its key with an empty list, as the novice check at time 2000 shows.
    EXPECT_FALSE(groups.contains(kGroupMonthly));
    EXPECT_EQ(ids(rechargeGroup(groups, kGroupNovice)), (std::vector<int64_t>{10}));
    EXPECT_EQ(ids(rechargeGroup(groups, kGroupTrigger)), (std::vector<int64_t>{21, 20}));
    EXPECT_EQ(ids(rechargeGroup(groups, kGroupPromoted)), (std::vector<int64_t>{30, 1, 13}));

    // The defaults are written into the held records.
    EXPECT_EQ(topupProduct(w.ctx, 10).getTable("limitation").getInt("has_buy", -1), 0);
    for (int64_t gid : {20, 21}) {
        const Value limit = topupProduct(w.ctx, gid).getTable("limitation");
        EXPECT_EQ(limit.getInt("has_buy", -1), 0) << gid;
        // Product 20 was stored with can_buy 3 but no has_buy. Filling in the default replaces the
        // whole pair with 1 and 0, so the 3 is gone.
        EXPECT_EQ(limit.getInt("can_buy", -1), 1) << gid;
    }

    EXPECT_EQ(ids(getMallGoldData(w.ctx)), (std::vector<int64_t>{31, 30}));
    const auto cards = getMonthCardData(w.ctx);
    // Key 1 is missing because no product of maj_type 4 was added; the one of maj_type 5 is found
    // under key 2.
    EXPECT_FALSE(cards.contains(1));
    EXPECT_EQ(cards.at(2), 40);

    // Product 10 ends at 2000, and the end is not included, so the last novice gift drops out.
    w.now = 2000;
    EXPECT_TRUE(rechargeGroup(getRechargeGiftData(w.ctx), kGroupNovice).empty());
    EXPECT_TRUE(getRechargeGiftData(w.ctx).contains(kGroupNovice)) << "present and empty";

    test::RuleWorld empty;
    EXPECT_TRUE(getRechargeGiftData(empty.ctx).empty());
    EXPECT_TRUE(getMallGoldData(empty.ctx).empty());
    EXPECT_TRUE(getMonthCardData(empty.ctx).empty());
}

TEST(Catalogue, ProductTitle) {
    test::RuleWorld w;
    product(w, 1, R"("lang_id": 0)");
    product(w, 2, R"("lang_id": 4711)");
    // No id, id 0, a product with lang_id 0 and a product that is not held all give an empty
    // title.
    EXPECT_EQ(getStrTsTitleByTopup_gid(w.ctx, std::nullopt), "");
    EXPECT_EQ(getStrTsTitleByTopup_gid(w.ctx, 0), "");
    EXPECT_EQ(getStrTsTitleByTopup_gid(w.ctx, 1), "");
    EXPECT_EQ(getStrTsTitleByTopup_gid(w.ctx, 3), "");
    EXPECT_EQ(getStrTsTitleByTopup_gid(w.ctx, 2), "4711") << "an id without a text row shows as the id";
}

// ---------------------------------------------------------------------------------------------------------
// Red dots
// ---------------------------------------------------------------------------------------------------------

TEST(MallDots, LiveGiftGroupDot) {
    // The first free pack in sort order decides alone: once it is sold out, a second free pack
    // with a purchase left does not light the dot. A free pack without a limitation does not light
    // it either.
    struct Case {
        const char* name;
        std::vector<std::string> packs;  // daily packs by sort_id 1, 2, ...
        bool dot;
    };
    const std::string freeLeft = R"("cents": 0, "limitation": {"can_buy": 1, "has_buy": 0})";
    const std::string freeOut = R"("cents": 0, "limitation": {"can_buy": 1, "has_buy": 1})";
    const std::string paidLeft = R"("cents": 99, "limitation": {"can_buy": 5, "has_buy": 0})";
    for (const Case& c : std::vector<Case>{{"first free pack left", {paidLeft, freeLeft}, true},
                                           {"first free pack sold out", {freeOut, freeLeft}, false},
                                           {"only paid packs", {paidLeft, paidLeft}, false},
                                           {"free without counts", {R"("cents": 0)"}, false}}) {
        SCOPED_TRACE(c.name);
        test::RuleWorld w;
        // Turns the position in the list into both the gid and the sort_id, counted from 1, so the
        // packs are examined in the order they are written in the case.
        for (size_t i = 0; i < c.packs.size(); ++i)
            product(w, static_cast<int64_t>(i + 1),
                    R"("maj_type": 21, "sort_id": )" + std::to_string(i + 1) + ", " + c.packs[i]);
        EXPECT_EQ(isShowRedPoint_mallGiftTimeByType(w.ctx, kGroupDaily), c.dot);
        MallRedDots dots;
        // The first check reads the products directly. This call stores the same answer in dots,
        // and the mall check below looks at dots alone, so it shows a change only after a new
        // init.
        initIsShowRedPoint_mallGiftTime(w.ctx, dots);
        EXPECT_EQ(dots.giftTime, c.dot);
        EXPECT_EQ(isShowRedPoint_mall(dots), c.dot);
    }
}

// A triggered pack lights its own group but is left out of the cached flag. It has no limitation,
// yet it counts as available, because building the triggered group fills in one purchase and none
// used; a daily pack without counts gets no such default.
TEST(MallDots, TriggeredPacksAndTheGoldTabNeverLightTheMall) {
    test::RuleWorld w;
    product(w, 1, R"("maj_type": 50, "cents": 0, "duration": {"bgn_time": 0, "end_time": 1e9})");
    EXPECT_TRUE(isShowRedPoint_mallGiftTimeByType(w.ctx, kGroupTrigger));
    MallRedDots dots;
    initIsShowRedPoint_mallGiftTime(w.ctx, dots);
    EXPECT_FALSE(dots.giftTime);
    EXPECT_FALSE(isShowRedPoint_mall(dots));
    // All three flags are on, so a false answer comes from the type asked for and not from the
    // flags.
    EXPECT_FALSE(isShowRedPoint_mallByType(MallRedDots{true, true, true}, MallType::MallType_Gold));
    EXPECT_FALSE(isShowRedPoint_mallByType(MallRedDots{true, true, true}, static_cast<MallType>(0)));
}

TEST(MallDots, VipFlagFindsTheFirstClaimableLevel) {
    test::RuleWorld w;
    // The level 0 row matters: its bit is clear in both flag values and the claim rule accepts
    // level 0, so a scan that included it would leave the dot lit in the last check.
    w.rows("t_kd_cfg_vip", {{{"Vip", 0}}, {{"Vip", 1}}, {{"Vip", 2}}, {{"Vip", 3}}, {{"Vip", 4}}});
    w.store.set("user", "vip_level", Value(int64_t{3}));
    w.store.set("user", "bit_flag_vip_bonused", Value(int64_t{6}));
    MallRedDots dots;
    initIsShowRedPoint_mallVip(w.ctx, dots);
    EXPECT_TRUE(dots.vip) << "levels 1 and 2 taken, 3 claimable";
    // 14 = 6 + 8 adds level 3 to the claimed ones. Level 4 is above the player's 3, so nothing is
    // left, and the second init must clear the flag the first one set.
    w.store.set("user", "bit_flag_vip_bonused", Value(int64_t{14}));
    initIsShowRedPoint_mallVip(w.ctx, dots);
    EXPECT_FALSE(dots.vip);
}

TEST(MallDots, StoreEventsRecomputeTheFlags) {
    test::RuleWorld w;
    RedDotEvents events;
    MallRedDots dots;
    int tops = 0;
    wireMallRedDots(events, w.ctx, dots, [&] { ++tops; });
    // Added after the wiring, so the flag is still false and changes only when an event recomputes
    // it.
    product(w, 1, R"("maj_type": 21, "cents": 0, "limitation": {"can_buy": 1, "has_buy": 0})");
    events.pushEvent(eventId_redPoint_mallActivity);
    events.execEvent([](std::string_view) {});
    EXPECT_FALSE(dots.giftTime) << "1011 recomputes the event flag only";
    // Empties the queue, so the next round runs the product event alone.
    events.clearEvent();
    events.pushEvent(eventId_redPoint_topupItem);
    events.execEvent([](std::string_view) {});
    EXPECT_TRUE(dots.giftTime);
    // Each of the two rounds called the refresh once, even the first, which left giftTime
    // unchanged.
    EXPECT_EQ(tops, 2);
}

// ---------------------------------------------------------------------------------------------------------
// First top-up
// ---------------------------------------------------------------------------------------------------------

TEST(FirstTopup, StateFunctions) {
    struct Case {
        const char* name;
        // An empty optional leaves the field out of the store, which is different from writing 0:
        // without a record nothing can be taken, while 0 of 0 counts as reached.
        std::optional<int64_t> cur, max;
        bool have, taken, canTake;
        int percent;
        int64_t missing;
    };
    // 3 of 5 gives 60 percent with 2 missing; 7 of 5 stops at 100 with 0 missing, not -2. A target
    // of -1 marks all stages as claimed, but 9 >= -1 still makes canTake true, so that value has
    // to be read together with taken. A target of 0 gives 100 percent without a division by zero.
    for (const Case& c : std::vector<Case>{
             {"no record", {}, {}, false, true, false, 100, 0},
             {"3 of 5", 3, 5, true, false, false, 60, 2},
             {"7 of 5", 7, 5, true, false, true, 100, 0},
             {"all claimed", 9, -1, true, true, true, 100, 0},
             {"target 0", 0, 0, false, false, true, 100, 0},
         }) {
        SCOPED_TRACE(c.name);
        test::RuleWorld w;
        if (c.cur) w.store.set("evt_1st_topup_bonus", "cur_point", Value(*c.cur));
        if (c.max) w.store.set("evt_1st_topup_bonus", "max_point", Value(*c.max));
        EXPECT_EQ(isHaveFirstRecharge(w.store), c.have);
        EXPECT_EQ(isTakenGiftFirstRecharge(w.store), c.taken);
        EXPECT_EQ(isCanTakenGiftFirstRecharge(w.store), c.canTake);
        const FirstTopupProgress p = firstTopupProgress(w.store);
        EXPECT_EQ(p.percent, c.percent);
        // full must follow from percent, so the two cannot disagree in any of the rows.
        EXPECT_EQ(p.full, c.percent >= 100);
        EXPECT_EQ(p.missing, c.missing);
    }
}

}  // namespace
}  // namespace zq
