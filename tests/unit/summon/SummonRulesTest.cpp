// The summon rules over the shipped prices and gallery: pages, payment, gauge, coupons, replies, cards,
// the camp switch and the wish lists.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/summon/SummonRules.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;
using K = SummonPlan::Kind;

// Rows get the keys and seqno 1 to n and share one gid, so what the tests vary is the number of
// heroes owned. With n at 0 nothing is written.
void fillHeroes(RuleWorld& w, int n) {
    for (int i = 1; i <= n; ++i)
        w.set("my_hero", i, fmt::format(R"({{"seqno": {}, "gid": 110011, "level": 1}})", i));
}
// A count of 0 still writes a row, so the cases without cards exercise an item row whose cur is 0,
// not an absent row.
void hold(RuleWorld& w, int64_t item, int64_t count) {
    w.set("items", item, fmt::format(R"({{"gid": {}, "cur": {}}})", item, count));
}

TEST(SummonPages, PagesCycleNormalCampFriendshipInBothDirections) {
    // The built-in % would give -1 here, since C++ keeps the sign of the dividend. Paging
    // backwards needs the wrapped value.
    EXPECT_EQ(positiveMod(-1, 6), 5);
    // The cycle has length three: remainder 1 is the basic pool, 2 the camp pool, 0 friendship.
    // Page -1 wraps to 2 and so lands on the camp pool, and -5 wraps to 1, the basic pool.
    const std::vector<std::pair<int64_t, RecruitType>> cases = {
        {1, RecruitType::RecruitTypeBas},          {2, RecruitType::RecruitTypeAdv},
        {0, RecruitType::RecruitTypeFriendPoint},  {-1, RecruitType::RecruitTypeAdv},
        {6, RecruitType::RecruitTypeFriendPoint},  {7, RecruitType::RecruitTypeBas},
        {-6, RecruitType::RecruitTypeFriendPoint}, {-5, RecruitType::RecruitTypeBas},
    };
    for (const auto& [page, type] : cases) EXPECT_EQ(recruitTypeOfPage(page), type) << page;
}

TEST(SummonPages, SwipesNeedTwentyPixelsAndTapsAtMostFive) {
    struct Case {
        float dx;
        bool left, right;
        int swipe, tab;
    };
    // Both limits are inclusive: 20 swipes and 19 does not, 5 still counts as a tap and 6 does
    // not. A positive dx steps back a page. tabPageStep also answers swipes, but a short move
    // needs a side flag, so 5 without one gives 0. From 6 to 19 pixels neither gesture applies.
    const std::vector<Case> cases = {
        {19, false, false, 0, 0},  {20, false, false, -1, -1}, {-20, false, false, 1, 1},
        {-19, false, false, 0, 0}, {5, true, false, 0, -1},    {-5, false, true, 0, 1},
        {5, false, false, 0, 0},   {6, true, false, 0, 0},     {0, false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(swipePageStep(c.dx), c.swipe);
        EXPECT_EQ(tabPageStep(c.dx, c.left, c.right), c.tab);
    }
}

TEST(SummonPayment, EachPoolPaysOrAnswersItsShortage) {
    struct Case {
        const char* name;
        RecruitType type;
        int64_t counts;
        int64_t basicCards, campCards, diamonds, friendPoints, points;
        int heroes;
        K kind;
        // Compared for Send rows; the 0 in dialog and toast rows is a filler. A friendship draw
        // really does send 0.
        int64_t method;
        std::string toast;
    };
    const int64_t item = num(RecruitMethod::RecruitMethodItem);
    const int64_t diamond = num(RecruitMethod::RecruitMethodDiamond);
    // Cards and diamonds are never mixed: five cards for ten draws leave the cards alone and cost
    // the full 2700. The camp pool has no diamond fallback, so 99999 diamonds still end in a
    // toast. Capacity is judged before payment, which is why 80 heroes with nothing to pay with
    // give the slot dialog and not the diamond one. One free place is enough for ten draws, as the
    // row with 79 heroes shows.
    const std::vector<Case> cases = {
        {"ten basic cards", RecruitType::RecruitTypeBas, 10, 10, 0, 0, 0, 0, 0, K::Send, item, ""},
        {"five cards: all ten in diamonds", RecruitType::RecruitTypeBas, 10, 5, 0, 2700, 0, 0, 0, K::Send,
         diamond, ""},
        {"one card", RecruitType::RecruitTypeBas, 1, 1, 0, 0, 0, 0, 0, K::Send, item, ""},
        {"no card, diamonds", RecruitType::RecruitTypeBas, 1, 0, 0, 300, 0, 0, 0, K::Send, diamond, ""},
        {"no card, too few diamonds", RecruitType::RecruitTypeBas, 1, 0, 0, 299, 0, 0, 0, K::DiamondDialog, 0,
         ""},
        {"nine camp cards", RecruitType::RecruitTypeAdv, 10, 0, 9, 99999, 0, 0, 0, K::Toast, 0,
         "没有足够的阵营召唤卡"},
        {"ten camp cards", RecruitType::RecruitTypeAdv, 10, 0, 10, 0, 0, 0, 0, K::Send, item, ""},
        {"friend points", RecruitType::RecruitTypeFriendPoint, 10, 0, 0, 0, 100, 0, 0, K::Send, 0, ""},
        {"too few friend points", RecruitType::RecruitTypeFriendPoint, 1, 0, 0, 0, 9, 0, 0, K::Toast, 0,
         "没有足够的点数"},
        {"point draw sends the camp", RecruitType::RecruitTypeExtra, 1, 0, 0, 0, 0, 100, 0, K::Send, 8, ""},
        {"too few points", RecruitType::RecruitTypeExtra, 1, 0, 0, 0, 0, 99, 0, K::Toast, 0,
         "没有足够的点数"},
        {"full: the capacity dialog, never diamonds", RecruitType::RecruitTypeBas, 1, 0, 0, 0, 0, 0, 80,
         K::SlotDialog, 0, ""},
        {"full with cards", RecruitType::RecruitTypeAdv, 1, 0, 5, 0, 0, 0, 80, K::SlotDialog, 0, ""},
        {"one free place takes ten", RecruitType::RecruitTypeBas, 10, 10, 0, 0, 0, 0, 79, K::Send, item, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps cards, points and heroes of one case out of the next. The
        // true argument brings in the price rows that the next test does without.
        RuleWorld w(true);
        hold(w, 1004, c.basicCards);
        hold(w, 1005, c.campCards);
        w.set("user", "diamond", std::to_string(c.diamonds));
        w.set("recruit", "recruit_point", std::to_string(c.points));
        // Friend points reach the rules through a callback, unlike the diamonds and recruit points
        // stored above. The captured c lives in the table and outlasts w.
        w.ctx.friendPoint = [&c] { return c.friendPoints; };
        fillHeroes(w, c.heroes);
        // Camp 8 is passed for every pool, yet it may surface as the method of the point draw
        // alone; the other Send rows expect their own payment method.
        const SummonPlan plan = planSummon(w.ctx, c.type, c.counts, 8);
        EXPECT_EQ(plan.kind, c.kind);
        if (c.kind == K::Send) {
            EXPECT_EQ(plan.method, c.method);
        }
        // Checked for every kind, so a plan that sends or opens a dialog must leave the toast
        // empty.
        EXPECT_EQ(plan.toast, c.toast);
    }
}

TEST(SummonPayment, AMissingDiamondPriceOffersNoDiamondFallback) {
    RuleWorld w;  // no price rows
    // Plenty of diamonds, so the dialog below comes from the absent price and not from a low
    // balance. An absent price must not be read as a price of 0.
    w.set("user", "diamond", "100000");
    EXPECT_EQ(planSummon(w.ctx, RecruitType::RecruitTypeBas, 1).kind, K::DiamondDialog);
    // Without a diamond price the button falls back to the price in cards, which is one card for
    // one draw.
    const DrawPrice price = drawPrice(w.ctx, RecruitType::RecruitTypeBas, 1);
    EXPECT_FALSE(price.diamond);
    EXPECT_EQ(price.text, "1");
    w.set("recruit", "recruit_point", "500");
    EXPECT_EQ(planSummon(w.ctx, RecruitType::RecruitTypeExtra, 1, 1).kind, K::Toast)
        << "no point cost: never free";
}

TEST(SummonPayment, PricesAndRedPoints) {
    RuleWorld w(true);
    // Five cards cover a single draw but not ten, so the same holding shows a card price of 1 and
    // then the diamond price with its thousands separator.
    hold(w, 1004, 5);
    w.ctx.friendPoint = [] { return int64_t{10}; };
    EXPECT_EQ(drawPrice(w.ctx, RecruitType::RecruitTypeBas, 1).text, "1");
    const DrawPrice ten = drawPrice(w.ctx, RecruitType::RecruitTypeBas, 10);
    EXPECT_TRUE(ten.diamond);
    EXPECT_EQ(ten.text, "2,700");
    EXPECT_EQ(drawPrice(w.ctx, RecruitType::RecruitTypeFriendPoint, 1).text, "10");
    EXPECT_EQ(drawPrice(w.ctx, RecruitType::RecruitTypeFriendPoint, 10).text, "100");
    // The friendship pair works on the 10 points set above: exactly the cost of one draw, and 90
    // short of ten.
    EXPECT_TRUE(drawRedPoint(w.ctx, RecruitType::RecruitTypeBas, 1));
    EXPECT_FALSE(drawRedPoint(w.ctx, RecruitType::RecruitTypeBas, 10)) << "diamonds never light a red point";
    EXPECT_TRUE(drawRedPoint(w.ctx, RecruitType::RecruitTypeFriendPoint, 1));
    EXPECT_FALSE(drawRedPoint(w.ctx, RecruitType::RecruitTypeFriendPoint, 10));
}

TEST(SummonPayment, PointButtonAndCampPick) {
    RuleWorld w(true);
    w.set("recruit", "recruit_point", "40");
    EXPECT_EQ(planPointButton(w.ctx).toast, "每累积100点召唤积分，可获得一次阵营头目选择召唤奖励。");
    // The second argument selects the payment: 1 spends recruit points, 2 spends a card, item
    // 1006. The toast names the current points and the cost.
    const CampPickPlan shortOf = planCampPick(w.ctx, 1, 4);
    EXPECT_EQ(shortOf.kind, CampPickPlan::Kind::Toast);
    EXPECT_EQ(shortOf.toast, "当前点数40,不足100点");
    w.set("recruit", "recruit_point", "100");
    EXPECT_EQ(planPointButton(w.ctx).kind, PointButtonPlan::Kind::OpenCampPick);
    EXPECT_EQ(planCampPick(w.ctx, 1, 4).kind, CampPickPlan::Kind::Callback) << "points exactly the cost";
    EXPECT_EQ(planCampPick(w.ctx, 2, 4).kind, CampPickPlan::Kind::CardShort);
    hold(w, 1006, 1);
    // The heroes come after the checks for a successful pick, because a full roster would turn
    // those into slot dialogs. Points stay at 100, so the dialogs below stem from capacity and not
    // from a shortage.
    fillHeroes(w, 80);
    EXPECT_EQ(planCampPick(w.ctx, 2, 4).kind, CampPickPlan::Kind::Callback) << "the card use tests capacity";
    EXPECT_EQ(planCampPick(w.ctx, 1, 4).kind, CampPickPlan::Kind::SlotDialog);
    EXPECT_EQ(planPointButton(w.ctx).kind, PointButtonPlan::Kind::SlotDialog);
}

TEST(SummonPoints, GaugeRisesInThirdsAndNeverDividesByZero) {
    // The rise of 60 is cut into three steps of 20. The starting value 40 is left out and the last
    // step is the target itself.
    EXPECT_EQ(gaugeSteps(40, 100), (std::vector<double>{60, 80, 100}));
    EXPECT_TRUE(gaugeSteps(100, 40).empty()) << "falling points are drawn at once";
    const PointGauge full = pointGauge(100, 100);
    EXPECT_EQ(full.label, "100/100");
    EXPECT_TRUE(full.glow);
    EXPECT_FALSE(pointGauge(60, 100).glow);
    // An absent cost and a cost of 0 must behave alike: the bar stays empty, the glow stays off
    // despite the 50 points, and the label prints the cost as 0.
    for (std::optional<int64_t> cost : {std::optional<int64_t>{}, std::optional<int64_t>{0}}) {
        const PointGauge empty = pointGauge(50, cost);
        EXPECT_EQ(empty.percent, 0);
        EXPECT_FALSE(empty.glow);
        EXPECT_EQ(empty.label, "50/0");
    }
}

TEST(SummonPoints, EventWindowAndCouponPulse) {
    RuleWorld w;
    EXPECT_FALSE(summonEventOn(w.ctx));
    w.set("activity", "drops_recruit",
          R"({"bgn_time": 1000, "end_time": 2000, "cnt_use": 13, "cnt_max": 1000})");
    // Both ends of the window belong to the event, so 1000 and 2000 are on while 999 and 2001 are
    // off.
    for (auto [now, on] :
         std::vector<std::pair<double, bool>>{{999, false}, {1000, true}, {2000, true}, {2001, false}}) {
        w.now = now;
        EXPECT_EQ(summonEventOn(w.ctx), on) << now;
    }
    // The first argument already includes the gain: 13 held with 3 just won is shown as 10+3.
    EXPECT_EQ(couponPulseText(13, 3, 1000), "10+3/1000");
}

TEST(SummonReply, KeptHeroesFirstThenDismissedOnlyWhileTheSwitchIsOn) {
    RuleWorld w;
    // Category 5 entries are heroes. The spent cards, with num -10, must not reach the show list,
    // and the two heroes whose gid is a string or a fraction are dropped with a log line while the
    // rest of the reply is still read.
    const Value reply = test::V(R"({
        "drops": {"details": [{"cat": 5, "gid": 11}, {"cat": 1, "gid": 1004, "num": -10}, {"cat": 5, "gid": 12},
                              {"cat": 5, "gid": "x"}, {"cat": 5, "gid": 1.5}]},
        "drops_evt": {"details": [{"cat": 1, "gid": 1118, "num": 4}]},
        "gid_auto_decomposed": [21, 22],
        "drops_auto_decomposed": {"details": [{"cat": 1, "gid": 1003, "num": 50}]}})");
    const DrawReply on = readDrawReply(w.ctx, reply, true);
    EXPECT_TRUE(on.hasDrops);
    EXPECT_EQ(on.showList, (std::vector<int64_t>{11, 12, 21, 22}));
    ASSERT_EQ(on.yields.size(), 1u);
    EXPECT_EQ(on.yields[0].count, 50);
    EXPECT_EQ(on.coupons, 4);
    EXPECT_TRUE(w.logged("hero drop without a usable id"));
    // The same reply with the switch off: the dismissed heroes and what they yielded both
    // disappear, and the kept heroes stay in order.
    const DrawReply off = readDrawReply(w.ctx, reply, false);
    EXPECT_EQ(off.showList, (std::vector<int64_t>{11, 12}));
    EXPECT_TRUE(off.yields.empty());
    const DrawReply none = readDrawReply(w.ctx, test::V(R"({"drops_evt": {"details": [{"num": 2}]}})"), true);
    EXPECT_FALSE(none.hasDrops);
    EXPECT_EQ(none.coupons, 2) << "the pending coupons are kept without drops";
}

TEST(SummonCards, ButtonsFollowTheDealtCardsOnly) {
    using S = CardState;
    struct Case {
        const char* name;
        std::vector<S> cards;
        int64_t counts;
        RecruitType type;
        bool autoRunning;
        ResultButtons want;
    };
    // The flags are in flight, tapped and turning, in that order. A turning card is already
    // tapped, so the tapped flag alone does not mean its face is settled.
    const S flying{true, false, false}, down{}, turning{false, true, true}, shown{false, true, false};
    // A card in flight or turning hides every button. An untapped card offers auto reveal, but not
    // for a single draw or while auto reveal is running. Once all are shown, the pool and the
    // requested count choose the repeat button: three cards dealt for a request of ten still bring
    // back the ten button.
    const std::vector<Case> cases = {
        {"one flying", {shown, flying}, 10, RecruitType::RecruitTypeBas, false, {}},
        {"one untapped of ten", {shown, down}, 10, RecruitType::RecruitTypeBas, false, {.autoReveal = true}},
        {"untapped during auto", {shown, down}, 10, RecruitType::RecruitTypeBas, true, {}},
        {"single untapped", {down}, 1, RecruitType::RecruitTypeBas, false, {}},
        {"still turning", {shown, turning}, 10, RecruitType::RecruitTypeBas, false, {}},
        {"ten revealed",
         {shown, shown},
         10,
         RecruitType::RecruitTypeAdv,
         false,
         {.ten = true, .close = true}},
        {"one revealed",
         {shown},
         1,
         RecruitType::RecruitTypeFriendPoint,
         false,
         {.one = true, .close = true}},
        {"point draw", {shown}, 1, RecruitType::RecruitTypeExtra, false, {.again = true, .close = true}},
        {"short list dealt in full",
         {shown, shown, shown},
         10,
         RecruitType::RecruitTypeBas,
         false,
         {.ten = true, .close = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultButtons b = checkBtnShow(c.cards, c.counts, c.type, c.autoRunning);
        EXPECT_EQ(b.one, c.want.one);
        EXPECT_EQ(b.ten, c.want.ten);
        EXPECT_EQ(b.again, c.want.again);
        EXPECT_EQ(b.autoReveal, c.want.autoReveal);
        EXPECT_EQ(b.close, c.want.close);
    }
    // The smaller of the requested count and the reply's length is dealt, so a short reply leaves
    // no empty cards and a long one is cut.
    EXPECT_EQ(dealCount(10, 3), 3);
    EXPECT_EQ(dealCount(1, 10), 1);
    EXPECT_EQ(dealCount(10, 12), 10);
}

TEST(SummonCards, AutoRevealGroupsByTierSkippingTappedCards) {
    const CardState down{}, tapped{false, true, false};
    const std::vector<CardState> cards = {down, down, tapped, down, down};
    const std::vector<int> tiers = {3, 1, 1, 2, 1};
    // Groups hold positions counted from 1 and run from the lowest tier to the highest. Card 3 is
    // left out as tapped, so tier 1 gives 2 and 5, tier 2 gives 4, and tier 3 gives 1.
    EXPECT_EQ(autoRevealGroups(cards, tiers), (std::vector<std::vector<int>>{{2, 5}, {4}, {1}}));
    const std::vector<int> greens(5, 1);
    EXPECT_EQ(autoRevealGroups(cards, greens), (std::vector<std::vector<int>>{{1, 2, 4, 5}}));
}

TEST(SummonCards, TiersMotionsAndDrawsLeft) {
    RuleWorld w(true);
    w.index();
    // An unknown hero id falls back to the lowest tier used here and leaves a log line, so the
    // card can still be dealt.
    EXPECT_EQ(cardTier(w.ctx, 999999), 1);
    EXPECT_TRUE(w.logged("no hero row for card 999999"));
    // In a deal of ten the first and last cards have motions of their own, 1 and 2, while card 5
    // gets 4. A single card gets 3, although it is first and last at once.
    EXPECT_EQ(cardMotionType(10, 1, true), 1);
    EXPECT_EQ(cardMotionType(10, 10, true), 2);
    EXPECT_EQ(cardMotionType(10, 5, false), 4);
    EXPECT_EQ(cardMotionType(1, 1, true), 3);
    EXPECT_FLOAT_EQ(cardMotion(2).startAngle, 14.88f);
    // One point below two draws at 100 each: the division rounds down, so 199 points leave one
    // more draw.
    w.set("recruit", "recruit_point", "199");
    EXPECT_EQ(againCount(w.ctx, RecruitType::RecruitTypeExtra), 1);
    EXPECT_EQ(againCount(w.ctx, RecruitType::RecruitTypeBas), 0);
}

TEST(SummonCamps, PoolOwnershipSlotsAndTheUnlockPrice) {
    RuleWorld w;
    EXPECT_FALSE(campPool(w.store));
    EXPECT_EQ(campPoolLeft(w.ctx), 0);
    // The row has no cur_kingdom, so the current camp has to come from kingdom. The 600 left are
    // expired minus the world's starting clock, which is therefore 1000000.
    w.set("recruit", "kingdom", R"({"kingdom": 2, "tdy_kingdom": [2, 8], "expired": 1000600})");
    const auto pool = campPool(w.store);
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->current(), 2) << "no cur_kingdom: the day's camp";
    EXPECT_TRUE(pool->owns(8));
    EXPECT_FALSE(pool->owns(4));
    EXPECT_EQ(campPoolLeft(w.ctx), 600);
    // Slots do not follow the numeric order of the camps: 8 sits in slot 3, before 4 in slot 4,
    // and 16 comes first.
    EXPECT_EQ(campSwitchSlot(8), 3);
    EXPECT_EQ(campSwitchSlot(4), 4);
    EXPECT_EQ(campSwitchSlot(16), 1);
    EXPECT_TRUE(canAffordCampUnlock(300));
    EXPECT_FALSE(canAffordCampUnlock(299));
}

TEST(SummonWish, SlotsRowsAndToggles) {
    RuleWorld w(true);
    w.index();
    w.set("heroWish", 1, "[11, 12, 13]");
    // A stored list shorter than five is padded with 0, which marks an empty slot.
    EXPECT_EQ(wishSlots(w.ctx, 1), (WishSlots{11, 12, 13, 0, 0}));
    // Removing a wish clears its slot without moving the others, and the next addition takes the
    // first hole: 12 leaves slot 2 empty and 14 then fills it. A full list refuses a new id with
    // nullopt, and removing an id stored twice clears both copies.
    EXPECT_EQ(toggleWish(wishSlots(w.ctx, 1), 12), (WishSlots{11, 0, 13, 0, 0}));
    EXPECT_EQ(toggleWish({11, 0, 13, 0, 0}, 14), (WishSlots{11, 14, 13, 0, 0}));
    EXPECT_EQ(toggleWish({1, 2, 3, 4, 5}, 6), std::nullopt);
    EXPECT_EQ(toggleWish({1, 2, 1, 4, 5}, 1), (WishSlots{0, 2, 0, 4, 5}));
    w.set("heroWish", 2, "[1, 2, 3, 4, 5, 6]");
    EXPECT_EQ(wishSlots(w.ctx, 2), (WishSlots{1, 2, 3, 4, 5}));
    EXPECT_TRUE(w.logged("the first 5 are kept"));
    EXPECT_EQ(wishSlots(w.ctx, 4), WishSlots{});
    // Rows 3 and 4 map to 3 and 2, so the index cannot be computed as the row minus one.
    const std::vector<std::pair<int, int64_t>> rows = {{1, 0}, {2, 1}, {3, 3}, {4, 2}};
    for (auto [row, idx] : rows) EXPECT_EQ(idxKingdomOfCamp(wishRowCamp(row)), idx) << row;
    const auto candidates = wishCandidates(w.cfg, 8);
    // This count is tied to the shipped wish rows of camp 8 and has to change along with them.
    EXPECT_EQ(candidates.size(), 10u);
    EXPECT_TRUE(wishCandidates(w.cfg, 16).empty()) << "a camp without wish rows";
}

}  // namespace
}  // namespace zq
