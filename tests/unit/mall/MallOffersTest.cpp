// What the gold page, the purchase popups, the VIP pages and the offer popups show: month-card amounts and
// state, the unlock sections, a pack's gifts, the VIP header, the pager's direction lock, the banner's
// reward slots, the investment row, the novice minimum and the offer countdown.

#include <gtest/gtest.h>

#include <string>

#include "game/config/VipCfg.h"
#include "game/mall/MallOffers.h"
#include "game/mall/RechargeGifts.h"
#include "unit/hero/RuleWorld.h"
#include "unit/mall/TopupItems.h"

namespace zq {
namespace {

using test::product;

// Checks the mall's display rules without any screen: each test fills a rule world with config
// rows, products and a clock, or parses a product directly, then compares the computed amounts,
// sections and positions. Products count only inside their time window, so the clock set in a test
// decides which of them are seen. Gift lists are reduced to their counts, which makes both merging
// and order visible in one comparison.
std::vector<int64_t> counts(const GiftList& gifts) {
    std::vector<int64_t> out;
    for (const Gift& g : gifts) out.push_back(g.count);
    return out;
}

TEST(MonthCard, AmountsAndState) {
    struct Case {
        const char* name;
        std::string cycle;
        bool running;
        int64_t total;
    };
    // The total is the amount at once plus the per-claim gift times can_take: 300 + 100 * 30 =
    // 3300, whatever has been taken already. Without a per-claim gift only the 300 remain. A card
    // runs while it has a next claim time and has_take is below can_take, so 30 of 30 is no longer
    // running.
    for (const Case& c : std::vector<Case>{
             {"running", R"({"bonus": [{"cat": 2, "gid": 0, "num": 100}], "can_take": 30, "has_take": 4,
                             "nxt_take": 5000})",
              true, 3300},
             {"all taken", R"({"bonus": [{"cat": 2, "gid": 0, "num": 100}], "can_take": 30, "has_take": 30,
                               "nxt_take": 5000})",
              false, 3300},
             {"not bought", R"({"bonus": [{"cat": 2, "gid": 0, "num": 100}], "can_take": 30})", false, 3300},
             {"no per-claim gift", R"({"can_take": 30, "has_take": 1, "nxt_take": 5000})", true, 300},
         }) {
        SCOPED_TRACE(c.name);
        const MonthCardAmounts m = monthCardAmounts(test::V(
            R"({"bas_diamond": 250, "ext_diamond": 50, "bonus": [{"cat": 1, "gid": 9501, "num": 7}],
                "cycle_bonus": )" +
            c.cycle + "}"));
        // 250 base and 50 extra diamonds are given as one amount.
        EXPECT_EQ(m.atOnce, 300);
        EXPECT_EQ(m.bonus.count, 7);
        EXPECT_EQ(m.running, c.running);
        EXPECT_EQ(m.total, c.total);
    }
    const MonthCardAmounts none = monthCardAmounts(Value());
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(none.bonus.category, 0) << "a missing product has no bonus gift";
}

class UnlockFund : public ::testing::Test {
protected:
    void SetUp() override {
        w.rows("t_kd_cfg_stage", {{{"Id", 1}, {"Order", 1}, {"Point", 2}, {"Level", 1}},
                                  {{"Id", 2}, {"Order", 2}, {"Point", 2}, {"Level", 1}}});
        w.rows("t_kd_cfg_stage_point", {{{"Id", 11}, {"Name", 1}, {"Order", 1}},
                                        {{"Id", 12}, {"Name", 1}, {"Order", 2}},
                                        {{"Id", 21}, {"Name", 2}, {"Order", 1}},
                                        {{"Id", 22}, {"Name", 2}, {"Order", 2}}});
        // Each reward is category, id and count. Unlock names a stage point: 12 ends chapter 1 and
        // 22 ends chapter 2. Row 3003 unlocks with the first but holds no diamonds, so it must not
        // add to the sums.
        w.rows("t_kd_cfg_fund", {{{"Id", 3001}, {"Reward", {{2, 0, 100}}}, {"Unlock", 12}},
                                 {{"Id", 3002}, {"Reward", {{2, 0, 200}}}, {"Unlock", 22}},
                                 {{"Id", 3003}, {"Reward", {{1, 9501, 5}}}, {"Unlock", 12}}});
        // Inside the product's window of 100 to 200, with its one purchase unused.
        w.now = 150;
        product(w, 77, R"("maj_type": 27, "limitation": {"can_buy": 1, "has_buy": 0},
                          "duration": {"bgn_time": 100, "end_time": 200})");
    }
    test::RuleWorld w;
};

TEST_F(UnlockFund, SectionsByChaptersCleared) {
    struct Case {
        int64_t cleared;
        std::vector<std::string> texts;
        std::vector<int64_t> sums;
    };
    // With nothing cleared the total stands alone, 100 + 200 = 300. At point 12 the total stays
    // 300 and a second section shows the 100 already reached. At 22 all is reached, and only the
    // immediate section remains.
    for (const Case& c : std::vector<Case>{
             {0, {"购买后通关指定章节总计可解锁以下奖励"}, {300}},
             {12, {"购买后通关指定章节总计可解锁以下奖励", "现在购买可立即解锁"}, {300, 100}},
             {22, {"现在购买可立即解锁"}, {300}},
         }) {
        SCOPED_TRACE(c.cleared);
        w.store.set("block", "clr_node", Value(c.cleared));
        std::vector<std::string> texts;
        std::vector<int64_t> sums;
        for (const UnlockSection& s : unlockSections(w.ctx, 1)) {
            texts.push_back(s.text);
            ASSERT_EQ(s.gifts.size(), 1u) << "only the diamonds count";
            sums.push_back(s.gifts[0].count);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(sums, c.sums);
    }
    // The second section adds 175 to the height.
    EXPECT_EQ(unlockPopHeight(1), 585);
    EXPECT_EQ(unlockPopHeight(2), 760);
}

TEST(UnlockPass, SectionsMergeAndTheTotalShowsWhenNothingIsReached) {
    test::RuleWorld w;
    // The first row needs a score of 0, so it is reached at any points and the immediate section
    // is not empty.
    w.rows(
        "t_kd_cfg_medal_reward",
        {{{"Id", 1}, {"Order", 1}, {"Score", 0}, {"Reward2", {{1, 9502, 10}}}, {"Reward3", {{1, 9503, 1}}}},
         {{"Id", 2}, {"Order", 2}, {"Score", 700}, {"Reward2", {{1, 9502, 20}}}},
         {{"Id", 3}, {"Order", 3}, {"Score", 1400}, {"Reward2", {{1, 9504, 3}}}, {"Reward3", {{2, 0, 50}}}}});
    w.now = 1000;
    product(w, 50, R"("maj_type": 24, "limitation": {"can_buy": 1, "has_buy": 0},
                      "duration": {"bgn_time": 0, "end_time": 5000})");
    // Sets points and expiry together; 5000 lies after the clock's 1000, so the pass is still
    // running.
    auto at = [&](int64_t points) {
        w.store.setType("medal", "medal", Value(points));
        w.store.setType("medal", "expired", Value(int64_t{5000}));
        return unlockSections(w.ctx, 2);
    };
    std::vector<UnlockSection> s = at(700);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].text, "购买后积累功勋点总计可解锁以下奖励");
    // Item 9502 appears in all of the first two rows and merges to 10 + 20 = 30; the others keep
    // the order in which they are first met, with the diamonds last.
    EXPECT_EQ(counts(s[0].gifts), (std::vector<int64_t>{30, 1, 3, 50}))
        << "one cell per distinct gift, summed";
    // 700 points meet a score of exactly 700, so the second row's 20 count here as well.
    EXPECT_EQ(counts(s[1].gifts), (std::vector<int64_t>{30, 1}));

    s = at(1400);
    ASSERT_EQ(s.size(), 1u) << "everything reached: the lists agree";
    EXPECT_EQ(s[0].text, "现在购买可立即解锁");

    // The only row needs 10 points and the pass has 0, so there is no immediate section to add.
    w.rows("t_kd_cfg_maze_reward", {{{"Id", 1}, {"Order", 1}, {"Score", 10}, {"Reward2", {{1, 9502, 10}}}}});
    product(w, 51, R"("maj_type": 28, "limitation": {"can_buy": 1, "has_buy": 0},
                      "duration": {"bgn_time": 0, "end_time": 5000})");
    w.store.setType("conqueror", "medal", Value(int64_t{0}));
    w.store.setType("conqueror", "expired", Value(int64_t{5000}));
    s = unlockSections(w.ctx, 3);
    ASSERT_EQ(s.size(), 1u) << "nothing reached: the total alone";
    EXPECT_EQ(s[0].text, "购买后积累征服者之证总计解锁以下奖励");

    // The index counts from 0 and a lone cell sits at 360. The last of three lies 160 to its right
    // and the last of four 210, which for a centred row means steps of 160 and 140.
    EXPECT_EQ(unlockCellX(1, 0), 360);
    EXPECT_EQ(unlockCellX(3, 2), 520);
    EXPECT_EQ(unlockCellX(4, 3), 570);
}

TEST(PackGifts, DiamondsFirstThenTheBonus) {
    // Without diamond amounts no zero gift is put in front.
    EXPECT_EQ(counts(packGifts(test::V(R"({"bonus": [{"cat": 1, "gid": 9501, "num": 5}]})"))),
              (std::vector<int64_t>{5}));
    const GiftList g = packGifts(test::V(R"({"bas_diamond": 100, "ext_diamond": 20,
        "bonus": [{"cat": 1, "gid": 9501, "num": 5}, {"cat": 1, "gid": 9502, "num": 2}]})"));
    EXPECT_EQ(counts(g), (std::vector<int64_t>{120, 5, 2}));
    EXPECT_EQ(g[0].category, 2);
    // One allowed less three bought gives -2, so a caller that shows this number has to clamp it.
    EXPECT_EQ(purchasesLeft(test::V(R"({"limitation": {"can_buy": 1, "has_buy": 3}})")), -2)
        << "the popup clamps; the rule reports";
}

TEST(VipPage, HeaderDirectionLockAndTurns) {
    test::RuleWorld w;
    // Point is what the level's own row asks for: level 1 with 150 of 300 lacks 150 and fills 50
    // percent. Points beyond the need leave 0 missing and stop at 100 percent. Level 3 is the top
    // passed in, and level 9 above it has no row but reads as the top too.
    w.rows("t_kd_cfg_vip", {{{"Vip", 0}, {"Point", 60}},
                            {{"Vip", 1}, {"Point", 300}},
                            {{"Vip", 2}, {"Point", 1000}},
                            {{"Vip", 3}, {"Point", 0}}});
    const VipCfg vip(w.cfg, w.log);
    struct Case {
        int64_t level, points;
        int64_t need, missing;
        float percent;
        bool top;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 60, 60, 0, false},
                                           {1, 150, 300, 150, 50, false},
                                           {1, 400, 300, 0, 100, false},
                                           {3, 5000, 0, 0, 100, true},
                                           {9, 5000, 0, 0, 100, true}}) {
        SCOPED_TRACE(c.level * 100000 + c.points);
        const VipHeader h = vipHeader(vip, c.level, c.points, 3);
        EXPECT_EQ(h.need, c.need);
        EXPECT_EQ(h.missing, c.missing);
        EXPECT_FLOAT_EQ(h.percent, c.percent);
        EXPECT_EQ(h.atTop, c.top);
    }
    (void)vipHeader(vip, 9, 0, 3);
    // The same VipCfg has been asked for level 9 twice by now, in the last case and just above.
    EXPECT_EQ(std::count_if(w.logs.begin(), w.logs.end(),
                            [](const std::string& l) { return l.find("t_kd_cfg_vip") != std::string::npos; }),
              1)
        << "a level without its row, logged once";

    // A drag locks from 15 in either direction, whatever its sign; at 14 both ways it is still
    // undecided.
    EXPECT_EQ(dragLockOf(14, 14), DragLock::None);
    EXPECT_EQ(dragLockOf(15, 40), DragLock::Page) << "horizontal first";
    EXPECT_EQ(dragLockOf(-3, -15), DragLock::Scroll);
    // Dragging left by 20 goes one page on, dragging right goes one back, and 19 is too short to
    // turn.
    EXPECT_EQ(pageTurnOf(-20), 1);
    EXPECT_EQ(pageTurnOf(19), 0);
    EXPECT_EQ(pageTurnOf(25), -1);
    // Pages count from 1 and stop at both ends instead of wrapping round.
    EXPECT_EQ(turnedPage(1, -1, 15), 1);
    EXPECT_EQ(turnedPage(15, 1, 15), 15);
    EXPECT_EQ(turnedPage(4, 1, 15), 5);

    EXPECT_FLOAT_EQ(bannerSlotX(1, 1), 355);
    // Slots count from 1; three of them spread 125 to each side of 355, the place of a single one.
    EXPECT_FLOAT_EQ(bannerSlotX(3, 1), 230);
    EXPECT_FLOAT_EQ(bannerSlotX(3, 3), 480);
}

TEST(InvestRewards, TheLoopingLevelAndUnknownRows) {
    test::RuleWorld w;
    w.rows("t_kd_cfg_invest", {{{"Id", 30101}}, {{"Id", 30106}}});
    EXPECT_EQ(investRewardRow(w.cfg, 30101), 30101);
    // The fallback is no general rule for missing rows: 30203 has no row either and gives nothing.
    EXPECT_EQ(investRewardRow(w.cfg, 30107), 30106) << "level 7 shows the looping level";
    EXPECT_EQ(investRewardRow(w.cfg, 30100), std::nullopt);
    EXPECT_EQ(investRewardRow(w.cfg, 30203), std::nullopt) << "no row: an empty list";
}

TEST(Offers, NoviceMinimumAndCountdown) {
    test::RuleWorld w;
    w.now = 1000;
    auto pack = [&](int64_t gid, int64_t maj, int64_t sort, int64_t value, int64_t end) {
        product(
            w, gid,
            R"("maj_type": )" + std::to_string(maj) + R"(, "sort_id": )" + std::to_string(sort) +
                R"(, "value": )" + std::to_string(value) +
                R"(, "limitation": {"can_buy": 1, "has_buy": 0}, "duration": {"bgn_time": 0, "end_time": )" +
                std::to_string(end) + "}");
    };
    pack(1, 26, 1, 0, 1100);
    pack(2, 26, 2, 30, 5000);
    pack(3, 26, 3, 20, 9000);
    // Pack 1 has value 0 and is passed over; otherwise the minimum would be 0. Of 30 and 20 the
    // smaller wins, although its pack sorts last.
    EXPECT_EQ(noviceMinimum(w.ctx), 20);

    // Here the sort order decides, not the value: pack 1 is first and has 1100 - 1000 = 100 left.
    OfferTick t = offerTick(w.ctx, kGroupNovice);
    EXPECT_EQ(t.topup_gid, 1);
    EXPECT_EQ(t.left, 100);
    EXPECT_FALSE(t.stop);
    // A pack is over at its end time itself, so at 1100 pack 2 takes its place with 5000 - 1100 =
    // 3900 left.
    w.now = 1100;
    t = offerTick(w.ctx, kGroupNovice);
    EXPECT_EQ(t.topup_gid, 2) << "the first pack ended: the next one counts";
    EXPECT_EQ(t.left, 3900);
    // Pack 3 ends at 9000 too, so no offer is left and the countdown stops.
    w.now = 9000;
    t = offerTick(w.ctx, kGroupNovice);
    EXPECT_FALSE(t.hasOffer);
    EXPECT_TRUE(t.stop);

    test::RuleWorld z;
    product(z, 5, R"("maj_type": 26, "value": 0, "limitation": {"can_buy": 1}, "duration": {"bgn_time": 0})");
    EXPECT_EQ(noviceMinimum(z.ctx), 0) << "no end time: not in its window";
    product(z, 6, R"("maj_type": 50, "duration": {"bgn_time": 0, "end_time": 2000000})");
    t = offerTick(z.ctx, kGroupTrigger);
    EXPECT_TRUE(t.hasOffer) << "no purchase count: one allowed";
    // The clock of this world was never set; 2000000 less the 1000000 left shows that it starts at
    // 1000000.
    EXPECT_EQ(t.left, 1000000);
}

}  // namespace
}  // namespace zq
